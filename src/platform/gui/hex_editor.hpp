// hex_editor: the hex editor widget, which shows a memory's bytes and edits them in place. The range is two
// addresses as the memory manager gives them: first ≤ second puts memory address k at first + k, first >
// second (a big-endian memory, stored backwards) at first − 1 − k; |second − first| bytes in all. The widget
// touches no byte outside that range. Rows of 16 bytes with the address, the bytes in hex and as text; hex
// digits overwrite nibbles, typing in the text column overwrites whole bytes, and read-only refuses both.
#pragma once

#include <cstdint>

#include "platform/gui/editor_keys.hpp"
#include "platform/gui/editor_style.hpp"
#include "platform/gui/gui_values.hpp"

namespace korvella::widget {

inline constexpr int32_t HEX_BYTES_PER_ROW = 16;

struct HexEditor {
    bool read_only = false;
    bool changed = false;  // bytes changed by the player, since last asked
    uint64_t first = 0;    // the range last drawn
    uint64_t second = 0;
    uint64_t caret = 0;  // memory addresses
    uint64_t anchor = 0;
    bool low_nibble = false;
    bool in_text = false;  // the caret is in the text column
    bool focused = false;
    int32_t drawn_frame = -1;
    bool scroll_to_caret = false;
    double caret_moved_at = 0.0;
    EditorKeys keys{};
};

uint64_t hex_range_size(uint64_t first, uint64_t second);
// The byte at memory address k (k below the range's size).
uint8_t* hex_byte(uint64_t first, uint64_t second, uint64_t k);

bool take_hex_changed(HexEditor& editor);
bool is_hex_editor_active(const HexEditor& editor);
void draw_hex_editor(HexEditor& editor, const PaletteColors& palette, const char* label, uint64_t first,
                     uint64_t second, ImVec2 size, float scale, int32_t flags);

}  // namespace korvella::widget
