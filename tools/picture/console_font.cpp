// The screens' console font: 256 characters in a grid of 16 by 16 cells of 16 by 20 pixels, character c at
// column c % 16 and row c / 16, white with the glyph's coverage in alpha. 32 to 126 are ASCII and 160 to 255
// Latin-1, from the monospaced font; 128 to 157 are line and block characters drawn to the cell's edges so
// that they join; 158 and 159 a square and a disc; the rest is blank.
#include <array>
#include <cmath>

#include "component_sprites.hpp"

namespace picture {

namespace {

constexpr int CELL_WIDTH = 16;
constexpr int CELL_HEIGHT = 20;
constexpr float CONSOLE_GLYPH_HEIGHT = 20.0f;  // the font's ascent to descent fills the cell
constexpr float GLYPH_STRETCH = 1.2f;          // a little wider than the font, towards the cell's shape

// Arms of a line character: none, single or double, towards left, right, up and down.
struct Lines {
    uint8_t left = 0, right = 0, up = 0, down = 0;
};

// 128 to 149: ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼ ═ ║ ╔ ╗ ╚ ╝ ╠ ╣ ╦ ╩ ╬
constexpr std::array<Lines, 22> LINE_CHARACTERS = {{
    {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 0, 1, 0}, {0, 1, 1, 1}, {1, 0, 1, 1},
    {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}, {2, 2, 0, 0}, {0, 0, 2, 2}, {0, 2, 0, 2}, {2, 0, 0, 2}, {0, 2, 2, 0},
    {2, 0, 2, 0}, {0, 2, 2, 2}, {2, 0, 2, 2}, {2, 2, 0, 2}, {2, 2, 2, 0}, {2, 2, 2, 2},
}};

void fill(Picture& picture, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) pixel(picture, x, y) = OPAQUE_WHITE;
    }
}

// Lines 2 pixels thick through the cell's middle; a double arm is two lines 6 pixels apart.
void draw_lines(Picture& picture, int left, int top, Lines lines) {
    const int cx = left + CELL_WIDTH / 2;
    const int cy = top + CELL_HEIGHT / 2;
    auto horizontal = [&](uint8_t style, int from, int to) {
        if (style == 1) fill(picture, from, cy - 1, to, cy + 1);
        if (style == 2) {
            fill(picture, from, cy - 4, to, cy - 2);
            fill(picture, from, cy + 2, to, cy + 4);
        }
    };
    auto vertical = [&](uint8_t style, int from, int to) {
        if (style == 1) fill(picture, cx - 1, from, cx + 1, to);
        if (style == 2) {
            fill(picture, cx - 4, from, cx - 2, to);
            fill(picture, cx + 2, from, cx + 4, to);
        }
    };
    horizontal(lines.left, left, cx + (lines.left == 2 ? 4 : 1));
    horizontal(lines.right, cx - (lines.right == 2 ? 4 : 1), left + CELL_WIDTH);
    vertical(lines.up, top, cy + (lines.up == 2 ? 4 : 1));
    vertical(lines.down, cy - (lines.down == 2 ? 4 : 1), top + CELL_HEIGHT);
}

// 150 to 157: ▀ ▄ █ ▌ ▐ and the light, medium and dark shades (every 4th, 2nd and 3 of 4 pixels).
void draw_block(Picture& picture, int left, int top, int block) {
    const int right = left + CELL_WIDTH;
    const int bottom = top + CELL_HEIGHT;
    switch (block) {
    case 0: fill(picture, left, top, right, top + CELL_HEIGHT / 2); return;
    case 1: fill(picture, left, top + CELL_HEIGHT / 2, right, bottom); return;
    case 2: fill(picture, left, top, right, bottom); return;
    case 3: fill(picture, left, top, left + CELL_WIDTH / 2, bottom); return;
    case 4: fill(picture, left + CELL_WIDTH / 2, top, right, bottom); return;
    default: break;
    }
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            int phase = (x % 2) + 2 * (y % 2);
            bool on = block == 5 ? phase == 0 : block == 6 ? (x + y) % 2 == 0 : phase != 3;
            if (on) pixel(picture, left + x, top + y) = OPAQUE_WHITE;
        }
    }
}

char32_t font_codepoint(int c) {
    if (c >= 32 && c <= 126) return char32_t(c);
    if (c == 158) return U'\u25A0';
    if (c == 159) return U'\u25CF';
    if (c >= 161) return char32_t(c);
    return 0;
}

}  // namespace

Picture draw_console_font(const Font& mono) {
    Picture font = blank_picture(16 * CELL_WIDTH, 16 * CELL_HEIGHT);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&mono.info, &ascent, &descent, &gap);
    const float baseline = float(ascent) * stbtt_ScaleForPixelHeight(&mono.info, CONSOLE_GLYPH_HEIGHT);
    for (int c = 0; c < 256; ++c) {
        const int left = (c % 16) * CELL_WIDTH;
        const int top = (c / 16) * CELL_HEIGHT;
        if (c >= 128 && c < 128 + int(LINE_CHARACTERS.size())) {
            draw_lines(font, left, top, LINE_CHARACTERS[size_t(c - 128)]);
            continue;
        }
        if (c >= 150 && c < 158) {
            draw_block(font, left, top, c - 150);
            continue;
        }
        const char32_t codepoint = font_codepoint(c);
        if (codepoint == 0 || !has_glyph(mono, codepoint)) continue;
        // Drawn in a cell of its own, so that nothing reaches into a neighbour.
        Picture cell = blank_picture(CELL_WIDTH, CELL_HEIGHT);
        const float width = advance_width(mono, codepoint, CONSOLE_GLYPH_HEIGHT) * GLYPH_STRETCH;
        draw_glyph(cell, mono, codepoint, CONSOLE_GLYPH_HEIGHT, GLYPH_STRETCH, (CELL_WIDTH - width) / 2.0f, baseline,
                   OPAQUE_WHITE);
        place(font, cell, left, top);
    }
    return font;
}

}  // namespace picture
