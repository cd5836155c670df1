/*
 * Checks how validation requests are kept on disk as proofs, sent again and removed. The first
 * tests cover the file names alone; most of the rest run the networking thread against a scripted
 * loopback server, with the save path set to a scratch folder. A request goes out through
 * send_network_request, its answer comes back through await_response, and the test itself hands
 * that answer to delete_proof. Proofs of an earlier run are put in the folder before the thread
 * starts, because its first turn already re-sends them.
 */
#include "model/networking/proofs.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "model/core/model_state.hpp"
#include "model/networking/loopback_server.hpp"
#include "model/networking/network_test_support.hpp"
#include "model/networking/request_encoding.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

TEST(ProofNames, RoundTripThroughTheFileName) {
    // The cases cover a level id that contains the separator itself, an empty one, and both ends
    // of int64_t. The lowest value is written as a subtraction because 9223372036854775808 does
    // not fit the type before the minus sign applies.
    const ProofName names[] = {
        {"adder", 1, 2, 3},
        {"two_words_level", 10, 20, 30},
        {"negative", -1, -9223372036854775807 - 1, 9223372036854775807},
        {"", 0, 0, 0},
    };
    for (const ProofName& name : names) {
        SCOPED_TRACE(name.level_id);
        EXPECT_EQ(parse_proof_file_name(proof_file_name(name)), name);
    }
    // The level id may hold underscores, so the three numbers have to be told apart from the end:
    // a_b, then -1, 2 and -3.
    EXPECT_EQ(proof_file_name({"a_b", -1, 2, -3}), "validation_proof_a_b_-1_2_-3.req");
}

TEST(ProofNames, OtherNamesAreNoProofs) {
    // These fail in turn for having no parts, too few parts, a last part that is no number, a plus
    // sign, another suffix, another prefix, two dots in the level id, and a control character in
    // it.
    for (const char* name : {"validation_proof_.req", "validation_proof_1_2.req", "validation_proof_x_1_2_y.req",
                             "validation_proof_x_1_+2_3.req", "validation_proof_x_1_2_3.tmp", "proof_x_1_2_3.req",
                             "validation_proof_.._1_2_3.req", "validation_proof_x\n_1_2_3.req"}) {
        EXPECT_EQ(parse_proof_file_name(name), std::nullopt) << name;
    }
}

TEST(ProofNames, LevelIdsThatCouldLeaveTheFolderNameNoProof) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the literal. As a plain C string, "a\0b" would end at its
    // zero byte and test the harmless id "a" instead.
    for (std::string_view level : {"a/b"sv, ".."sv, "a..b"sv, "a\0b"sv, "a\tb"sv, "a\x7f"sv}) {
        EXPECT_FALSE(can_name_proof(level)) << level;
    }
    // One dot is fine, only two in a row are refused. The bytes of ü and ï lie above 0x7f, so a
    // control character check must not take them for negative, and so small, values.
    for (std::string_view level : {""sv, "a_b"sv, "level.1"sv, "ünïcode"sv})
        EXPECT_TRUE(can_name_proof(level)) << level;
}

class ProofTest : public NetworkThreadTest {
protected:
    void SetUp() override {
        NetworkThreadTest::SetUp();
        // Set before a test calls start(), so the thread never looks for proofs in another folder.
        global_save_base_path = save.path();
    }
    void TearDown() override {
        NetworkThreadTest::TearDown();
        // Cleared only after the base has torn down, so anything still running until then sees the
        // same folder as the test did.
        global_save_base_path.clear();
    }

    // A proof as an earlier run may have left it, token included.
    std::string leave_proof(const ServerRequest& request) {
        ByteString bytes = serialize_server_request(request);
        // The name comes from the request's own level and expected score, so the thread takes the
        // file for a real proof. The returned path lets a test look at the file later.
        return save.write(proof_file_name(proof_name_of(request)), std::string(bytes.begin(), bytes.end()));
    }

    ByteString stored(const std::string& name) {
        std::string text = save.read(name);
        return ByteString(text.begin(), text.end());
    }
};

TEST_F(ProofTest, AValidationRequestIsKeptPrivatelyWithoutItsTokenAndDeletedBySuccess) {
    LoopbackServer server({{{frame(validation_answer_body({4, 5, 6}, 0))}}});
    start(server.address());
    ServerRequest request = validation_request("adder_v2", 4, -5, 6);
    send_network_request(request);
    ServerResponse answer = await_response();

    const std::string name = "validation_proof_adder_v2_4_-5_6.req";
    ASSERT_TRUE(save.exists(name));
    EXPECT_EQ(fs::status(save.path(name)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The second argument replaces the request's token, so the file must match the sent bytes
    // except for the token and the length that counts it.
    EXPECT_EQ(stored(name), serialize_server_request(request, ""));
    EXPECT_EQ(save.read(name).find(TEST_TOKEN), std::string::npos);
    EXPECT_EQ(server.requests(1).at(0), serialize_server_request(request));

    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.validation_frontier, (std::vector<Score>{{4, 5, 6}}));
    // The request expects a delay of -5 while the server's frontier says 5, so the name can only
    // come from the fields kept from the request.
    EXPECT_EQ(proof_name_of(answer), (ProofName{"adder_v2", 4, -5, 6}));
    EXPECT_TRUE(delete_proof(answer));
    EXPECT_FALSE(save.exists(name));
}

TEST_F(ProofTest, WithTheServerDownTheProofStaysAndTheSameScoreKeepsOneFile) {
    start(refused_address());
    ServerRequest first = validation_request("adder", 1, 2, 3);
    ServerRequest later = first;
    // Only the level data differs, and it is no part of the file name. Both requests therefore
    // share one file, and its content tells which of them was written last.
    later.validation_level_data = {{"adder", {{1, 2}, {7, 8}}}};
    send_network_request(first);
    send_network_request(later);
    ServerResponse failed = await_response();
    // The second answer is awaited too, so that both requests are finished before the folder is
    // examined.
    await_response();

    EXPECT_FALSE(failed.success);
    EXPECT_FALSE(delete_proof(failed));
    EXPECT_EQ(stored("validation_proof_adder_1_2_3.req"), serialize_server_request(later, ""));
    size_t files = 0;
    // Adds 1 for a regular file and 0 for anything else, so a leftover under any other name would
    // also raise the count.
    for (const fs::directory_entry& entry : fs::directory_iterator(save.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(ProofTest, ALevelIdThatNamesNoProofIsStillSent) {
    LoopbackServer server({{{frame(validation_answer_body({1, 1, 1}, 0))}}});
    start(server.address());
    send_network_request(validation_request("../escape", 1, 1, 1));
    ServerResponse answer = await_response();
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_TRUE(fs::is_empty(save.path()));
    // The exchange succeeded, but an id with a slash and two dots gives no file name, so there is
    // nothing to delete.
    EXPECT_FALSE(delete_proof(answer));
}

TEST_F(ProofTest, AProofOfAnEarlierRunIsResentWithTheCurrentTokenAndItsAnswerNamesIt) {
    ServerRequest earlier = validation_request("two_words", -1, 20, 3);
    earlier.account_token = "token-of-an-earlier-run";
    std::string path = leave_proof(earlier);
    LoopbackServer server({{{frame(validation_answer_body({9, 9, 9}, 1))}}});
    start(server.address());

    // The test has sent no request, so this answer can only belong to the proof found in the
    // folder.
    ServerResponse answer = await_response();
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.kind, req_validate_schematic);
    EXPECT_EQ(answer.validation_error_code, 1);
    EXPECT_EQ(proof_name_of(answer), (ProofName{"two_words", -1, 20, 3}));
    ServerRequest current = earlier;
    current.account_token = TEST_TOKEN;
    EXPECT_EQ(server.requests(1).at(0), serialize_server_request(current));
    // Rewritten without the old token when first read.
    EXPECT_EQ(stored(fs::path(path).filename()), serialize_server_request(earlier, ""));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // An error code of 1 does not keep the proof: success means that the server answered, not that
    // it accepted the score.
    EXPECT_TRUE(delete_proof(answer));
    EXPECT_FALSE(fs::exists(path));
}

// The clock reads 1000 on the first turn, then 1600 after the first request and 1601 after the second.
TEST_F(ProofTest, ProofsAreResentOnTheFirstTurnAndWhenMoreThan600SecondsHavePassed) {
    leave_proof(validation_request("adder", 1, 2, 3));
    ScriptedExchange proof_answer{{frame(validation_answer_body({1, 2, 3}, 0))}};
    ScriptedExchange vote_answer{{frame({req_cast_vote})}};
    // Connections take these scripts in order: the first re-send, the two votes, then the second
    // re-send.
    LoopbackServer server({proof_answer, vote_answer, vote_answer, proof_answer});
    std::atomic<int> turn{0};
    start(server.address(), [&turn] {
        // 1600 - 1000 is exactly 600 and not yet due; 1601 - 1000 is 601 and is. Later turns keep
        // reading 1601, so no third round comes due.
        const int64_t readings[] = {1000, 1600, 1601};
        return readings[std::min(turn++, 2)];
    });

    EXPECT_EQ(await_response().kind, req_validate_schematic);
    send_network_request(request_of(req_cast_vote));
    // Waiting here before the next vote is queued keeps the two votes on separate turns, which the
    // scripted clock relies on.
    ServerResponse after_600 = await_response();
    send_network_request(request_of(req_cast_vote));
    ServerResponse after_601 = await_response();
    ServerResponse resent = await_response();

    EXPECT_EQ(after_600.kind, req_cast_vote);
    EXPECT_TRUE(after_600.success);
    EXPECT_EQ(after_601.kind, req_cast_vote);
    EXPECT_TRUE(after_601.success);
    EXPECT_EQ(resent.kind, req_validate_schematic);
    EXPECT_EQ(resent.validation_level, "adder");
    EXPECT_EQ(server.connections(), 4);
}

// The second proof's answer shows that the first one's re-send is over, whichever the folder lists first.
TEST_F(ProofTest, AProgressAnswerToAResentProofIsLoggedAndTheProofStays) {
    std::string path = leave_proof(validation_request("adder", 1, 2, 3));
    std::string other = leave_proof(validation_request("alu", 4, 5, 6));
    // The scripts go by connection, not by proof: whichever file is sent first gets the progress
    // answer, and the other one the validation answer.
    LoopbackServer server({{{frame({req_progress, 10})}}, {{frame(validation_answer_body({4, 5, 6}, 0))}}});
    // Capturing starts before the thread does, so a line printed on its first turn is not lost.
    testing::internal::CaptureStdout();
    start(server.address());
    ServerResponse answer = await_response();
    std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(output, "Invalid request stored as proof\n");
    EXPECT_EQ(answer.kind, req_validate_schematic);
    // With nothing queued the kind is req_none, which shows that the progress answer was not
    // passed on to the caller.
    EXPECT_EQ(recv_network_response().kind, req_none);
    EXPECT_TRUE(fs::exists(path));
    // The proof that was answered properly stays as well, because receiving an answer deletes
    // nothing until delete_proof is called.
    EXPECT_TRUE(fs::exists(other));
}

// Against a server that drips every answer, a request queued while three proofs wait to be re-sent has its answer
// within one exchange's deadline: the re-send in progress gives way at once and says nothing. The round stays
// due, so every proof goes again after the request.
TEST_F(ProofTest, ARequestQueuedDuringResendsIsAnsweredWithinItsOwnDeadline) {
    for (const char* level : {"adder", "alu", "counter"}) leave_proof(validation_request(level, 1, 2, 3));
    const ByteString proof_answer = frame(validation_answer_body({1, 2, 3}, 0));
    // 37 bytes, one every 100 ms: longer than the deadline.
    const ScriptedExchange dripping_proof{{proof_answer}, false, {}, 1, std::chrono::milliseconds(100)};
    const ScriptedExchange dripping_vote{{frame({req_cast_vote})}, false, {}, 1, std::chrono::milliseconds(20)};
    const ScriptedExchange quick_proof{{proof_answer}};
    // The first script is cut short by the vote, which takes the second. The three quick ones then
    // serve the whole round again, including the proof that gave way.
    LoopbackServer server({dripping_proof, dripping_vote, quick_proof, quick_proof, quick_proof});
    NetworkThreadOptions options = options_for(server.address());
    // 37 bytes at 100 ms each need about 3.7 s, so the first re-send cannot end by itself within
    // these 2 s.
    options.exchange_timeout = std::chrono::milliseconds(2000);
    start_networking_thread(options);
    // The first re-send must be connected before the vote is queued; otherwise the vote could go
    // first and use up the script meant for the proof.
    ASSERT_EQ(server.connections(1), 1);

    const auto queued = std::chrono::steady_clock::now();
    send_network_request(request_of(req_cast_vote));
    // The wait is longer than the limit checked next, so a late answer shows up as a measured time
    // and not merely as no answer.
    ServerResponse answer = await_response(std::chrono::seconds(10));
    EXPECT_LT(std::chrono::steady_clock::now() - queued, options.exchange_timeout);
    EXPECT_EQ(answer.kind, req_cast_vote);
    EXPECT_TRUE(answer.success);
    // A set, since the order in which a folder lists its files is unspecified.
    std::set<std::string> resent;
    for (int k = 0; k < 3; ++k) {
        ServerResponse proof = await_response();
        EXPECT_EQ(proof.kind, req_validate_schematic);
        EXPECT_TRUE(proof.success);
        resent.insert(proof.validation_level);
    }
    EXPECT_EQ(resent, (std::set<std::string>{"adder", "alu", "counter"}));
}

TEST_F(ProofTest, NamesThatParseNotAndFoldersAreSkippedAndKept) {
    save.write("validation_proof_.req", "x");
    save.write("validation_proof_a_b.req", "x");
    // This name is well formed, so the entry is skipped only because it is a folder.
    fs::create_directory(save.path("validation_proof_x_1_2_3.req"));
    LoopbackServer server({{{frame({req_cast_vote})}}});
    start(server.address());
    send_network_request(request_of(req_cast_vote));
    EXPECT_TRUE(await_response().success);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_TRUE(save.exists("validation_proof_.req"));
    EXPECT_TRUE(save.exists("validation_proof_a_b.req"));
}

TEST_F(ProofTest, WithoutATokenResendsWaitForOne) {
    // Must come before start(): with the fixture's token still shared, the first turn would
    // re-send the proof at once.
    share_server_token("");
    leave_proof(validation_request("adder", 1, 2, 3));
    LoopbackServer server({{{frame({req_cast_vote})}}, {{frame(validation_answer_body({1, 2, 3}, 0))}}});
    start(server.address());

    send_network_request(request_of(req_cast_vote));
    // The vote is answered first although the proof was there from the start, so the proof was
    // held back.
    EXPECT_EQ(await_response().kind, req_cast_vote);
    share_server_token(TEST_TOKEN);
    // The thread may already be back at the top of its loop or still waiting: a request without a token of
    // its own is not sent and gets no answer, but it makes the thread take one more turn either way.
    send_network_request(request_of(req_cast_vote, ""));
    EXPECT_EQ(await_response().kind, req_validate_schematic);
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(ProofTest, OnlyASuccessfulValidationAnswerDeletesAProof) {
    ServerRequest request = validation_request("adder", 1, 2, 3);
    ServerResponse answer{};
    answer.kind = req_validate_schematic;
    // Gives the answer the level and expected score from which delete_proof builds the file name.
    copy_kept_fields(request, answer);
    std::string path = leave_proof(request);

    EXPECT_FALSE(delete_proof(answer));  // a failed answer: the server may not have it
    answer.success = true;
    answer.kind = req_list_schematics;
    EXPECT_FALSE(delete_proof(answer));
    EXPECT_TRUE(fs::exists(path));
    answer.kind = req_validate_schematic;
    EXPECT_TRUE(delete_proof(answer));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(delete_proof(answer));  // already gone
}

}  // namespace
}  // namespace korvella
