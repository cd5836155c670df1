/*
 * Answers the board input's questions by testing bits of the packed flags and comparing the two
 * held combinations; nothing is kept between calls.
 */
#include "presenter/user_input/board_io/common.hpp"

namespace korvella {

bool is_board_focused(uint16_t gui_flags) { return (gui_flags & 0x00FF) != 0; }

bool is_board_hovered(uint16_t gui_flags) { return (gui_flags & 0xFF00) != 0; }

bool is_key_clicked(const HeldKeyCombos& keys, ImGuiKey key) {
    return contains(keys.current, key) && !contains(keys.previous, key);
}

std::vector<int64_t> clicked_letters(const HeldKeyCombos& keys) {
    std::vector<int64_t> letters{};
    // Relies on ImGui numbering A to Z consecutively: C, two past A, gives 65 + 2 = 67.
    for (auto key = static_cast<int32_t>(ImGuiKey::A); key <= static_cast<int32_t>(ImGuiKey::Z); ++key) {
        if (is_key_clicked(keys, static_cast<ImGuiKey>(key)))
            letters.push_back('A' + key - static_cast<int32_t>(ImGuiKey::A));
    }
    return letters;
}

}  // namespace korvella
