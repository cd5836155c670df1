/*
 * Sends one request's encoded bytes over a fresh connection and reads the frames that come back
 * until one of them settles the request. deliver comes first, because the connection it returns
 * carries the deadline that bounds all later reading; read_final_answer then loops over read_frame
 * and decode_answer. These steps report failure as an empty optional, and read_final_answer turns
 * that into a failed answer of the request's kind, so its caller gets an answer in every case.
 */
#include "model/networking/exchange.hpp"

#include <algorithm>
#include <exception>

#include "model/networking/request_encoding.hpp"
#include "model/networking/response_decoding.hpp"

namespace korvella {

namespace {

std::optional<int64_t> read_frame_length(Connection& connection, const ExchangeSettings& settings) {
    ByteString length_bytes(FRAME_LENGTH_BYTES, 0);
    ReadOutcome outcome = read_bytes(connection, length_bytes.data(), length_bytes.size(), settings.read_timeout);
    // A connection that closes early may not count as failed, so the byte count is tested as well
    // before the length is decoded.
    if (outcome.failed || outcome.received < FRAME_LENGTH_BYTES) return std::nullopt;
    int64_t pos = 0;
    int64_t length = get_i64(length_bytes, pos);
    // Refusing zero here also protects download_progress, which divides by the length.
    if (length <= 0 || length > MAX_ANSWER_BYTES) return std::nullopt;
    return length;
}

// Room for `size` bytes of a body of `length`: doubling as bytes arrive, never past the length, so a header
// alone makes the client hold nothing.
void make_room(ByteString& body, size_t size, int64_t length) {
    if (size <= body.capacity()) return;
    // The smaller of doubling and the full length wins: a body of 5000 bytes read in pieces of
    // 1024 reserves 1024, 2048, 4096 and then 5000.
    body.reserve(std::min(static_cast<size_t>(length), std::max(size, body.capacity() * 2)));
}

ServerResponse download_progress(int64_t received, int64_t length) {
    ServerResponse answer{};
    answer.success = true;
    answer.kind = req_download_progress_update;
    // Multiplying before dividing keeps the integer result useful: 1024 of 4096 bytes gives 25,
    // where dividing first would give 0. The product fits easily, as the length is at most
    // MAX_ANSWER_BYTES.
    answer.download_progress = received * 100 / length;
    return answer;
}

}  // namespace

ServerResponse failed_answer(ServerRequestKind kind) {
    ServerResponse answer{};
    answer.kind = kind;
    return answer;
}

std::optional<Connection> deliver(const ByteString& bytes, const ExchangeSettings& settings) {
    if (!settings.server) return std::nullopt;
    // Taken before connecting, so the time spent on the connection counts against exchange_timeout
    // too.
    auto deadline = std::chrono::steady_clock::now() + settings.exchange_timeout;
    std::optional<Connection> connection = connect_to_server(*settings.server, settings.connect_timeout, settings.stop);
    if (!connection) return std::nullopt;
    connection->deadline = deadline;
    if (!send_bytes(*connection, bytes, settings.read_timeout)) return std::nullopt;
    return connection;
}

std::optional<ByteString> read_frame(Connection& connection, const ExchangeSettings& settings,
                                     const BodyProgress& progress) {
    std::optional<int64_t> length = read_frame_length(connection, settings);
    if (!length) return std::nullopt;
    ByteString body{};
    while (std::ssize(body) < *length) {
        size_t start = body.size();
        // Never asks for bytes beyond this frame, since they would belong to the next one: a body
        // of 2500 bytes is read as 1024, 1024 and 452.
        size_t wanted = std::min(static_cast<size_t>(*length) - start, MAX_READ_BYTES);
        make_room(body, start + wanted, *length);
        body.resize(start + wanted);
        ReadOutcome outcome = read_bytes(connection, body.data() + start, wanted, settings.read_timeout);
        // A short read means the connection ended: nothing more will come.
        if (outcome.failed || outcome.received < wanted) return std::nullopt;
        if (progress) progress(std::ssize(body), *length);
    }
    return body;
}

std::optional<ServerResponse> decode_answer(const ByteString& body) {
    try {
        return deserialize_server_response(body);
    } catch (const std::exception&) {
        // Bytes that do not decode end up as an empty result, which read_final_answer treats just
        // like a broken connection.
        return std::nullopt;
    }
}

ServerResponse read_final_answer(Connection& connection, const ServerRequest& request, const ExchangeSettings& settings,
                                 const ResponseSink& put) {
    BodyProgress progress{};
    if (request.kind == req_download_schematic) {
        progress = [&](int64_t received, int64_t length) { put(download_progress(received, length)); };
    }
    // Progress frames are not counted or limited; the connection's deadline is what ends an
    // endless run of them.
    for (;;) {
        std::optional<ByteString> body = read_frame(connection, settings, progress);
        std::optional<ServerResponse> answer = body ? decode_answer(*body) : std::nullopt;
        if (!answer) return failed_answer(request.kind);
        if (answer->kind == req_progress) {
            // Set here from the request, so that whoever takes the answer can tell which request
            // the percentage belongs to.
            answer->progress_request = request.kind;
            put(std::move(*answer));
            continue;
        }
        // An answer of another kind is dropped whole, so the caller never sees fields that belong
        // to a different request.
        if (answer->kind != request.kind) return failed_answer(request.kind);
        return std::move(*answer);
    }
}

}  // namespace korvella
