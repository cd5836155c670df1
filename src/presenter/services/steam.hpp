// steam: the store platform: the player's interface language, the account token for the score server and
// achievements. The token is never logged or shown. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace korvella {

inline constexpr uint32_t ACCOUNT_TOKEN_BUFFER_BYTES = 1024;

enum Achievement : uint8_t {
    ach_binary_racer = 0,
    ach_symmetric_alu = 1,
    ach_fast_adder = 2,
    ach_tutorial_complete = 3,
    ach_condition_10 = 4,
    ach_5_comp_full_adder = 5,
    ach_hex_racer = 6,
    ach_3_adder_multiply = 7,
    ach_korvella = 8,
    ach_fast_bot = 9,
    ach_4_nand_xor = 10,
    ach_divide = 11,
    ach_tower_of_hanoi = 12,
};

// The achievement's id on the store platform; another byte gives "".
std::string to_text(Achievement achievement);

std::string steam_get_language();
// The token the store hands over, "" when none (or on any failure). A length reported beyond the buffer is
// cut to the buffer.
std::string steam_take_account_token();
bool steam_unlock_achievement(Achievement achievement);

}  // namespace korvella
