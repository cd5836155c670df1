// proofs: a solution sent for validation is kept in the save folder as a
// proof file until the server has it, and re-sent from time to time. The
// file holds the encoded request with an empty account token; the current
// token goes in only on the way out. Written and re-sent on the network
// thread, deleted on the main thread when a successful answer names it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/core/serialize.hpp"
#include "model/networking/exchange.hpp"
#include "model/networking/networking.hpp"

namespace korvella {

inline constexpr std::string_view PROOF_PREFIX = "validation_proof_";
inline constexpr std::string_view PROOF_SUFFIX = ".req";
// Proofs are re-sent when more than this many seconds passed since the last re-send.
inline constexpr int64_t PROOF_RESEND_SECONDS = 600;

// What a proof's file name says: the level and the score the client computed.
struct ProofName {
    std::string level_id{};
    int64_t gate = 0;
    int64_t delay = 0;
    int64_t cycle = 0;
    bool operator==(const ProofName&) const = default;
};

// Names. A level id that could leave the folder or hide in a listing ("/", "..", NUL, control bytes) names
// no proof.
bool can_name_proof(std::string_view level_id);
ProofName proof_name_of(const ServerRequest& request);
ProofName proof_name_of(const ServerResponse& answer);
// "validation_proof_" + level id + "_" + gate + "_" + delay + "_" + cycle + ".req".
std::string proof_file_name(const ProofName& name);
// The level id is everything before the last three "_"-separated numbers; nothing for any other name.
std::optional<ProofName> parse_proof_file_name(std::string_view file_name);

// Writing: `encoded` is the request as sent but with an empty token; the file is private and replaces one of
// the same name. False when no proof was written (a level id that names none, or a failed write).
bool store_proof(const std::string& save_folder, const ServerRequest& request, const ByteString& encoded);

// Re-sending every proof of `save_folder` with `account_token`. A validation answer goes to `put` with the
// level and score of the file's name; any other answer is logged and the proof stays. A proof that still
// holds a token is rewritten without it first. Pulling the settings' stop ends the round at once: the re-send
// in progress says nothing, and the result is false, as every proof not reached stays.
bool send_all_proofs(const std::string& save_folder, const std::string& account_token, const ExchangeSettings& settings,
                     const ResponseSink& put);

// Main thread: deletes the proof that a successful validation answer names, in global_save_base_path.
// False when the answer deletes nothing or the file is not there.
bool delete_proof(const ServerResponse& answer);

}  // namespace korvella
