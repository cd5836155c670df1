#include "model/networking/response_decoding.hpp"

#include <string>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

ServerRequestKind get_kind(const ByteString& body, int64_t& pos) {
    return static_cast<ServerRequestKind>(get_u8_up_to(body, pos, LAST_SERVER_REQUEST_KIND, "answer kind"));
}

HubCategory get_category(const ByteString& body, int64_t& pos) {
    return static_cast<HubCategory>(get_u8_up_to(body, pos, LAST_HUB_CATEGORY, "hub category"));
}

// Entries read one by one, so a count larger than the body fails when the body runs out, before anything of
// that size is made.
template <typename Read>
auto get_entries(const ByteString& body, int64_t& pos, uint32_t count, Read read) {
    std::vector<decltype(read(body, pos))> list{};
    for (; count > 0; --count) list.push_back(read(body, pos));
    return list;
}

// A u16 count, then the entries.
template <typename Read>
auto get_list(const ByteString& body, int64_t& pos, Read read) {
    uint16_t count = get_u16(body, pos);
    return get_entries(body, pos, count, read);
}

Score get_score(const ByteString& body, int64_t& pos) {
    Score score{};
    score.gate = static_cast<int64_t>(get_u64(body, pos));
    score.delay = static_cast<int64_t>(get_u64(body, pos));
    score.cycle = static_cast<int64_t>(get_u64(body, pos));
    return score;
}

std::vector<Score> get_frontier(const ByteString& body, int64_t& pos) { return get_list(body, pos, get_score); }

LevelFrontier get_level_frontier(const ByteString& body, int64_t& pos) {
    LevelFrontier level{};
    level.level_id = get_string(body, pos);
    level.frontier = get_frontier(body, pos);
    return level;
}

TranslationDiff get_translation_diff(const ByteString& body, int64_t& pos) {
    TranslationDiff diff{};
    diff.first = get_string(body, pos);
    diff.second = get_string(body, pos);
    diff.third = get_string(body, pos);
    return diff;
}

void read_answer_body(ServerResponse& answer, const ByteString& body, int64_t& pos) {
    switch (answer.kind) {
    case req_get_level_sync_states: answer.level_frontiers = get_list(body, pos, get_level_frontier); return;
    case req_validate_schematic:
        answer.validation_frontier = get_frontier(body, pos);
        answer.validation_error_code = get_u8(body, pos);
        return;
    case req_list_schematics: answer.items = get_seq_list_item(body, pos); return;
    case req_download_schematic:
        answer.download_schematic_type = get_category(body, pos);
        answer.download_name = get_string(body, pos);
        answer.download_description = get_string(body, pos);
        answer.download_package = get_long_seq_u8(body, pos);
        return;
    case req_check_translation:
        answer.check_count_missing = get_u32(body, pos);
        answer.check_count_outdated = get_u32(body, pos);
        answer.check_diffs = get_entries(body, pos, get_u32(body, pos), get_translation_diff);  // a u32 count
        return;
    case req_fetch_translation: {
        ByteString text = get_long_seq_u8(body, pos);
        answer.fetch_latest_translation.assign(text.begin(), text.end());
        return;
    }
    case req_upload_translation:
        answer.translate_count_unchanged = get_u32(body, pos);
        answer.translate_count_updated = get_u32(body, pos);
        return;
    case req_progress: answer.progress_percent = get_u8(body, pos); return;
    case req_upload_schematic: answer.upload_hub_id = get_u32(body, pos); return;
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
    ServerResponse answer{};
    answer.kind = get_kind(body, pos);
    read_answer_body(answer, body, pos);
    answer.success = true;
    return answer;
}

ListItem get_list_item(const ByteString& body, int64_t& pos) {
    ListItem item{};
    item.id = static_cast<uint32_t>(get_i64(body, pos));  // the server sends 64 bits; ids are 32
    item.category = get_category(body, pos);
    item.name = get_string(body, pos);
    item.description = get_string(body, pos);
    item.size = get_u32(body, pos);
    item.upload_time = get_i64(body, pos);
    item.image_data = get_long_seq_u8(body, pos);
    item.can_delete = get_bool(body, pos);
    item.user_id = get_u32(body, pos);
    item.username = get_string(body, pos);
    item.vote_cast = get_i8(body, pos);
    item.votes = get_i64(body, pos);
    item.download_count = get_i64(body, pos);
    return item;
}

std::vector<ListItem> get_seq_list_item(const ByteString& body, int64_t& pos) {
    return get_list(body, pos, get_list_item);
}

}  // namespace korvella
