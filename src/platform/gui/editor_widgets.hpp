// editor_widgets: the entry points of the GUI layer's three text widgets: the code editor (assembly
// programs), the instruction-set editor and the hex editor (memory contents), and the 54-slot colour
// palette they share (packed colours, red in the low byte). Text, undo history, breakpoints, error marks and
// colouring live in the widgets between frames. Highlight regions are (row, byte column, palette slot)
// triples, each ending a run, tagged with the text version (undo index, undo id) they were computed for;
// breakpoint arrays from the widget end at the first negative entry. Arrays come as a pointer and a count
// (null with 0: empty). Error, breakpoint and highlighted lines are 1-based; the hovered line and the line
// to scroll to are 0-based.
#pragma once

#include <cstdint>

#include "platform/gui/gui_values.hpp"

// The raw entry points sit in namespace `widget`: the presenter's typed wrappers carry the same names.
namespace korvella::widget {

inline constexpr int32_t EDITOR_WIDGET_PALETTE_SIZE = 54;

// Drawing; `flags` is 1 from every caller.
void igCodeEditor(const char* label, ImVec2 size, float scale, int32_t flags);
void igIsaEditor(const char* label, ImVec2 size, float scale, int32_t flags);
void igHexEditor(const char* label, uint64_t range_first, uint64_t range_second, ImVec2 size, float scale,
                 int32_t flags);

// The code editor.
void igCodeEditorSetText(const char* text, int32_t flags);
const char* igCodeEditorGetText();  // valid until the next call that changes the text
bool igCodeEditorIsTextChanged();
bool igCodeEditorIsActive();
void igCodeEditorSetReadOnly(bool read_only);
int32_t igCodeEditorGetUndoIndex();
int32_t igCodeEditorGetUndoId();
int32_t igCodeEditorGetAddUndoId();
int32_t igCodeEditorGetHoveredLine();  // negative: none
void igCodeEditorSetBreakpoints(const int32_t* lines, int32_t count);
const int32_t* igCodeEditorGetBreakpoints();
bool igCodeEditorIsBreakpointsChanged();
void igCodeEditorSetErrors(const int32_t* lines, int32_t count);
void igCodeEditorSetHighlighting(const int32_t* regions, int32_t count, int32_t undo_index, int32_t undo_id);
void igCodeEditorSetHighlightedLines(const int32_t* lines, int32_t count);
void igCodeEditorEnsureHighlighedLineVisible();
void igCodeEditorScrollToLine(int32_t line);  // a negative line scrolls to the first

// The instruction-set editor.
void igIsaEditorSetText(const char* text, int32_t flags);
const char* igIsaEditorGetText();
bool igIsaEditorIsTextChanged();
bool igIsaEditorIsActive();
void igIsaEditorSetReadOnly(bool read_only);
int32_t igIsaEditorGetUndoIndex();
int32_t igIsaEditorGetUndoId();
int32_t igIsaEditorGetAddUndoId();
void igIsaEditorScrollToLine(int32_t line);
void igIsaEditorSetErrors(const int32_t* lines, int32_t count);
void igIsaEditorSetHighlighting(const int32_t* regions, int32_t count, int32_t undo_index, int32_t undo_id);

// The hex editor.
void igHexEditorSetReadOnly(bool read_only);
bool igHexEditorIsTextChanged();
bool igHexEditorIsActive();

// The palette.
int32_t igEditorGetPaletteSize();
void igEditorSetPalette(const uint32_t* palette);

// Forgets the state of all three widgets and the palette (tests start from here).
void reset_editor_widgets();

}  // namespace korvella::widget
