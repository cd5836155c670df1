// server_socket: the operating system's side of talking to the score
// server: the server's address, a TCP connection over IPv4 with a connect
// time-out, sending a whole request and reading with a time-out per byte.
// Nothing here knows the protocol. Every path out closes the socket.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// An open connection; the socket is closed when the record goes.
struct Connection {
    int fd = -1;
    Connection() = default;
    explicit Connection(int descriptor) : fd(descriptor) {}
    Connection(Connection&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Connection& operator=(Connection&&) = delete;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();
};

// What one read gave: its bytes, fewer than asked only when the connection ended or failed after some.
struct ReadOutcome {
    size_t received = 0;
    bool failed = false;  // an error before any byte, or a time-out
};

// "host" or "host:port". Nothing for an empty text, an empty host or a port outside 1 .. 65535.
std::optional<ServerAddress> parse_server_address(std::string_view text);

// Connecting: the first IPv4 address of the host; nothing when it cannot be found or does not answer in time.
// Finding the host is not part of the time-out.
std::optional<Connection> connect_to_server(const ServerAddress& address, std::chrono::milliseconds timeout);

// Sending all bytes, each write waiting at most `timeout`; false after an error, a time-out or more than
// SEND_RETRIES retries.
bool send_bytes(Connection& connection, const ByteString& bytes, std::chrono::milliseconds timeout);

// Reading `count` bytes into `into`, waiting at most `timeout` for each next byte.
ReadOutcome read_bytes(Connection& connection, uint8_t* into, size_t count, std::chrono::milliseconds timeout);

}  // namespace korvella
