#include "model/networking/server_socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>

namespace korvella {

namespace {

struct AddressListFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

std::optional<sockaddr_in> find_ipv4_address(const ServerAddress& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
    std::unique_ptr<addrinfo, AddressListFree> list(found);
    sockaddr_in target{};
    if (list->ai_addrlen != sizeof target) return std::nullopt;
    std::memcpy(&target, list->ai_addr, sizeof target);
    target.sin_port = htons(address.port);
    return target;
}

using Clock = std::chrono::steady_clock;

// True when the descriptor is ready for `events` before `until`; a signal does not end the wait early.
bool wait_until_ready(int fd, short events, Clock::time_point until) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        pollfd entry{fd, events, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(std::clamp<int64_t>(left.count(), 0, INT_MAX)));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// The end of the wait for the next byte or write: the time-out, but never past the connection's deadline.
Clock::time_point next_wait_limit(const Connection& connection, std::chrono::milliseconds timeout) {
    return std::min(Clock::now() + timeout, connection.deadline);
}

bool connection_completed(int fd) {
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// Sends block from here on, each for a limit of its own; reads wait through poll.
bool make_blocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The next blocking write waits until `until` at most; false once that has passed, as a zero limit means none.
bool limit_next_write(int fd, Clock::time_point until) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    timeval limit{static_cast<time_t>(left / 1'000'000), static_cast<suseconds_t>(left % 1'000'000)};
    return ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

bool watch_socket(ConnectionStop& stop, Connection& connection) {
    const std::lock_guard lock(stop.mutex);
    if (stop.pulled) return false;
    stop.sockets.push_back(connection.fd);
    connection.stop = &stop;
    return true;
}

// Before the descriptor is closed, so that a pull never reaches a number the system has handed out again.
void forget_socket(ConnectionStop& stop, int fd) {
    const std::lock_guard lock(stop.mutex);
    std::erase(stop.sockets, fd);
}

}  // namespace

Connection::~Connection() {
    if (fd < 0) return;
    if (stop != nullptr) forget_socket(*stop, fd);
    ::close(fd);
}

void pull_connection_stop(ConnectionStop& stop) {
    const std::lock_guard lock(stop.mutex);
    stop.pulled = true;
    for (int fd : stop.sockets) ::shutdown(fd, SHUT_RDWR);
}

void allow_connections(ConnectionStop& stop) {
    const std::lock_guard lock(stop.mutex);
    stop.pulled = false;
}

std::optional<ServerAddress> parse_server_address(std::string_view text) {
    ServerAddress address{};
    size_t colon = text.rfind(':');
    address.host = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos) {
        std::string_view digits = text.substr(colon + 1);
        uint32_t port = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (error != std::errc{} || end != digits.data() + digits.size() || port == 0 || port > 65535) {
            return std::nullopt;
        }
        address.port = static_cast<uint16_t>(port);
    }
    if (address.host.empty()) return std::nullopt;
    return address;
}

std::optional<Connection> connect_to_server(const ServerAddress& address, std::chrono::milliseconds timeout,
                                            ConnectionStop* stop) {
    std::optional<sockaddr_in> target = find_ipv4_address(address);
    if (!target) return std::nullopt;
    Connection connection(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (connection.fd < 0) return std::nullopt;
    if (stop != nullptr && !watch_socket(*stop, connection)) return std::nullopt;
    if (::connect(connection.fd, reinterpret_cast<const sockaddr*>(&*target), sizeof *target) != 0) {
        if (errno != EINPROGRESS) return std::nullopt;
        if (!wait_until_ready(connection.fd, POLLOUT, Clock::now() + timeout) || !connection_completed(connection.fd)) {
            return std::nullopt;
        }
    }
    return connection;
}

bool send_bytes(Connection& connection, const ByteString& bytes, std::chrono::milliseconds timeout) {
    if (!make_blocking(connection.fd)) return false;
    size_t sent = 0;
    for (int retries = 0; retries <= SEND_RETRIES; ++retries) {
        if (!limit_next_write(connection.fd, next_wait_limit(connection, timeout))) return false;
        ssize_t written = ::send(connection.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) sent += static_cast<size_t>(written);
        if (sent == bytes.size()) return true;
    }
    return false;
}

ReadOutcome read_bytes(Connection& connection, uint8_t* into, size_t count, std::chrono::milliseconds timeout) {
    ReadOutcome outcome{};
    while (outcome.received < count) {
        // A server that always has bytes ready is held to the deadline and the stop all the same: bytes
        // already received would otherwise be read before the shut-down connection ends.
        if (Clock::now() >= connection.deadline || (connection.stop != nullptr && connection.stop->pulled) ||
            !wait_until_ready(connection.fd, POLLIN, next_wait_limit(connection, timeout))) {
            return {outcome.received, true};
        }
        ssize_t got = ::recv(connection.fd, into + outcome.received, count - outcome.received, MSG_DONTWAIT);
        if (got > 0) {
            outcome.received += static_cast<size_t>(got);
            continue;
        }
        if (got == 0) return outcome;  // the server closed the connection
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        outcome.failed = outcome.received == 0;
        return outcome;
    }
    return outcome;
}

}  // namespace korvella
