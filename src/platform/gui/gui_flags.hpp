// gui_flags: the GUI layer's flag, style-variable, colour-slot and cursor numbers. Callers (and the settings
// they store) use a newer numbering than the GUI library we link; every number is translated here by its
// name, never handed over raw (the newer input-text flag 0x8000 means "no horizontal scroll", the library's
// 0x8000 is "password"). Bits the library lacks are dropped by the translation and emulated by the calls.
#pragma once

#include <cstdint>

namespace korvella {

// These enums repeat the library's names inside korvella, and only this header is needed to use
// them. In a file that also includes imgui.h, a using-directive for korvella at global scope would
// make the plain names ambiguous. The values are written out because callers store them:
// renumbering one would change the meaning of settings already saved.
enum ImGuiWindowFlags_ : int32_t {
    ImGuiWindowFlags_None = 0,
    ImGuiWindowFlags_NoTitleBar = 1 << 0,
    ImGuiWindowFlags_NoResize = 1 << 1,
    ImGuiWindowFlags_NoMove = 1 << 2,
    ImGuiWindowFlags_NoScrollbar = 1 << 3,
    ImGuiWindowFlags_NoScrollWithMouse = 1 << 4,
    ImGuiWindowFlags_NoCollapse = 1 << 5,
    ImGuiWindowFlags_AlwaysAutoResize = 1 << 6,
    ImGuiWindowFlags_NoBackground = 1 << 7,
    ImGuiWindowFlags_NoSavedSettings = 1 << 8,
    ImGuiWindowFlags_NoMouseInputs = 1 << 9,
    ImGuiWindowFlags_MenuBar = 1 << 10,
    ImGuiWindowFlags_HorizontalScrollbar = 1 << 11,
    ImGuiWindowFlags_NoFocusOnAppearing = 1 << 12,
    ImGuiWindowFlags_NoBringToFrontOnFocus = 1 << 13,
    ImGuiWindowFlags_AlwaysVerticalScrollbar = 1 << 14,
    ImGuiWindowFlags_AlwaysHorizontalScrollbar = 1 << 15,
    ImGuiWindowFlags_NoNavInputs = 1 << 16,
    ImGuiWindowFlags_NoNavFocus = 1 << 17,
    // Has no row in WINDOW_BITS, so translate_window_flags drops it.
    ImGuiWindowFlags_UnsavedDocument = 1 << 18,
};

// No translate function is declared for child flags, so the call that takes them has to interpret
// the bits itself.
enum ImGuiChildFlags_ : int32_t {
    ImGuiChildFlags_None = 0,
    ImGuiChildFlags_Borders = 1 << 0,
    ImGuiChildFlags_AlwaysUseWindowPadding = 1 << 1,
    ImGuiChildFlags_ResizeX = 1 << 2,
    ImGuiChildFlags_ResizeY = 1 << 3,
    ImGuiChildFlags_AutoResizeX = 1 << 4,
    ImGuiChildFlags_AutoResizeY = 1 << 5,
    ImGuiChildFlags_AlwaysAutoResize = 1 << 6,
    ImGuiChildFlags_FrameStyle = 1 << 7,
    ImGuiChildFlags_NavFlattened = 1 << 8,
};

enum ImGuiInputTextFlags_ : int32_t {
    ImGuiInputTextFlags_None = 0,
    ImGuiInputTextFlags_CharsDecimal = 1 << 0,
    ImGuiInputTextFlags_CharsHexadecimal = 1 << 1,
    ImGuiInputTextFlags_CharsScientific = 1 << 2,
    ImGuiInputTextFlags_CharsUppercase = 1 << 3,
    ImGuiInputTextFlags_CharsNoBlank = 1 << 4,
    ImGuiInputTextFlags_AllowTabInput = 1 << 5,
    ImGuiInputTextFlags_EnterReturnsTrue = 1 << 6,
    // Translated to 0, so the request is gone from the translated value. Code that needs it must
    // test the caller's flags before translation.
    ImGuiInputTextFlags_EscapeClearsAll = 1 << 7,
    ImGuiInputTextFlags_CtrlEnterForNewLine = 1 << 8,
    ImGuiInputTextFlags_ReadOnly = 1 << 9,
    ImGuiInputTextFlags_Password = 1 << 10,
    ImGuiInputTextFlags_AlwaysOverwrite = 1 << 11,
    ImGuiInputTextFlags_AutoSelectAll = 1 << 12,
    // This flag, DisplayEmptyRefVal and ElideLeft have no row in INPUT_TEXT_BITS and are lost in
    // translation.
    ImGuiInputTextFlags_ParseEmptyRefVal = 1 << 13,
    ImGuiInputTextFlags_DisplayEmptyRefVal = 1 << 14,
    ImGuiInputTextFlags_NoHorizontalScroll = 1 << 15,
    ImGuiInputTextFlags_NoUndoRedo = 1 << 16,
    ImGuiInputTextFlags_ElideLeft = 1 << 17,
    ImGuiInputTextFlags_CallbackCompletion = 1 << 18,
    ImGuiInputTextFlags_CallbackHistory = 1 << 19,
    ImGuiInputTextFlags_CallbackAlways = 1 << 20,
    ImGuiInputTextFlags_CallbackCharFilter = 1 << 21,
    ImGuiInputTextFlags_CallbackResize = 1 << 22,
    ImGuiInputTextFlags_CallbackEdit = 1 << 23,
    ImGuiInputTextFlags_Multiline = 1 << 26,  // set by igInputTextMultiline itself
};

// Table flags share the library's numbering; only the newest bit is unknown there.
enum ImGuiTableFlags_ : int32_t {
    // Only some of the table flags are named here. An unnamed one still gets through, because
    // translate_table_flags clears a single bit instead of using a table: 1 << 1 reaches the
    // library unchanged.
    ImGuiTableFlags_Resizable = 1 << 0,
    ImGuiTableFlags_Hideable = 1 << 2,
    ImGuiTableFlags_NoSavedSettings = 1 << 4,
    ImGuiTableFlags_NoBordersInBody = 1 << 11,
    // Two bits, 0x6000, that form one value of the library's sizing field rather than two
    // switches. ORing in another sizing policy would mix the values, and a test for any overlap
    // would also match policies 1 << 13 and 2 << 13; compare the whole field instead.
    ImGuiTableFlags_SizingStretchProp = 3 << 13,
    ImGuiTableFlags_NoClip = 1 << 20,
    // The one bit translate_table_flags removes: 0x10000001 goes in and 0x1, Resizable, comes out.
    ImGuiTableFlags_HighlightHoveredColumn = 1 << 28,
};

// The names fill bits 0 to 17 without a gap, which is what the mask 0x3FFFF in
// translate_table_column_flags relies on.
enum ImGuiTableColumnFlags_ : int32_t {
    ImGuiTableColumnFlags_Disabled = 1 << 0,
    ImGuiTableColumnFlags_DefaultHide = 1 << 1,
    ImGuiTableColumnFlags_DefaultSort = 1 << 2,
    ImGuiTableColumnFlags_WidthStretch = 1 << 3,
    ImGuiTableColumnFlags_WidthFixed = 1 << 4,
    ImGuiTableColumnFlags_NoResize = 1 << 5,
    ImGuiTableColumnFlags_NoReorder = 1 << 6,
    ImGuiTableColumnFlags_NoHide = 1 << 7,
    ImGuiTableColumnFlags_NoClip = 1 << 8,
    ImGuiTableColumnFlags_NoSort = 1 << 9,
    ImGuiTableColumnFlags_NoSortAscending = 1 << 10,
    ImGuiTableColumnFlags_NoSortDescending = 1 << 11,
    ImGuiTableColumnFlags_NoHeaderLabel = 1 << 12,
    ImGuiTableColumnFlags_NoHeaderWidth = 1 << 13,
    ImGuiTableColumnFlags_PreferSortAscending = 1 << 14,
    ImGuiTableColumnFlags_PreferSortDescending = 1 << 15,
    ImGuiTableColumnFlags_IndentEnable = 1 << 16,
    ImGuiTableColumnFlags_IndentDisable = 1 << 17,
};

enum ImGuiSelectableFlags_ : int32_t {
    // Without this flag, choosing the item closes the popup it stands in.
    ImGuiSelectableFlags_NoAutoClosePopups = 1 << 0,
    ImGuiSelectableFlags_SpanAllColumns = 1 << 1,
    ImGuiSelectableFlags_AllowDoubleClick = 1 << 2,
    ImGuiSelectableFlags_Disabled = 1 << 3,
    ImGuiSelectableFlags_AllowOverlap = 1 << 4,
};

enum ImGuiButtonFlags_ : int32_t {
    // Names no mouse button, in which case the library falls back to the left one.
    ImGuiButtonFlags_None = 0,
    ImGuiButtonFlags_MouseButtonLeft = 1 << 0,
    ImGuiButtonFlags_MouseButtonRight = 1 << 1,
    ImGuiButtonFlags_MouseButtonMiddle = 1 << 2,
    ImGuiButtonFlags_AllowOverlap = 1 << 12,  // later items over the button stay hoverable
};

// The values have gaps, such as bits 4 and 6. A bit without a name here has no row in HOVERED_BITS
// either, so it is dropped.
enum ImGuiHoveredFlags_ : int32_t {
    ImGuiHoveredFlags_ChildWindows = 1 << 0,
    ImGuiHoveredFlags_RootWindow = 1 << 1,
    ImGuiHoveredFlags_AnyWindow = 1 << 2,
    ImGuiHoveredFlags_NoPopupHierarchy = 1 << 3,
    ImGuiHoveredFlags_AllowWhenBlockedByPopup = 1 << 5,
    ImGuiHoveredFlags_AllowWhenBlockedByActiveItem = 1 << 7,
    // Shares one library bit with AllowWhenOverlappedByWindow, so setting either of them allows
    // both kinds of overlap.
    ImGuiHoveredFlags_AllowWhenOverlappedByItem = 1 << 8,
    ImGuiHoveredFlags_AllowWhenOverlappedByWindow = 1 << 9,
    ImGuiHoveredFlags_AllowWhenDisabled = 1 << 10,
    ImGuiHoveredFlags_DelayNone = 1 << 14,  // the library never delays
};

enum ImGuiFocusedFlags_ : int32_t {
    ImGuiFocusedFlags_ChildWindows = 1 << 0,
    ImGuiFocusedFlags_RootWindow = 1 << 1,
    ImGuiFocusedFlags_AnyWindow = 1 << 2,
    ImGuiFocusedFlags_NoPopupHierarchy = 1 << 3,
    // The value is 3 and needs no row of its own: translation finds bit 0 and bit 1 separately and
    // sets both library bits.
    ImGuiFocusedFlags_RootAndChildWindows = ImGuiFocusedFlags_RootWindow | ImGuiFocusedFlags_ChildWindows,
};

// The low values are a mouse button number and the rest are bits. Left is 0 and has no name here,
// so flags without a button mean the left one, and Right and Middle must not be combined.
enum ImGuiPopupFlags_ : int32_t {
    ImGuiPopupFlags_MouseButtonRight = 1,
    ImGuiPopupFlags_MouseButtonMiddle = 2,
    ImGuiPopupFlags_NoOpenOverExistingPopup = 1 << 7,
    ImGuiPopupFlags_NoOpenOverItems = 1 << 8,
    ImGuiPopupFlags_AnyPopupId = 1 << 10,
    ImGuiPopupFlags_AnyPopupLevel = 1 << 11,
};

enum ImGuiTabBarFlags_ : int32_t {
    ImGuiTabBarFlags_Reorderable = 1 << 0,
    ImGuiTabBarFlags_AutoSelectNewTabs = 1 << 1,
    ImGuiTabBarFlags_TabListPopupButton = 1 << 2,
    ImGuiTabBarFlags_NoCloseWithMiddleMouseButton = 1 << 3,
    ImGuiTabBarFlags_NoTabListScrollingButtons = 1 << 4,
    ImGuiTabBarFlags_NoTooltip = 1 << 5,
    // An alternative to FittingPolicyScroll: the two decide what happens when the tabs do not fit,
    // so at most one should be set.
    ImGuiTabBarFlags_FittingPolicyResizeDown = 1 << 7,
    ImGuiTabBarFlags_FittingPolicyScroll = 1 << 8,
};

// Drag-and-drop, tab-item, combo and slider flags and conditions have the library's numbers.
enum ImGuiDragDropFlags_ : int32_t {
    ImGuiDragDropFlags_SourceNoPreviewTooltip = 1 << 0,  // the source draws its own preview
    ImGuiDragDropFlags_AcceptBeforeDelivery = 1 << 10,   // the target sees the payload while hovered
    // For a target that draws its own highlight; otherwise the library outlines it.
    ImGuiDragDropFlags_AcceptNoDrawDefaultRect = 1 << 11,
};

enum ImGuiTabItemFlags_ : int32_t {
    ImGuiTabItemFlags_SetSelected = 1 << 1,  // select the tab by code this frame
};

enum ImGuiTooltipFlags_ : int32_t {
    ImGuiTooltipFlags_None = 0,
    ImGuiTooltipFlags_OverridePreviousTooltip = 1 << 0,  // this frame's tooltip replaces one begun before it
};

// Conditions are alternatives, not a mask: pass exactly one.
enum ImGuiCond_ : int32_t {
    // The library treats 0 like Always, so leaving the condition out applies the value on every
    // call.
    ImGuiCond_None = 0,
    ImGuiCond_Always = 1 << 0,
    ImGuiCond_Once = 1 << 1,
    ImGuiCond_FirstUseEver = 1 << 2,
    ImGuiCond_Appearing = 1 << 3,
};

// Numbered from 0 without gaps, because the number is the index into STYLE_VARS. A name added or
// moved here needs the same change at the same place in that array.
enum ImGuiStyleVar_ : int32_t {
    ImGuiStyleVar_Alpha,
    ImGuiStyleVar_DisabledAlpha,
    ImGuiStyleVar_WindowPadding,
    ImGuiStyleVar_WindowRounding,
    ImGuiStyleVar_WindowBorderSize,
    ImGuiStyleVar_WindowMinSize,
    ImGuiStyleVar_WindowTitleAlign,
    ImGuiStyleVar_ChildRounding,
    ImGuiStyleVar_ChildBorderSize,
    ImGuiStyleVar_PopupRounding,
    ImGuiStyleVar_PopupBorderSize,
    ImGuiStyleVar_FramePadding,
    ImGuiStyleVar_FrameRounding,
    ImGuiStyleVar_FrameBorderSize,
    ImGuiStyleVar_ItemSpacing,
    ImGuiStyleVar_ItemInnerSpacing,
    ImGuiStyleVar_IndentSpacing,
    ImGuiStyleVar_CellPadding,
    ImGuiStyleVar_ScrollbarSize,
    ImGuiStyleVar_ScrollbarRounding,
    ImGuiStyleVar_GrabMinSize,
    ImGuiStyleVar_GrabRounding,
    ImGuiStyleVar_TabRounding,
    // From here the numbers part from the library's: this one is 23 and has no counterpart, and
    // neither have the four after it, so ButtonTextAlign is 28 on our side only.
    ImGuiStyleVar_TabBorderSize,
    ImGuiStyleVar_TabBarBorderSize,
    ImGuiStyleVar_TabBarOverlineSize,
    ImGuiStyleVar_TableAngledHeadersAngle,
    ImGuiStyleVar_TableAngledHeadersTextAlign,
    ImGuiStyleVar_ButtonTextAlign,
    ImGuiStyleVar_SelectableTextAlign,
    ImGuiStyleVar_SeparatorTextBorderSize,
    ImGuiStyleVar_SeparatorTextAlign,
    ImGuiStyleVar_SeparatorTextPadding,
    // Not a variable but their number, 33. It sizes STYLE_VARS and bounds the check in
    // translate_style_var, so it must stay last. A new name without a new array entry would
    // silently map to 0, the library's Alpha.
    ImGuiStyleVar_COUNT
};

// The number is the index into COLOR_SLOTS, under the same ordering rule as the style variables.
enum ImGuiCol_ : int32_t {
    ImGuiCol_Text,
    ImGuiCol_TextDisabled,
    ImGuiCol_WindowBg,
    ImGuiCol_ChildBg,
    ImGuiCol_PopupBg,
    ImGuiCol_Border,
    ImGuiCol_BorderShadow,
    ImGuiCol_FrameBg,
    ImGuiCol_FrameBgHovered,
    ImGuiCol_FrameBgActive,
    ImGuiCol_TitleBg,
    ImGuiCol_TitleBgActive,
    ImGuiCol_TitleBgCollapsed,
    ImGuiCol_MenuBarBg,
    ImGuiCol_ScrollbarBg,
    ImGuiCol_ScrollbarGrab,
    ImGuiCol_ScrollbarGrabHovered,
    ImGuiCol_ScrollbarGrabActive,
    ImGuiCol_CheckMark,
    ImGuiCol_SliderGrab,
    ImGuiCol_SliderGrabActive,
    ImGuiCol_Button,
    ImGuiCol_ButtonHovered,
    ImGuiCol_ButtonActive,
    ImGuiCol_Header,
    ImGuiCol_HeaderHovered,
    ImGuiCol_HeaderActive,
    ImGuiCol_Separator,
    ImGuiCol_SeparatorHovered,
    ImGuiCol_SeparatorActive,
    ImGuiCol_ResizeGrip,
    ImGuiCol_ResizeGripHovered,
    ImGuiCol_ResizeGripActive,
    ImGuiCol_TabHovered,
    ImGuiCol_Tab,
    ImGuiCol_TabSelected,
    ImGuiCol_TabSelectedOverline,
    ImGuiCol_TabDimmed,
    ImGuiCol_TabDimmedSelected,
    ImGuiCol_TabDimmedSelectedOverline,
    ImGuiCol_PlotLines,
    ImGuiCol_PlotLinesHovered,
    ImGuiCol_PlotHistogram,
    ImGuiCol_PlotHistogramHovered,
    ImGuiCol_TableHeaderBg,
    ImGuiCol_TableBorderStrong,
    ImGuiCol_TableBorderLight,
    ImGuiCol_TableRowBg,
    ImGuiCol_TableRowBgAlt,
    // Slot 49 has no library colour and translates to -1, so a colour set for it must be handled
    // by the code that draws the link.
    ImGuiCol_TextLink,
    ImGuiCol_TextSelectedBg,
    ImGuiCol_DragDropTarget,
    ImGuiCol_NavCursor,
    ImGuiCol_NavWindowingHighlight,
    ImGuiCol_NavWindowingDimBg,
    ImGuiCol_ModalWindowDimBg,
    // Stands at 56 and must stay last, as it sizes COLOR_SLOTS and ends the valid range.
    ImGuiCol_COUNT
};

enum ImGuiMouseCursor_ : int32_t {
    // Hides the cursor. It is a real value, unlike the -1 that the style and colour translations
    // return for "none".
    ImGuiMouseCursor_None = -1,
    ImGuiMouseCursor_Arrow = 0,
    ImGuiMouseCursor_TextInput,
    ImGuiMouseCursor_ResizeAll,
    ImGuiMouseCursor_ResizeNS,
    ImGuiMouseCursor_ResizeEW,
    ImGuiMouseCursor_ResizeNESW,
    ImGuiMouseCursor_ResizeNWSE,
    // The last shape whose number is passed through unchanged; a new shape inserted before it
    // would break that range.
    ImGuiMouseCursor_Hand,
    ImGuiMouseCursor_Wait,
    ImGuiMouseCursor_Progress,
    ImGuiMouseCursor_NotAllowed,
};

// Draw-list flags have the library's numbers: which corners of a rectangle take its rounding.
enum ImDrawFlags_ : int32_t {
    // Does not mean square corners: given a rounding above 0 and no corner bits, the library
    // rounds all four. Use RoundCornersNone to switch rounding off.
    ImDrawFlags_None = 0,
    ImDrawFlags_RoundCornersTopLeft = 1 << 4,
    ImDrawFlags_RoundCornersTopRight = 1 << 5,
    ImDrawFlags_RoundCornersBottomLeft = 1 << 6,
    ImDrawFlags_RoundCornersBottomRight = 1 << 7,
    ImDrawFlags_RoundCornersNone = 1 << 8,
    // The combinations are plain unions: Left is 0x50, Right is 0xA0 and All is 0xF0.
    // RoundCornersNone, 0x100, is outside all of them.
    ImDrawFlags_RoundCornersLeft = ImDrawFlags_RoundCornersTopLeft | ImDrawFlags_RoundCornersBottomLeft,
    ImDrawFlags_RoundCornersRight = ImDrawFlags_RoundCornersTopRight | ImDrawFlags_RoundCornersBottomRight,
    ImDrawFlags_RoundCornersAll = ImDrawFlags_RoundCornersLeft | ImDrawFlags_RoundCornersRight,
};

enum ImGuiInputFlags_ : int32_t {
    ImGuiInputFlags_Repeat = 1 << 0,
};

// Owners of the mouse in the mouse calls: any owner, or none (no item holds the mouse).
inline constexpr uint32_t ImGuiKeyOwner_Any = 0;
// The highest 32-bit value, because 0 is taken by Any. An owner left at zero therefore means "do
// not check the owner", not "nobody owns it".
inline constexpr uint32_t ImGuiKeyOwner_NoOwner = 0xFFFFFFFFu;

// The library's numbers of the same names. A style variable or colour slot the library lacks gives -1.
int32_t translate_window_flags(int32_t flags);
// Translate a value once only. The result is in the library's numbering, and a second pass would
// read it as ours: the library's password bit, 0x8000, would come back as no horizontal scroll.
int32_t translate_input_text_flags(int32_t flags);
int32_t translate_table_flags(int32_t flags);
int32_t translate_table_column_flags(int32_t flags);
int32_t translate_selectable_flags(int32_t flags);
int32_t translate_button_flags(int32_t flags);
// Not reversible, since two of our overlap flags become one library bit; keep the original flags
// if the difference matters later.
int32_t translate_hovered_flags(int32_t flags);
int32_t translate_focused_flags(int32_t flags);
int32_t translate_popup_flags(int32_t flags);
int32_t translate_tab_bar_flags(int32_t flags);
// Test for -1 before pushing. If a push is skipped, its pop must be skipped too, because the
// library counts them against each other.
int32_t translate_style_var(int32_t style_var);
// The same -1 rule holds for pushing and popping colours.
int32_t translate_color_slot(int32_t slot);
// Here -1 is the library's own None, a hidden cursor, and can be passed on; an unknown number
// gives the arrow.
int32_t translate_mouse_cursor(int32_t cursor);

}  // namespace korvella
