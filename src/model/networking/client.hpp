// client: the network thread and its two channels. The main thread queues
// requests and, once per frame, takes answers, never waiting; the thread
// serves the requests one at a time in queue order, each on a connection
// of its own, keeps validation requests as proofs and re-sends the proofs
// between requests; a re-send gives way at once to a request queued while it
// runs. Every request with a token gets exactly one final
// answer of its own kind, after any progress answers of its exchange; of
// those, only the newest of each kind waits unread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/networking/exchange.hpp"
#include "model/networking/networking.hpp"

namespace korvella {

// What the thread is started with. It reads no setting itself: the address comes here, the token from
// the shared cell of token_store.
struct NetworkThreadOptions {
    std::string save_folder{};         // ends in "/"
    std::string server_address{};      // "host" or "host:port"; empty or unreadable: no server
    std::function<int64_t()> clock{};  // whole seconds since the Unix epoch; empty: the system clock
    std::chrono::milliseconds connect_timeout = CONNECT_TIMEOUT;
    std::chrono::milliseconds read_timeout = READ_TIMEOUT;
    std::chrono::milliseconds exchange_timeout = EXCHANGE_TIMEOUT;
};

// Starting and stopping. Start-up starts the thread once with the save folder and "/", on the main thread,
// which also reads setting_server_address there. The thread then runs until the game quits; stopping ends
// the exchange in progress at once (its request is answered as failed) and joins the thread, leaving queued
// requests queued.
void start_networking_thread(const std::string& save_folder);
void start_networking_thread(NetworkThreadOptions options);
void stop_networking_thread();
bool is_networking_thread_running();

// The main thread's side; neither waits. With nothing waiting, the answer is kind req_none, success false.
void send_network_request(const ServerRequest& request);
ServerResponse recv_network_response();

// The thread's body; returns only when stopped. Each turn re-sends the proofs when more than
// PROOF_RESEND_SECONDS passed since the last complete re-send (they wait while there is no token or no
// server), then serves the next request: one without a token is dropped; one that cannot be encoded, is too
// large or cannot be delivered is answered as failed with no kept fields. A request with a token queued while
// proofs are re-sent ends the re-sends at once, and the rest follow it; so a request waits for the requests
// queued before it only, and its answer comes within exchange_timeout of its turn.
void network_thread(NetworkThreadOptions options);

}  // namespace korvella
