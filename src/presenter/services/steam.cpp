/*
 * Wraps the engine's Steam calls in strings and bools. Failures are not logged here: they come
 * back as an empty string or false.
 */
#include "steam.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "model/core/enum_text.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella {

namespace {

// The order matters: to_text looks a name up by the achievement's value, so entries must stay in
// step with the enum.
constexpr std::array<const char*, 13> ACHIEVEMENT_IDS = {
    "binary_racer",      "symmetric_alu", "fast_adder",       "tutorial_complete", "condition_10",
    "5_comp_full_adder", "hex_racer",     "3_adder_multiply", "korvella",          "fast_bot",
    "4_nand_xor",        "divide",        "tower_of_hanoi",
};

}  // namespace

std::string to_text(Achievement achievement) { return enum_text(ACHIEVEMENT_IDS, achievement); }

std::string steam_get_language() {
    const char* language = game_engine().steam_get_language();
    return language != nullptr ? language : "";
}

std::string steam_take_account_token() {
    std::vector<char> buffer(ACCOUNT_TOKEN_BUFFER_BYTES, '\0');
    // Goes in as the buffer's capacity and comes back as the token's length.
    uint32_t length = ACCOUNT_TOKEN_BUFFER_BYTES;
    if (game_engine().steam_take_account_token(buffer.data(), &length) != SUCCESS) return "";
    // The length bounds the copy, so no terminator is needed, and the cap keeps an oversized
    // answer from reading past the buffer.
    return std::string(buffer.data(), std::min(length, ACCOUNT_TOKEN_BUFFER_BYTES));
}

bool steam_unlock_achievement(Achievement achievement) {
    return game_engine().steam_unlock_achievement(to_text(achievement).c_str()) == SUCCESS;
}

}  // namespace korvella
