/*
 * Checks the functions that turn the caller's flag, style, colour and cursor numbers into those of
 * the linked Dear ImGui. Inside namespace korvella a plain ImGui name means the project's own
 * constant, and a leading :: reaches the library's. Bit flags go through a table of cases run by
 * one loop, and single slots are compared one by one, including those the library lacks.
 */
#include "platform/gui/gui_flags.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace korvella {
namespace {

// ours is written as a bare number and library with the library's own names, so a row pins the
// caller's bits without assuming that the library numbers its flags the same way.
struct FlagCase {
    const char* name;
    int32_t (*translate)(int32_t);
    int32_t ours;
    int32_t library;
};

// Rows that share a bit tell the flags apart: 0x1040 and 0x80040 both hold 0x40 and both expect
// EnterReturnsTrue. In the table row 0x106810 has five bits for four names, because the sizing
// policy is a value in a multi-bit field. A flag with no counterpart adds nothing, as the hovered
// row's 0 shows.
const FlagCase FLAG_CASES[] = {
    {"input: no horizontal scroll is not password", translate_input_text_flags, 0x8000,
     ::ImGuiInputTextFlags_NoHorizontalScroll},
    {"input: enter returns true and auto select all", translate_input_text_flags, 0x1040,
     ::ImGuiInputTextFlags_EnterReturnsTrue | ::ImGuiInputTextFlags_AutoSelectAll},
    {"input: password", translate_input_text_flags, 0x400, ::ImGuiInputTextFlags_Password},
    {"input: history callback", translate_input_text_flags, 0x80040,
     ::ImGuiInputTextFlags_EnterReturnsTrue | ::ImGuiInputTextFlags_CallbackHistory},
    {"input: multi-line", translate_input_text_flags, 1 << 26, ::ImGuiInputTextFlags_Multiline},
    {"window: no decoration, no inputs", translate_window_flags, 0x302BB,
     ::ImGuiWindowFlags_NoDecoration | ::ImGuiWindowFlags_NoScrollWithMouse | ::ImGuiWindowFlags_NoBackground |
         ::ImGuiWindowFlags_NoInputs},
    {"window: modal", translate_window_flags, 0x65,
     ::ImGuiWindowFlags_NoTitleBar | ::ImGuiWindowFlags_NoMove | ::ImGuiWindowFlags_NoCollapse |
         ::ImGuiWindowFlags_AlwaysAutoResize},
    {"table column: stretch", translate_table_column_flags, 8, ::ImGuiTableColumnFlags_WidthStretch},
    {"table column: fixed", translate_table_column_flags, 16, ::ImGuiTableColumnFlags_WidthFixed},
    {"table", translate_table_flags, 0x106810,
     ::ImGuiTableFlags_NoSavedSettings | ::ImGuiTableFlags_NoBordersInBody | ::ImGuiTableFlags_SizingStretchProp |
         ::ImGuiTableFlags_NoClip},
    {"selectable: span columns, double click", translate_selectable_flags, 6,
     ::ImGuiSelectableFlags_SpanAllColumns | ::ImGuiSelectableFlags_AllowDoubleClick},
    {"hovered: no delay is the library's way", translate_hovered_flags, 0x4000, 0},
    {"button: allow overlap", translate_button_flags, 4096, ::ImGuiButtonFlags_AllowItemOverlap},
    {"button: right and middle", translate_button_flags, 6,
     ::ImGuiButtonFlags_MouseButtonRight | ::ImGuiButtonFlags_MouseButtonMiddle},
    {"tab bar: fitting policy scroll", translate_tab_bar_flags, 1 << 8, ::ImGuiTabBarFlags_FittingPolicyScroll},
};

TEST(GuiFlags, TranslatedByName) {
    for (const FlagCase& c : FLAG_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.translate(c.ours), c.library);
    }
}

TEST(GuiFlags, StyleVariablesColoursAndCursorsByName) {
    EXPECT_EQ(translate_style_var(ImGuiStyleVar_WindowPadding), ::ImGuiStyleVar_WindowPadding);
    EXPECT_EQ(translate_style_var(ImGuiStyleVar_ButtonTextAlign), ::ImGuiStyleVar_ButtonTextAlign);
    // A slot the library lacks gives -1, as does an out-of-range number such as 99. Zero could not
    // signal this, since it is a real slot in the library.
    EXPECT_EQ(translate_style_var(ImGuiStyleVar_TabBorderSize), -1);
    EXPECT_EQ(translate_style_var(99), -1);
    // The same colour goes by another name in the library, so the match is by meaning, not
    // spelling.
    EXPECT_EQ(translate_color_slot(ImGuiCol_TabSelected), ::ImGuiCol_TabActive);
    EXPECT_EQ(translate_color_slot(ImGuiCol_ModalWindowDimBg), ::ImGuiCol_ModalWindowDimBg);
    EXPECT_EQ(translate_color_slot(ImGuiCol_TextLink), -1);
    EXPECT_EQ(translate_mouse_cursor(7), ::ImGuiMouseCursor_Hand);
    EXPECT_EQ(translate_mouse_cursor(ImGuiMouseCursor_NotAllowed), ::ImGuiMouseCursor_NotAllowed);
}

}  // namespace
}  // namespace korvella
