// common: what every panel of the board screen shares: the board UI palette, the texture rectangles of the
// input/output state icons, the one-line cost statistics of a component kind with the functions that measure
// and draw it, the gate demo columns of the tooltips' truth tables, and fonts pushed at an effective text
// scale. Main thread; the drawing functions run inside a GUI frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/gui/fonts.hpp"

namespace korvella {

// A palette colour: each channel the byte of 0xRRGGBBAA divided by 255.
constexpr ImVec4 palette_color(uint32_t rrggbbaa) {
    return {float((rrggbbaa >> 24) & 0xFF) / 255.0f, float((rrggbbaa >> 16) & 0xFF) / 255.0f,
            float((rrggbbaa >> 8) & 0xFF) / 255.0f, float(rrggbbaa & 0xFF) / 255.0f};
}

// The other way, for where a packed 0xRRGGBBAA is needed: each channel clamped to 0..1 and rounded.
constexpr uint32_t palette_rrggbbaa(ImVec4 color) {
    auto byte = [](float channel) {
        const float clamped = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
        return uint32_t(clamped * 255.0f + 0.5f);
    };
    return byte(color.x) << 24 | byte(color.y) << 16 | byte(color.z) << 8 | byte(color.w);
}

// The board UI palette. Internal linkage on purpose: the main menu has colours of the same names.
constexpr ImVec4 COLOR_UI_BORDER = palette_color(0x030303FF);
constexpr ImVec4 COLOR_UI_BG_TOP_BAR = palette_color(0x2E2B3CFF);
constexpr ImVec4 COLOR_TITLE_PLAYGROUND = palette_color(0x8DE44DFF);
constexpr ImVec4 COLOR_TITLE_ARCHITECTURE = palette_color(0xE49F44FF);
constexpr ImVec4 COLOR_TITLE_SANBOX = palette_color(0xC54D5EFF);
constexpr ImVec4 COLOR_BUTTON_HOVERED = palette_color(0x66627AFF);
constexpr ImVec4 COLOR_BUTTON_PRESSED = palette_color(0x76728AFF);
constexpr ImVec4 COLOR_SCORE = palette_color(0xF0F0F0FF);
constexpr ImVec4 COLOR_UI_BG_WRONG = palette_color(0xC54D5EFF);
constexpr ImVec4 COLOR_TEXT_HOVERED = palette_color(0xDEAA22FF);
constexpr ImVec4 COLOR_TEXT_PRESSED = palette_color(0xFECA42FF);
constexpr ImVec4 COLOR_UI_BG = palette_color(0x353244FF);
constexpr ImVec4 COLOR_TEXT_NORMAL = palette_color(0xF0F0F0FF);
constexpr ImVec4 COLOR_INPUT_HOVERED = palette_color(0x505055FF);
constexpr ImVec4 COLOR_TEXT_DISABLED = palette_color(0xF0F0F07F);
constexpr ImVec4 COLOR_BUTTON_NORMAL = palette_color(0x00000000);
constexpr ImVec4 COLOR_POPUP_BG = palette_color(0x303036FF);
constexpr ImVec4 COLOR_POPUP_INPUT_BG = palette_color(0x2C2A32FF);
// The negative buttons derive from the hovered one: 0.8 times its colour channels, and 1.2 times all four
// channels, kept above 1.0 where they exceed it; the GUI clamps when it packs them.
constexpr ImVec4 COLOR_BUTTON_NEGATIVE_NORMAL{0.734117627f, 0.257254899f, 0.257254899f, 1.0f};
constexpr ImVec4 COLOR_BUTTON_NEGATIVE_HOVERED = palette_color(0xEA5252FF);
constexpr ImVec4 COLOR_BUTTON_NEGATIVE_ACTIVE{1.1011765f, 0.385882348f, 0.385882348f, 1.20000005f};
constexpr ImVec4 COLOR_POPUP_TOOLTIP_BG = palette_color(0x1C1C1CFF);
constexpr ImVec4 COLOR_TEXT_POSITIVE = palette_color(0x375984FF);

// The input/output state icons: "io_state/io_state.png", 2 columns by 11 rows. Each constant holds the
// left half of its row (a 0 bit) and the right half (a 1 bit), as (u min, v min, u max, v max).
inline constexpr const char* IO_STATE_TEXTURE = "io_state/io_state.png";
using UvRect = std::array<float, 4>;
using IoStateUv = std::array<UvRect, 2>;
constexpr IoStateUv io_state_row(int row) {
    const float top = float(row) / 11.0f;
    const float bottom = float(row + 1) / 11.0f;
    return {UvRect{0.0f, top, 0.5f, bottom}, UvRect{0.5f, top, 1.0f, bottom}};
}
constexpr IoStateUv UV_IO_IN_NORMAL = io_state_row(0);
constexpr IoStateUv UV_IO_IN_HOVERED = io_state_row(1);
constexpr IoStateUv UV_IO_IN_PRESSED = io_state_row(2);
constexpr IoStateUv UV_IO_IN_SMALL_NORMAL = io_state_row(3);
constexpr IoStateUv UV_IO_IN_SMALL_HOVERED = io_state_row(4);
constexpr IoStateUv UV_IO_IN_SMALL_PRESSED = io_state_row(5);
constexpr IoStateUv UV_IO_OUT_NORMAL = io_state_row(6);
constexpr IoStateUv UV_IO_OUT_HOVERED = io_state_row(7);
constexpr IoStateUv UV_IO_OUT_PRESSED = io_state_row(8);
constexpr IoStateUv UV_IO_OUT_SMALL = io_state_row(9);

// The icon of one bit (its lowest) from the row, `size` large at the cursor; the place stays blank when the sheet
// cannot be loaded.
void draw_io_state_icon(const IoStateUv& row, uint64_t bit, ImVec2 size);

// Statistics: the word for a memory's size in the memory kinds' cost formulas.
inline const TranslatableText TEXT_STAT_BYTES{3133758374689721038, "BYTES"};
inline constexpr uint32_t STATS_TEXT_COLOR = 0x696969FF;

// A gate demo column: a label and the value of each row index (only its lowest bit is shown).
struct GateDemoColumn {
    TranslatableText label{};
    uint64_t (*value)(uint64_t row) = nullptr;
};
inline const TranslatableText TEXT_DEMO_INPUT{3133773841752788709, "Input"};
inline const TranslatableText TEXT_DEMO_INPUT_0{3133710463931654475, "Input 0"};
inline const TranslatableText TEXT_DEMO_INPUT_1{3133714057674753878, "Input 1"};
inline const TranslatableText TEXT_DEMO_OUTPUT{3133774796974148718, "Output"};
// The columns of NOT, AND, OR, XOR, NAND, NOR and XNOR; empty for every other kind.
std::vector<GateDemoColumn> gate_demo_columns(ComponentKind kind);

// Fonts at an effective text scale k (the UI scale included): the font, then the window font scale
// k / the font's premultiplied scale; popped in reverse.
void push_font_at(FontFile font, double k);
void pop_font_at();
ImVec2 text_size_at(FontFile font, double k, const std::string& text);

// Statistics: the gate and delay line of a built-in kind or a custom component; "" while the loaded level
// shows no scores.
std::string get_stat_text(ComponentKind kind);
std::string get_stat_text(uint64_t custom_id);
float get_stat_width(const std::string& text, double s);
// Centred in a column `width` wide that starts 10 s from the window's left edge; nothing for "".
void build_stats(const std::string& text, double width, double s);

}  // namespace korvella
