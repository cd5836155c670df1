// loopback_server: a stand-in score server for tests, in this process. It
// listens on 127.0.0.1 only, on a free port, and runs in one of two modes.
// Scripted: it accepts at most one connection per scripted exchange, plays
// each exchange (read one request, write the replies, maybe drip them, keep
// talking or stall with the connection open) and stops by itself within a
// few seconds. Serving: it answers every request of a whole run of the game
// from a canned hub (list with pictures, downloads, uploads, votes,
// deletions, level sync, validation) until it is destroyed, and records each
// request it read, decoded, for checks. It prints nothing. Also: frames, a
// refused port and a listener whose accept queue is full.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/core/serialize.hpp"
#include "model/networking/networking.hpp"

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

// A schematic the serving server hands out on a download request for its hub id.
struct CannedDownload {
    HubCategory category = hc_arch;
    std::string name{};  // the folder the game stores it under, below the hub id
    std::string description{};
    ByteString package{};  // a hub package, as the game's upload makes it
};

// The hub a serving server answers from. It changes as the run uses it, as the real hub does: a vote counts
// at once, an upload joins the list as one of the player's own (a new one under next_upload_id and on,
// one that names an own entry replaces it), a deletion of an own entry takes it out, a download counts.
struct CannedHub {
    std::vector<ListItem> items{};                   // the list, in the order it is sent; pictures as PNG bytes
    std::map<uint32_t, CannedDownload> downloads{};  // by hub id; a download of any other id is refused
    std::vector<LevelFrontier> level_frontiers{};    // the answer to every level sync
    // The frontier a validation of the level gets; for a level not named here, the costs the request
    // carries for it, each at cycle 0, so a new solution is taken as it stands.
    std::map<std::string, std::vector<Score>> validation_frontiers{};
    uint32_t next_upload_id = 1000;
    uint32_t player_user_id = 1;  // the uploader of the player's own entries
    std::string player_name = "the player";
};

// One request as the serving server read it: its kind, its token and the fields of its kind.
struct ServedRequest {
    ServerRequestKind kind = req_none;
    std::string token{};
    uint32_t hub_id = 0;  // download, vote, deletion, upload (0: a new entry)
    int8_t vote = 0;
    HubCategory category = hc_arch;     // upload
    std::string name{};                 // upload
    std::string description{};          // upload
    ByteString image{};                 // upload
    ByteString package{};               // upload
    std::vector<std::string> levels{};  // level sync: the completed levels; validation: the level
    ByteString bytes{};                 // the whole request, its length included
};

class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<ScriptedExchange> script);
    // Serving mode: answers until destroyed.
    explicit LoopbackServer(CannedHub hub);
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

    // Serving mode. The requests read so far, in order; and the first time `count` requests of the kind have
    // been read (within `limit`, long enough for a sanitized game on a loaded machine), those requests.
    std::vector<ServedRequest> served() const;
    std::vector<ServedRequest> await_served(ServerRequestKind kind, size_t count = 1,
                                            std::chrono::seconds limit = std::chrono::seconds(90)) const;
    // The hub as the run has left it.
    CannedHub hub() const;

private:
    int await_count(const std::atomic<int>& counter, int count) const;
    void serve();
    void play(int fd, const ScriptedExchange& exchange);
    bool write(int fd, const ByteString& bytes, const ScriptedExchange& exchange, bool& first,
               std::chrono::steady_clock::time_point deadline);
    void serve_hub();
    void answer_from_hub(int fd);

    std::vector<ScriptedExchange> script_{};
    std::optional<CannedHub> hub_{};  // set in serving mode, guarded by mutex_
    std::vector<ServedRequest> served_{};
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

// How long the scripted loopback server lives at most.
inline constexpr std::chrono::seconds LOOPBACK_LIFETIME{10};

// "127.0.0.1:<port>" of a port nobody listens on.
std::string refused_address();
// An answer frame: the 8-byte length, then the body.
ByteString frame(const ByteString& body);
ByteString frame_with_length(int64_t length, const ByteString& body);
ByteString first_bytes(const ByteString& bytes, size_t count);

}  // namespace korvella
