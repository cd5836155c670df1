// glyph_layout: lays a text out as textured quads on the GUI font atlas, for the board's text meshes.
// Eight floats per glyph: the atlas rectangle (u0, v0, u1, v1), then the quad's corners (x0, y0, x1, y1) in
// units of the text height, y growing downward, the block placed by the alignment. At most one glyph per byte
// of the text (so a buffer of 8 floats per byte always suffices); malformed UTF-8 reads as U+FFFD.
#pragma once

#include <cstdint>

struct ImFont;

namespace korvella {

struct GlyphLayoutOptions {
    ImFont* font = nullptr;  // null: the GUI's text font (gui_text_font), else the atlas's first font
    float align_x = 0.0f;    // 0 left, 0.5 centred, 1 right, of the widest line about x = 0
    float align_y = 0.0f;    // 0 top, 0.5 centred, 1 bottom, of the block about y = 0
    float line_spacing = 1.0f;
};

inline constexpr int32_t FLOATS_PER_GLYPH = 8;

// The number of glyphs written; spaces and line breaks take room but no quad. `options` may be null.
int32_t texture_2d_get_glyph_coordinates(const char* text, float* out, const GlyphLayoutOptions* options);

}  // namespace korvella
