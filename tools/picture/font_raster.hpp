// font_raster: text drawn into a picture from a TrueType font (stb_truetype), for the component sprites and
// the console font. Glyphs are placed at sub-pixel positions with the font's kerning; the same text gives
// the same pixels on every build.
#pragma once

#include <stb_truetype.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.hpp"

namespace picture {

struct Font {
    std::vector<unsigned char> file{};
    stbtt_fontinfo info{};
};

// Ends the program, with a line on standard error, when the file cannot be read or is no font.
Font load_font(const std::filesystem::path& file);

// Pixel widths at a pixel height (ascent to descent).
float text_width(const Font& font, std::u32string_view text, float pixel_height);
float advance_width(const Font& font, char32_t codepoint, float pixel_height);
bool has_glyph(const Font& font, char32_t codepoint);

enum class TextTurn { none, up };  // up: reads from bottom to top

// The text's box (width by pixel height, before turning) centred on (cx, cy).
void draw_text(Picture& picture, const Font& font, std::u32string_view text, float pixel_height, float cx, float cy,
               Rgba color, TextTurn turn = TextTurn::none);
// One glyph with its origin's pen at x and its baseline at y, stretched by `x_scale` across.
void draw_glyph(Picture& picture, const Font& font, char32_t codepoint, float pixel_height, float x_scale, float x,
                float baseline, Rgba color);

std::u32string to_u32(std::string_view ascii);

}  // namespace picture
