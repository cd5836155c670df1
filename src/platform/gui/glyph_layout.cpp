/*
 * Turns a text into textured quads in two passes. The first walks the UTF-8 text and places glyphs
 * in font pixels, noting each line's width; the second needs the widest line for the alignment and
 * then writes the quads, scaled to text heights, to the caller's buffer.
 */
#include "glyph_layout.hpp"

#include "gui_fonts.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvella {

namespace {

// Points into the font's own glyph table, so it must not outlive a rebuild of the atlas; here it
// lasts for one call.
struct PlacedGlyph {
    const ImFontGlyph* glyph = nullptr;
    float pen_x = 0.0f;  // in pixels of the font's size
    int line = 0;
};

// The widths start with one zero entry, so back() and the search for the widest line have an
// element even for an empty text.
struct Layout {
    std::vector<PlacedGlyph> glyphs{};
    std::vector<float> line_widths{0.0f};
};

Layout lay_out(const ImFont& font, const char* text) {
    Layout layout;
    const char* end = text + std::strlen(text);
    float pen = 0.0f;
    for (const char* s = text; s < end;) {
        unsigned int c = 0;
        int length = ImTextCharFromUtf8(&c, s, end);
        // At least one byte is consumed each time, or a decoder result of 0 would loop for good.
        s += length > 0 ? length : 1;
        if (c == '\n') {
            layout.line_widths.push_back(0.0f);
            pen = 0.0f;
            continue;
        }
        const ImFontGlyph* glyph = font.FindGlyph(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD));
        if (glyph == nullptr) continue;
        // A space has no visible quad but still moves the pen below.
        if (glyph->Visible) layout.glyphs.push_back({glyph, pen, static_cast<int>(layout.line_widths.size()) - 1});
        pen += glyph->AdvanceX;
        layout.line_widths.back() = pen;
    }
    return layout;
}

}  // namespace

int32_t texture_2d_get_glyph_coordinates(const char* text, float* out, const GlyphLayoutOptions* options) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    GlyphLayoutOptions defaults;
    const GlyphLayoutOptions& o = options != nullptr ? *options : defaults;
    const ImFont* font = o.font != nullptr ? o.font : gui_text_font();
    if (font == nullptr && !atlas.Fonts.empty()) font = atlas.Fonts[0];
    if (text == nullptr || font == nullptr || font->FontSize <= 0.0f) return 0;
    Layout layout = lay_out(*font, text);
    float size = font->FontSize;
    float block_width = *std::max_element(layout.line_widths.begin(), layout.line_widths.end());
    float line_height = o.line_spacing;
    // The last line counts as one text height whatever the spacing: three lines at 1.5 give 2 ×
    // 1.5 + 1 = 4.
    float block_height = line_height * static_cast<float>(layout.line_widths.size() - 1) + 1.0f;
    float origin_x = -o.align_x * block_width / size;
    float origin_y = -o.align_y * block_height;
    int32_t count = 0;
    for (const PlacedGlyph& placed : layout.glyphs) {
        const ImFontGlyph& g = *placed.glyph;
        // Widths 40 and 100, size 20, centred: the short line shifts by 60 × 0.5 / 20 = 1.5 from
        // the origin at -2.5 and so spans -1 to 1.
        float line_x = (block_width - layout.line_widths[static_cast<size_t>(placed.line)]) * o.align_x / size;
        float x = origin_x + line_x + placed.pen_x / size;
        float y = origin_y + line_height * static_cast<float>(placed.line);
        float* q = out + FLOATS_PER_GLYPH * count;
        q[0] = g.U0;
        q[1] = g.V0;
        q[2] = g.U1;
        q[3] = g.V1;
        q[4] = x + g.X0 / size;
        q[5] = y + g.Y0 / size;
        q[6] = x + g.X1 / size;
        q[7] = y + g.Y1 / size;
        ++count;
    }
    return count;
}

}  // namespace korvella
