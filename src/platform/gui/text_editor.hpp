// text_editor: the code editor and the instruction-set editor. The widget draws its text with a line-number
// gutter, the caret and selection, the error, highlighted and current-line fills and the colours of its
// regions, and edits it with keys, mouse and the system clipboard; read-only, it still moves, selects and
// copies. The code editor also has breakpoints, toggled by a click in the gutter, and reports the line under
// the mouse. Lines the callers name are 1-based (as the assembler numbers them), except the hovered line and
// the line to scroll to, which are 0-based. Marked lines move with the text when lines are added or removed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/editor_keys.hpp"
#include "platform/gui/editor_style.hpp"
#include "platform/gui/gui_values.hpp"
#include "platform/gui/text_buffer.hpp"
#include "platform/gui/text_history.hpp"

namespace korvella::widget {

inline constexpr int32_t TAB_SPACES = 4;

enum TextEditorKind : uint8_t {
    tek_code,  // breakpoints, highlighted lines, the hovered line
    tek_isa,
};

struct TextEditor {
    TextEditorKind kind = tek_code;
    TextBuffer buffer{};
    TextHistory history{};
    TextSelection selection{};
    bool read_only = false;
    bool text_changed = false;                 // by the player, since last asked
    bool breakpoints_changed = false;          // by the player, since last asked
    std::vector<int32_t> breakpoints{};        // ascending, no repeats
    std::vector<int32_t> breakpoints_out{-1};  // handed out: the breakpoints, then −1
    std::vector<int32_t> error_lines{};        // ascending, no repeats
    std::vector<int32_t> highlighted_lines{};  // in the caller's order; entry k is drawn in fill k mod 7
    std::string text_out{};                    // handed out; rebuilt when stale
    bool text_out_stale = true;
    int32_t hovered_line = -1;
    int32_t drawn_frame = -1;  // the frame the widget was last drawn in
    bool focused = false;
    bool selecting = false;       // the left button went down on the text and is held
    int32_t scroll_to_line = -1;  // a request for the next draw
    bool scroll_to_highlight = false;
    bool scroll_to_caret = false;
    bool scroll_to_top = false;
    float caret_goal_x = -1.0f;   // kept across moves up and down; negative: the caret's own
    double caret_moved_at = 0.0;  // the caret blinks from here
    const void* measured_font = nullptr;
    EditorKeys keys{};
};

// Text and undo. Flags 0 replace the text and start a fresh history; other flags replace it as one step
// that can be undone.
void set_editor_text(TextEditor& editor, std::string_view text, int32_t flags);
const char* get_editor_text(TextEditor& editor);
// True once after a change by the player.
bool take_text_changed(TextEditor& editor);
bool take_breakpoints_changed(TextEditor& editor);
void undo_edit(TextEditor& editor);
void redo_edit(TextEditor& editor);

// Marks, from arrays of 1-based lines (a null pointer with count 0 is empty).
void set_editor_breakpoints(TextEditor& editor, const int32_t* lines, int32_t count);
const int32_t* get_editor_breakpoints(TextEditor& editor);
void set_editor_errors(TextEditor& editor, const int32_t* lines, int32_t count);
void set_editor_highlighted_lines(TextEditor& editor, const int32_t* lines, int32_t count);
void set_editor_highlighting(TextEditor& editor, const int32_t* regions, int32_t count, int32_t undo_index,
                             int32_t undo_id);

// The 0-based line under the mouse when the widget was last drawn (last frame or this one); −1: none.
int32_t get_hovered_line(const TextEditor& editor);
bool is_editor_active(const TextEditor& editor);

// Drawing and input, once per frame into the current window.
void draw_text_editor(TextEditor& editor, const PaletteColors& palette, const char* label, ImVec2 size, float scale,
                      int32_t flags);

}  // namespace korvella::widget
