/*
 * Decodes an answer in one pass: the kind byte chooses the fields, and each reader moves the
 * shared `pos` past what it took, so the order of the reads is the wire format. An AnswerBudget
 * travels beside `pos` through the readers and adds up what the result holds in memory. Lists go
 * through get_entries, which checks a count before reserving room for it. Errors leave as
 * exceptions, so no half-read answer is returned.
 */
#include "model/networking/response_decoding.hpp"

#include <string>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

// What the answer decoded so far holds: its lists' records, texts and byte lists.
struct AnswerBudget {
    // Only grows during one decode; nothing is given back.
    int64_t held = 0;
};

// The fewest bytes each list entry takes on the wire: empty texts and lists, fixed fields whole.
constexpr int64_t SCORE_WIRE_BYTES = 24;
// An empty text's u16 length and an empty list's u16 count: 2 + 2.
constexpr int64_t LEVEL_FRONTIER_LEAST_BYTES = 4;
// Three empty texts, 2 bytes of length each.
constexpr int64_t TRANSLATION_DIFF_LEAST_BYTES = 6;
// Fixed fields take 43 bytes (8 + 1 + 4 + 8 + 1 + 4 + 1 + 8 + 8), three empty texts 6 and the
// empty image's length 4. Keep this in step with get_budgeted_list_item: a value too high would
// refuse valid answers.
constexpr int64_t LIST_ITEM_LEAST_BYTES = 53;

// Holding exactly the maximum is allowed; the first byte beyond it throws.
void spend(AnswerBudget& budget, int64_t bytes) {
    budget.held += bytes;
    if (budget.held > MAX_DECODED_ANSWER_BYTES) {
        throw RangeError("an answer holding more than " + std::to_string(MAX_DECODED_ANSWER_BYTES) + " bytes");
    }
}

// Only the upper end is checked, so a number in a gap between kinds passes and is left to
// read_answer_body.
ServerRequestKind get_kind(const ByteString& body, int64_t& pos) {
    return static_cast<ServerRequestKind>(get_u8_up_to(body, pos, LAST_SERVER_REQUEST_KIND, "answer kind"));
}

HubCategory get_category(const ByteString& body, int64_t& pos) {
    return static_cast<HubCategory>(get_u8_up_to(body, pos, LAST_HUB_CATEGORY, "hub category"));
}

// Charged after reading, which is cheap enough for a text: its u16 length limits it to 65,535
// bytes.
std::string get_text(const ByteString& body, int64_t& pos, AnswerBudget& budget) {
    std::string text = get_string(body, pos);
    spend(budget, std::ssize(text));
    return text;
}

ByteString get_long_bytes(const ByteString& body, int64_t& pos, AnswerBudget& budget) {
    ByteString bytes = get_long_seq_u8(body, pos);
    spend(budget, std::ssize(bytes));
    return bytes;
}

// The count is held against the bytes left and the budget before the list is made, so a short body with a
// large count, or many small entries that make large records, fail before anything of that size exists.
template <typename Entry>
std::vector<Entry> get_entries(const ByteString& body, int64_t& pos, AnswerBudget& budget, uint32_t count,
                               int64_t least_bytes, Entry (*read)(const ByteString&, int64_t&, AnswerBudget&)) {
    // With 60 bytes left, 3 scores of 24 bytes need 72 and are refused; 2 need 48 and pass. The
    // count is widened to 64 bits first, so a large u32 count cannot wrap in the product.
    if (int64_t{count} * least_bytes > std::ssize(body) - pos) {
        throw IndexError(std::to_string(count) + " entries run past the end of the answer");
    }
    // Charges the records themselves; texts and byte lists inside them are charged as `read` meets
    // them.
    spend(budget, int64_t{count} * static_cast<int64_t>(sizeof(Entry)));
    std::vector<Entry> list{};
    list.reserve(count);
    // The check above used the least size, so an entry with longer texts can still run out of
    // bytes here.
    for (; count > 0; --count) list.push_back(read(body, pos, budget));
    return list;
}

// A u16 count, then the entries.
template <typename Entry>
std::vector<Entry> get_list(const ByteString& body, int64_t& pos, AnswerBudget& budget, int64_t least_bytes,
                            Entry (*read)(const ByteString&, int64_t&, AnswerBudget&)) {
    uint16_t count = get_u16(body, pos);
    return get_entries(body, pos, budget, count, least_bytes, read);
}

// A score owns no text or list, and get_entries has already charged its record. The unused
// parameter keeps the signature that `read` expects.
Score get_score(const ByteString& body, int64_t& pos, AnswerBudget& /*budget*/) {
    Score score{};
    score.gate = static_cast<int64_t>(get_u64(body, pos));
    score.delay = static_cast<int64_t>(get_u64(body, pos));
    score.cycle = static_cast<int64_t>(get_u64(body, pos));
    return score;
}

std::vector<Score> get_frontier(const ByteString& body, int64_t& pos, AnswerBudget& budget) {
    return get_list(body, pos, budget, SCORE_WIRE_BYTES, get_score);
}

LevelFrontier get_level_frontier(const ByteString& body, int64_t& pos, AnswerBudget& budget) {
    LevelFrontier level{};
    level.level_id = get_text(body, pos, budget);
    level.frontier = get_frontier(body, pos, budget);
    return level;
}

TranslationDiff get_translation_diff(const ByteString& body, int64_t& pos, AnswerBudget& budget) {
    TranslationDiff diff{};
    diff.first = get_text(body, pos, budget);
    diff.second = get_text(body, pos, budget);
    diff.third = get_text(body, pos, budget);
    return diff;
}

ListItem get_budgeted_list_item(const ByteString& body, int64_t& pos, AnswerBudget& budget) {
    ListItem item{};
    // The cast keeps the low 32 bits: 4294967303 becomes 7.
    item.id = static_cast<uint32_t>(get_i64(body, pos));  // the server sends 64 bits; ids are 32
    item.category = get_category(body, pos);
    item.name = get_text(body, pos, budget);
    item.description = get_text(body, pos, budget);
    item.size = get_u32(body, pos);
    item.upload_time = get_i64(body, pos);
    item.image_data = get_long_bytes(body, pos, budget);
    item.can_delete = get_bool(body, pos);
    item.user_id = get_u32(body, pos);
    item.username = get_text(body, pos, budget);
    item.vote_cast = get_i8(body, pos);
    item.votes = get_i64(body, pos);
    item.download_count = get_i64(body, pos);
    return item;
}

std::vector<ListItem> get_budgeted_list_items(const ByteString& body, int64_t& pos, AnswerBudget& budget) {
    return get_list(body, pos, budget, LIST_ITEM_LEAST_BYTES, get_budgeted_list_item);
}

// Fills only the fields of the answer's kind; the others keep their defaults. Bytes left over are
// not looked at.
void read_answer_body(ServerResponse& answer, const ByteString& body, int64_t& pos, AnswerBudget& budget) {
    switch (answer.kind) {
    case req_get_level_sync_states:
        answer.level_frontiers = get_list(body, pos, budget, LEVEL_FRONTIER_LEAST_BYTES, get_level_frontier);
        return;
    case req_validate_schematic:
        answer.validation_frontier = get_frontier(body, pos, budget);
        answer.validation_error_code = get_u8(body, pos);
        return;
    case req_list_schematics: answer.items = get_budgeted_list_items(body, pos, budget); return;
    case req_download_schematic:
        answer.download_schematic_type = get_category(body, pos);
        answer.download_name = get_text(body, pos, budget);
        answer.download_description = get_text(body, pos, budget);
        answer.download_package = get_long_bytes(body, pos, budget);
        return;
    case req_check_translation:
        answer.check_count_missing = get_u32(body, pos);
        answer.check_count_outdated = get_u32(body, pos);
        // The count is read while the arguments are evaluated, and `pos` is passed by reference,
        // so get_entries starts just after the count.
        answer.check_diffs = get_entries(body, pos, budget, get_u32(body, pos), TRANSLATION_DIFF_LEAST_BYTES,
                                         get_translation_diff);  // a u32 count
        return;
    case req_fetch_translation: {
        // The wire form is a byte list, charged once here; the copy into the string is not charged
        // again.
        ByteString text = get_long_bytes(body, pos, budget);
        answer.fetch_latest_translation.assign(text.begin(), text.end());
        return;
    }
    case req_upload_translation:
        answer.translate_count_unchanged = get_u32(body, pos);
        answer.translate_count_updated = get_u32(body, pos);
        return;
    case req_progress: answer.progress_percent = get_u8(body, pos); return;
    case req_upload_schematic: answer.upload_hub_id = get_u32(body, pos); return;
    // These kinds carry no fields, so the kind byte alone makes a successful answer.
    case req_none:
    case req_update_level_design:
    case req_cast_vote:
    case req_delete_schematic:
    case req_register_stat:
    case req_download_progress_update: return;
    }
    // Numbers in the gaps name no kind and carry nothing.
}

}  // namespace

ServerResponse deserialize_server_response(const ByteString& body) {
    int64_t pos = 0;
    AnswerBudget budget{};
    ServerResponse answer{};
    answer.kind = get_kind(body, pos);
    read_answer_body(answer, body, pos, budget);
    // Set last: reaching this line means that no reader threw.
    answer.success = true;
    return answer;
}

// Each call from outside starts with a budget of its own, so the limit holds per call and not
// across several.
ListItem get_list_item(const ByteString& body, int64_t& pos) {
    AnswerBudget budget{};
    return get_budgeted_list_item(body, pos, budget);
}

std::vector<ListItem> get_seq_list_item(const ByteString& body, int64_t& pos) {
    AnswerBudget budget{};
    return get_budgeted_list_items(body, pos, budget);
}

}  // namespace korvella
