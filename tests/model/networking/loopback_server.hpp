// loopback_server: a stand-in score server for tests, in this process. It
// listens on 127.0.0.1 only, on a free port, accepts at most one connection
// per scripted exchange, plays each exchange (read one request, write the
// replies, maybe drip them, keep talking or stall with the connection open)
// and stops by itself within a few seconds. It prints nothing. Also: frames,
// a refused port and a listener whose accept queue is full.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/core/serialize.hpp"

namespace korvella {

// A server that drips sends small pieces with gaps, one that talks repeats `talk` until the client goes, one
// that stalls holds the connection open after a part of a frame, or reads nothing at all.
struct ScriptedExchange {
    std::vector<ByteString> replies{};  // written in order, each with one send unless cut into pieces
    bool hold_open = false;             // after the replies, keep the connection open until the server stops
    ByteString talk{};                  // after the replies, written over and over until the client goes
    size_t piece = 0;                   // when not 0, no send carries more bytes
    std::chrono::milliseconds gap{0};   // the pause before every send after the first
    bool read_request = true;           // false: read nothing and hold the connection open until the server stops
};

class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<ScriptedExchange> script);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string address() const;  // "127.0.0.1:<port>"
    // Whole requests received, in order; waits up to a few seconds for `count` of them.
    std::vector<ByteString> requests(size_t count = 0) const;
    // Connections accepted, and exchanges played to their end (a talking one ends when the client goes); each
    // waits up to a few seconds for `count` of them.
    int connections(int count = 0) const { return await_count(accepted_, count); }
    int finished(int count = 0) const { return await_count(finished_, count); }

private:
    int await_count(const std::atomic<int>& counter, int count) const;
    void serve();
    void play(int fd, const ScriptedExchange& exchange);
    bool write(int fd, const ByteString& bytes, const ScriptedExchange& exchange, bool& first,
               std::chrono::steady_clock::time_point deadline);

    std::vector<ScriptedExchange> script_{};
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> finished_{0};
    mutable std::mutex mutex_{};
    std::vector<ByteString> requests_{};
    std::thread thread_{};
};

// A listener whose accept queue is full: further connections to it are never answered.
class FullListener {
public:
    FullListener();
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    std::string address() const;

private:
    int listener_ = -1;
    uint16_t port_ = 0;
    std::vector<int> fillers_{};
};

// How long the loopback server lives at most.
inline constexpr std::chrono::seconds LOOPBACK_LIFETIME{10};

// "127.0.0.1:<port>" of a port nobody listens on.
std::string refused_address();
// An answer frame: the 8-byte length, then the body.
ByteString frame(const ByteString& body);
ByteString frame_with_length(int64_t length, const ByteString& body);
ByteString first_bytes(const ByteString& bytes, size_t count);

}  // namespace korvella
