// The entry points over the three widgets, which live here between frames, one of each kind.
#include "editor_widgets.hpp"

#include <algorithm>

#include "platform/gui/hex_editor.hpp"
#include "platform/gui/text_editor.hpp"

namespace korvella::widget {

namespace {

// igEditorSetPalette copies by one constant into an array sized by the other; were they to differ,
// the copy could run past the array's end.
static_assert(PALETTE_SIZE == EDITOR_WIDGET_PALETTE_SIZE);

// The two text editors are one type told apart by the kind given at construction, and all three
// widgets draw with the one palette.
struct EditorWidgets {
    TextEditor code{tek_code};
    TextEditor isa{tek_isa};
    HexEditor hex{};
    PaletteColors palette{};  // blank until the game sets its palette at start-up
};

// Built at the first call, so it does not depend on the order in which other statics are set up.
// The reference stays good across reset_editor_widgets, which assigns into the same object.
EditorWidgets& widgets() {
    static EditorWidgets state;
    return state;
}

TextEditor& code() { return widgets().code; }
TextEditor& isa() { return widgets().isa; }

// Lets a null text from the caller count as an empty one instead of reaching set_editor_text as
// null.
const char* text_or_empty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// The palette is passed at each draw rather than kept by the editor, so a new one shows at the
// next draw without touching the widgets.
void igCodeEditor(const char* label, ImVec2 size, float scale, int32_t flags) {
    draw_text_editor(code(), widgets().palette, label, size, scale, flags);
}

void igIsaEditor(const char* label, ImVec2 size, float scale, int32_t flags) {
    draw_text_editor(isa(), widgets().palette, label, size, scale, flags);
}

void igHexEditor(const char* label, uint64_t range_first, uint64_t range_second, ImVec2 size, float scale,
                 int32_t flags) {
    draw_hex_editor(widgets().hex, widgets().palette, label, range_first, range_second, size, scale, flags);
}

void igCodeEditorSetText(const char* text, int32_t flags) { set_editor_text(code(), text_or_empty(text), flags); }
const char* igCodeEditorGetText() { return get_editor_text(code()); }
bool igCodeEditorIsTextChanged() { return take_text_changed(code()); }
bool igCodeEditorIsActive() { return is_editor_active(code()); }
void igCodeEditorSetReadOnly(bool read_only) { code().read_only = read_only; }
int32_t igCodeEditorGetUndoIndex() { return undo_index(code().history); }
int32_t igCodeEditorGetUndoId() { return undo_id(code().history); }
int32_t igCodeEditorGetAddUndoId() { return add_undo_id(code().history); }
int32_t igCodeEditorGetHoveredLine() { return get_hovered_line(code()); }
void igCodeEditorSetBreakpoints(const int32_t* lines, int32_t count) { set_editor_breakpoints(code(), lines, count); }
const int32_t* igCodeEditorGetBreakpoints() { return get_editor_breakpoints(code()); }
bool igCodeEditorIsBreakpointsChanged() { return take_breakpoints_changed(code()); }
void igCodeEditorSetErrors(const int32_t* lines, int32_t count) { set_editor_errors(code(), lines, count); }

void igCodeEditorSetHighlighting(const int32_t* regions, int32_t count, int32_t undo_index, int32_t undo_id) {
    set_editor_highlighting(code(), regions, count, undo_index, undo_id);
}

void igCodeEditorSetHighlightedLines(const int32_t* lines, int32_t count) {
    set_editor_highlighted_lines(code(), lines, count);
}

// Raises a flag on the editor and scrolls nothing itself.
void igCodeEditorEnsureHighlighedLineVisible() { code().scroll_to_highlight = true; }
// A negative line is stored as 0, the first line, so a request made here is never negative: -3
// becomes 0 and 7 stays 7.
void igCodeEditorScrollToLine(int32_t line) { code().scroll_to_line = std::max(line, 0); }

// From here on the calls mirror the code editor's and run the same functions on the other
// instance, so a change inside those functions reaches both editors.
void igIsaEditorSetText(const char* text, int32_t flags) { set_editor_text(isa(), text_or_empty(text), flags); }
const char* igIsaEditorGetText() { return get_editor_text(isa()); }
bool igIsaEditorIsTextChanged() { return take_text_changed(isa()); }
bool igIsaEditorIsActive() { return is_editor_active(isa()); }
void igIsaEditorSetReadOnly(bool read_only) { isa().read_only = read_only; }
int32_t igIsaEditorGetUndoIndex() { return undo_index(isa().history); }
int32_t igIsaEditorGetUndoId() { return undo_id(isa().history); }
int32_t igIsaEditorGetAddUndoId() { return add_undo_id(isa().history); }
void igIsaEditorScrollToLine(int32_t line) { isa().scroll_to_line = std::max(line, 0); }
void igIsaEditorSetErrors(const int32_t* lines, int32_t count) { set_editor_errors(isa(), lines, count); }

void igIsaEditorSetHighlighting(const int32_t* regions, int32_t count, int32_t undo_index, int32_t undo_id) {
    set_editor_highlighting(isa(), regions, count, undo_index, undo_id);
}

void igHexEditorSetReadOnly(bool read_only) { widgets().hex.read_only = read_only; }
bool igHexEditorIsTextChanged() { return take_hex_changed(widgets().hex); }
bool igHexEditorIsActive() { return is_hex_editor_active(widgets().hex); }

// Tells callers how many colours the array given to igEditorSetPalette must hold, as that call
// takes no count.
int32_t igEditorGetPaletteSize() { return EDITOR_WIDGET_PALETTE_SIZE; }

// Reads 54 entries from the pointer, so a shorter array would be read past its end. Null leaves
// the present palette in place.
void igEditorSetPalette(const uint32_t* palette) {
    if (palette != nullptr) std::copy(palette, palette + EDITOR_WIDGET_PALETTE_SIZE, widgets().palette.begin());
}

// The member initialisers run again, so each editor keeps its kind while text, history and
// read-only flags start over. The palette goes back to zeros and has to be set again before the
// next draw.
void reset_editor_widgets() { widgets() = {}; }

}  // namespace korvella::widget
