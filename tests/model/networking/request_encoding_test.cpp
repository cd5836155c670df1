/*
 * Pins down the bytes that serialize_server_request produces. A message is an 8-byte length that
 * does not count itself, the kind, a 2-byte token length, the token, and a body that depends on
 * the kind; numbers are little-endian. Simple bodies are compared with byte lists, while the
 * validation body is read back field by field. The remaining tests cover the size limits, swapping
 * the token in finished bytes, and building the level sync request.
 */
#include "model/networking/request_encoding.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/core/errors.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

// The default token is one byte long, so the body starts at a fixed offset: 8 for the length, 1
// for the kind, 2 for the token length and 1 for the token make 12.
ServerRequest request_of(ServerRequestKind kind, std::string token = "t") {
    ServerRequest request{};
    request.kind = kind;
    request.account_token = std::move(token);
    return request;
}

// The bytes after the length, the kind byte and the one-byte token "t".
ByteString body_of(const ByteString& encoded) { return ByteString(encoded.begin() + 12, encoded.end()); }

TEST(SerializeServerRequest, ListSchematicsIsElevenBytesAndTheToken) {
    for (size_t n : {0, 1, 40}) {
        SCOPED_TRACE(n);
        ByteString encoded = serialize_server_request(request_of(req_list_schematics, std::string(n, 'k')));
        ASSERT_EQ(encoded.size(), 11 + n);
        // The length field counts the kind, the two token length bytes and the token. For 40
        // characters that is 43, which still fits its lowest byte.
        ByteString expected{static_cast<uint8_t>(3 + n), 0, 0, 0, 0, 0, 0, 0, req_list_schematics,
                            static_cast<uint8_t>(n),     0};
        expected.insert(expected.end(), n, 'k');
        EXPECT_EQ(encoded, expected);
    }
}

struct BodyCase {
    const char* name;
    ServerRequest request;
    ByteString body;
};

std::vector<BodyCase> body_cases() {
    ServerRequest sync = request_of(req_get_level_sync_states);
    sync.level_sync_completed = {"ab", "c"};
    ServerRequest download = request_of(req_download_schematic);
    // Four different bytes, so a wrong byte order would show: the body must read 4, 3, 2, 1.
    download.download_hub_id = 0x01020304;
    ServerRequest vote = request_of(req_cast_vote);
    // A vote is one signed byte, so -1 goes out as 0xFF, ahead of the four bytes of the schematic
    // id.
    vote.vote = -1;
    vote.vote_schematic_id = 7;
    ServerRequest remove = request_of(req_delete_schematic);
    remove.delete_schematic_id = 0x10000;
    ServerRequest stat = request_of(req_register_stat);
    stat.stat_id = stat_level_complete;
    stat.stat_arg_s = "lv";
    ServerRequest check = request_of(req_check_translation);
    // Languages are sent as a one-byte number rather than by name, here 4.
    check.check_lang_name = "French";
    ServerRequest fetch_unknown = request_of(req_fetch_translation);
    fetch_unknown.fetch_lang_name = "Klingon";
    ServerRequest upload_text = request_of(req_upload_translation);
    upload_text.translate_lang_name = "Turkish";
    // The two texts carry 4-byte lengths, unlike the 2-byte ones of names and descriptions.
    upload_text.translate_raw_text = "r";
    upload_text.translate_translated_text = "tt";
    ServerRequest upload = request_of(req_upload_schematic);
    upload.upload_hub_id = 5;
    upload.upload_schematic_type = hc_level;
    // Set only to show that it stays out: the expected body holds "N" and "D" but not this text.
    upload.upload_schematic_name = "kept/name";
    upload.upload_name = "N";
    upload.upload_description = "D";
    upload.upload_image = {0x89};
    upload.upload_package = {1, 2};
    return {
        {"none", request_of(req_none), {}},
        {"sync states", sync, {2, 0, 2, 0, 'a', 'b', 1, 0, 'c'}},
        {"sync states, empty list", request_of(req_get_level_sync_states), {0, 0}},
        {"download", download, {4, 3, 2, 1}},
        {"vote", vote, {0xFF, 7, 0, 0, 0}},
        {"delete", remove, {0, 0, 1, 0}},
        {"statistic in two bytes", stat, {1, 0, 2, 0, 'l', 'v'}},
        {"check translation", check, {4}},
        {"unknown language is number 0", fetch_unknown, {0}},
        {"upload translation", upload_text, {30, 1, 0, 0, 0, 'r', 2, 0, 0, 0, 't', 't'}},
        {"upload schematic, name not sent", upload, {5, 0, 0, 0, hc_level, 1, 0, 'N', 1, 0, 'D',
                                                     1, 0, 0, 0, 0x89,     2, 0, 0,   0, 1, 2}},
    };
}

TEST(SerializeServerRequest, BodiesOfEveryKind) {
    for (const BodyCase& c : body_cases()) {
        SCOPED_TRACE(c.name);
        ByteString encoded = serialize_server_request(c.request);
        // Stops the case here if the header is incomplete, since the slices below would run past
        // the end.
        ASSERT_GE(encoded.size(), 12u);
        EXPECT_EQ(encoded[8], c.request.kind);
        EXPECT_EQ(ByteString(encoded.begin() + 9, encoded.begin() + 12), (ByteString{1, 0, 't'}));
        EXPECT_EQ(body_of(encoded), c.body);
        int64_t pos = 0;
        // For the vote, 12 header bytes and 5 body bytes make 17, so the field must read 9.
        EXPECT_EQ(get_u64(encoded, pos), encoded.size() - 8);
    }
}

TEST(SerializeServerRequest, LevelDesignWithEmptyListsInAnEmptyCampaignFolder) {
    // Run in a folder of its own, since the campaign folder is relative to the working folder.
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path(std::string(LEVEL_DESIGN_FOLDER)));
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.root);
    ByteString encoded = serialize_server_request(request_of(req_update_level_design));
    // The working folder belongs to the whole process, so it is put back before the check and
    // before the scratch folder goes out of scope.
    std::filesystem::current_path(previous);
    EXPECT_EQ(body_of(encoded), (ByteString{0, 0, 0, 0, 0, 0, 0, 0}));
}

// The component sits at index 1 behind a zeroed one, which is why the reader below looks at the
// last component.
Schematic one_component_schematic(int64_t permanent_id) {
    Schematic schematic{};
    schematic.components.resize(2);
    schematic.components[1].kind = com_and_bit;
    schematic.components[1].permanent_id = PermanentId{permanent_id};
    return schematic;
}

// Reads the validation body back with the codec; the expected score must not be in it.
TEST(SerializeServerRequest, ValidationBodyCarriesScoresAndSolutionButNoExpectedValues) {
    ServerRequest request = request_of(req_validate_schematic);
    request.validation_level_data = {{"lv", {{3, -4}}}};
    request.validation_info.level_name = "lv";
    request.validation_info.schematic = one_component_schematic(11);
    request.validation_info.custom_components = {{77, one_component_schematic(12), Design{}}};
    // Added with id 9 before id 3, so that the ascending order expected below cannot come from the
    // order of insertion.
    request.validation_info.live_buffer_data = {{PermanentId{9}, {{1, 2}, 5}}, {PermanentId{3}, {{7}, 0}}};
    request.validation_expected_gate = 0x5151515151;
    request.validation_expected_delay = 0x5252525252;
    request.validation_expected_cycle = 0x5353535353;

    ByteString body = body_of(serialize_server_request(request));
    // Each read moves pos forward, so the checks below have to stay in wire order.
    int64_t pos = 0;
    EXPECT_EQ(get_u16(body, pos), 1);
    EXPECT_EQ(get_string(body, pos), "lv");
    EXPECT_EQ(get_u16(body, pos), 1);
    EXPECT_EQ(get_i64(body, pos), 3);
    EXPECT_EQ(get_i64(body, pos), -4);
    // The level name comes a second time, now from validation_info; the first one belonged to the
    // level data.
    EXPECT_EQ(get_string(body, pos), "lv");
    SchematicState solution = parse_state(get_long_seq_u8(body, pos), false);
    ASSERT_FALSE(solution.schematic.components.empty());
    EXPECT_EQ(get_value(solution.schematic.components.back().permanent_id), 11);
    EXPECT_EQ(get_u16(body, pos), 1);
    SchematicState custom = parse_state(get_long_seq_u8(body, pos), false);
    EXPECT_EQ(custom.custom_id, 77);
    EXPECT_EQ(get_u16(body, pos), 2);
    // Ascending permanent id, whatever order they were added in.
    EXPECT_EQ(get_i64(body, pos), 3);
    EXPECT_EQ(get_long_seq_u8(body, pos), (ByteString{7}));
    EXPECT_EQ(get_u64(body, pos), 0u);
    EXPECT_EQ(get_i64(body, pos), 9);
    EXPECT_EQ(get_long_seq_u8(body, pos), (ByteString{1, 2}));
    EXPECT_EQ(get_u64(body, pos), 5u);
    // Every byte has been accounted for by a field above, which leaves no room for the three
    // expected values.
    EXPECT_EQ(pos, static_cast<int64_t>(body.size()));
}

TEST(SerializeServerRequest, RefusesWhatTheWireCannotCarry) {
    ServerRequest long_list = request_of(req_get_level_sync_states);
    // Counts take two bytes, so 65,535 is the most a list can hold and this is one too many.
    long_list.level_sync_completed.assign(65'536, "");
    EXPECT_THROW(serialize_server_request(long_list), RangeError);
    long_list.level_sync_completed.pop_back();
    // An empty text still costs its two length bytes: 12 + 2 + 131,070 makes 131,084.
    EXPECT_EQ(serialize_server_request(long_list).size(), 12u + 2 + 65'535 * 2);

    ServerRequest long_text = request_of(req_register_stat);
    long_text.stat_arg_s.assign(65'536, 'x');
    EXPECT_THROW(serialize_server_request(long_text), RangeError);
    EXPECT_THROW(serialize_server_request(request_of(req_register_stat, std::string(65'536, 't'))), RangeError);

    // These two kinds are refused whatever their fields hold, and with another error type than
    // values that are too large.
    EXPECT_THROW(serialize_server_request(request_of(req_progress)), InternalError);
    EXPECT_THROW(serialize_server_request(request_of(req_download_progress_update)), InternalError);
}

TEST(WithAccountToken, ReplacesTheTokenAndRecomputesTheLength) {
    ServerRequest vote = request_of(req_cast_vote, "");
    vote.vote_schematic_id = 3;
    ByteString bare = serialize_server_request(vote);
    vote.account_token = "longer token";
    // The vote without a token takes 16 bytes and its length field reads 8. The 12 characters of
    // the new token raise that to 20, so copying the old length would fail here.
    EXPECT_EQ(with_account_token(bare, "longer token"), serialize_server_request(vote));
    EXPECT_EQ(with_account_token(serialize_server_request(vote), ""), bare);
    EXPECT_EQ(serialize_server_request(vote, ""), bare);
}

TEST(WithAccountToken, RefusesBytesThatAreNoRequest) {
    ByteString request = serialize_server_request(request_of(req_cast_vote));
    ByteString wrong_length = request;
    // The length now promises one byte more than there is.
    wrong_length[0] += 1;
    ByteString token_past_end = request;
    // Byte 9 is the low byte of the token length, so the token would need 200 bytes where only 6
    // follow.
    token_past_end[9] = 200;
    for (const ByteString& bytes : {ByteString{}, ByteString(10, 0), wrong_length, token_past_end}) {
        EXPECT_THROW(with_account_token(bytes, "t"), RangeError);
    }
}

TEST(LevelSyncRequest, CompletedLevelsInTableOrderAndSentWithoutAToken) {
    std::map<std::string, LevelProgress> progress;
    EXPECT_TRUE(level_sync_request(progress, "").level_sync_completed.empty());
    progress["nand_gate"].completed = true;
    // An entry whose level is not completed must be left out, so being in the map is not enough.
    progress["binary_racer"].completed = false;
    progress["and_gate"].completed = true;
    const ServerRequest request = level_sync_request(progress, "token");
    EXPECT_EQ(request.kind, req_get_level_sync_states);
    EXPECT_EQ(request.account_token, "token");
    EXPECT_EQ(request.level_sync_completed, (std::vector<std::string>{"and_gate", "nand_gate"}));
}

}  // namespace
}  // namespace korvella
