#include "model/networking/loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace korvella {

namespace {

constexpr int POLL_STEP_MS = 20;

sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A socket bound to 127.0.0.1 on a free port, listening with `backlog`.
int listen_on_loopback(int backlog, uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool ready(int fd, short events, int timeout_ms) {
    pollfd entry{fd, events, 0};
    return ::poll(&entry, 1, timeout_ms) > 0;
}

// Reads exactly `count` bytes unless the peer goes, the server stops or its life ends.
bool read_exactly(int fd, uint8_t* into, size_t count, const std::atomic<bool>& stopping,
                  std::chrono::steady_clock::time_point deadline) {
    size_t got = 0;
    while (got < count) {
        if (stopping || std::chrono::steady_clock::now() > deadline) return false;
        if (!ready(fd, POLLIN, POLL_STEP_MS)) continue;
        ssize_t n = ::recv(fd, into + got, count - got, 0);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Sends the bytes unless the peer goes, the server stops or its life ends; a client that reads nothing
// cannot hold the server.
bool send_whole(int fd, const uint8_t* bytes, size_t count, const std::atomic<bool>& stopping,
                std::chrono::steady_clock::time_point deadline) {
    size_t sent = 0;
    while (sent < count) {
        if (stopping || std::chrono::steady_clock::now() > deadline) return false;
        if (!ready(fd, POLLOUT, POLL_STEP_MS)) continue;
        ssize_t n = ::send(fd, bytes + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Sleeps in steps, so that a stop is not held up.
bool pause_for(std::chrono::milliseconds gap, const std::atomic<bool>& stopping) {
    auto end = std::chrono::steady_clock::now() + gap;
    while (std::chrono::steady_clock::now() < end) {
        if (stopping) return false;
        std::this_thread::sleep_for(std::min(end - std::chrono::steady_clock::now(),
                                             std::chrono::steady_clock::duration(std::chrono::milliseconds(5))));
    }
    return !stopping;
}

std::string loopback_text(uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

}  // namespace

LoopbackServer::LoopbackServer(std::vector<ScriptedExchange> script) : script_(std::move(script)) {
    listener_ = listen_on_loopback(8, port_);
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackServer::address() const { return loopback_text(port_); }

int LoopbackServer::await_count(const std::atomic<int>& counter, int count) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (counter < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_STEP_MS));
    }
    return counter;
}

std::vector<ByteString> LoopbackServer::requests(size_t count) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (requests_.size() >= count || std::chrono::steady_clock::now() > deadline) return requests_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_STEP_MS));
    }
}

void LoopbackServer::serve() {
    auto deadline = std::chrono::steady_clock::now() + LOOPBACK_LIFETIME;
    for (const ScriptedExchange& exchange : script_) {
        int fd = -1;
        while (fd < 0) {
            if (stopping_ || std::chrono::steady_clock::now() > deadline) return;
            if (ready(listener_, POLLIN, POLL_STEP_MS)) fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        }
        ++accepted_;
        play(fd, exchange);
        ::close(fd);
        ++finished_;
    }
}

void LoopbackServer::play(int fd, const ScriptedExchange& exchange) {
    auto deadline = std::chrono::steady_clock::now() + LOOPBACK_LIFETIME;
    // The client's send fills the buffers and then waits.
    if (!exchange.read_request) {
        while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(POLL_STEP_MS));
        }
        return;
    }
    ByteString length(8, 0);
    if (!read_exactly(fd, length.data(), length.size(), stopping_, deadline)) return;
    int64_t pos = 0;
    uint64_t body_size = get_u64(length, pos);
    if (body_size > (uint64_t{1} << 28)) return;
    ByteString request = length;
    request.resize(8 + body_size);
    if (!read_exactly(fd, request.data() + 8, body_size, stopping_, deadline)) return;
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    bool first = true;
    for (const ByteString& reply : exchange.replies) {
        if (!write(fd, reply, exchange, first, deadline)) return;
    }
    while (!exchange.talk.empty()) {
        if (!write(fd, exchange.talk, exchange, first, deadline)) return;
    }
    // Held until the client gives up and closes its side.
    while (exchange.hold_open && !stopping_ && std::chrono::steady_clock::now() < deadline) {
        uint8_t ignored = 0;
        if (ready(fd, POLLIN, POLL_STEP_MS) && ::recv(fd, &ignored, 1, 0) <= 0) return;
    }
}

// In pieces of `exchange.piece` bytes, each after `exchange.gap` but the very first.
bool LoopbackServer::write(int fd, const ByteString& bytes, const ScriptedExchange& exchange, bool& first,
                           std::chrono::steady_clock::time_point deadline) {
    size_t piece = exchange.piece == 0 ? bytes.size() : exchange.piece;
    for (size_t start = 0; start < bytes.size(); start += piece) {
        if (!first && !pause_for(exchange.gap, stopping_)) return false;
        first = false;
        size_t count = std::min(piece, bytes.size() - start);
        if (!send_whole(fd, bytes.data() + start, count, stopping_, deadline)) return false;
    }
    return true;
}

FullListener::FullListener() {
    listener_ = listen_on_loopback(0, port_);
    // A backlog of 0 holds one connection; a few more make sure the queue is full, whatever the kernel allows.
    for (int i = 0; i < 4; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(port_);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers_.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

FullListener::~FullListener() {
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
}

std::string FullListener::address() const { return loopback_text(port_); }

std::string refused_address() {
    uint16_t port = 0;
    int fd = listen_on_loopback(1, port);
    ::close(fd);
    return loopback_text(port);
}

ByteString frame(const ByteString& body) { return frame_with_length(static_cast<int64_t>(body.size()), body); }

ByteString frame_with_length(int64_t length, const ByteString& body) {
    ByteString out{};
    add_i64(out, length);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

ByteString first_bytes(const ByteString& bytes, size_t count) {
    return ByteString(bytes.begin(), bytes.begin() + static_cast<int64_t>(count));
}

}  // namespace korvella
