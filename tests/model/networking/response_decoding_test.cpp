/*
 * Feeds answer bodies, without the length in front, to deserialize_server_response and compares
 * the result. The first byte of a body is the kind, which selects the fields read after it. Small
 * bodies sit in a table, and longer ones are put together with the same add_ functions the encoder
 * side offers. The last groups check that a list's count is held against the bytes that follow,
 * and the text for a kind.
 */
#include "model/networking/response_decoding.hpp"

#include <gtest/gtest.h>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

// The expected answer for a body that holds nothing but its kind: the other fields keep their zero
// or empty values.
ServerResponse succeeded(ServerRequestKind kind) {
    ServerResponse answer{};
    answer.success = true;
    answer.kind = kind;
    return answer;
}

// Writes the fields in wire order, which is not the member order of ListItem. The numbers differ
// from one another, so two swapped fields would be noticed.
ByteString list_item_bytes(int64_t wire_id, uint8_t category) {
    ByteString out{};
    add_i64(out, wire_id);
    add_u8(out, category);
    add_string(out, "name");
    add_string(out, "desc");
    add_u32(out, 1234);
    add_i64(out, -9);
    add_long_seq_u8(out, {0x89, 0x50});
    add_bool(out, true);
    add_u32(out, 42);
    add_string(out, "who");
    add_i8(out, -1);
    add_i64(out, 17);
    add_i64(out, 300);
    return out;
}

// The kind goes in front of the rest; g++ 12 at -O3 warns falsely about inserting after a one-byte list.
ByteString with_kind(ServerRequestKind kind, ByteString rest) {
    rest.insert(rest.begin(), kind);
    return rest;
}

struct DecodeCase {
    const char* name;
    ByteString body;
    bool decodes;
};

// Kinds 0 to 23 decode, even the unused numbers between them; 24 and above do not. The download
// case is complete apart from its category of 3. The diff case announces two entries, but the six
// bytes that follow make up just one, three empty texts.
const DecodeCase DECODE_CASES[] = {
    {"7 alone: a vote answer", {7}, true},
    {"6 alone: a number in a gap", {6}, true},
    {"21 alone: the last gap", {21}, true},
    {"23 alone", {23}, true},
    {"5 alone: the category is missing", {5}, false},
    {"24: out of range", {24}, false},
    {"255: out of range", {255}, false},
    {"empty body", {}, false},
    {"download with category 3", {5, 3, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    {"diff count larger than the entries", {10, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    {"validation without its error code", {3, 0, 0}, false},
    {"bytes after the last field", {8, 1, 2, 3}, true},
};

TEST(DeserializeServerResponse, DecodesOrRejectsWholeBodies) {
    for (const DecodeCase& c : DECODE_CASES) {
        SCOPED_TRACE(c.name);
        if (!c.decodes) {
            // Also accepts error types derived from ModelError, so the cases need not fail in the
            // same way.
            EXPECT_THROW(deserialize_server_response(c.body), ModelError);
            continue;
        }
        // Equality with the bare answer also shows that the extra bytes 1, 2, 3 after kind 8 leave
        // no trace in any field.
        EXPECT_EQ(deserialize_server_response(c.body), succeeded(static_cast<ServerRequestKind>(c.body[0])));
    }
}

TEST(DeserializeServerResponse, HubListItemsInWireOrder) {
    // The count of two items, as a 2-byte number.
    ByteString rest{2, 0};
    ByteString first = list_item_bytes((int64_t{1} << 32) + 5, hc_comp);
    ByteString second = list_item_bytes(6, hc_level);
    rest.insert(rest.end(), first.begin(), first.end());
    rest.insert(rest.end(), second.begin(), second.end());
    ServerResponse answer = deserialize_server_response(with_kind(req_list_schematics, rest));

    ListItem expected{5, hc_comp, "name", true, 42, "who", "desc", 17, -1, 300, {0x89, 0x50}, -9, 1234};
    ASSERT_EQ(answer.items.size(), 2u);
    EXPECT_EQ(answer.items[0], expected);  // the id keeps the low 32 bits of 2^32 + 5
    // The second item comes out right only if the first one used up exactly its own bytes, with
    // its texts and image of varying length.
    EXPECT_EQ(answer.items[1].id, 6u);
    EXPECT_EQ(answer.items[1].category, hc_level);

    ByteString bad_category = list_item_bytes(1, 3);
    int64_t pos = 0;
    EXPECT_THROW(get_list_item(bad_category, pos), RangeError);
}

TEST(DeserializeServerResponse, FieldsOfEachKind) {
    // One level, the name "lv", then the count of its scores; the three 8-byte numbers of that
    // score are added next.
    ByteString sync{1, 0, 2, 0, 'l', 'v', 1, 0};
    for (int64_t value : {1, 2, -3}) add_i64(sync, value);
    EXPECT_EQ(deserialize_server_response(with_kind(req_get_level_sync_states, sync)).level_frontiers,
              (std::vector<LevelFrontier>{{"lv", {{1, 2, -3}}}}));

    ByteString validation{1, 0};
    for (int64_t value : {4, 5, 6}) add_i64(validation, value);
    // The error code follows the whole frontier, so it can only be found once the count has been
    // read correctly.
    validation.push_back(2);
    ServerResponse validated = deserialize_server_response(with_kind(req_validate_schematic, validation));
    EXPECT_EQ(validated.validation_frontier, (std::vector<Score>{{4, 5, 6}}));
    EXPECT_EQ(validated.validation_error_code, 2);

    ServerResponse downloaded = deserialize_server_response(
        with_kind(req_download_schematic, {hc_level, 1, 0, 'n', 1, 0, 'd', 2, 0, 0, 0, 9, 8}));
    EXPECT_EQ(downloaded.download_schematic_type, hc_level);
    EXPECT_EQ(downloaded.download_name, "n");
    EXPECT_EQ(downloaded.download_description, "d");
    EXPECT_EQ(downloaded.download_package, (ByteString{9, 8}));

    ServerResponse checked = deserialize_server_response(
        with_kind(req_check_translation, {3, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 'a', 1, 0, 'b', 1, 0, 'c'}));
    EXPECT_EQ(checked.check_count_missing, 3u);
    EXPECT_EQ(checked.check_count_outdated, 4u);
    EXPECT_EQ(checked.check_diffs, (std::vector<TranslationDiff>{{"a", "b", "c"}}));

    EXPECT_EQ(
        deserialize_server_response(with_kind(req_fetch_translation, {2, 0, 0, 0, 'h', 'i'})).fetch_latest_translation,
        "hi");
    ServerResponse uploaded_text =
        deserialize_server_response(with_kind(req_upload_translation, {1, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(uploaded_text.translate_count_unchanged, 1u);
    EXPECT_EQ(uploaded_text.translate_count_updated, 2u);
    EXPECT_EQ(deserialize_server_response({req_progress, 50}).progress_percent, 50);
    // The bytes 1, 1, 0, 0 are 1 + 256, which would not be 257 if only the lowest byte were read.
    EXPECT_EQ(deserialize_server_response(with_kind(req_upload_schematic, {1, 1, 0, 0})).upload_hub_id, 257u);
}

// A list of `count` entries that take the fewest bytes the wire allows, behind the answer's fields before it.
struct SmallestEntriesCase {
    const char* name;
    ByteString before_count;
    size_t count_bytes;
    ByteString entry;
    ByteString after;
};

// The sizes are the sums of the fixed parts. A level frontier has a 2-byte name length and a
// 2-byte score count, a score has three 8-byte numbers, and a diff has three 2-byte lengths. A hub
// item without texts and image comes to 53.
const SmallestEntriesCase SMALLEST_ENTRIES_CASES[] = {
    {"level frontiers", {req_get_level_sync_states}, 2, ByteString(4, 0), {}},
    {"a validation frontier", {req_validate_schematic}, 2, ByteString(24, 1), {0}},
    {"hub list items", {req_list_schematics}, 2, ByteString(53, 0), {}},
    {"translation diffs", {req_check_translation, 0, 0, 0, 0, 0, 0, 0, 0}, 4, ByteString(6, 0), {}},
};

// The announced count and the number of entries written are separate, so that a body can promise
// more than it holds.
ByteString body_of_entries(const SmallestEntriesCase& c, uint32_t count, uint32_t present) {
    ByteString body = c.before_count;
    // Writes the lowest byte first, in as many bytes as this list's count takes: 2 or 4.
    for (size_t i = 0; i < c.count_bytes; ++i) body.push_back(static_cast<uint8_t>(count >> (8 * i)));
    for (uint32_t i = 0; i < present; ++i) body.insert(body.end(), c.entry.begin(), c.entry.end());
    body.insert(body.end(), c.after.begin(), c.after.end());
    return body;
}

// Counts are held against the bytes that remain before a list is made; entries as small as the wire allows
// still decode.
TEST(DeserializeServerResponse, CountsAgainstTheBytesThatRemain) {
    for (const SmallestEntriesCase& c : SMALLEST_ENTRIES_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(deserialize_server_response(body_of_entries(c, 3, 3)));
        // Four level frontiers need at least 16 bytes, but only 12 follow the count. The
        // validation frontier has its error code behind the entries, and that one byte must not
        // make up for a whole score.
        EXPECT_THROW(deserialize_server_response(body_of_entries(c, 4, 3)), IndexError);
    }
}

TEST(ServerRequestKindText, NamesAndGaps) {
    EXPECT_EQ(to_text(req_validate_schematic), "req_validate_schematic");
    EXPECT_EQ(to_text(req_download_progress_update), "req_download_progress_update");
    // A number without a name gives an empty text instead of an error, both in a gap and past the
    // last kind.
    EXPECT_EQ(to_text(static_cast<ServerRequestKind>(6)), "");
    EXPECT_EQ(to_text(static_cast<ServerRequestKind>(24)), "");
}

}  // namespace
}  // namespace korvella
