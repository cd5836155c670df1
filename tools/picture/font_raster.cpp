/*
 * Turns TrueType outlines into blended pixels. load_font comes first, since measuring and drawing
 * read the Font it returns, and scale_for gives them one shared factor from font units to pixels.
 * draw_glyph rasterises a character straight onto a picture. draw_text uses it to lay a string out
 * on a scratch picture, then blends that onto the target, turned if asked.
 */
#include "font_raster.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace picture {

namespace {

// One glyph's coverage (0 to 255), w by h, placed with its top left at (x0, y0) of the text box.
struct GlyphBitmap {
    std::vector<unsigned char> coverage{};
    int width = 0;
    int height = 0;
    int x0 = 0;
    int y0 = 0;
};

// The box and the bitmap need the same scales and shift, or the buffer would not fit the pixels
// written. y0 counts downward from the baseline, so ink above it is negative. A space has no ink:
// its coverage stays empty and draw_glyph's loops do nothing.
GlyphBitmap glyph_bitmap(const Font& font, char32_t codepoint, float scale_x, float scale_y, float shift_x) {
    GlyphBitmap glyph;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&font.info, int(codepoint), scale_x, scale_y, shift_x, 0.0f, &glyph.x0,
                                        &glyph.y0, &x1, &y1);
    glyph.width = x1 - glyph.x0;
    glyph.height = y1 - glyph.y0;
    if (glyph.width <= 0 || glyph.height <= 0) return glyph;
    glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.height));
    stbtt_MakeCodepointBitmapSubpixel(&font.info, glyph.coverage.data(), glyph.width, glyph.height, glyph.width,
                                      scale_x, scale_y, shift_x, 0.0f, int(codepoint));
    return glyph;
}

float scale_for(const Font& font, float pixel_height) { return stbtt_ScaleForPixelHeight(&font.info, pixel_height); }

}  // namespace

Font load_font(const std::filesystem::path& file) {
    Font font;
    std::ifstream in(file, std::ios::binary);
    font.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An unopened file yields no bytes. That test goes first because stbtt_InitFont takes the data
    // without a length.
    if (font.file.empty() || stbtt_InitFont(&font.info, font.file.data(), 0) == 0) {
        std::fprintf(stderr, "Failed to read the font %s\n", file.c_str());
        std::exit(1);
    }
    // info keeps a pointer into file's buffer. A move carries the buffer along, but a copied Font
    // would still point into the first one's bytes.
    return font;
}

// Index 0 is the font's glyph for missing characters.
bool has_glyph(const Font& font, char32_t codepoint) { return stbtt_FindGlyphIndex(&font.info, int(codepoint)) != 0; }

float advance_width(const Font& font, char32_t codepoint, float pixel_height) {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&font.info, int(codepoint), &advance, &bearing);
    return float(advance) * scale_for(font, pixel_height);
}

float text_width(const Font& font, std::u32string_view text, float pixel_height) {
    float width = 0.0f;
    for (size_t k = 0; k < text.size(); ++k) {
        width += advance_width(font, text[k], pixel_height);
        // Kerning belongs to a pair, so the last character adds none. draw_text advances its pen
        // by the same sums, which keeps the text centred.
        if (k + 1 < text.size()) {
            width += float(stbtt_GetCodepointKernAdvance(&font.info, int(text[k]), int(text[k + 1]))) *
                     scale_for(font, pixel_height);
        }
    }
    return width;
}

void draw_glyph(Picture& picture, const Font& font, char32_t codepoint, float pixel_height, float x_scale, float x,
                float baseline, Rgba color) {
    const float scale = scale_for(font, pixel_height);
    // floor keeps the shift from 0 up to 1 on both sides of zero: 12.75 gives column 12 and shift
    // 0.75, -0.25 gives column -1 and shift 0.75.
    const float left = std::floor(x);
    GlyphBitmap glyph = glyph_bitmap(font, codepoint, scale * x_scale, scale, x - left);
    const int top = int(std::lround(baseline));
    for (int gy = 0; gy < glyph.height; ++gy) {
        for (int gx = 0; gx < glyph.width; ++gx) {
            int px = int(left) + glyph.x0 + gx;
            int py = top + glyph.y0 + gy;
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
            float coverage = float(glyph.coverage[size_t(gy) * size_t(glyph.width) + size_t(gx)]) / 255.0f;
            blend_over(pixel(picture, px, py), color, coverage);
        }
    }
}

void draw_text(Picture& picture, const Font& font, std::u32string_view text, float pixel_height, float cx, float cy,
               Rgba color, TextTurn turn) {
    // Laid out flat on a picture of its own, then copied over, turned when asked.
    const float width = text_width(font, text, pixel_height);
    Picture flat = blank_picture(int(std::ceil(width)) + 2, int(std::ceil(pixel_height)) + 2);
    const float scale = scale_for(font, pixel_height);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    // Splits the rounding slack evenly: a width of 20.4 gives a flat picture 23 wide and a pen at
    // 1 + (21 - 20.4) / 2 = 1.3.
    float pen = 1.0f + (float(flat.width - 2) - width) / 2.0f;
    const float baseline = 1.0f + float(ascent) * scale;
    for (size_t k = 0; k < text.size(); ++k) {
        draw_glyph(flat, font, text[k], pixel_height, 1.0f, pen, baseline, {1.0f, 1.0f, 1.0f, 1.0f});
        pen += advance_width(font, text[k], pixel_height);
        if (k + 1 < text.size()) pen += float(stbtt_GetCodepointKernAdvance(&font.info, int(text[k]), int(text[k + 1]))) * scale;
    }
    // The capitals' middle, not the box's, lands on (cx, cy).
    int cap_x0 = 0, cap_y0 = 0, cap_x1 = 0, cap_y1 = 0;
    stbtt_GetCodepointBox(&font.info, 'H', &cap_x0, &cap_y0, &cap_x1, &cap_y1);
    // Font units run upward, hence the minus: with the baseline at 17 and capitals 14 pixels high
    // the focus is 10, so cy = 50 puts the unturned top at 40.
    const float focus_y = baseline - float(cap_y1) * scale / 2.0f;
    const bool up = turn == TextTurn::up;
    const int out_width = up ? flat.height : flat.width;
    const int out_height = up ? flat.width : flat.height;
    const int left = int(std::lround(up ? cx - focus_y : cx - float(out_width) / 2.0f));
    const int top = int(std::lround(up ? cy - float(out_height) / 2.0f : cy - focus_y));
    for (int y = 0; y < out_height; ++y) {
        for (int x = 0; x < out_width; ++x) {
            // Turned up: the flat text's x runs from the bottom, its y from the left.
            const Rgba& source = up ? pixel(flat, out_height - 1 - y, x) : pixel(flat, x, y);
            int px = left + x;
            int py = top + y;
            if (source.a <= 0.0f || px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
            // The flat text is white, so its alpha alone matters, as coverage for the real colour.
            blend_over(pixel(picture, px, py), color, source.a);
        }
    }
}

std::u32string to_u32(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

}  // namespace picture
