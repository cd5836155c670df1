/*
 * Holds the one table that ties each palette slot to its file name and default colour, and answers
 * lookups in both directions. The enum value is the row index, so going from slot to name or
 * colour is plain indexing, while going from name to slot normalises the text and scans the rows.
 * Colours stay 0xRRGGBBAA in the table and are repacked only when a whole palette is built for the
 * widgets.
 */
#include "editor_palette.hpp"

#include <cctype>
#include <cstddef>

#include "model/core/errors.hpp"
#include "presenter/gui/imgui_base.hpp"

namespace korvella {

namespace {

struct PaletteSlot {
    const char* name;
    uint32_t default_color;  // 0xRRGGBBAA
};

// Rows must stand in the order of ImEditorPaletteIndex. The compiler rejects a surplus row but not
// a swapped or missing one; a missing row would leave a null name at the end. Names must already
// be in the form slot_name_form produces, or find_palette_slot can never match them.
constexpr std::array<PaletteSlot, EDITOR_PALETTE_SIZE> PALETTE_SLOTS = {{
    {"Default", 0x888888FF},
    {"Background", 0x38383DFF},
    {"Cursor", 0xE0E0E0FF},
    {"Selection", 0x2C486EFF},
    {"Errormarker", 0xBC474780},
    {"Hoveredbreakpoint", 0xFF000080},
    {"Breakpoint", 0xFF0000A0},
    {"Linenumber", 0x5D5D60FF},
    {"Currentlinefill", 0x3E3E41A0},
    {"Currentlinefillinactive", 0x3E3E4160},
    {"Currentlineedge", 0xA0A0A000},
    {"Highlightedlinefill0", 0x6CD20030},
    {"Highlightedlinefill1", 0x00D9D930},
    {"Highlightedlinefill2", 0x5C5CEB30},
    {"Highlightedlinefill3", 0x9645E330},
    {"Highlightedlinefill4", 0xE345C930},
    {"Highlightedlinefill5", 0xE36E4F30},
    {"Highlightedlinefill6", 0xE39E4530},
    {"Comment", 0x888888FF},
    {"Keyword", 0xC54D5EFF},
    {"Number", 0xA9CA3BFF},
    {"String", 0x4DBFC5FF},
    {"Punctuation", 0x9E6DB7FF},
    {"Identifier", 0x30A474FF},
    {"Asmfield", 0xDD994EFF},
    {"Asmmnemonic", 0x657AC3FF},
    {"Asmlabel", 0xA16FBAFF},
    {"Isacomment", 0x888888FF},
    {"Isasectionheader", 0xFFFFFFFF},
    {"Isasettingkey", 0x657AC3FF},
    {"Isasettingvaluestring", 0xA9CA3BFF},
    {"Isasettingvaluekeyword", 0xA9CA3BFF},
    {"Isasettingvaluenumber", 0xA9CA3BFF},
    {"Isafield", 0xDD994EFF},
    {"Isafieldkey", 0x657AC3FF},
    {"Isafieldvalue", 0xA9CA3BFF},
    {"Isapatternkeyword", 0xC54D5EFF},
    {"Isapatternname", 0xDD994EFF},
    {"Isapatterntext", 0xCCCCCCFF},
    {"Isapatternbracket", 0xA9CA3BFF},
    {"Isainstructionmnemonic", 0xCCCCCCFF},
    {"Isainstructionkeyword", 0xCCCCCCFF},
    {"Isainstructionnumber", 0xEB9433FF},
    {"Isainstructionstring", 0x4DBFC5FF},
    {"Isainstructionpunctuation", 0xCCCCCCFF},
    {"Isainstructionbit0", 0xD37D7DFF},
    {"Isainstructionbit1", 0x55AD43FF},
    {"Isainstructionbitdontcare", 0xA16FBAFF},
    {"Isainstructionoperand0", 0x5B8E9EFF},
    {"Isainstructionoperand1", 0x657AC3FF},
    {"Isainstructionoperand2", 0x7A70A2FF},
    {"Isainstructionoperand3", 0x9C5595FF},
    {"Isainstructionoperand4", 0xAF805EFF},
    {"Isainstructionoperand5", 0xB1B35AFF},
}};

// Letter case is folded for ASCII only: slot names are ASCII.
std::string slot_name_form(std::string_view name) {
    std::string form;
    for (char c : name) {
        if (c == '_') continue;
        // The test is on the output, so leading underscores do not use up the exact first letter:
        // "_Asm_Label" becomes "Asmlabel". The unsigned char cast matters because tolower is
        // undefined for negative values other than EOF.
        form += form.empty() ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return form;
}

}  // namespace

// A number past the table gives an empty name here, whereas default_palette_color treats it as a
// failed check.
std::string to_text(ImEditorPaletteIndex slot) {
    size_t k = static_cast<size_t>(slot);
    return k < PALETTE_SLOTS.size() ? PALETTE_SLOTS[k].name : "";
}

uint32_t default_palette_color(ImEditorPaletteIndex slot) {
    size_t k = static_cast<size_t>(slot);
    KV_CHECK(k < PALETTE_SLOTS.size(), "no such palette slot");
    return PALETTE_SLOTS[k].default_color;
}

EditorPalette default_editor_palette() {
    EditorPalette palette{};
    // Repacking reverses the byte order: Number's 0xA9CA3BFF becomes 0xFF3BCAA9.
    for (size_t k = 0; k < PALETTE_SLOTS.size(); ++k) palette[k] = igPackedColor32(PALETTE_SLOTS[k].default_color);
    return palette;
}

std::optional<ImEditorPaletteIndex> find_palette_slot(std::string_view name) {
    std::string form = slot_name_form(name);
    for (size_t k = 0; k < PALETTE_SLOTS.size(); ++k) {
        // Names are unique in the table, so the first match is the only one.
        if (form == PALETTE_SLOTS[k].name) return static_cast<ImEditorPaletteIndex>(k);
    }
    return std::nullopt;
}

}  // namespace korvella
