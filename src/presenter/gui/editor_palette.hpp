// editor_palette: the 54 colour slots that the code, instruction-set and hex editor widgets share, their
// default colours, and how a palette file names a slot. A palette is 54 packed GUI colours in slot order;
// the default one is where the program editor's palette loader starts before the player's file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvella {

enum class ImEditorPaletteIndex : uint8_t {
    Default,
    Background,
    Cursor,
    Selection,
    Errormarker,
    Hoveredbreakpoint,
    Breakpoint,
    Linenumber,
    Currentlinefill,
    Currentlinefillinactive,
    Currentlineedge,
    Highlightedlinefill0,
    Highlightedlinefill1,
    Highlightedlinefill2,
    Highlightedlinefill3,
    Highlightedlinefill4,
    Highlightedlinefill5,
    Highlightedlinefill6,
    Comment,
    Keyword,
    Number,
    String,
    Punctuation,
    Identifier,
    Asmfield,
    Asmmnemonic,
    Asmlabel,
    Isacomment,
    Isasectionheader,
    Isasettingkey,
    Isasettingvaluestring,
    Isasettingvaluekeyword,
    Isasettingvaluenumber,
    Isafield,
    Isafieldkey,
    Isafieldvalue,
    Isapatternkeyword,
    Isapatternname,
    Isapatterntext,
    Isapatternbracket,
    Isainstructionmnemonic,
    Isainstructionkeyword,
    Isainstructionnumber,
    Isainstructionstring,
    Isainstructionpunctuation,
    Isainstructionbit0,
    Isainstructionbit1,
    Isainstructionbitdontcare,
    Isainstructionoperand0,
    Isainstructionoperand1,
    Isainstructionoperand2,
    Isainstructionoperand3,
    Isainstructionoperand4,
    Isainstructionoperand5,
};
inline constexpr int EDITOR_PALETTE_SIZE = 54;
static_assert(static_cast<int>(ImEditorPaletteIndex::Isainstructionoperand5) + 1 == EDITOR_PALETTE_SIZE);

using EditorPalette = std::array<uint32_t, EDITOR_PALETTE_SIZE>;  // packed GUI colours

// The slot's name as palette files write it, "Default" to "Isainstructionoperand5"; no slot gives "".
std::string to_text(ImEditorPaletteIndex slot);
// The default colour of a slot, 0xRRGGBBAA.
uint32_t default_palette_color(ImEditorPaletteIndex slot);
// The defaults packed for the widgets.
EditorPalette default_editor_palette();
// A slot named in text: underscores are dropped and every letter but the first is lower-cased, so
// "Isa_Field_Key" names Isafieldkey; the first letter must match exactly ("isafieldkey" names none).
std::optional<ImEditorPaletteIndex> find_palette_slot(std::string_view name);

}  // namespace korvella
