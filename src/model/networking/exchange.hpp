// exchange: one request's trip to the score server and back on a connection
// of its own, all within one deadline: deliver the bytes, then read
// length-framed answers (progress frames first) until the final one. Every
// failure becomes a failed answer; nothing here throws, logs or keeps
// anything between exchanges.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/core/serialize.hpp"
#include "model/networking/networking.hpp"
#include "model/networking/server_socket.hpp"

namespace korvella {

// Answer bodies are read in pieces of at most this size.
inline constexpr size_t MAX_READ_BYTES = 1024;
// The longest answer body taken; a longer (or a zero or negative) length fails the answer.
inline constexpr int64_t MAX_ANSWER_BYTES = int64_t{256} * 1024 * 1024;
// The longest one exchange takes, from connecting to its final answer: a server that keeps talking or sends
// a byte now and then must not hold the later requests for ever. Leaves a large download on a slow line time.
inline constexpr std::chrono::milliseconds EXCHANGE_TIMEOUT{120'000};

// Where and how patiently to talk; no server means every delivery fails at once.
struct ExchangeSettings {
    std::optional<ServerAddress> server{};
    std::chrono::milliseconds connect_timeout = CONNECT_TIMEOUT;
    std::chrono::milliseconds read_timeout = READ_TIMEOUT;
    std::chrono::milliseconds exchange_timeout = EXCHANGE_TIMEOUT;
    ConnectionStop* stop = nullptr;  // when given, pulling it ends the exchange in progress at once
};

// Receives each answer an exchange produces, progress answers included.
using ResponseSink = std::function<void(ServerResponse)>;
// Told after every read of a body that did not fail: bytes of the body so far, and its length.
using BodyProgress = std::function<void(int64_t received, int64_t length)>;

// An answer of `kind` with `success` false and nothing else.
ServerResponse failed_answer(ServerRequestKind kind);

// Connects and sends; nothing when either fails. The connection's deadline ends the exchange.
std::optional<Connection> deliver(const ByteString& bytes, const ExchangeSettings& settings);

// One frame's body, its buffer growing as the bytes arrive; nothing for a short or out-of-range length, a read
// error, a time-out, the deadline or a connection that ends early.
std::optional<ByteString> read_frame(Connection& connection, const ExchangeSettings& settings,
                                     const BodyProgress& progress = {});
// A body decoded, or nothing when it cannot be.
std::optional<ServerResponse> decode_answer(const ByteString& body);

// Reads frames until the final answer to `request`: each progress frame goes to `put` marked with the request's
// kind; a download also reports its body's progress there. The final answer has the request's kind, with
// `success` false on any failure, and no kept fields yet.
ServerResponse read_final_answer(Connection& connection, const ServerRequest& request, const ExchangeSettings& settings,
                                 const ResponseSink& put);

}  // namespace korvella
