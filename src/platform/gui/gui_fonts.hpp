// gui_fonts: loading the GUI's fonts into the one font atlas, each font merged from several files.
// Which glyphs a file contributes follows from the file: an icon font (one with glyphs in the private-use
// range from U+F000) gives its pictograms, and the icon code points callers use are remapped onto them; a
// file whose name carries a CJK tag (JP, SC, TC) gives that script; any other file gives Latin, Greek,
// Cyrillic and common symbols; characters a caller asks to keep come from any file that has them. The atlas
// is built lazily (gui_build_font_atlas) and never wider than the largest texture the GPU takes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;

namespace korvella {

// One icon code point as callers write it, and the glyph of the icon font that shows its meaning.
struct IconRemap {
    uint16_t code_point = 0;
    uint16_t glyph = 0;
};
const std::vector<IconRemap>& icon_remap_table();

enum GlyphSet : uint8_t {
    gs_text,                // Latin, Greek, Cyrillic, punctuation, arrows, maths
    gs_icons,               // the icon font's pictograms
    gs_japanese,            // kana and the common kanji
    gs_chinese_simplified,  // the common simplified hanzi
    gs_chinese_full,        // every CJK ideograph of the basic block
};

// What a file contributes; an unreadable file gives nothing.
GlyphSet glyph_set_of(const std::string& path);
bool is_readable_font(const std::string& path);

// A font of `size_pixels` from the file at path, merged with the further files in order; null when the
// main file cannot be read (a further file that cannot be read is skipped). Marks the atlas for a rebuild.
ImFont* igLoadFont(const char* path, const char* const* further_files, int32_t further_count, float size_pixels);

// Text whose characters every font holds from whichever of its files has them, whatever ranges the files
// give otherwise: names a list shows in their own scripts. Marks the atlas for a rebuild when it is new.
void gui_keep_glyphs(std::string_view text);

// The editor widgets' monospaced font, DejaVu Sans Mono at 45 pixels: loaded with the first font, from the
// same folder; null before that or when its file is missing (the widgets then draw in the current font).
inline constexpr const char* EDITOR_FONT_FILE = "DejaVuSansMono.ttf";
inline constexpr float EDITOR_FONT_PIXELS = 45.0f;
ImFont* gui_editor_font();

// The text font of the board's labels and hints: the first font loaded whose main file gives text (not the
// icon font, nor the atlas's built-in font that stands in before any is loaded); null before that.
ImFont* gui_text_font();

// Builds the atlas when fonts were added since the last build; true when it was rebuilt (the texture must
// then be uploaded again). max_texture_size bounds the atlas width.
bool gui_build_font_atlas(int32_t max_texture_size);
bool gui_font_atlas_dirty();
// The atlas's width and height in texels, as last built.
std::array<int32_t, 2> gui_font_atlas_size();
void gui_mark_font_atlas_dirty();
// Forgets the fonts loaded (the GUI context is going away).
void gui_forget_fonts();

}  // namespace korvella
