/*
 * Sends requests to the real network thread and checks the answers it queues, mostly against
 * loopback servers that follow a script with one exchange per connection. A test starts the
 * thread, sends requests and takes the answers in the order of the requests; progress answers may
 * come before the final one of an exchange. Queued answers can still be read after the thread has
 * stopped, so tests that run it several times drain the queue between cases. Time limits are
 * measured on a steady clock.
 */
#include "model/networking/client.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "model/networking/loopback_server.hpp"
#include "model/networking/network_test_support.hpp"
#include "model/networking/request_encoding.hpp"
#include "model/networking/response_decoding.hpp"
#include "model/store/progress_store.hpp"

namespace korvella {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Builds the body of a download answer: kind, category, two empty strings and the package. All but
// the package takes 10 bytes, which the tests use to choose exact body sizes.
ByteString download_body(size_t package_size) {
    ByteString body{req_download_schematic, hc_comp};
    add_string(body, "");
    add_string(body, "");
    add_long_seq_u8(body, ByteString(package_size, 0xAB));
    return body;
}

TEST(NetworkChannels, NothingWaitingGivesAnEmptyAnswerAtOnce) {
    // Answers that another test left in the queue would otherwise be received here.
    drain_responses();
    EXPECT_EQ(recv_network_response(), ServerResponse{});
}

TEST_F(NetworkThreadTest, TwoRequestsAreAnsweredInOrderEachOnItsOwnConnection) {
    // Each entry of the script serves one connection, so the second request can only be answered
    // if the client connects again.
    LoopbackServer server({{{frame({req_cast_vote})}}, {{frame({req_delete_schematic})}}});
    start(server.address());
    ServerRequest vote = request_of(req_cast_vote);
    vote.vote = -1;
    vote.vote_schematic_id = 77;
    send_network_request(vote);
    send_network_request(request_of(req_delete_schematic));

    ServerResponse first = await_response();
    ServerResponse second = await_response();
    EXPECT_EQ(first.kind, req_cast_vote);
    EXPECT_TRUE(first.success);
    EXPECT_EQ(second.kind, req_delete_schematic);
    EXPECT_TRUE(second.success);
    EXPECT_EQ(server.connections(), 2);
    std::vector<ByteString> received = server.requests(2);
    ASSERT_EQ(received.size(), 2u);
    // The server hands back the request without its frame, which makes it comparable with the
    // plain encoding.
    EXPECT_EQ(received[0], serialize_server_request(vote));
}

TEST_F(NetworkThreadTest, ProgressFramesArriveBeforeTheFinalAnswer) {
    LoopbackServer server({{{frame({req_progress, 50}), frame({req_list_schematics, 0, 0})}}});
    start(server.address());
    send_network_request(request_of(req_list_schematics));

    ServerResponse progress = await_response();
    EXPECT_EQ(progress.kind, req_progress);
    EXPECT_TRUE(progress.success);
    // The frame holds just a kind and a percentage; the request it belongs to is filled in by the
    // client.
    EXPECT_EQ(progress.progress_request, req_list_schematics);
    EXPECT_EQ(progress.progress_percent, 50);
    ServerResponse last = await_response();
    EXPECT_EQ(last.kind, req_list_schematics);
    EXPECT_TRUE(last.success);
}

TEST_F(NetworkThreadTest, ADownloadReportsItsProgressPerRead) {
    ByteString body = download_body(2038);
    // The size makes the percentages exact: the first part sent is the 8 length bytes and 1024 of
    // 2048 body bytes, which is 50 percent.
    ASSERT_EQ(body.size(), 2048u);
    // The second half comes later, so that the first report is read before the newer one replaces it.
    LoopbackServer server({{{frame(body)}, false, {}, 8 + 1024, milliseconds(300)}});
    start(server.address());
    send_network_request(download_request(4242));

    for (int64_t percent : {50, 100}) {
        ServerResponse progress = await_response();
        EXPECT_EQ(progress.kind, req_download_progress_update);
        EXPECT_TRUE(progress.success);
        EXPECT_EQ(progress.download_progress, percent);
    }
    ServerResponse last = await_response();
    EXPECT_EQ(last.kind, req_download_schematic);
    EXPECT_TRUE(last.success);
    EXPECT_EQ(last.download_hub_id, 4242u);
    EXPECT_EQ(last.download_schematic_type, hc_comp);
    EXPECT_EQ(last.download_package.size(), 2038u);
}

// The reply is the raw bytes on the wire, length included, so a case can cut a frame short or give
// it a wrong length.
struct BrokenAnswerCase {
    const char* name;
    ByteString reply;
};

// Every case reaches the server: the answer fails and still carries the request's kept fields.
TEST_F(NetworkThreadTest, ABrokenAnswerFailsAndKeepsTheKeptFields) {
    // Each case breaks one thing. The one with category 3, for example, has the full 10 bytes of a
    // download with empty strings and an empty package, so only the category can make it fail.
    const BrokenAnswerCase cases[] = {
        {"closed after 5 length bytes", first_bytes(frame(download_body(4)), 5)},
        {"length 0", frame_with_length(0, {})},
        {"negative length", frame_with_length(-5, {req_download_schematic})},
        {"length above 256 MiB", frame_with_length((int64_t{256} << 20) + 1, {req_download_schematic})},
        {"body shorter than its length", frame_with_length(100, download_body(4))},
        {"kind 24", frame({24})},
        {"category 3", frame({req_download_schematic, 3, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"body ends early", frame({req_download_schematic, hc_arch, 9})},
        {"another kind", frame({req_list_schematics, 0, 0})},
    };
    std::vector<ScriptedExchange> script{};
    for (const BrokenAnswerCase& c : cases) script.push_back({{c.reply}});
    LoopbackServer server(script);
    start(server.address());
    // The ids 100, 101 and so on tie each answer to its request, which shows that a broken answer
    // does not shift the ones after it.
    for (uint32_t i = 0; i < std::size(cases); ++i) send_network_request(download_request(100 + i));

    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A reply can bring enough of its body to report progress before it fails.
        ServerResponse answer = await_response();
        while (answer.kind == req_download_progress_update) answer = await_response();
        EXPECT_FALSE(answer.success);
        EXPECT_EQ(answer.kind, req_download_schematic);
        EXPECT_EQ(answer.download_hub_id, 100 + i);
        EXPECT_TRUE(answer.download_package.empty());
    }
}

TEST_F(NetworkThreadTest, AnAnswerOfAnotherKindFailsUnderTheRequestsKind) {
    LoopbackServer server({{{frame({req_list_schematics, 0, 0})}}});
    start(server.address());
    send_network_request(request_of(req_cast_vote));
    ServerResponse answer = await_response();
    // The caller sees the kind it asked for, not the one received, so it can match the failure to
    // its request.
    EXPECT_EQ(answer.kind, req_cast_vote);
    EXPECT_FALSE(answer.success);
    EXPECT_TRUE(answer.items.empty());
}

TEST_F(NetworkThreadTest, ARefusedConnectionFailsWithinASecondWithoutKeptFields) {
    start(refused_address());
    Clock::time_point sent = Clock::now();
    send_network_request(download_request(9));
    ServerResponse answer = await_response();
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(1));
    EXPECT_EQ(answer.kind, req_download_schematic);
    EXPECT_FALSE(answer.success);
    // The id is 0 and not the 9 that was sent: the request's fields are kept only once the
    // connection was made.
    EXPECT_EQ(answer.download_hub_id, 0u);
}

TEST_F(NetworkThreadTest, AServerThatNeverAcceptsTimesOutAfter600Milliseconds) {
    FullListener listener;
    start(listener.address());
    Clock::time_point sent = Clock::now();
    send_network_request(download_request(9));
    ServerResponse answer = await_response();
    Clock::duration waited = Clock::now() - sent;
    // The lower bound shows that the client really waited; it leaves 50 ms of slack below the 600,
    // and the upper bound leaves room for a slow machine.
    EXPECT_GE(waited, milliseconds(550));
    EXPECT_LT(waited, milliseconds(1500));
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.download_hub_id, 0u);
}

TEST_F(NetworkThreadTest, ARequestWithoutATokenIsDroppedWithoutAnAnswer) {
    LoopbackServer server({{{frame({req_cast_vote})}}});
    start(server.address());
    // The empty second argument is the token. The vote sent after it shows that the thread carries
    // on, and its answer being the first one shows that the dropped request left none.
    send_network_request(request_of(req_delete_schematic, ""));
    send_network_request(request_of(req_cast_vote));
    ServerResponse answer = await_response();
    EXPECT_EQ(answer.kind, req_cast_vote);
    EXPECT_TRUE(answer.success);
    // The dropped request did not even open a connection, or the script's single exchange would
    // have gone to it.
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(recv_network_response().kind, req_none);
}

TEST_F(NetworkThreadTest, ASilentServerFailsTheAnswerAfterTheReadTimeOut) {
    // The first exchange replies with nothing and keeps its connection open, so only the client's
    // read time-out of 200 ms can end it.
    LoopbackServer server({{{}, true}, {{frame({req_cast_vote})}}});
    start(
        server.address(), [] { return int64_t{1000}; }, milliseconds(200));
    Clock::time_point sent = Clock::now();
    send_network_request(download_request(5));
    send_network_request(request_of(req_cast_vote));

    ServerResponse silent = await_response();
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(2));
    EXPECT_FALSE(silent.success);
    // Unlike after a refused connection, the id is kept, since the server was reached.
    EXPECT_EQ(silent.download_hub_id, 5u);
    EXPECT_TRUE(await_response().success);  // the next request is not held up
}

TEST_F(NetworkThreadTest, WithoutAServerATokenedRequestFailsAtOnceAndItsProofIsKept) {
    // An empty address means that there is no server to connect to.
    start("");
    send_network_request(validation_request("adder", 4, 5, 6));
    ServerResponse answer = await_response();
    EXPECT_EQ(answer.kind, req_validate_schematic);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.validation_level, "");
    // The proof is saved although nothing could be sent; its file name is made of the level name
    // and the three numbers of the request.
    EXPECT_TRUE(save.exists("validation_proof_adder_4_5_6.req"));
}

// Requests that cannot be encoded are answered as failed, and the thread goes on.
TEST_F(NetworkThreadTest, ARequestThatCannotBeEncodedIsAnsweredAsFailed) {
    LoopbackServer server({{{frame({req_cast_vote})}}});
    start(server.address());
    ServerRequest too_long_list = request_of(req_get_level_sync_states);
    // One entry more than a 16-bit count can hold, as 65,535 is its largest value; the text below
    // is one byte too long in the same way.
    too_long_list.level_sync_completed.assign(65'536, "x");
    ServerRequest too_long_text = request_of(req_register_stat);
    too_long_text.stat_arg_s.assign(65'536, 'x');
    ServerRequest no_campaign_folder = request_of(req_update_level_design);  // the tests' folder has none
    // This kind is sent by servers only, so there is no request encoding for it.
    ServerRequest answer_only = request_of(req_progress);
    // The level design request fails only because this folder is missing, so the test checks that
    // first.
    ASSERT_FALSE(std::filesystem::exists(LEVEL_DESIGN_FOLDER));

    for (const ServerRequest& request : {too_long_list, too_long_text, no_campaign_folder, answer_only}) {
        send_network_request(request);
        ServerResponse answer = await_response();
        EXPECT_EQ(answer.kind, request.kind);
        EXPECT_FALSE(answer.success);
    }
    send_network_request(request_of(req_cast_vote));
    EXPECT_TRUE(await_response().success);
    // The four failed requests opened no connection: encoding comes before connecting.
    EXPECT_EQ(server.connections(), 1);
}

// Start-up's entry reads the address from the settings, on the main thread.
TEST_F(NetworkThreadTest, StartUpsEntryTakesTheServerAddressFromTheSettings) {
    LoopbackServer server({{{frame({req_cast_vote})}}});
    progress_values()[setting_server_address].s_val = server.address();
    start_networking_thread(save.path() + "/");
    send_network_request(request_of(req_cast_vote));
    EXPECT_TRUE(await_response().success);
    // The address is read at the start of the thread, so a changed setting needs a stop and a new
    // start.
    stop_networking_thread();

    // The port is above 65,535, the largest there is, so the address cannot be read and the run
    // goes on without a server.
    progress_values()[setting_server_address].s_val = "host:99999";
    testing::internal::CaptureStdout();
    start_networking_thread(save.path() + "/");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to read the server address host:99999 - no score server this run\n");
    send_network_request(request_of(req_cast_vote));
    EXPECT_FALSE(await_response(milliseconds(500)).success);
    // The settings are shared by the whole process, so later tests would see the bad address.
    progress_values() = default_progress_values();
}

// A server or a network path that would hold the thread, its memory or the quit.

// The progress frame of a server that keeps talking: length 2, kind 16, 50 percent.
const ByteString TALKED_PROGRESS_FRAME{0x02, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x32};

// An exchange that would not end by itself and the request that meets it; the download suits all
// but the upload case.
struct HostileServerCase {
    const char* name;
    ScriptedExchange exchange;
    ServerRequest request = download_request(7);
};

// Each holds the exchange for far longer than its deadline (or for ever).
std::vector<HostileServerCase> hostile_servers() {
    // 200 MiB is below the 256 MiB limit, so the length is accepted and the client goes on to read
    // the body.
    ByteString huge_header = first_bytes(frame_with_length(200 << 20, {}), FRAME_LENGTH_BYTES);
    // Bytes keep coming in every case, so a time-out on single reads would not end them. The
    // dripped frame has 8 + 1010 bytes, which at 50 ms each take about 51 seconds.
    return {
        {"talking: the same progress frame over and over", {{}, false, TALKED_PROGRESS_FRAME}},
        {"talking: a huge download body without end", {{huge_header}, false, ByteString(1024, 0)}},
        {"dripping: one byte every 50 ms", {{frame(download_body(1000))}, false, {}, 1, milliseconds(50)}},
    };
}

// What one exchange left in the queue: how many progress answers of each kind, and the final
// answer.
struct AnswersOfAnExchange {
    std::map<ServerRequestKind, int> progress_counts{};
    ServerResponse last{};
};

// Takes what waits up to and with the final answer.
AnswersOfAnExchange take_exchange_answers() {
    AnswersOfAnExchange taken{};
    for (;;) {
        taken.last = await_response();
        if (taken.last.kind != req_progress && taken.last.kind != req_download_progress_update) return taken;
        ++taken.progress_counts[taken.last.kind];
    }
}

TEST_F(NetworkThreadTest, AnExchangeEndsAtItsDeadlineWithOneProgressAnswerOfEachKindWaiting) {
    for (const HostileServerCase& c : hostile_servers()) {
        SCOPED_TRACE(c.name);
        LoopbackServer server({c.exchange, {{frame({req_cast_vote})}}});
        NetworkThreadOptions options = options_for(server.address());
        options.exchange_timeout = milliseconds(500);
        start_networking_thread(options);
        Clock::time_point sent = Clock::now();
        send_network_request(download_request(7));
        // This request waits behind the hostile exchange and shows that the thread is free again
        // after the deadline.
        send_network_request(request_of(req_cast_vote));

        // Nothing is read until the server sees the client go, which is after the final answer was queued.
        EXPECT_GE(server.finished(1), 1);
        EXPECT_LT(Clock::now() - sent, milliseconds(1500));
        AnswersOfAnExchange taken = take_exchange_answers();
        // A newer progress answer replaces the waiting one of its kind, so a talking server cannot
        // make the queue grow while nobody reads it.
        for (auto [kind, count] : taken.progress_counts) EXPECT_EQ(count, 1) << to_text(kind);
        EXPECT_EQ(taken.last.kind, req_download_schematic);
        EXPECT_FALSE(taken.last.success);
        EXPECT_EQ(taken.last.download_hub_id, 7u);
        EXPECT_TRUE(await_response().success);  // the next request went out
        stop_networking_thread();
        // The next case counts progress answers, so none may be left over from this one.
        drain_responses();
    }
}

TEST_F(NetworkThreadTest, QuittingEndsTheExchangeInProgressWithinASecond) {
    ServerRequest large_upload = request_of(req_upload_schematic);
    large_upload.upload_package.assign(32 << 20, 0);  // more than the socket buffers hold
    std::vector<HostileServerCase> cases = hostile_servers();
    // The server sends 100 of the frame's 1018 bytes and then falls silent with the connection
    // open, so the client is caught waiting in a read.
    cases.push_back({"stalling after a part of a frame", {{first_bytes(frame(download_body(1000)), 100)}, true}});
    // The last false keeps the server from reading, so the client is caught while sending.
    cases.push_back({"stalling: reading nothing of a large upload", {{}, true, {}, 0, {}, false}, large_upload});
    for (const HostileServerCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server({c.exchange});
        // The read time-out is READ_TIMEOUT here, and the deadline is not shortened as in the test
        // above, so a quick end has to come from the quit itself.
        start_networking_thread(options_for(
            server.address(), [] { return int64_t{1000}; }, READ_TIMEOUT));
        send_network_request(c.request);
        ASSERT_EQ(server.connections(1), 1);
        // The connection alone does not show that the client is deep in the exchange; the pause
        // lets it reach the read or the write that stalls.
        std::this_thread::sleep_for(milliseconds(300));

        Clock::time_point quit = Clock::now();
        stop_networking_thread();
        EXPECT_LT(Clock::now() - quit, std::chrono::seconds(1));
        // The interrupted request still gets its final answer, which is read here after the thread
        // has ended.
        EXPECT_FALSE(take_exchange_answers().last.success);
        drain_responses();
    }
}

// Gives the memory of this process that is in RAM. The file counts in pages and has the total size
// before the resident part, so 2500 resident pages of 4096 bytes give 10,240,000. If it cannot be
// read, the result is 0.
int64_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    int64_t resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

TEST_F(NetworkThreadTest, AFrameHeaderAloneMakesTheClientHoldNothingOfItsLength) {
    // The length announces MAX_ANSWER_BYTES, but just 4096 bytes are sent: the 8 of the length and
    // 4088 of the body.
    ByteString stalled = first_bytes(frame_with_length(MAX_ANSWER_BYTES, ByteString(4096, 0xAB)), 4096);
    LoopbackServer server({{{stalled}, true}});
    start(server.address());
    // Measured once the server and the thread are running, so their start does not count as
    // growth.
    int64_t before = resident_bytes();
    send_network_request(download_request(3));
    ASSERT_EQ(server.requests(1).size(), 1u);
    // Zeroing the whole length would take a while under the sanitizers.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The 32 MiB leave room for other growth in the process, which the server in this test shares
    // with the client.
    EXPECT_LT(resident_bytes() - before, int64_t{32} << 20);
}

// Many empty entries make a small body that would decode to records many times its size.
TEST_F(NetworkThreadTest, AnAnswerThatWouldHoldMoreThanTheBudgetFails) {
    // The smallest count whose records exceed the budget. With a budget of 1000 and records of 96
    // bytes it would be 10 + 1 = 11, which take 1056.
    auto entries = static_cast<uint32_t>(MAX_DECODED_ANSWER_BYTES / sizeof(TranslationDiff) + 1);
    ByteString body{req_check_translation};
    for (uint32_t value : {0u, 0u, entries}) add_u32(body, value);
    // Each entry is 6 zero bytes on the wire, far less than the record it decodes to. They must
    // all be there, or the answer would fail for ending early instead.
    body.resize(body.size() + size_t{6} * entries, 0);
    LoopbackServer server({{{frame(body)}}});
    start(server.address());
    ServerRequest check = request_of(req_check_translation);
    check.check_lang_name = "German";
    send_network_request(check);

    ServerResponse answer = await_response(std::chrono::seconds(20));
    EXPECT_EQ(answer.kind, req_check_translation);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.check_lang_name, "German");
    EXPECT_TRUE(answer.check_diffs.empty());
}

}  // namespace
}  // namespace korvella
