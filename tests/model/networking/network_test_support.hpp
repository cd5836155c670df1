// network_test_support: the network thread under test: a fixture that
// starts it against a given address with a private save folder and a
// token, stops it afterwards, and waits (boundedly) for its answers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/networking/client.hpp"
#include "model/store/token_store.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {

inline constexpr char TEST_TOKEN[] = "token-of-the-player";

// The next answer, waiting up to `limit`; an answer of kind req_none (and a test failure) when none comes.
inline ServerResponse await_response(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        ServerResponse answer = recv_network_response();
        if (answer.kind != req_none || answer.success) return answer;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no answer from the network thread";
            return answer;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline void drain_responses() {
    while (recv_network_response().kind != req_none) {
    }
}

class NetworkThreadTest : public testing::Test {
protected:
    void SetUp() override {
        share_server_token(TEST_TOKEN);
        drain_responses();
    }
    void TearDown() override {
        stop_networking_thread();
        drain_responses();
        share_server_token("");
    }

    // The clock stands still unless a test gives its own, so proofs are re-sent on the first turn only.
    NetworkThreadOptions options_for(
        const std::string& address, std::function<int64_t()> clock = [] { return int64_t{1000}; },
        std::chrono::milliseconds read_timeout = std::chrono::seconds(3)) {
        NetworkThreadOptions options{};
        options.save_folder = save.path() + "/";
        options.server_address = address;
        options.clock = std::move(clock);
        options.read_timeout = read_timeout;
        return options;
    }

    void start(
        const std::string& address, std::function<int64_t()> clock = [] { return int64_t{1000}; },
        std::chrono::milliseconds read_timeout = std::chrono::seconds(3)) {
        start_networking_thread(options_for(address, std::move(clock), read_timeout));
    }

    ScratchFolder save{};
};

inline ServerRequest request_of(ServerRequestKind kind, std::string token = TEST_TOKEN) {
    ServerRequest request{};
    request.kind = kind;
    request.account_token = std::move(token);
    return request;
}

inline ServerRequest download_request(uint32_t hub_id) {
    ServerRequest request = request_of(req_download_schematic);
    request.download_hub_id = hub_id;
    return request;
}

inline ServerRequest validation_request(const std::string& level, int64_t gate, int64_t delay, int64_t cycle) {
    ServerRequest request = request_of(req_validate_schematic);
    request.validation_info.level_name = level;
    request.validation_expected_gate = gate;
    request.validation_expected_delay = delay;
    request.validation_expected_cycle = cycle;
    request.validation_level_data = {{level, {{gate, delay}}}};
    return request;
}

// A validation answer body: the frontier (one point) and the error code.
inline ByteString validation_answer_body(Score point, uint8_t error_code) {
    ByteString body{req_validate_schematic};
    add_u16(body, 1);
    add_i64(body, point.gate);
    add_i64(body, point.delay);
    add_i64(body, point.cycle);
    add_u8(body, error_code);
    return body;
}

}  // namespace korvella
