/*
 * Runs a TCP server on the loopback interface from one background thread, for tests that need a
 * peer with controlled behaviour. A constructor opens the listener and starts the thread, which
 * either plays a fixed script of exchanges or decodes requests and answers them from a hub held in
 * memory. In both modes a connection is accepted, one length-prefixed request is normally read and
 * recorded, and replies go out through a shared piecewise writer. Connections are handled one
 * after another. The test's thread sees the results through a mutex and atomic counters, and waits
 * by polling with a time limit. The destructor sets a stop flag that the socket loops check
 * between short polls.
 */
#include "model/networking/loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <stdexcept>

namespace korvella {

namespace {

// The longest single wait on a socket before a loop looks at its stop flag and deadline again; the
// waiting accessors also sleep this long between checks. A larger value slows down destruction of
// the server.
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
    // The checks run left to right, so nothing is done with a negative descriptor. Binding to port
    // 0 lets the kernel choose a free port, and getsockname then overwrites the address with the
    // port it chose.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// A timeout and a poll error both give false. A hang-up or socket error gives true even though it
// was not asked for, and the recv or send that follows then finds out what happened.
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
        // Zero means the peer closed its side, so a request cut off halfway ends here rather than
        // waiting for the deadline.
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
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that would end the
        // test process. MSG_DONTWAIT is needed because POLLOUT promises only some room: a blocking
        // send of a large block could wait past the stop flag and the deadline.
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
        // The last step is cut to what is left, so a gap of 12 ms is slept as about 5, 5 and 2 ms.
        std::this_thread::sleep_for(std::min(end - std::chrono::steady_clock::now(),
                                             std::chrono::steady_clock::duration(std::chrono::milliseconds(5))));
    }
    return !stopping;
}

std::string loopback_text(uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

// A whole request, its length included; none when the client goes first or sends more than any request holds.
std::optional<ByteString> read_request(int fd, const std::atomic<bool>& stopping,
                                       std::chrono::steady_clock::time_point deadline) {
    ByteString request(8, 0);
    if (!read_exactly(fd, request.data(), request.size(), stopping, deadline)) return std::nullopt;
    int64_t pos = 0;
    uint64_t body_size = get_u64(request, pos);
    // Checked before the resize, so a nonsense length never leads to a huge allocation.
    if (body_size > (uint64_t{1} << 28)) return std::nullopt;
    // The prefix stays in front of the body: a body length of 5 gives 13 bytes, with the body read
    // in at offset 8. A length of 0 is accepted, and the second read then returns at once.
    request.resize(8 + body_size);
    if (!read_exactly(fd, request.data() + 8, body_size, stopping, deadline)) return std::nullopt;
    return request;
}

// How long one served exchange may take, reading and answering.
constexpr std::chrono::seconds SERVED_EXCHANGE_LIMIT{30};

// Reads a 16-bit count and then that many strings, leaving pos behind the last one.
std::vector<std::string> get_texts(const ByteString& bytes, int64_t& pos) {
    std::vector<std::string> texts(get_u16(bytes, pos));
    for (std::string& text : texts) text = get_string(bytes, pos);
    return texts;
}

// The request's kind, token and the fields of its kind; the rest of a validation is not read.
ServedRequest decode_request(const ByteString& bytes, std::map<std::string, std::vector<Cost>>& validated_costs) {
    ServedRequest request{.bytes = bytes};
    // Skips the length prefix that read_request keeps in the bytes.
    int64_t pos = 8;
    request.kind = static_cast<ServerRequestKind>(get_u8(bytes, pos));
    request.token = get_string(bytes, pos);
    switch (request.kind) {
    case req_get_level_sync_states: request.levels = get_texts(bytes, pos); break;
    case req_validate_schematic:
        for (uint16_t levels = get_u16(bytes, pos); levels > 0; --levels) {
            // Indexing creates the entry even when no costs follow, so hub_answer still finds such
            // a level, with an empty list. A level named twice gets the costs of both appended.
            std::vector<Cost>& costs = validated_costs[get_string(bytes, pos)];
            for (uint16_t count = get_u16(bytes, pos); count > 0; --count) {
                const auto gate = static_cast<int64_t>(get_u64(bytes, pos));
                costs.push_back({gate, static_cast<int64_t>(get_u64(bytes, pos))});
            }
        }
        // The level to validate comes after the cost table, so the table must be read through even
        // where its costs go unused. hub_answer relies on this list having an element.
        request.levels = {get_string(bytes, pos)};
        break;
    case req_download_schematic:
    case req_delete_schematic: request.hub_id = get_u32(bytes, pos); break;
    case req_cast_vote:
        request.vote = get_i8(bytes, pos);
        request.hub_id = get_u32(bytes, pos);
        break;
    case req_upload_schematic:
        request.hub_id = get_u32(bytes, pos);
        request.category = static_cast<HubCategory>(get_u8(bytes, pos));
        request.name = get_string(bytes, pos);
        request.description = get_string(bytes, pos);
        request.image = get_long_seq_u8(bytes, pos);
        request.package = get_long_seq_u8(bytes, pos);
        break;
    // Kinds without further fields, and numbers that match no case, keep just their kind and
    // token.
    default: break;
    }
    return request;
}

void add_score(ByteString& body, const Score& score) {
    add_u64(body, static_cast<uint64_t>(score.gate));
    add_u64(body, static_cast<uint64_t>(score.delay));
    add_u64(body, static_cast<uint64_t>(score.cycle));
}

// The count goes out as 16 bits, so a frontier must not hold more than 65535 scores.
void add_frontier(ByteString& body, const std::vector<Score>& frontier) {
    add_u16(body, static_cast<uint16_t>(frontier.size()));
    for (const Score& score : frontier) add_score(body, score);
}

void add_list_item(ByteString& body, const ListItem& item) {
    add_i64(body, item.id);
    add_u8(body, item.category);
    add_string(body, item.name);
    add_string(body, item.description);
    add_u32(body, item.size);
    add_i64(body, item.upload_time);
    add_long_seq_u8(body, item.image_data);
    add_bool(body, item.can_delete);
    add_u32(body, item.user_id);
    add_string(body, item.username);
    add_i8(body, item.vote_cast);
    add_i64(body, item.votes);
    add_i64(body, item.download_count);
}

// The pointer leads into hub.items and is good only until that vector grows or loses an element.
ListItem* find_item(CannedHub& hub, uint32_t id) {
    auto found = std::ranges::find(hub.items, id, &ListItem::id);
    return found == hub.items.end() ? nullptr : &*found;
}

// The player's vote replaces their earlier one.
void count_vote(CannedHub& hub, const ServedRequest& request) {
    if (ListItem* item = find_item(hub, request.hub_id)) {
        // Adds just the difference to the earlier vote: with 10 votes and an earlier vote of 1, a
        // vote of -1 gives 10 + (-1 - 1) = 8. Sending the same vote again changes nothing.
        item->votes += request.vote - item->vote_cast;
        item->vote_cast = request.vote;
    }
}

uint32_t store_upload(CannedHub& hub, const ServedRequest& request) {
    ListItem* replaced = find_item(hub, request.hub_id);
    // An unknown id, or an entry the player may not delete, leads to a new entry and leaves the
    // existing one untouched. The pointer is taken afresh after push_back, which may move the
    // items.
    if (replaced == nullptr || !replaced->can_delete) {
        hub.items.push_back(ListItem{.id = hub.next_upload_id++});
        replaced = &hub.items.back();
    }
    int64_t latest = 0;
    // The entry gets a time later than every other in the list: with times 5 and 9 it becomes 10.
    // Its votes and download count are not touched, so they survive a replacement.
    for (const ListItem& item : hub.items) latest = std::max(latest, item.upload_time);
    replaced->category = request.category;
    replaced->name = request.name;
    replaced->description = request.description;
    replaced->image_data = request.image;
    replaced->size = static_cast<uint32_t>(request.package.size());
    replaced->upload_time = latest + 1;
    replaced->can_delete = true;
    replaced->user_id = hub.player_user_id;
    replaced->username = hub.player_name;
    // Keeps the package in step with the list, so that a later download of this id returns what
    // was just uploaded.
    hub.downloads[replaced->id] = {request.category, request.name, request.description, request.package};
    return replaced->id;
}

// The braces make a single byte whose value is the kind; every answer body starts with it.
ByteString body_of(ServerRequestKind kind) { return ByteString{static_cast<uint8_t>(kind)}; }

// The answer frames to the request, the hub changed as it asks; none refuses it (the connection closes).
std::vector<ByteString> hub_answer(CannedHub& hub, const ServedRequest& request,
                                   const std::map<std::string, std::vector<Cost>>& validated_costs) {
    ByteString body = body_of(request.kind);
    switch (request.kind) {
    case req_list_schematics:
        add_u16(body, static_cast<uint16_t>(hub.items.size()));
        for (const ListItem& item : hub.items) add_list_item(body, item);
        return {frame(body)};
    case req_download_schematic: {
        auto download = hub.downloads.find(request.hub_id);
        // With no frames to write, answer_from_hub returns and the connection is closed without an
        // answer.
        if (download == hub.downloads.end()) return {};
        // Packages and list entries are looked up separately, so a package without a list entry is
        // still handed out and nothing is counted.
        if (ListItem* item = find_item(hub, request.hub_id)) ++item->download_count;
        add_u8(body, download->second.category);
        add_string(body, download->second.name);
        add_string(body, download->second.description);
        add_long_seq_u8(body, download->second.package);
        return {frame(body)};
    }
    case req_upload_schematic: {
        add_u32(body, store_upload(hub, request));
        ByteString halfway = body_of(req_progress);
        add_u8(halfway, 50);
        // An upload is answered by two frames on the same connection: the progress one first, then
        // the result with the entry's id. The hub has already changed before either is sent.
        return {frame(halfway), frame(body)};
    }
    case req_cast_vote: count_vote(hub, request); return {frame(body)};
    case req_delete_schematic:
        if (ListItem* item = find_item(hub, request.hub_id); item != nullptr && item->can_delete) {
            // The pointer's distance from the start of the vector is the index to erase, 2 for the
            // third entry. When nothing may be erased, the client still gets the same answer.
            hub.items.erase(hub.items.begin() + (item - hub.items.data()));
        }
        return {frame(body)};
    case req_get_level_sync_states:
        add_u16(body, static_cast<uint16_t>(hub.level_frontiers.size()));
        for (const LevelFrontier& level : hub.level_frontiers) {
            add_string(body, level.level_id);
            add_frontier(body, level.frontier);
        }
        return {frame(body)};
    case req_validate_schematic: {
        const std::string& level = request.levels.front();
        std::vector<Score> frontier{};
        // A canned frontier wins over the costs in the request. Without one, a cost of gate 3 and
        // delay 2 becomes the score 3, 2, 0; a level found in neither place gets an empty
        // frontier.
        if (auto canned = hub.validation_frontiers.find(level); canned != hub.validation_frontiers.end()) {
            frontier = canned->second;
        } else if (auto costs = validated_costs.find(level); costs != validated_costs.end()) {
            for (const Cost& cost : costs->second) frontier.push_back({cost.gate, cost.delay, 0});
        }
        add_frontier(body, frontier);
        // The error code, which follows the frontier in a validation answer.
        add_u8(body, 0);
        return {frame(body)};
    }
    case req_register_stat: return {frame(body)};
    default: return {};
    }
}

}  // namespace

LoopbackServer::LoopbackServer(std::vector<ScriptedExchange> script) : script_(std::move(script)) {
    listener_ = listen_on_loopback(8, port_);
    // Started last, because the thread uses the listener at once. The port is also known by then,
    // so a client can connect as soon as the constructor returns; the kernel queues it until it is
    // accepted.
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::LoopbackServer(CannedHub hub) : hub_(std::move(hub)) {
    listener_ = listen_on_loopback(8, port_);
    thread_ = std::thread([this] { serve_hub(); });
}

// The order matters: the flag lets the thread leave its loops, the join waits for that, and only
// then is the listener closed. Closed earlier, its descriptor number could be reused while the
// thread still polls it.
LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackServer::address() const { return loopback_text(port_); }

// Gives the counter as it stands when the wait ends, which is below count after a timeout and may
// be above it otherwise. A count of 0 returns without waiting.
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
            // The size check and the copy share one lock, which is released before the sleep so
            // that the serving thread can add requests meanwhile.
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
            // A failed accept leaves fd negative, and the loop simply waits for the next
            // connection.
            if (ready(listener_, POLLIN, POLL_STEP_MS)) fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        }
        ++accepted_;
        play(fd, exchange);
        ::close(fd);
        // Raised after the close, so a test that sees the new count knows the server's end is
        // closed. It also counts exchanges that ended early.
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
    std::optional<ByteString> request = read_request(fd, stopping_, deadline);
    if (!request) return;
    {
        // Recorded before any reply is sent, so a test whose client has an answer will find the
        // request here.
        const std::lock_guard lock(mutex_);
        requests_.push_back(*request);
    }
    // Shared by the replies and the talk, so the gap is left out only once per connection, not
    // once per reply.
    bool first = true;
    for (const ByteString& reply : exchange.replies) {
        if (!write(fd, reply, exchange, first, deadline)) return;
    }
    // Ends only when a write fails, through the client going, a stop or the deadline. Holding the
    // connection open therefore matters only for exchanges without talk.
    while (!exchange.talk.empty()) {
        if (!write(fd, exchange.talk, exchange, first, deadline)) return;
    }
    // Held until the client gives up and closes its side.
    while (exchange.hold_open && !stopping_ && std::chrono::steady_clock::now() < deadline) {
        uint8_t ignored = 0;
        // Bytes the client still sends are read and dropped, as only a result of 0 or an error
        // shows that it has gone.
        if (ready(fd, POLLIN, POLL_STEP_MS) && ::recv(fd, &ignored, 1, 0) <= 0) return;
    }
}

// In pieces of `exchange.piece` bytes, each after `exchange.gap` but the very first.
bool LoopbackServer::write(int fd, const ByteString& bytes, const ScriptedExchange& exchange, bool& first,
                           std::chrono::steady_clock::time_point deadline) {
    // A piece size of 4 cuts 10 bytes into 4, 4 and 2. With empty bytes the step may be 0, but the
    // loop is then never entered.
    size_t piece = exchange.piece == 0 ? bytes.size() : exchange.piece;
    for (size_t start = 0; start < bytes.size(); start += piece) {
        if (!first && !pause_for(exchange.gap, stopping_)) return false;
        first = false;
        size_t count = std::min(piece, bytes.size() - start);
        if (!send_whole(fd, bytes.data() + start, count, stopping_, deadline)) return false;
    }
    return true;
}

std::vector<ServedRequest> LoopbackServer::served() const {
    const std::lock_guard lock(mutex_);
    return served_;
}

std::vector<ServedRequest> LoopbackServer::await_served(ServerRequestKind kind, size_t count,
                                                        std::chrono::seconds limit) const {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<ServedRequest> of_kind{};
        // Works on a copy from served(), which takes the lock itself; holding the mutex here as
        // well would deadlock. After a timeout the result may have fewer than count requests.
        for (const ServedRequest& request : served()) {
            if (request.kind == kind) of_kind.push_back(request);
        }
        if (of_kind.size() >= count || std::chrono::steady_clock::now() > deadline) return of_kind;
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_STEP_MS));
    }
}

// Returns a copy, so later requests do not change it. Valid only on a server built from a hub,
// since the scripted constructor leaves hub_ empty.
CannedHub LoopbackServer::hub() const {
    const std::lock_guard lock(mutex_);
    return *hub_;
}

// Has no deadline of its own, unlike serve(), and runs until the destructor sets the flag.
void LoopbackServer::serve_hub() {
    while (!stopping_) {
        if (!ready(listener_, POLLIN, POLL_STEP_MS)) continue;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++accepted_;
        answer_from_hub(fd);
        ::close(fd);
        ++finished_;
    }
}

// A request that does not decode is recorded with what was read of it and gets no answer.
void LoopbackServer::answer_from_hub(int fd) {
    auto deadline = std::chrono::steady_clock::now() + SERVED_EXCHANGE_LIMIT;
    std::optional<ByteString> bytes = read_request(fd, stopping_, deadline);
    if (!bytes) return;
    std::vector<ByteString> replies{};
    {
        // The lock covers recording, decoding and changing the hub, but not sending, so a slow
        // client does not block the accessors. A client that has its answer can rely on hub()
        // showing the change.
        const std::lock_guard lock(mutex_);
        requests_.push_back(*bytes);
        std::map<std::string, std::vector<Cost>> validated_costs{};
        try {
            served_.push_back(decode_request(*bytes, validated_costs));
        } catch (const std::exception&) {
            // The half-filled request is lost with the exception, so the entry has the kind
            // req_none and the raw bytes. Adding it keeps served_ matched one to one with
            // requests_.
            served_.push_back(ServedRequest{.bytes = *bytes});
            return;
        }
        replies = hub_answer(*hub_, served_.back(), validated_costs);
    }
    bool first = true;
    for (const ByteString& reply : replies) {
        // A default exchange has no piece size and no gap, so each reply is written whole and
        // without a pause.
        if (!write(fd, reply, ScriptedExchange{}, first, deadline)) return;
    }
}

FullListener::FullListener() {
    listener_ = listen_on_loopback(0, port_);
    // A backlog of 0 holds one connection; a few more make sure the queue is full, whatever the kernel allows.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect to a full queue would otherwise hang the constructor.
        // These connects may still be under way when they return.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(port_);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Kept open until the destructor, so that the connections go on holding their places in
        // the queue, from which nothing is ever accepted.
        fillers_.push_back(fd);
    }
    // Gives the kernel time to finish the handshakes before a test makes its own connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

FullListener::~FullListener() {
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
}

std::string FullListener::address() const { return loopback_text(port_); }

std::string refused_address() {
    uint16_t port = 0;
    // Listening briefly is how a free port is found; once the socket is closed, a connection to
    // that port is refused.
    int fd = listen_on_loopback(1, port);
    ::close(fd);
    return loopback_text(port);
}

ByteString frame(const ByteString& body) { return frame_with_length(static_cast<int64_t>(body.size()), body); }

// The length is written as given and not compared with the body, so a test can announce more than
// it sends: a length of 100 with a 3-byte body gives 11 bytes and leaves the reader 97 short.
ByteString frame_with_length(int64_t length, const ByteString& body) {
    ByteString out{};
    add_i64(out, length);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

ByteString first_bytes(const ByteString& bytes, size_t count) {
    // The count must not be larger than the number of bytes, as the end iterator is not checked.
    return ByteString(bytes.begin(), bytes.begin() + static_cast<int64_t>(count));
}

}  // namespace korvella
