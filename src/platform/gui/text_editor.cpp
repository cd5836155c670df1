/*
 * Runs a text editing widget frame by frame on top of ImGui: it turns mouse and key input into
 * caret moves and buffer edits, then draws the visible rows and a gutter. The frame function
 * builds one layout, lets mouse and keys act on it, measures the text, applies pending scroll
 * requests by shifting that same layout, and then draws from it. User edits funnel through one
 * replacement helper, which also moves line marks, sets change flags and records history. The
 * caret and anchor must lie inside the buffer, since rows are indexed without checks. Marked lines
 * are 1-based and sorted, while rows are 0-based.
 */
#include "text_editor.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gui/imgui_bridge.hpp"

namespace korvella::widget {

namespace {

// Keeps the gutter from changing width while a short text grows: 9, 99 and 999 lines all reserve
// three digits, and 1000 lines reserve four.
constexpr int32_t MIN_NUMBER_DIGITS = 3;

// Where things are on screen this frame.
struct EditorLayout {
    EditorFont font{};
    float line_height = 0.0f;
    float space_width = 0.0f;
    float marker_width = 0.0f;  // the breakpoint column of the gutter
    float gutter_width = 0.0f;  // markers and line numbers; the gutter stays put when the text scrolls sideways
    ImRect view{};              // the visible area
    // Already includes the scroll offset, as does `top`, so both change when the window scrolls
    // while `view` stays where it is.
    float text_left = 0.0f;     // x of column 0
    float top = 0.0f;           // y of row 0
};

// No range check: the row must be in [0, line_count). The reference points into the buffer, so it
// must not be used after an edit that adds or removes lines.
const TextLine& line_at(const TextEditor& editor, int32_t row) { return editor.buffer.lines[static_cast<size_t>(row)]; }

// Gives the form that the binary searches on breakpoints and error lines rely on: ascending,
// without duplicates, and without numbers below 1. For example {7, 0, 3, 7} becomes {3, 7}. A null
// pointer or a count of zero gives an empty list.
std::vector<int32_t> sorted_lines(const int32_t* lines, int32_t count) {
    std::vector<int32_t> sorted;
    if (lines == nullptr) return sorted;
    for (int32_t k = 0; k < count; ++k) {
        if (lines[k] >= 1) sorted.push_back(lines[k]);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// Marked lines follow their text through an edit: lines after it move by the lines it adds or removes, a line
// joined into the one above loses its mark, and the line an edit at column 0 pushes down keeps it.
bool shift_marked_lines(std::vector<int32_t>& lines, const TextEdit& edit) {
    TextPosition end = position_after(edit.start, edit.removed);
    int32_t added_rows = position_after(edit.start, edit.inserted).row - edit.start.row;
    int32_t removed_rows = end.row - edit.start.row;
    // An edit within one line moves no marks, so ordinary typing leaves here without building a
    // new list.
    if (added_rows == 0 && removed_rows == 0) return false;
    std::vector<int32_t> shifted;
    for (int32_t line : lines) {
        int32_t row = line - 1;
        int32_t moved = row;
        // Must come before the next test, which would drop this row when lines were removed. With
        // the edit starting at column 0, the text that followed the removed range survives as a
        // line of its own, so its mark goes with it.
        if (row == end.row && edit.start.column == 0) {
            moved = edit.start.row + added_rows;
        } else if (row > edit.start.row && row <= end.row) {
            moved = -1;
        } else if (row > end.row) {
            moved = row + added_rows - removed_rows;
        }
        if (moved >= 0) shifted.push_back(moved + 1);
    }
    std::sort(shifted.begin(), shifted.end());
    // Two marks can land on one line: after a removal from column 0, the mark of the first removed
    // row stays and the mark of the end row moves onto it.
    shifted.erase(std::unique(shifted.begin(), shifted.end()), shifted.end());
    bool changed = shifted != lines;
    lines = std::move(shifted);
    return changed;
}

// Text changed: marks move, the handed-out text is stale, the caret comes into view.
void note_edit(TextEditor& editor, const TextEdit& edit) {
    if (shift_marked_lines(editor.breakpoints, edit)) editor.breakpoints_changed = true;
    shift_marked_lines(editor.error_lines, edit);
    editor.text_changed = true;
    editor.text_out_stale = true;
    editor.scroll_to_caret = true;
}

// With `extend` the anchor stays and the selection grows or shrinks; without it the selection
// collapses onto the caret. The remembered x for vertical moves is dropped here, so a vertical
// move has to set it again afterwards. The time stamp is what draw_caret passes on to the caret
// bar.
void place_caret(TextEditor& editor, TextPosition caret, bool extend) {
    editor.selection.caret = caret;
    if (!extend) editor.selection.anchor = caret;
    editor.caret_goal_x = -1.0f;
    editor.scroll_to_caret = true;
    editor.caret_moved_at = ImGui::GetTime();
}

// Replaces the selection by `text` as the player's edit.
void replace_selection(TextEditor& editor, std::string_view text, bool typed) {
    if (editor.read_only) return;
    TextSelection before = editor.selection;
    TextPosition from = selection_start(before);
    TextPosition to = selection_end(before);
    if (from == to && text.empty()) return;
    TextEdit edit = replace_text(editor.buffer, from, to, text);
    note_edit(editor, edit);
    place_caret(editor, position_after(edit.start, edit.inserted), false);
    record_edit(editor.history, edit, before, editor.selection, typed && from == to);
}

// Deletes the selection, or from the caret to `other` when nothing is selected.
void delete_towards(TextEditor& editor, TextPosition other) {
    if (editor.read_only) return;
    if (!has_selection(editor.selection)) editor.selection.anchor = other;
    replace_selection(editor, "", false);
}

// The edits are applied in the order given, and the marks follow after each one. The caret goes
// first and the anchor second, because place_caret without `extend` would overwrite the anchor. A
// move without edits, as with nothing to undo, leaves the selection alone.
void apply_history_move(TextEditor& editor, const HistoryMove& move) {
    for (const TextEdit& edit : move.edits) {
        apply_edit(editor.buffer, edit);
        note_edit(editor, edit);
    }
    if (!move.edits.empty()) {
        place_caret(editor, move.selection.caret, false);
        editor.selection.anchor = move.selection.anchor;
    }
}

// Columns and x positions (pixels from column 0). Tabs go to the next stop of TAB_SPACES spaces; a carriage
// return takes no room.
template <typename Visit>
void for_each_char(const EditorLayout& layout, const TextLine& line, Visit visit) {
    float x = 0.0f;
    // The lower bound of one pixel keeps fmod from dividing by zero if the space has no width.
    float tab_stop = std::max(1.0f, layout.space_width * TAB_SPACES);
    for (int32_t column = 0; column < static_cast<int32_t>(line.bytes.size());) {
        DecodedChar c = decode_utf8(line.bytes, static_cast<size_t>(column));
        // A tab's advance depends on where it starts: with a stop every 32 pixels, a tab at x = 40
        // advances 24, and one at x = 32 advances a full 32. This is why x must be summed from the
        // start of the line. Other control characters take the room of a space.
        float advance = c.code_point == '\t'   ? tab_stop - std::fmod(x, tab_stop)
                        : c.code_point == '\r' ? 0.0f
                        : c.code_point < 32    ? layout.space_width
                                               : char_advance(layout.font, c.code_point);
        if (!visit(column, c, x, advance)) return;
        x += advance;
        column += c.length;
    }
}

// Gives the left edge of the character at `column` by summing the advances before it. Column 0
// gives 0, and a column at or past the end gives the full width. The walk stops at the column, so
// the cost grows with the distance from the line's start.
float column_x(const EditorLayout& layout, const TextLine& line, int32_t column) {
    float found = 0.0f;
    for_each_char(layout, line, [&](int32_t at, const DecodedChar&, float x, float advance) {
        found = at < column ? x + advance : found;
        return at < column;
    });
    return found;
}

// The inverse of column_x, rounding to the nearer side of a character: for one that spans 20 to
// 30, x = 24 gives the column before it and x = 25 the column after it. Starting from line_end and
// taking the minimum keeps the caret in front of a closing carriage return.
int32_t column_at_x(const EditorLayout& layout, const TextLine& line, float x) {
    int32_t found = line_end(line);
    for_each_char(layout, line, [&](int32_t at, const DecodedChar&, float left, float advance) {
        if (x >= left + advance * 0.5f) return true;
        found = std::min(at, found);
        return false;
    });
    return found;
}

float line_width(const EditorLayout& layout, const TextLine& line) {
    return line.bytes.empty() ? 0.0f : column_x(layout, line, static_cast<int32_t>(line.bytes.size()));
}

// The widest line, measured once per change (widths are kept in units of the font size).
float widest_line(TextEditor& editor, const EditorLayout& layout) {
    if (editor.measured_font != layout.font.font) {
        for (TextLine& line : editor.buffer.lines) line.width = -1.0f;
        editor.measured_font = layout.font.font;
    }
    float widest = 0.0f;
    for (TextLine& line : editor.buffer.lines) {
        if (line.width < 0.0f) line.width = line_width(layout, line) / layout.font.size;
        widest = std::max(widest, line.width);
    }
    return widest * layout.font.size;
}

// Yields a valid position for any point, which lets a drag run outside the text: above the first
// row it gives the start of the text, below the last row the end of the last line. The floor
// matters above row 0, where a plain cast would round -0.5 up to row 0.
TextPosition position_at(const TextEditor& editor, const EditorLayout& layout, ::ImVec2 point) {
    auto row = static_cast<int32_t>(std::floor((point.y - layout.top) / layout.line_height));
    if (row < 0) return {0, 0};
    if (row >= line_count(editor.buffer)) return {line_count(editor.buffer) - 1, line_end(editor.buffer.lines.back())};
    return {row, column_at_x(layout, line_at(editor, row), point.x - layout.text_left)};
}

int32_t digits_of(int32_t value) {
    int32_t digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

// ImGui's CursorStartPos moves with the scroll offset while InnerRect does not, so text positions
// scroll and the gutter, measured from the view, stays. The marker column exists just for
// tek_code; the extra digit of width leaves a margin around the numbers.
EditorLayout lay_out(const TextEditor& editor, const ImGuiWindow& window, float scale) {
    EditorLayout layout;
    layout.font = editor_font(scale);
    layout.line_height = layout.font.size;
    layout.space_width = char_advance(layout.font, ' ');
    layout.marker_width = editor.kind == tek_code ? layout.line_height : 0.0f;
    float digit = char_advance(layout.font, '0');
    int32_t digits = std::max(MIN_NUMBER_DIGITS, digits_of(line_count(editor.buffer)));
    layout.gutter_width = layout.marker_width + digit * static_cast<float>(digits + 1);
    layout.view = window.InnerRect;
    layout.text_left = window.DC.CursorStartPos.x + layout.gutter_width + layout.space_width * 0.5f;
    layout.top = window.DC.CursorStartPos.y;
    return layout;
}

bool in_gutter(const EditorLayout& layout, ::ImVec2 point) { return point.x < layout.view.Min.x + layout.gutter_width; }

// lower_bound gives both the match and the place to insert, so the list stays sorted without a new
// sort.
void toggle_breakpoint(TextEditor& editor, int32_t line) {
    auto found = std::lower_bound(editor.breakpoints.begin(), editor.breakpoints.end(), line);
    if (found != editor.breakpoints.end() && *found == line) {
        editor.breakpoints.erase(found);
    } else {
        editor.breakpoints.insert(found, line);
    }
    editor.breakpoints_changed = true;
}

// Clicks, drags and the hovered line.
void track_mouse(TextEditor& editor, const EditorLayout& layout, const WidgetWindow& widget) {
    const ImGuiIO& io = ImGui::GetIO();
    editor.hovered_line = -1;
    // While the button is down, the widget's own item is active and ImGui would report the window
    // as not hovered. The flag is given for this item alone, so a drag that began in another
    // widget does not set the hovered line.
    ImGuiHoveredFlags blocked = GImGui->ActiveId == widget.item ? ImGuiHoveredFlags_AllowWhenBlockedByActiveItem : 0;
    if (ImGui::IsWindowHovered(blocked) && layout.view.Contains(io.MousePos)) {
        auto row = static_cast<int32_t>(std::floor((io.MousePos.y - layout.top) / layout.line_height));
        if (row >= 0 && row < line_count(editor.buffer)) editor.hovered_line = row;
    }
    if (widget.pressed) {
        // Cleared before the gutter test so that a drag which starts in the gutter selects no
        // text.
        editor.selecting = false;
        if (in_gutter(layout, io.MousePos)) {
            if (editor.kind == tek_code && !editor.read_only && editor.hovered_line >= 0) {
                toggle_breakpoint(editor, editor.hovered_line + 1);
            }
            return;
        }
        editor.selecting = true;
        TextPosition at = position_at(editor, layout, io.MousePos);
        if (io.MouseDoubleClicked[0]) {
            auto [first, last] = word_around(line_at(editor, at.row), at.column);
            // The anchor is set first and the caret then extends from it, which selects the word.
            // The end is limited to line_end because the run of characters may take in the
            // carriage return.
            editor.selection.anchor = {at.row, first};
            place_caret(editor, {at.row, std::min(last, line_end(line_at(editor, at.row)))}, true);
        } else {
            place_caret(editor, at, io.KeyShift);
        }
    } else if (widget.held && editor.selecting && (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f)) {
        place_caret(editor, position_at(editor, layout, io.MousePos), true);
    }
    if (!widget.held) editor.selecting = false;
}

// With nothing selected the clipboard keeps what it had. The text goes over as a C string, so it
// ends at the first zero byte.
void copy_selection(const TextEditor& editor) {
    if (!has_selection(editor.selection)) return;
    std::string text = text_between(editor.buffer, editor.selection.anchor, editor.selection.caret);
    ImGui::SetClipboardText(text.c_str());
}

void paste(TextEditor& editor) {
    const char* text = ImGui::GetClipboardText();
    if (text != nullptr && *text != '\0') replace_selection(editor, text, false);
}

// At column 0 the step goes to the end of the previous line, before any carriage return. Backspace
// uses this position too, so joining two lines removes the "\r" along with the line break. At the
// start of the text the caret stays.
TextPosition caret_left(const TextEditor& editor, bool by_word) {
    TextPosition caret = editor.selection.caret;
    if (by_word) return previous_word_position(editor.buffer, caret);
    if (caret.column > 0) return {caret.row, previous_column(line_at(editor, caret.row), caret.column)};
    return caret.row > 0 ? TextPosition{caret.row - 1, line_end(line_at(editor, caret.row - 1))} : caret;
}

TextPosition caret_right(const TextEditor& editor, bool by_word) {
    TextPosition caret = editor.selection.caret;
    if (by_word) return next_word_position(editor.buffer, caret);
    const TextLine& line = line_at(editor, caret.row);
    // The comparison uses line_end and not the byte count, so a caret standing before "\r" steps
    // to the next line, and Delete at that point removes "\r\n" as one unit.
    if (caret.column < line_end(line)) return {caret.row, next_column(line, caret.column)};
    return caret.row + 1 < line_count(editor.buffer) ? TextPosition{caret.row + 1, 0} : caret;
}

// The goal x survives a run of vertical moves: from x = 120, through a line just 40 wide, to a
// long line, the caret returns to about 120. Moves beyond the first or last row go to the start or
// end of the text.
void move_vertically(TextEditor& editor, const EditorLayout& layout, int32_t rows, bool extend) {
    TextPosition caret = editor.selection.caret;
    float goal =
        editor.caret_goal_x >= 0.0f ? editor.caret_goal_x : column_x(layout, line_at(editor, caret.row), caret.column);
    int32_t row = std::clamp(caret.row + rows, 0, line_count(editor.buffer) - 1);
    TextPosition target{row, column_at_x(layout, line_at(editor, row), goal)};
    if (caret.row + rows < 0) target = {0, 0};
    if (caret.row + rows >= line_count(editor.buffer)) target = {row, line_end(line_at(editor, row))};
    place_caret(editor, target, extend);
    // Has to follow place_caret, which resets the goal.
    editor.caret_goal_x = goal;
}

TextPosition line_start(const TextEditor& editor) {
    TextPosition caret = editor.selection.caret;
    const TextLine& line = line_at(editor, caret.row);
    int32_t indent = 0;
    while (indent < line_end(line) &&
           (line.bytes[static_cast<size_t>(indent)] == ' ' || line.bytes[static_cast<size_t>(indent)] == '\t')) {
        ++indent;
    }
    // Home goes to the first character that is not a blank, then to the start of the line.
    return {caret.row, caret.column == indent ? 0 : indent};
}

void move_caret_by_key(TextEditor& editor, const EditorLayout& layout, ImGuiKey key, KeyModifiers held) {
    const TextSelection& selection = editor.selection;
    const bool ctrl = held.ctrl;
    const bool shift = held.shift;
    // A plain Left or Right with a selection goes to that edge of it instead of one character
    // further. Holding Ctrl or Shift moves from the caret as usual.
    const bool collapse = has_selection(selection) && !shift && !ctrl;
    // One row less than fits, so a row of context remains: a view 400 high with rows of 16 holds
    // 25 and moves by 24. A view lower than two rows still moves by one.
    const int32_t page = std::max(1, static_cast<int32_t>(layout.view.GetHeight() / layout.line_height) - 1);
    switch (key) {
    case ImGuiKey::LeftArrow:
        return place_caret(editor, collapse ? selection_start(selection) : caret_left(editor, ctrl), shift);
    case ImGuiKey::RightArrow:
        return place_caret(editor, collapse ? selection_end(selection) : caret_right(editor, ctrl), shift);
    case ImGuiKey::UpArrow: return move_vertically(editor, layout, -1, shift);
    case ImGuiKey::DownArrow: return move_vertically(editor, layout, 1, shift);
    case ImGuiKey::PageUp: return move_vertically(editor, layout, -page, shift);
    case ImGuiKey::PageDown: return move_vertically(editor, layout, page, shift);
    case ImGuiKey::Home: return place_caret(editor, ctrl ? TextPosition{0, 0} : line_start(editor), shift);
    case ImGuiKey::End: {
        int32_t row = ctrl ? line_count(editor.buffer) - 1 : selection.caret.row;
        return place_caret(editor, {row, line_end(line_at(editor, row))}, shift);
    }
    default: return;
    }
}

// In a read-only editor the copy still happens and the removal is refused, so cutting there acts
// as copying.
void cut_selection(TextEditor& editor) {
    copy_selection(editor);
    replace_selection(editor, "", false);
}

void break_line(TextEditor& editor) {
    // A line that ends in a carriage return keeps that line-end style.
    const TextLine& line = line_at(editor, editor.selection.caret.row);
    replace_selection(editor, line_end(line) < static_cast<int32_t>(line.bytes.size()) ? "\r\n" : "\n", false);
}

// One key press, with the modifiers held when it came.
void press_key(TextEditor& editor, const EditorLayout& layout, ImGuiKey key, KeyModifiers held) {
    const bool ctrl = held.ctrl;
    const bool shift = held.shift;
    switch (key) {
    case ImGuiKey::A:
        if (!ctrl) return;
        editor.selection.anchor = {0, 0};
        return place_caret(editor, end_of_text(editor.buffer), true);
    case ImGuiKey::C:
        if (ctrl) copy_selection(editor);
        return;
    case ImGuiKey::X:
        if (ctrl) cut_selection(editor);
        return;
    case ImGuiKey::V:
        if (ctrl) paste(editor);
        return;
    case ImGuiKey::Insert:
        if (ctrl) {
            copy_selection(editor);
        } else if (shift) {
            paste(editor);
        }
        return;
    case ImGuiKey::Y:
        if (ctrl) redo_edit(editor);
        return;
    case ImGuiKey::Z:
        if (ctrl && shift) {
            redo_edit(editor);
        } else if (ctrl) {
            undo_edit(editor);
        }
        return;
    case ImGuiKey::Backspace: return delete_towards(editor, caret_left(editor, ctrl));
    case ImGuiKey::Delete:
        if (shift) return cut_selection(editor);
        return delete_towards(editor, caret_right(editor, ctrl));
    case ImGuiKey::Enter:
    case ImGuiKey::KeypadEnter: return break_line(editor);
    case ImGuiKey::Tab:
        if (!ctrl) replace_selection(editor, std::string(TAB_SPACES, ' '), false);
        return;
    default: return move_caret_by_key(editor, layout, key, held);
    }
}

// Keys and text in the order the player typed them, so a key typed after a line's last characters within one
// slow frame still comes after them.
void handle_keys(TextEditor& editor, const EditorLayout& layout) {
    for (const EditorInput& input : take_editor_input(editor.keys)) {
        if (input.key != ImGuiKey::None) {
            press_key(editor, layout, input.key, input.modifiers);
        } else if (!input.modifiers.ctrl || input.modifiers.alt) {
            replace_selection(editor, input.text, true);
        }
    }
}

// Brings a row (and, when x is not negative, the x within it) into view.
void show_row(EditorLayout& layout, ImGuiWindow& window, int32_t row, float x, bool centre) {
    float top = layout.top + layout.line_height * static_cast<float>(row);
    ImRect text_view = layout.view;
    text_view.Min.x += layout.gutter_width + layout.space_width * 0.5f;
    float left = x >= 0.0f ? layout.text_left + x : 1.0f;
    float right = x >= 0.0f ? left + layout.space_width : 0.0f;
    ImVec2 change = scroll_into_view(window, text_view, top, top + layout.line_height, left, right, centre);
    layout.top -= change.y;
    layout.text_left -= change.x;
}

// Requests are served in a fixed order on the already shifted layout, so when several are pending
// the caret has the last word. Rows are checked or limited at this point, since the text may have
// become shorter after the request was made.
void follow_scroll_requests(TextEditor& editor, EditorLayout& layout, ImGuiWindow& window) {
    int32_t last_row = line_count(editor.buffer) - 1;
    if (editor.scroll_to_top) {
        // Adding the current scroll back moves the layout to where it would be with no scroll,
        // matching the offset set to zero below.
        layout.top += window.Scroll.y;
        layout.text_left += window.Scroll.x;
        window.Scroll = {0.0f, 0.0f};
    }
    if (editor.scroll_to_line >= 0) {
        show_row(layout, window, std::min(editor.scroll_to_line, last_row), -1.0f, true);
    }
    if (editor.scroll_to_highlight) {
        for (int32_t line : editor.highlighted_lines) {
            if (line < 1 || line - 1 > last_row) continue;
            show_row(layout, window, line - 1, -1.0f, true);
            // The first listed line that exists in the text decides the position, in the caller's
            // order and not by line number.
            break;
        }
    }
    if (editor.scroll_to_caret) {
        TextPosition caret = editor.selection.caret;
        show_row(layout, window, caret.row, column_x(layout, line_at(editor, caret.row), caret.column), false);
    }
    editor.scroll_to_top = false;
    editor.scroll_to_line = -1;
    editor.scroll_to_highlight = false;
    editor.scroll_to_caret = false;
}

uint32_t color_of(const PaletteColors& palette, int32_t slot) { return palette[static_cast<size_t>(slot)]; }

void fill_row(ImDrawList& draw_list, const EditorLayout& layout, float y, uint32_t color) {
    draw_list.AddRectFilled({layout.view.Min.x + layout.gutter_width, y}, {layout.view.Max.x, y + layout.line_height},
                            color);
}

void draw_row_fills(const TextEditor& editor, const PaletteColors& palette, const EditorLayout& layout,
                    ImDrawList& draw_list, int32_t row, float y) {
    int32_t line = row + 1;
    if (editor.kind == tek_code) {
        // The colour follows the position in the list, cycling when the list is longer than the
        // set of fills, which is why this list is kept unsorted. A line listed twice gets both
        // fills, the later one on top.
        for (size_t k = 0; k < editor.highlighted_lines.size(); ++k) {
            if (editor.highlighted_lines[k] != line) continue;
            fill_row(draw_list, layout, y,
                     color_of(palette, ps_highlighted_line_fill0 + static_cast<int32_t>(k % HIGHLIGHTED_LINE_FILLS)));
        }
    }
    if (std::binary_search(editor.error_lines.begin(), editor.error_lines.end(), line)) {
        fill_row(draw_list, layout, y, color_of(palette, ps_error_marker));
    }
    if (row == editor.selection.caret.row && !has_selection(editor.selection)) {
        fill_row(draw_list, layout, y,
                 color_of(palette, editor.focused ? ps_current_line_fill : ps_current_line_fill_inactive));
        draw_list.AddRect({layout.view.Min.x + layout.gutter_width, y}, {layout.view.Max.x, y + layout.line_height},
                          color_of(palette, ps_current_line_edge));
    }
}

// Each row draws its own part. For a selection from row 2, column 3 to row 4, column 5, row 2 is
// filled from column 3 to past its end, row 3 over its full width, and row 4 up to column 5.
void draw_selection(const TextEditor& editor, const PaletteColors& palette, const EditorLayout& layout,
                    ImDrawList& draw_list, int32_t row, float y) {
    TextPosition from = selection_start(editor.selection);
    TextPosition to = selection_end(editor.selection);
    if (from == to || row < from.row || row > to.row) return;
    const TextLine& line = line_at(editor, row);
    float left = row == from.row ? column_x(layout, line, from.column) : 0.0f;
    // A selected line break shows as a little room after the line.
    float right =
        row == to.row ? column_x(layout, line, to.column) : line_width(layout, line) + layout.space_width * 0.5f;
    draw_list.AddRectFilled({layout.text_left + left, y}, {layout.text_left + right, y + layout.line_height},
                            color_of(palette, ps_selection));
}

void draw_row_text(const TextEditor& editor, const PaletteColors& palette, const EditorLayout& layout,
                   ImDrawList& draw_list, int32_t row, float y) {
    const TextLine& line = line_at(editor, row);
    for_each_char(layout, line, [&](int32_t column, const DecodedChar& c, float x, float advance) {
        float left = layout.text_left + x;
        // Characters right of the view end the walk, while those left of it are still visited,
        // because their advances are needed to find x.
        if (left > layout.view.Max.x) return false;
        if (left + advance >= layout.view.Min.x && c.code_point > ' ') {
            // A multi-byte character is drawn in the slot of its first byte, since `column` is
            // where it starts.
            draw_char(draw_list, layout.font, left, y, color_of(palette, line.slots[static_cast<size_t>(column)]),
                      c.code_point);
        }
        return true;
    });
}

void draw_caret(const TextEditor& editor, const PaletteColors& palette, const EditorLayout& layout,
                ImDrawList& draw_list) {
    if (!editor.focused) return;
    TextPosition caret = editor.selection.caret;
    float x = layout.text_left + column_x(layout, line_at(editor, caret.row), caret.column);
    float y = layout.top + layout.line_height * static_cast<float>(caret.row);
    draw_caret_bar(draw_list, x, y, layout.line_height, color_of(palette, ps_cursor), editor.caret_moved_at);
}

void draw_gutter(const TextEditor& editor, const PaletteColors& palette, const EditorLayout& layout,
                 ImDrawList& draw_list, int32_t first, int32_t last) {
    const ImGuiIO& io = ImGui::GetIO();
    float left = layout.view.Min.x;
    draw_list.AddRectFilled(layout.view.Min, {left + layout.gutter_width, layout.view.Max.y},
                            color_of(palette, ps_background));
    float digit = char_advance(layout.font, '0');
    float radius = layout.line_height * 0.3f;
    bool may_toggle = editor.kind == tek_code && !editor.read_only;
    for (int32_t row = first; row <= last; ++row) {
        float y = layout.top + layout.line_height * static_cast<float>(row);
        std::string number = std::to_string(row + 1);
        // Right-aligns the number with half a digit of space at the edge: with digits 8 wide, "12"
        // starts 20 pixels left of the gutter's right edge.
        float x = left + layout.gutter_width - digit * (static_cast<float>(number.size()) + 0.5f);
        for (char c : number) {
            draw_char(draw_list, layout.font, x, y, color_of(palette, ps_line_number), static_cast<uint32_t>(c));
            x += digit;
        }
        ImVec2 centre{left + layout.marker_width * 0.5f, y + layout.line_height * 0.5f};
        if (std::binary_search(editor.breakpoints.begin(), editor.breakpoints.end(), row + 1)) {
            draw_list.AddCircleFilled(to_imgui(centre), radius, color_of(palette, ps_breakpoint));
        } else if (may_toggle && row == editor.hovered_line && in_gutter(layout, io.MousePos)) {
            draw_list.AddCircleFilled(to_imgui(centre), radius, color_of(palette, ps_hovered_breakpoint));
        }
    }
}

}  // namespace

// With flags 0 the text is a new document: the history restarts and the view goes to the top.
// Otherwise the whole text is replaced as one recorded edit, and the view is not asked to move.
// Both ways put the caret at the start, since the old position may not exist in the new text.
void set_editor_text(TextEditor& editor, std::string_view text, int32_t flags) {
    if (flags == 0) {
        editor.buffer = make_text_buffer(text);
        start_fresh_history(editor.history);
        editor.selection = {};
        editor.scroll_to_top = true;
    } else {
        TextSelection before = editor.selection;
        TextEdit edit = replace_text(editor.buffer, {0, 0}, end_of_text(editor.buffer), text);
        editor.selection = {};
        record_edit(editor.history, edit, before, editor.selection, false);
    }
    // Text set by the caller is not reported back to it as a change; this also clears a change by
    // the user that was not yet taken.
    editor.text_changed = false;
    editor.text_out_stale = true;
}

// The joined text is rebuilt just when stale, so repeated calls are cheap. The pointer belongs to
// the editor and should be used before the next call that follows a change of the text.
const char* get_editor_text(TextEditor& editor) {
    if (editor.text_out_stale) {
        editor.text_out = text_of(editor.buffer);
        editor.text_out_stale = false;
    }
    return editor.text_out.c_str();
}

bool take_text_changed(TextEditor& editor) { return std::exchange(editor.text_changed, false); }
bool take_breakpoints_changed(TextEditor& editor) { return std::exchange(editor.breakpoints_changed, false); }

void undo_edit(TextEditor& editor) {
    // The read-only test comes before take_undo, so a refused undo does not take a step from the
    // history.
    if (!editor.read_only) apply_history_move(editor, take_undo(editor.history));
}

void redo_edit(TextEditor& editor) {
    if (!editor.read_only) apply_history_move(editor, take_redo(editor.history));
}

void set_editor_breakpoints(TextEditor& editor, const int32_t* lines, int32_t count) {
    editor.breakpoints = sorted_lines(lines, count);
}

// Hands out a separate copy ended by -1, which cannot be a line number because stored lines start
// at 1. With no breakpoints the result is just -1. The next call rewrites the copy, so the pointer
// should not be kept.
const int32_t* get_editor_breakpoints(TextEditor& editor) {
    editor.breakpoints_out = editor.breakpoints;
    editor.breakpoints_out.push_back(-1);
    return editor.breakpoints_out.data();
}

void set_editor_errors(TextEditor& editor, const int32_t* lines, int32_t count) {
    editor.error_lines = sorted_lines(lines, count);
}

void set_editor_highlighted_lines(TextEditor& editor, const int32_t* lines, int32_t count) {
    // A null pointer or a count of zero or less makes an empty range, which clears the list.
    editor.highlighted_lines.assign(lines, lines + (lines != nullptr && count > 0 ? count : 0));
}

void set_editor_highlighting(TextEditor& editor, const int32_t* regions, int32_t count, int32_t undo_index,
                             int32_t undo_id) {
    // The palette size goes along as the number of slots, because color_of later indexes the
    // palette with stored slots and does no check of its own.
    paint_regions_of_version(editor.buffer, editor.history, regions, count, PALETTE_SIZE, undo_index, undo_id);
}

int32_t get_hovered_line(const TextEditor& editor) {
    // The stored row is stale once the editor is no longer drawn: in frame 100, a last drawing in
    // frame 99 still counts and one in frame 98 gives -1. The context is tested first because
    // GetFrameCount needs one.
    if (ImGui::GetCurrentContext() == nullptr || editor.drawn_frame < ImGui::GetFrameCount() - 1) return -1;
    return editor.hovered_line;
}

bool is_editor_active(const TextEditor& editor) {
    return editor.focused && ImGui::GetCurrentContext() != nullptr && editor.drawn_frame >= ImGui::GetFrameCount() - 1;
}

// The order matters: input comes before measuring, so the content size includes this frame's
// edits, and scrolling comes before the visible rows are worked out, so a caret that just moved is
// drawn in view in the same frame.
void draw_text_editor(TextEditor& editor, const PaletteColors& palette, const char* label, ImVec2 size, float scale,
                      int32_t flags) {
    WidgetWindow widget = begin_widget_window(label, size, palette[ps_background], flags);
    ImGuiWindow& window = *widget.window;
    EditorLayout layout = lay_out(editor, window, scale);
    editor.drawn_frame = ImGui::GetFrameCount();
    track_mouse(editor, layout, widget);
    editor.focused = widget.focused;
    if (editor.focused) handle_keys(editor, layout);
    // The extra 1.5 spaces are the half space between gutter and text plus one space after the
    // widest line, the same room show_row asks for at the caret.
    float content_width = layout.gutter_width + layout.space_width * 1.5f + widest_line(editor, layout);
    float content_height = layout.line_height * static_cast<float>(line_count(editor.buffer));
    follow_scroll_requests(editor, layout, window);

    ImDrawList& draw_list = *window.DrawList;
    auto first = std::max(0, static_cast<int32_t>(std::floor((layout.view.Min.y - layout.top) / layout.line_height)));
    auto last = std::min(line_count(editor.buffer) - 1,
                         static_cast<int32_t>(std::floor((layout.view.Max.y - layout.top) / layout.line_height)));
    // Keeps text, fills and caret out of the gutter when scrolled sideways; it is popped before
    // the gutter is drawn.
    ImGui::PushClipRect({layout.view.Min.x + layout.gutter_width, layout.view.Min.y}, layout.view.Max, true);
    for (int32_t row = first; row <= last; ++row) {
        float y = layout.top + layout.line_height * static_cast<float>(row);
        draw_row_fills(editor, palette, layout, draw_list, row, y);
        draw_selection(editor, palette, layout, draw_list, row, y);
        draw_row_text(editor, palette, layout, draw_list, row, y);
    }
    draw_caret(editor, palette, layout, draw_list);
    ImGui::PopClipRect();
    draw_gutter(editor, palette, layout, draw_list, first, last);

    end_widget_window(widget, {content_width, content_height});
}

}  // namespace korvella::widget
