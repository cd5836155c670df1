// server_socket: the operating system's side of talking to the score
// server: the server's address, a TCP connection over IPv4 with a connect
// time-out, sending a whole request and reading with a time-out per byte and
// a deadline for the whole connection, and a stop that another thread pulls
// to end the connections at once. Nothing here knows the protocol. Every
// path out closes the socket.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/serialize.hpp"

namespace korvella {

inline constexpr uint16_t DEFAULT_SERVER_PORT = 5005;
inline constexpr std::chrono::milliseconds CONNECT_TIMEOUT{600};
// How long a read waits for its next byte; a silent server must not hold every later request.
inline constexpr std::chrono::milliseconds READ_TIMEOUT{30'000};
// Retries after an interrupted or partial write, each of which may wait READ_TIMEOUT.
inline constexpr int SEND_RETRIES = 1000;

struct ServerAddress {
    std::string host{};
    uint16_t port = DEFAULT_SERVER_PORT;
    bool operator==(const ServerAddress&) const = default;
};

// Ends the connections opened with it from another thread: pulling it shuts their sockets down and fails
// every later read on them, so no read or write goes on, and every later connection fails before it opens.
struct ConnectionStop {
    std::mutex mutex{};
    std::vector<int> sockets{};       // the open connections' descriptors
    std::atomic<bool> pulled{false};  // also read without the lock, before each read
};

// An open connection; the socket is closed when the record goes. No read or write waits past `deadline`.
struct Connection {
    int fd = -1;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    ConnectionStop* stop = nullptr;  // watches the socket while it is open
    Connection() = default;
    explicit Connection(int descriptor) : fd(descriptor) {}
    Connection(Connection&& other) noexcept : fd(other.fd), deadline(other.deadline), stop(other.stop) {
        other.fd = -1;
    }
    Connection& operator=(Connection&&) = delete;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();
};

// What one read gave: its bytes, fewer than asked only when the connection ended or failed after some.
struct ReadOutcome {
    size_t received = 0;
    bool failed = false;  // an error before any byte, a time-out or the deadline
};

// "host" or "host:port". Nothing for an empty text, an empty host or a port outside 1 .. 65535.
std::optional<ServerAddress> parse_server_address(std::string_view text);

// Stopping: pulling shuts down every watched socket and refuses later ones; allowing undoes that for a restart.
void pull_connection_stop(ConnectionStop& stop);
void allow_connections(ConnectionStop& stop);

// Connecting: the first IPv4 address of the host; nothing when it cannot be found, does not answer in time or
// `stop` (when given) is pulled. Finding the host is not part of the time-out.
std::optional<Connection> connect_to_server(const ServerAddress& address, std::chrono::milliseconds timeout,
                                            ConnectionStop* stop = nullptr);

// Sending all bytes, each write waiting at most `timeout`; false after an error, a time-out, the deadline or
// more than SEND_RETRIES retries.
bool send_bytes(Connection& connection, const ByteString& bytes, std::chrono::milliseconds timeout);

// Reading `count` bytes into `into`, waiting at most `timeout` for each next byte and never past the deadline.
ReadOutcome read_bytes(Connection& connection, uint8_t* into, size_t count, std::chrono::milliseconds timeout);

}  // namespace korvella
