/*
 * Pins the editor's colour slots: their names and numbers, their default colours as RRGGBBAA
 * constants, and the lookup of a slot from text. The same defaults are checked again in the packed
 * palette, where a slot's number is its index, so a moved slot shows up in both places.
 */
#include "presenter/gui/editor_palette.hpp"

#include <gtest/gtest.h>

#include <set>

namespace korvella {
namespace {

TEST(EditorPalette, SlotNamesAndDefaults) {
    EXPECT_EQ(to_text(ImEditorPaletteIndex::Default), "Default");
    EXPECT_EQ(to_text(ImEditorPaletteIndex::Isafieldkey), "Isafieldkey");
    EXPECT_EQ(static_cast<int>(ImEditorPaletteIndex::Isafieldkey), 34);
    EXPECT_EQ(to_text(ImEditorPaletteIndex::Isainstructionoperand5), "Isainstructionoperand5");
    // One past the last slot, 53: the answer is empty text, not a failure.
    EXPECT_EQ(to_text(static_cast<ImEditorPaletteIndex>(54)), "");
    EXPECT_EQ(default_palette_color(ImEditorPaletteIndex::Selection), 0x2C486EFFu);
    EXPECT_EQ(default_palette_color(ImEditorPaletteIndex::Errormarker), 0xBC474780u);
    EXPECT_EQ(default_palette_color(ImEditorPaletteIndex::Currentlineedge), 0xA0A0A000u);
    EXPECT_EQ(default_palette_color(ImEditorPaletteIndex::Isainstructionnumber), 0xEB9433FFu);
    EXPECT_EQ(default_palette_color(ImEditorPaletteIndex::Isainstructionoperand5), 0xB1B35AFFu);
    // Every slot has its own name.
    std::set<std::string> names;
    for (int k = 0; k < EDITOR_PALETTE_SIZE; ++k) names.insert(to_text(static_cast<ImEditorPaletteIndex>(k)));
    EXPECT_EQ(names.size(), 54u);
}

TEST(EditorPalette, DefaultsArePackedForTheWidgets) {
    EditorPalette palette = default_editor_palette();
    // The bytes are in reverse order, alpha on top: 2C 48 6E FF becomes FF 6E 48 2C.
    EXPECT_EQ(palette[3], 0xFF6E482Cu);   // Selection
    EXPECT_EQ(palette[0], 0xFF888888u);   // Default
    EXPECT_EQ(palette[6], 0xA00000FFu);   // Breakpoint FF0000A0
    EXPECT_EQ(palette[53], 0xFF5AB3B1u);  // Isainstructionoperand5
}

struct SlotNameCase {
    const char* text;
    std::optional<ImEditorPaletteIndex> slot;
};

// Underscores are dropped and case is ignored after the first letter, so "Isa_Field_Key" finds
// Isafieldkey. The whole name must match: "Defaults" finds nothing.
TEST(EditorPalette, NamesReadFromText) {
    const SlotNameCase cases[] = {
        {"Isa_Field_Key", ImEditorPaletteIndex::Isafieldkey},
        {"IsaFieldKey", ImEditorPaletteIndex::Isafieldkey},
        {"Isafieldkey", ImEditorPaletteIndex::Isafieldkey},
        {"isafieldkey", std::nullopt},  // the first letter must match exactly
        {"Highlighted_Line_Fill_3", ImEditorPaletteIndex::Highlightedlinefill3},
        {"_Default", ImEditorPaletteIndex::Default},
        {"Defaults", std::nullopt},
        {"", std::nullopt},
    };
    for (const SlotNameCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(find_palette_slot(c.text), c.slot);
    }
}

}  // namespace
}  // namespace korvella
