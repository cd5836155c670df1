// loopback_server: a stand-in score server for tests, in this process. It
// listens on 127.0.0.1 only, on a free port, accepts at most one connection
// per scripted exchange, plays each exchange (read one request, write the
// replies, maybe hold the connection open) and stops by itself within a few
// seconds. It prints nothing. Also: frames, a refused port and a listener
// whose accept queue is full.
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

struct ScriptedExchange {
    std::vector<ByteString> replies{};  // each written with one send, in order
    bool hold_open = false;             // after the replies, keep the connection open until the server stops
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
    int connections() const { return accepted_.load(); }

private:
    void serve();
    void play(int fd, const ScriptedExchange& exchange);

    std::vector<ScriptedExchange> script_{};
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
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

}  // namespace korvella
