/*
 * Turns the flag, style-variable, colour and cursor numbers of our own enums into those of the
 * linked Dear ImGui library. Flag words are rebuilt row by row from constexpr pair tables, except
 * table and column flags, which are only masked; style variables and colours are looked up by
 * position in an array, and cursors go through a switch. Inside korvella a plain name such as
 * ImGuiCol_Text is ours and the same name with a leading :: is the library's, so that prefix
 * decides which numbering a value belongs to. Nothing here keeps state, so the functions may be
 * called in any order.
 */
#include "gui_flags.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <utility>

namespace korvella {

namespace {

// (our bit, the library's bit of the same name); a bit missing from a table is dropped.
using BitPair = std::pair<int32_t, int32_t>;

// N comes from the table passed in, so tables of different lengths share this one loop. The
// library bits of the matching rows are ORed together, which makes the order of rows irrelevant
// and lets several rows yield the same library bit. Zero flags give zero.
template <size_t N>
int32_t translate_bits(int32_t flags, const std::array<BitPair, N>& pairs) {
    int32_t result = 0;
    for (const auto& [ours, library] : pairs) {
        // The test asks for the whole left value, not just an overlap, so a row with several bits
        // would need all of them set. A left value of 0 would match every input, which is why no
        // row may pair a None flag with a nonzero library bit.
        if ((flags & ours) == ours) result |= library;
    }
    return result;
}

// The left column must stay unprefixed and the right one prefixed with ::, since swapping them
// still compiles. The size is written by hand: a row beyond it fails to compile, while a size too
// large leaves {0, 0} pairs at the end, which match but add nothing.
constexpr std::array<BitPair, 18> WINDOW_BITS = {{
    {ImGuiWindowFlags_NoTitleBar, ::ImGuiWindowFlags_NoTitleBar},
    {ImGuiWindowFlags_NoResize, ::ImGuiWindowFlags_NoResize},
    {ImGuiWindowFlags_NoMove, ::ImGuiWindowFlags_NoMove},
    {ImGuiWindowFlags_NoScrollbar, ::ImGuiWindowFlags_NoScrollbar},
    {ImGuiWindowFlags_NoScrollWithMouse, ::ImGuiWindowFlags_NoScrollWithMouse},
    {ImGuiWindowFlags_NoCollapse, ::ImGuiWindowFlags_NoCollapse},
    {ImGuiWindowFlags_AlwaysAutoResize, ::ImGuiWindowFlags_AlwaysAutoResize},
    {ImGuiWindowFlags_NoBackground, ::ImGuiWindowFlags_NoBackground},
    {ImGuiWindowFlags_NoSavedSettings, ::ImGuiWindowFlags_NoSavedSettings},
    {ImGuiWindowFlags_NoMouseInputs, ::ImGuiWindowFlags_NoMouseInputs},
    {ImGuiWindowFlags_MenuBar, ::ImGuiWindowFlags_MenuBar},
    {ImGuiWindowFlags_HorizontalScrollbar, ::ImGuiWindowFlags_HorizontalScrollbar},
    {ImGuiWindowFlags_NoFocusOnAppearing, ::ImGuiWindowFlags_NoFocusOnAppearing},
    {ImGuiWindowFlags_NoBringToFrontOnFocus, ::ImGuiWindowFlags_NoBringToFrontOnFocus},
    {ImGuiWindowFlags_AlwaysVerticalScrollbar, ::ImGuiWindowFlags_AlwaysVerticalScrollbar},
    {ImGuiWindowFlags_AlwaysHorizontalScrollbar, ::ImGuiWindowFlags_AlwaysHorizontalScrollbar},
    {ImGuiWindowFlags_NoNavInputs, ::ImGuiWindowFlags_NoNavInputs},
    {ImGuiWindowFlags_NoNavFocus, ::ImGuiWindowFlags_NoNavFocus},
}};

// Multiline is an internal flag of the library, which is one reason imgui_internal.h is included
// above. A row ending in 0 has the same effect as no row, but records that the flag is known:
// 0x480 is Password with EscapeClearsAll, and only the library's Password bit comes out.
constexpr std::array<BitPair, 22> INPUT_TEXT_BITS = {{
    {ImGuiInputTextFlags_CharsDecimal, ::ImGuiInputTextFlags_CharsDecimal},
    {ImGuiInputTextFlags_CharsHexadecimal, ::ImGuiInputTextFlags_CharsHexadecimal},
    {ImGuiInputTextFlags_CharsScientific, ::ImGuiInputTextFlags_CharsScientific},
    {ImGuiInputTextFlags_CharsUppercase, ::ImGuiInputTextFlags_CharsUppercase},
    {ImGuiInputTextFlags_CharsNoBlank, ::ImGuiInputTextFlags_CharsNoBlank},
    {ImGuiInputTextFlags_AllowTabInput, ::ImGuiInputTextFlags_AllowTabInput},
    {ImGuiInputTextFlags_EnterReturnsTrue, ::ImGuiInputTextFlags_EnterReturnsTrue},
    {ImGuiInputTextFlags_CtrlEnterForNewLine, ::ImGuiInputTextFlags_CtrlEnterForNewLine},
    {ImGuiInputTextFlags_ReadOnly, ::ImGuiInputTextFlags_ReadOnly},
    {ImGuiInputTextFlags_Password, ::ImGuiInputTextFlags_Password},
    {ImGuiInputTextFlags_AlwaysOverwrite, ::ImGuiInputTextFlags_AlwaysOverwrite},
    {ImGuiInputTextFlags_AutoSelectAll, ::ImGuiInputTextFlags_AutoSelectAll},
    {ImGuiInputTextFlags_NoHorizontalScroll, ::ImGuiInputTextFlags_NoHorizontalScroll},
    {ImGuiInputTextFlags_NoUndoRedo, ::ImGuiInputTextFlags_NoUndoRedo},
    {ImGuiInputTextFlags_CallbackCompletion, ::ImGuiInputTextFlags_CallbackCompletion},
    {ImGuiInputTextFlags_CallbackHistory, ::ImGuiInputTextFlags_CallbackHistory},
    {ImGuiInputTextFlags_CallbackAlways, ::ImGuiInputTextFlags_CallbackAlways},
    {ImGuiInputTextFlags_CallbackCharFilter, ::ImGuiInputTextFlags_CallbackCharFilter},
    {ImGuiInputTextFlags_CallbackResize, ::ImGuiInputTextFlags_CallbackResize},
    {ImGuiInputTextFlags_CallbackEdit, ::ImGuiInputTextFlags_CallbackEdit},
    {ImGuiInputTextFlags_Multiline, ::ImGuiInputTextFlags_Multiline},
    // Escape clears the text only with this flag in the newer library; the old one always reverts.
    {ImGuiInputTextFlags_EscapeClearsAll, 0},
}};

// Two rows join different names for one behaviour: NoAutoClosePopups is the library's
// DontClosePopups, and AllowOverlap is its AllowItemOverlap.
constexpr std::array<BitPair, 5> SELECTABLE_BITS = {{
    {ImGuiSelectableFlags_NoAutoClosePopups, ::ImGuiSelectableFlags_DontClosePopups},
    {ImGuiSelectableFlags_SpanAllColumns, ::ImGuiSelectableFlags_SpanAllColumns},
    {ImGuiSelectableFlags_AllowDoubleClick, ::ImGuiSelectableFlags_AllowDoubleClick},
    {ImGuiSelectableFlags_Disabled, ::ImGuiSelectableFlags_Disabled},
    {ImGuiSelectableFlags_AllowOverlap, ::ImGuiSelectableFlags_AllowItemOverlap},
}};

// The three mouse buttons are separate bits and can be combined, so 0x3 lets a button react to
// both left and right. AllowOverlap goes to the library's AllowItemOverlap, another internal flag.
constexpr std::array<BitPair, 4> BUTTON_BITS = {{
    {ImGuiButtonFlags_MouseButtonLeft, ::ImGuiButtonFlags_MouseButtonLeft},
    {ImGuiButtonFlags_MouseButtonRight, ::ImGuiButtonFlags_MouseButtonRight},
    {ImGuiButtonFlags_MouseButtonMiddle, ::ImGuiButtonFlags_MouseButtonMiddle},
    {ImGuiButtonFlags_AllowOverlap, ::ImGuiButtonFlags_AllowItemOverlap},
}};

// Our two overlap flags both land on the library's single AllowWhenOverlapped. Asking for 0x100,
// 0x200 or 0x300 therefore gives the same result, and an item overlap can no longer be told from a
// window overlap after translation.
constexpr std::array<BitPair, 9> HOVERED_BITS = {{
    {ImGuiHoveredFlags_ChildWindows, ::ImGuiHoveredFlags_ChildWindows},
    {ImGuiHoveredFlags_RootWindow, ::ImGuiHoveredFlags_RootWindow},
    {ImGuiHoveredFlags_AnyWindow, ::ImGuiHoveredFlags_AnyWindow},
    {ImGuiHoveredFlags_NoPopupHierarchy, ::ImGuiHoveredFlags_NoPopupHierarchy},
    {ImGuiHoveredFlags_AllowWhenBlockedByPopup, ::ImGuiHoveredFlags_AllowWhenBlockedByPopup},
    {ImGuiHoveredFlags_AllowWhenBlockedByActiveItem, ::ImGuiHoveredFlags_AllowWhenBlockedByActiveItem},
    {ImGuiHoveredFlags_AllowWhenOverlappedByItem, ::ImGuiHoveredFlags_AllowWhenOverlapped},
    {ImGuiHoveredFlags_AllowWhenOverlappedByWindow, ::ImGuiHoveredFlags_AllowWhenOverlapped},
    {ImGuiHoveredFlags_AllowWhenDisabled, ::ImGuiHoveredFlags_AllowWhenDisabled},
}};

// Only single bits are listed; the combined RootAndChildWindows is covered by the first two rows
// together.
constexpr std::array<BitPair, 4> FOCUSED_BITS = {{
    {ImGuiFocusedFlags_ChildWindows, ::ImGuiFocusedFlags_ChildWindows},
    {ImGuiFocusedFlags_RootWindow, ::ImGuiFocusedFlags_RootWindow},
    {ImGuiFocusedFlags_AnyWindow, ::ImGuiFocusedFlags_AnyWindow},
    {ImGuiFocusedFlags_NoPopupHierarchy, ::ImGuiFocusedFlags_NoPopupHierarchy},
}};

// The first two rows are button numbers rather than independent switches, but 1 and 2 share no
// bit, so the mask test still tells them apart. The left button is 0 in the library and needs no
// row: 0x82 gives the middle button with NoOpenOverExistingPopup, while 0x80 gives the left button
// with it.
constexpr std::array<BitPair, 6> POPUP_BITS = {{
    {ImGuiPopupFlags_MouseButtonRight, ::ImGuiPopupFlags_MouseButtonRight},
    {ImGuiPopupFlags_MouseButtonMiddle, ::ImGuiPopupFlags_MouseButtonMiddle},
    {ImGuiPopupFlags_NoOpenOverExistingPopup, ::ImGuiPopupFlags_NoOpenOverExistingPopup},
    {ImGuiPopupFlags_NoOpenOverItems, ::ImGuiPopupFlags_NoOpenOverItems},
    {ImGuiPopupFlags_AnyPopupId, ::ImGuiPopupFlags_AnyPopupId},
    {ImGuiPopupFlags_AnyPopupLevel, ::ImGuiPopupFlags_AnyPopupLevel},
}};

// Bit 6 has no name in our enum and no row here, so it is dropped. With neither fitting policy
// set, the library picks its default one.
constexpr std::array<BitPair, 8> TAB_BAR_BITS = {{
    {ImGuiTabBarFlags_Reorderable, ::ImGuiTabBarFlags_Reorderable},
    {ImGuiTabBarFlags_AutoSelectNewTabs, ::ImGuiTabBarFlags_AutoSelectNewTabs},
    {ImGuiTabBarFlags_TabListPopupButton, ::ImGuiTabBarFlags_TabListPopupButton},
    {ImGuiTabBarFlags_NoCloseWithMiddleMouseButton, ::ImGuiTabBarFlags_NoCloseWithMiddleMouseButton},
    {ImGuiTabBarFlags_NoTabListScrollingButtons, ::ImGuiTabBarFlags_NoTabListScrollingButtons},
    {ImGuiTabBarFlags_NoTooltip, ::ImGuiTabBarFlags_NoTooltip},
    {ImGuiTabBarFlags_FittingPolicyResizeDown, ::ImGuiTabBarFlags_FittingPolicyResizeDown},
    {ImGuiTabBarFlags_FittingPolicyScroll, ::ImGuiTabBarFlags_FittingPolicyScroll},
}};

// Style variables and colour slots by our number; -1 where the library has none.
constexpr std::array<int32_t, ImGuiStyleVar_COUNT> STYLE_VARS = {
    ::ImGuiStyleVar_Alpha,
    ::ImGuiStyleVar_DisabledAlpha,
    ::ImGuiStyleVar_WindowPadding,
    ::ImGuiStyleVar_WindowRounding,
    ::ImGuiStyleVar_WindowBorderSize,
    ::ImGuiStyleVar_WindowMinSize,
    ::ImGuiStyleVar_WindowTitleAlign,
    ::ImGuiStyleVar_ChildRounding,
    ::ImGuiStyleVar_ChildBorderSize,
    ::ImGuiStyleVar_PopupRounding,
    ::ImGuiStyleVar_PopupBorderSize,
    ::ImGuiStyleVar_FramePadding,
    ::ImGuiStyleVar_FrameRounding,
    ::ImGuiStyleVar_FrameBorderSize,
    ::ImGuiStyleVar_ItemSpacing,
    ::ImGuiStyleVar_ItemInnerSpacing,
    ::ImGuiStyleVar_IndentSpacing,
    ::ImGuiStyleVar_CellPadding,
    ::ImGuiStyleVar_ScrollbarSize,
    ::ImGuiStyleVar_ScrollbarRounding,
    ::ImGuiStyleVar_GrabMinSize,
    ::ImGuiStyleVar_GrabRounding,
    ::ImGuiStyleVar_TabRounding,
    -1,  // TabBorderSize
    -1,  // TabBarBorderSize
    -1,  // TabBarOverlineSize
    -1,  // TableAngledHeadersAngle
    -1,  // TableAngledHeadersTextAlign
    ::ImGuiStyleVar_ButtonTextAlign,
    ::ImGuiStyleVar_SelectableTextAlign,
    -1,  // SeparatorTextBorderSize
    -1,  // SeparatorTextAlign
    -1,  // SeparatorTextPadding
};

// The position in this list is our slot number, so the order must follow our ImGuiCol_ enum
// exactly. Slot 36, TabSelectedOverline, gives -1, and slot 37, TabDimmed, gives the library's
// TabUnfocused. Without the -1 entries every later colour would shift. A list that is too short
// still compiles and fills its tail with 0, which the library reads as the text colour.
constexpr std::array<int32_t, ImGuiCol_COUNT> COLOR_SLOTS = {
    ::ImGuiCol_Text,
    ::ImGuiCol_TextDisabled,
    ::ImGuiCol_WindowBg,
    ::ImGuiCol_ChildBg,
    ::ImGuiCol_PopupBg,
    ::ImGuiCol_Border,
    ::ImGuiCol_BorderShadow,
    ::ImGuiCol_FrameBg,
    ::ImGuiCol_FrameBgHovered,
    ::ImGuiCol_FrameBgActive,
    ::ImGuiCol_TitleBg,
    ::ImGuiCol_TitleBgActive,
    ::ImGuiCol_TitleBgCollapsed,
    ::ImGuiCol_MenuBarBg,
    ::ImGuiCol_ScrollbarBg,
    ::ImGuiCol_ScrollbarGrab,
    ::ImGuiCol_ScrollbarGrabHovered,
    ::ImGuiCol_ScrollbarGrabActive,
    ::ImGuiCol_CheckMark,
    ::ImGuiCol_SliderGrab,
    ::ImGuiCol_SliderGrabActive,
    ::ImGuiCol_Button,
    ::ImGuiCol_ButtonHovered,
    ::ImGuiCol_ButtonActive,
    ::ImGuiCol_Header,
    ::ImGuiCol_HeaderHovered,
    ::ImGuiCol_HeaderActive,
    ::ImGuiCol_Separator,
    ::ImGuiCol_SeparatorHovered,
    ::ImGuiCol_SeparatorActive,
    ::ImGuiCol_ResizeGrip,
    ::ImGuiCol_ResizeGripHovered,
    ::ImGuiCol_ResizeGripActive,
    ::ImGuiCol_TabHovered,
    ::ImGuiCol_Tab,
    ::ImGuiCol_TabActive,           // TabSelected
    -1,                             // TabSelectedOverline
    ::ImGuiCol_TabUnfocused,        // TabDimmed
    ::ImGuiCol_TabUnfocusedActive,  // TabDimmedSelected
    -1,                             // TabDimmedSelectedOverline
    ::ImGuiCol_PlotLines,
    ::ImGuiCol_PlotLinesHovered,
    ::ImGuiCol_PlotHistogram,
    ::ImGuiCol_PlotHistogramHovered,
    ::ImGuiCol_TableHeaderBg,
    ::ImGuiCol_TableBorderStrong,
    ::ImGuiCol_TableBorderLight,
    ::ImGuiCol_TableRowBg,
    ::ImGuiCol_TableRowBgAlt,
    -1,  // TextLink: igTextLink draws with the text colour
    ::ImGuiCol_TextSelectedBg,
    ::ImGuiCol_DragDropTarget,
    ::ImGuiCol_NavHighlight,  // NavCursor
    ::ImGuiCol_NavWindowingHighlight,
    ::ImGuiCol_NavWindowingDimBg,
    ::ImGuiCol_ModalWindowDimBg,
};

}  // namespace

// Bits from 18 up have no row in the table, so they never reach the library through this function.
int32_t translate_window_flags(int32_t flags) { return translate_bits(flags, WINDOW_BITS); }

int32_t translate_input_text_flags(int32_t flags) { return translate_bits(flags, INPUT_TEXT_BITS); }

// The numbering is the library's up to bit 27.
int32_t translate_table_flags(int32_t flags) { return flags & ~ImGuiTableFlags_HighlightHoveredColumn; }

// The mask keeps bits 0 to 17, exactly the column flags our enum names, without renumbering them.
// For example 0x40010 becomes 0x10: WidthFixed stays and bit 18 is cleared. A new column flag
// above bit 17 would need a wider mask.
int32_t translate_table_column_flags(int32_t flags) { return flags & 0x3FFFF; }

int32_t translate_selectable_flags(int32_t flags) { return translate_bits(flags, SELECTABLE_BITS); }

int32_t translate_button_flags(int32_t flags) { return translate_bits(flags, BUTTON_BITS); }

int32_t translate_hovered_flags(int32_t flags) { return translate_bits(flags, HOVERED_BITS); }
int32_t translate_focused_flags(int32_t flags) { return translate_bits(flags, FOCUSED_BITS); }

// An input of 0 stays 0, which the library takes as the left mouse button, not as "no button".
int32_t translate_popup_flags(int32_t flags) { return translate_bits(flags, POPUP_BITS); }

int32_t translate_tab_bar_flags(int32_t flags) { return translate_bits(flags, TAB_BAR_BITS); }

// Returns the library's number, or -1 both for a number outside our enum and for a variable the
// library lacks; the caller cannot tell the two apart. For example 28 gives the library's
// ButtonTextAlign, while 23 and 33 both give -1.
int32_t translate_style_var(int32_t style_var) {
    // The range is checked on the signed value, before the cast below: a negative number turned
    // into size_t would become a huge index. COUNT itself is already out of range.
    if (style_var < 0 || style_var >= ImGuiStyleVar_COUNT) return -1;
    return STYLE_VARS[static_cast<size_t>(style_var)];
}

// Works like translate_style_var, with -1 for both an unknown slot and a colour without a
// counterpart. 0 is a valid result, the text colour, so callers must compare with -1 and not test
// for zero.
int32_t translate_color_slot(int32_t slot) {
    if (slot < 0 || slot >= ImGuiCol_COUNT) return -1;
    return COLOR_SLOTS[static_cast<size_t>(slot)];
}

// Unlike the two lookups above this never reports failure: whatever has no counterpart becomes the
// arrow. So 4 stays 4, while 9 and 42 both give the arrow.
int32_t translate_mouse_cursor(int32_t cursor) {
    switch (cursor) {
    // None is -1 and lies below the range tested further down, so without its own case a request
    // to hide the cursor would show an arrow.
    case ImGuiMouseCursor_None: return ::ImGuiMouseCursor_None;
    case ImGuiMouseCursor_Wait:
    case ImGuiMouseCursor_Progress: return ::ImGuiMouseCursor_Arrow;  // the library has no busy cursor
    // Wait and Progress stand before NotAllowed in our enum, which moves its number away from the
    // library's, so it cannot be passed through like the shapes below.
    case ImGuiMouseCursor_NotAllowed: return ::ImGuiMouseCursor_NotAllowed;
    }
    // From Arrow, 0, to Hand, 7, both enums list the same shapes in the same order, so the number
    // is returned as it is. Extending the range past Hand would hand over numbers that mean
    // something else to the library.
    if (cursor >= ImGuiMouseCursor_Arrow && cursor <= ImGuiMouseCursor_Hand) return cursor;
    // Reached by numbers outside our enum, such as 11 or -2.
    return ::ImGuiMouseCursor_Arrow;
}

}  // namespace korvella
