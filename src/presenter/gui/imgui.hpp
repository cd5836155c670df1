// imgui: the presenter's typed layer over the GUI's fonts and editor widgets. The three GUI fonts are loaded
// once at renderer start-up, each merged with its further files; a font is chosen by `FontFile`; window font
// scales stack so nested text sizes come back when popped. The code, instruction-set and hex editors are drawn
// at the divided text scale and fed breakpoints, error marks and colouring in the widgets' formats. Every
// call goes through the GUI library record (platform/gui/gui_library), so tests record them. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/gui_values.hpp"
#include "presenter/gui/editor_palette.hpp"
#include "presenter/gui/fonts.hpp"

struct ImFont;

namespace korvella {

// Module start-up: the library's palette must have one slot per ImEditorPaletteIndex (InternalError
// otherwise), then the font-scale stack is [1.0]. Renderer start-up runs it before any GUI.
void init_imgui_module();

// Fonts. Each list holds the further files (full paths) merged into the regular or the bold font; neither
// may be empty (IndexError).
void igLoadFonts(const std::vector<std::string>& regular_files, const std::vector<std::string>& bold_files);
ImFont* igGetFont(FontFile font);
void igPushFont(FontFile font);  // popped with the library's igPopFont

// The window font-scale stack; its bottom entry 1.0 is never popped.
void igPushFontScale(double scale);
void igPopFontScale();
const std::vector<double>& font_size_stack();

// Editor widgets, drawn at scale / igGetFontPremultipliedScale(font_regular).
void igCodeEditor(const char* label, ImVec2 size, float scale);
void igIsaEditor(const char* label, ImVec2 size, float scale);
void igHexEditor(const char* label, std::array<uint64_t, 2> range, ImVec2 size, float scale);

// Breakpoints in and out (out: up to the widget's first negative entry), error lines set or cleared, colouring
// as (row, column, palette slot) triples: a list whose length is no multiple of 3 is our mistake (InternalError).
void igCodeEditorSetBreakpoints(const std::vector<int32_t>& lines);
std::vector<int64_t> igCodeEditorGetBreakpoints();
void igCodeEditorSetErrors(const std::vector<int32_t>& lines);
void igIsaEditorSetErrors(const std::vector<int32_t>& lines);
void igCodeEditorClearErrors();
void igIsaEditorClearErrors();
void igCodeEditorSetHighlighting(const std::vector<int32_t>& regions, int32_t undo_index, int32_t undo_id);
void igIsaEditorSetHighlighting(const std::vector<int32_t>& regions, int32_t undo_index, int32_t undo_id);

// What the program editor reads of and asks of the code and instruction-set editors each frame. A text is
// copied out at once: the widget's own copy goes stale with its next change. Lines to scroll to are 0-based,
// highlighted lines 1-based (an empty list clears them).
void igCodeEditorSetReadOnly(bool read_only);
bool igCodeEditorIsTextChanged();
std::string igCodeEditorGetText();
int32_t igCodeEditorGetUndoIndex();
int32_t igCodeEditorGetUndoId();
bool igCodeEditorIsBreakpointsChanged();
int32_t igCodeEditorGetHoveredLine();
void igCodeEditorSetHighlightedLines(const std::vector<int32_t>& lines);
void igCodeEditorScrollToLine(int32_t line);
bool igCodeEditorIsActive();
bool igIsaEditorIsTextChanged();
std::string igIsaEditorGetText();
int32_t igIsaEditorGetUndoIndex();
int32_t igIsaEditorGetUndoId();
void igIsaEditorScrollToLine(int32_t line);
bool igIsaEditorIsActive();

// The 54 colours of all three editor widgets.
void igEditorSetPalette(const EditorPalette& palette);

}  // namespace korvella
