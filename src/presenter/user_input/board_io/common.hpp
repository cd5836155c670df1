// common: what the board input's steps share: the key combinations held in this frame and the last, the
// GUI's two flags for the board, and which letter keys went down in this frame. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "presenter/settings/key_combo.hpp"

namespace korvella {

// The frame loop's pair: `current` is absent only when no key and no modifier is held.
struct HeldKeyCombos {
    std::optional<KeyCombo> current{};
    std::optional<KeyCombo> previous{};
    bool operator==(const HeldKeyCombos&) const = default;
};

// The scene's GUI build reports, packed: board_focused in the low byte, board_hovered in the high byte.
inline constexpr uint16_t BOARD_FOCUSED = 0x0001;
inline constexpr uint16_t BOARD_HOVERED = 0x0100;

bool is_board_focused(uint16_t gui_flags);  // no GUI item or popup holds the keyboard
bool is_board_hovered(uint16_t gui_flags);  // the mouse is over the board, not over a panel

// Whether the key went down in this frame: held now, not in the last frame.
bool is_key_clicked(const HeldKeyCombos& keys, ImGuiKey key);
// The character codes ("A" is 65) of the letter keys that went down in this frame, in alphabetical order.
std::vector<int64_t> clicked_letters(const HeldKeyCombos& keys);

}  // namespace korvella
