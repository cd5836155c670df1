#include "model/networking/client.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/networking/proofs.hpp"
#include "model/networking/request_encoding.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/token_store.hpp"

namespace korvella {

namespace {

// What the thread keeps between requests.
struct NetworkThreadState {
    std::string save_folder{};
    ExchangeSettings exchange{};
    std::function<int64_t()> clock{};
    int64_t last_proof_resend = 0;  // seconds since the epoch; 0 makes the first turn re-send
};

struct RequestChannel {
    std::mutex mutex{};
    std::condition_variable arrived{};
    std::deque<ServerRequest> requests{};
    bool stopping = false;
};

struct ResponseChannel {
    std::mutex mutex{};
    std::deque<ServerResponse> responses{};
};

// Never destroyed: the thread may still be in an exchange when the process ends.
RequestChannel& network_request_channel() {
    static auto* channel = new RequestChannel();
    return *channel;
}

ResponseChannel& network_response_channel() {
    static auto* channel = new ResponseChannel();
    return *channel;
}

// Pulled by the stop, from the main thread, so that no network read or write holds the quit.
ConnectionStop& network_connection_stop() {
    static auto* stop = new ConnectionStop();
    return *stop;
}

// The proof re-sends' own stop, pulled also by every request queued to be sent: re-sends give way to it at once,
// so a request never waits behind them, however slowly the server answers them.
ConnectionStop& resend_connection_stop() {
    static auto* stop = new ConnectionStop();
    return *stop;
}

std::thread& worker() {
    static auto* thread = new std::thread();
    return *thread;
}

bool is_progress_answer(const ServerResponse& answer) {
    return answer.kind == req_progress || answer.kind == req_download_progress_update;
}

// The progress answers after the last final answer are those of the exchange in progress. An unread one of
// the same kind gives way to the newest, so a server that keeps talking cannot fill the channel.
void put_response(ServerResponse answer) {
    ResponseChannel& channel = network_response_channel();
    const std::lock_guard lock(channel.mutex);
    if (is_progress_answer(answer)) {
        for (auto waiting = channel.responses.rbegin();
             waiting != channel.responses.rend() && is_progress_answer(*waiting); ++waiting) {
            if (waiting->kind != answer.kind) continue;
            *waiting = std::move(answer);
            return;
        }
    }
    channel.responses.push_back(std::move(answer));
}

// The next request, waiting while there is none; nothing once the thread is to stop.
std::optional<ServerRequest> wait_for_request() {
    RequestChannel& channel = network_request_channel();
    std::unique_lock lock(channel.mutex);
    channel.arrived.wait(lock, [&] { return channel.stopping || !channel.requests.empty(); });
    if (channel.stopping) return std::nullopt;
    ServerRequest request = std::move(channel.requests.front());
    channel.requests.pop_front();
    return request;
}

int64_t unix_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The bytes to send, nothing when the request cannot go. A validation request is kept as a proof first,
// without its token.
std::optional<ByteString> encode_for_sending(const ServerRequest& request, const std::string& save_folder) {
    try {
        if (request.kind != req_validate_schematic) {
            ByteString bytes = serialize_server_request(request);
            if (bytes.size() > MAX_REQUEST_BYTES) return std::nullopt;
            return bytes;
        }
        ByteString bare = serialize_server_request(request, "");
        ByteString bytes = with_account_token(bare, request.account_token);
        if (bytes.size() > MAX_REQUEST_BYTES) return std::nullopt;
        store_proof(save_folder, request, bare);
        return bytes;
    } catch (const std::exception&) {
        // Too long a list or text, an unreadable campaign folder, an answer-only kind: answered as failed.
        return std::nullopt;
    }
}

NetworkThreadState make_network_thread_state(const NetworkThreadOptions& options) {
    NetworkThreadState state{};
    state.save_folder = options.save_folder;
    state.exchange.server = parse_server_address(options.server_address);
    state.exchange.connect_timeout = options.connect_timeout;
    state.exchange.read_timeout = options.read_timeout;
    state.exchange.exchange_timeout = options.exchange_timeout;
    state.exchange.stop = &network_connection_stop();
    state.clock = options.clock ? options.clock : unix_seconds;
    return state;
}

void serve_network_request(const ServerRequest& request, const NetworkThreadState& state, const ResponseSink& put) {
    if (request.account_token.empty()) return;
    std::optional<ByteString> bytes = encode_for_sending(request, state.save_folder);
    if (!bytes) return put(failed_answer(request.kind));
    std::optional<Connection> connection = deliver(*bytes, state.exchange);
    // An undelivered request keeps no fields, so its answer names no proof.
    if (!connection) return put(failed_answer(request.kind));
    ServerResponse answer = read_final_answer(*connection, request, state.exchange, put);
    copy_kept_fields(request, answer);
    put(std::move(answer));
}

// A request without a token is dropped unsent: it has nothing to wait for.
bool is_request_to_send(const ServerRequest& request) { return !request.account_token.empty(); }

// Opens the re-send stop, unless a request to send already waits or the thread is to stop; from here on, a
// request queued (or the stop) pulls it.
bool open_resend_round() {
    RequestChannel& channel = network_request_channel();
    const std::lock_guard lock(channel.mutex);
    allow_connections(resend_connection_stop());
    return !channel.stopping && std::ranges::none_of(channel.requests, is_request_to_send);
}

// Re-sends wait while there is no token or no server. A round that a request cut short stays due, so the proofs
// it did not reach go right after that request.
void resend_proofs_when_due(NetworkThreadState& state, const ResponseSink& put) {
    int64_t now = state.clock();
    if (now - state.last_proof_resend <= PROOF_RESEND_SECONDS) return;
    std::string token = shared_server_token();
    if (token.empty() || !state.exchange.server) return;
    if (!open_resend_round()) return;
    ExchangeSettings settings = state.exchange;
    settings.stop = &resend_connection_stop();
    if (send_all_proofs(state.save_folder, token, settings, put)) state.last_proof_resend = now;
}

}  // namespace

void start_networking_thread(const std::string& save_folder) {
    NetworkThreadOptions options{};
    options.save_folder = save_folder;
    options.server_address = get_progress_string(setting_server_address);
    if (!options.server_address.empty() && !parse_server_address(options.server_address)) {
        log("Failed to read the server address", options.server_address, "- no score server this run");
    }
    start_networking_thread(std::move(options));
}

void start_networking_thread(NetworkThreadOptions options) {
    KV_CHECK(!worker().joinable(), "the network thread is started once");
    {
        RequestChannel& channel = network_request_channel();
        const std::lock_guard lock(channel.mutex);
        channel.stopping = false;
    }
    allow_connections(network_connection_stop());
    allow_connections(resend_connection_stop());
    worker() = std::thread(network_thread, std::move(options));
}

void stop_networking_thread() {
    if (!worker().joinable()) return;
    {
        RequestChannel& channel = network_request_channel();
        const std::lock_guard lock(channel.mutex);
        channel.stopping = true;
    }
    network_request_channel().arrived.notify_all();
    pull_connection_stop(network_connection_stop());
    pull_connection_stop(resend_connection_stop());
    worker().join();
}

bool is_networking_thread_running() { return worker().joinable(); }

void send_network_request(const ServerRequest& request) {
    RequestChannel& channel = network_request_channel();
    {
        const std::lock_guard lock(channel.mutex);
        channel.requests.push_back(request);
        // With the push, under the channel's lock: a round that opens later sees the request and does not start,
        // and the pull cannot land on a round begun after the thread had already taken and answered the request.
        if (is_request_to_send(request)) pull_connection_stop(resend_connection_stop());
    }
    channel.arrived.notify_one();
}

ServerResponse recv_network_response() {
    ResponseChannel& channel = network_response_channel();
    const std::lock_guard lock(channel.mutex);
    if (channel.responses.empty()) return ServerResponse{};
    ServerResponse answer = std::move(channel.responses.front());
    channel.responses.pop_front();
    return answer;
}

void network_thread(NetworkThreadOptions options) {
    NetworkThreadState state = make_network_thread_state(options);
    for (;;) {
        resend_proofs_when_due(state, put_response);
        std::optional<ServerRequest> request = wait_for_request();
        if (!request) return;
        try {
            serve_network_request(*request, state, put_response);
        } catch (const std::exception&) {
            // The last guard: no server answer or request may end the thread, and every request is answered.
            put_response(failed_answer(request->kind));
        }
    }
}

}  // namespace korvella
