/*
 * Shows a range of this process's memory as rows of address, hex bytes and text, and lets the user
 * edit it in place. Each frame draw_hex_editor lays out the cells, lets the mouse and then the
 * keys move the caret or write bytes, scrolls to the caret and draws the visible rows. The layout
 * is rebuilt each frame, while caret, anchor and half-typed digit stay in the caller's HexEditor.
 * Positions are offsets into the range, which hex_byte turns into pointers.
 */
#include "hex_editor.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace korvella::widget {

namespace {

constexpr int32_t MIN_ADDRESS_DIGITS = 4;
// Positions in character cells. Bytes are two digits and half a cell apart, with half a cell more after the
// eighth, so that a row with its text fits the hex-editor popup at every scale.
constexpr float MARGIN = 0.5f;      // before the address
constexpr float COLUMN_GAP = 1.5f;  // between the address, the bytes and the text
constexpr float BYTE_CELLS = 2.5f;
constexpr float GROUP_GAP = 0.5f;
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Rows of cells of one character width: address, gap, hex bytes, gap, text.
struct HexLayout {
    EditorFont font{};
    float line_height = 0.0f;
    float cell = 0.0f;
    int32_t address_digits = MIN_ADDRESS_DIGITS;
    ImRect view{};
    float left = 0.0f;  // x of the address
    float top = 0.0f;   // y of row 0
    uint64_t size = 0;
    uint64_t rows = 0;
};

// Cell where byte i's first digit starts, counted from the address. With 4 address digits byte 0
// is at 5.5, byte 7 at 23 and byte 8 at 26, half a cell beyond the even step.
float hex_cell(const HexLayout& layout, int32_t i) {
    return static_cast<float>(layout.address_digits) + COLUMN_GAP + BYTE_CELLS * static_cast<float>(i) +
           (i >= HEX_BYTES_PER_ROW / 2 ? GROUP_GAP : 0.0f);
}

float text_cell(const HexLayout& layout, int32_t i) {
    return hex_cell(layout, HEX_BYTES_PER_ROW - 1) + 2.0f + COLUMN_GAP + static_cast<float>(i);
}

float row_cells(const HexLayout& layout) { return text_cell(layout, HEX_BYTES_PER_ROW); }

HexLayout lay_out(const ImGuiWindow& window, uint64_t first, uint64_t second, float scale) {
    HexLayout layout;
    layout.font = editor_font(scale);
    layout.line_height = layout.font.size;
    layout.cell = char_advance(layout.font, '0');
    layout.size = hex_range_size(first, second);
    layout.rows = (layout.size + HEX_BYTES_PER_ROW - 1) / HEX_BYTES_PER_ROW;
    // Digits are counted for the last offset, not the size: 0x10000 bytes end at 0xFFFF and keep 4
    // digits, while one byte more needs 5. The test for zero keeps size - 1 from wrapping.
    for (uint64_t last = layout.size > 0 ? (layout.size - 1) >> (4 * MIN_ADDRESS_DIGITS) : 0; last > 0; last >>= 4) {
        ++layout.address_digits;
    }
    layout.view = window.InnerRect;
    layout.left = window.DC.CursorStartPos.x + layout.cell * MARGIN;
    layout.top = window.DC.CursorStartPos.y;
    return layout;
}

struct HexHit {
    uint64_t address = 0;
    bool low_nibble = false;
    bool in_text = false;
};

// Needs a memory that is not empty, as rows - 1 and size - 1 would wrap. The row is clamped while
// still a double, so a point above the first row becomes 0 before the conversion to unsigned.
HexHit hit_at(const HexLayout& layout, ::ImVec2 point) {
    double row =
        std::clamp(std::floor(double(point.y - layout.top) / layout.line_height), 0.0, double(layout.rows - 1));
    float cell = (point.x - layout.left) / layout.cell;
    HexHit hit;
    int32_t i = 0;
    if (cell >= text_cell(layout, 0) - COLUMN_GAP / 2) {
        hit.in_text = true;
        i = static_cast<int32_t>(std::floor(cell - text_cell(layout, 0)));
    } else {
        float within = cell - hex_cell(layout, 0);
        // Taking out the gap after the eighth byte makes the step even again: 20.5 cells, where
        // byte 8 starts, becomes 20, and 20 / 2.5 gives 8.
        if (within >= hex_cell(layout, HEX_BYTES_PER_ROW / 2) - hex_cell(layout, 0)) within -= GROUP_GAP;
        i = static_cast<int32_t>(std::floor(within / BYTE_CELLS));
        // A byte's first cell is its high digit: 6.2 cells falls in byte 2 with 1.2 left over, so
        // on the low digit.
        hit.low_nibble = within - BYTE_CELLS * static_cast<float>(i) >= 1.0f;
    }
    i = std::clamp(i, 0, HEX_BYTES_PER_ROW - 1);
    hit.address = std::min(static_cast<uint64_t>(row) * HEX_BYTES_PER_ROW + static_cast<uint64_t>(i), layout.size - 1);
    return hit;
}

// Clears low_nibble, so a caller that wants the low digit sets it afterwards. With extend the
// anchor stays, and the selection runs from it to the new address, both ends included; without,
// the selection collapses.
void place_caret(HexEditor& editor, uint64_t address, bool extend) {
    editor.caret = address;
    if (!extend) editor.anchor = address;
    editor.low_nibble = false;
    editor.scroll_to_caret = true;
    editor.caret_moved_at = ImGui::GetTime();
}

// The caret moved by `delta` bytes, kept inside the memory.
uint64_t moved_caret(const HexEditor& editor, const HexLayout& layout, int64_t delta) {
    // Compared before subtracting, since the offsets are unsigned and would wrap: 5 moved by -16
    // gives 0.
    if (delta < 0)
        return editor.caret >= static_cast<uint64_t>(-delta) ? editor.caret - static_cast<uint64_t>(-delta) : 0;
    return std::min(editor.caret + static_cast<uint64_t>(delta), layout.size - 1);
}

// Typing and pasting both write through here. The change is flagged even when the new value equals
// the old one.
void write_byte(HexEditor& editor, uint64_t first, uint64_t second, uint64_t address, uint8_t value) {
    if (editor.read_only) return;
    *hex_byte(first, second, address) = value;
    editor.changed = true;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Overwrites at the caret and inserts nothing. In the hex column a byte takes two digits: over
// 0x3C, typing 7 gives 0x7C and leaves the caret on the low digit, then A gives 0x7A and moves on.
// At the last byte the caret stays, so further typing overwrites that byte.
void type_characters(HexEditor& editor, const HexLayout& layout, uint64_t first, uint64_t second,
                     const std::string& typed) {
    for (char c : typed) {
        if (editor.read_only) return;
        uint8_t* byte = hex_byte(first, second, editor.caret);
        uint8_t value = 0;
        bool next_byte = true;
        if (editor.in_text) {
            if (c < 32 || c > 126) continue;
            value = static_cast<uint8_t>(c);
        } else {
            int nibble = hex_value(c);
            if (nibble < 0) continue;
            value = editor.low_nibble ? static_cast<uint8_t>((*byte & 0xF0) | nibble)
                                      : static_cast<uint8_t>((*byte & 0x0F) | (nibble << 4));
            next_byte = editor.low_nibble;
        }
        write_byte(editor, first, second, editor.caret, value);
        if (next_byte) {
            place_caret(editor, moved_caret(editor, layout, 1), false);
        } else {
            editor.anchor = editor.caret;
            editor.low_nibble = true;
        }
    }
}

// Both ends are included, so without a visible selection the caret's byte is copied. The text
// column copies hex too, such as "0F A0".
void copy_bytes(const HexEditor& editor, uint64_t first, uint64_t second) {
    std::string text;
    for (uint64_t k = std::min(editor.anchor, editor.caret); k <= std::max(editor.anchor, editor.caret); ++k) {
        uint8_t value = *hex_byte(first, second, k);
        if (!text.empty()) text += ' ';
        text += HEX_DIGITS[value >> 4];
        text += HEX_DIGITS[value & 15];
    }
    ImGui::SetClipboardText(text.c_str());
}

// Hex digits from the clipboard, two to a byte, from the start of the selection to at most the memory's end.
void paste_bytes(HexEditor& editor, const HexLayout& layout, uint64_t first, uint64_t second) {
    const char* text = ImGui::GetClipboardText();
    if (text == nullptr || editor.read_only) return;
    // Only the start of the selection matters: a longer paste runs on past its end, a shorter one
    // leaves the rest as it was.
    uint64_t address = std::min(editor.anchor, editor.caret);
    int high = -1;
    for (const char* c = text; *c != '\0' && address < layout.size; ++c) {
        int nibble = hex_value(*c);
        if (nibble < 0) continue;
        // Digits pair up across any characters skipped between them, and an odd last digit is
        // dropped: "1 2 3" writes 0x12 alone.
        if (high < 0) {
            high = nibble;
            continue;
        }
        write_byte(editor, first, second, address++, static_cast<uint8_t>(high << 4 | nibble));
        high = -1;
    }
    place_caret(editor, std::min(address, layout.size - 1), false);
}

// One key press, with the modifiers held when it came.
void press_key(HexEditor& editor, const HexLayout& layout, uint64_t first, uint64_t second, ImGuiKey key,
               KeyModifiers held) {
    const bool ctrl = held.ctrl;
    const bool shift = held.shift;
    const uint64_t row_start = editor.caret - editor.caret % HEX_BYTES_PER_ROW;
    // One less than the whole rows that fit, but at least one so the keys still move in a very low
    // view: 200 pixels at 20 a row gives 9.
    const auto page = std::max<int64_t>(1, static_cast<int64_t>(layout.view.GetHeight() / layout.line_height) - 1);
    auto move_by = [&](int64_t bytes) { place_caret(editor, moved_caret(editor, layout, bytes), shift); };
    switch (key) {
    case ImGuiKey::A:
        if (!ctrl) return;
        editor.anchor = 0;
        return place_caret(editor, layout.size - 1, true);
    case ImGuiKey::C:
        if (ctrl) copy_bytes(editor, first, second);
        return;
    case ImGuiKey::V:
        if (ctrl) paste_bytes(editor, layout, first, second);
        return;
    case ImGuiKey::Insert:
        if (ctrl) {
            copy_bytes(editor, first, second);
        } else if (shift) {
            paste_bytes(editor, layout, first, second);
        }
        return;
    case ImGuiKey::LeftArrow: return move_by(-1);
    case ImGuiKey::RightArrow: return move_by(1);
    case ImGuiKey::UpArrow: return move_by(-HEX_BYTES_PER_ROW);
    case ImGuiKey::DownArrow: return move_by(HEX_BYTES_PER_ROW);
    case ImGuiKey::PageUp: return move_by(-HEX_BYTES_PER_ROW * page);
    case ImGuiKey::PageDown: return move_by(HEX_BYTES_PER_ROW * page);
    case ImGuiKey::Home: return place_caret(editor, ctrl ? 0 : row_start, shift);
    case ImGuiKey::End:
        // The last row may be short: with 20 bytes and the caret at 17, the row would end at 31,
        // so the caret stops at 19.
        return place_caret(
            editor, ctrl ? layout.size - 1 : std::min(row_start + HEX_BYTES_PER_ROW - 1, layout.size - 1), shift);
    case ImGuiKey::Tab:
        if (ctrl) return;
        editor.in_text = !editor.in_text;
        editor.low_nibble = false;
        return;
    default: return;
    }
}

// Keys and digits in the order the player typed them.
void handle_keys(HexEditor& editor, const HexLayout& layout, uint64_t first, uint64_t second) {
    for (const EditorInput& input : take_editor_input(editor.keys)) {
        if (input.key != ImGuiKey::None) {
            press_key(editor, layout, first, second, input.key, input.modifiers);
        } else if (!input.modifiers.ctrl || input.modifiers.alt) {
            // Text typed with Ctrl held is dropped, so that a shortcut does not also write its
            // letter. Ctrl with Alt passes, as Windows reports AltGr as that pair.
            type_characters(editor, layout, first, second, input.text);
        }
    }
}

void track_mouse(HexEditor& editor, const HexLayout& layout, const WidgetWindow& widget) {
    const ImGuiIO& io = ImGui::GetIO();
    if (layout.size == 0 || !widget.held) return;
    HexHit hit = hit_at(layout, io.MousePos);
    if (widget.pressed) {
        place_caret(editor, hit.address, io.KeyShift);
        editor.in_text = hit.in_text;
        // Set after place_caret, which clears it.
        editor.low_nibble = hit.low_nibble && !hit.in_text;
    } else if (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f) {
        // Only a real movement drags; otherwise holding the button still would restart the caret's
        // time and ask for scrolling each frame. The drag leaves the column as the press set it.
        place_caret(editor, hit.address, true);
    }
}

void draw_cells(ImDrawList& draw_list, const HexLayout& layout, float x, float y, uint32_t color, const char* text) {
    for (const char* c = text; *c != '\0'; ++c, x += layout.cell) {
        if (*c != ' ') draw_char(draw_list, layout.font, x, y, color, static_cast<unsigned char>(*c));
    }
}

void draw_row(const HexEditor& editor, const PaletteColors& palette, const HexLayout& layout, ImDrawList& draw_list,
              uint64_t first, uint64_t second, uint64_t row) {
    float y = layout.top + layout.line_height * static_cast<float>(row);
    uint64_t start = row * HEX_BYTES_PER_ROW;
    if (editor.caret / HEX_BYTES_PER_ROW == row) {
        draw_list.AddRectFilled({layout.view.Min.x, y}, {layout.view.Max.x, y + layout.line_height},
                                palette[editor.focused ? ps_current_line_fill : ps_current_line_fill_inactive]);
    }
    std::string address(static_cast<size_t>(layout.address_digits), '0');
    // Fills the digits from the right over the zeros. The number is the offset in the range, not
    // the memory address: row 3 shows 0030.
    for (uint64_t value = start, k = address.size(); k > 0 && value > 0; value >>= 4)
        address[--k] = HEX_DIGITS[value & 15];
    draw_cells(draw_list, layout, layout.left, y, palette[ps_line_number], address.c_str());
    uint64_t selected_from = std::min(editor.anchor, editor.caret);
    uint64_t selected_to = std::max(editor.anchor, editor.caret);
    for (int32_t i = 0; i < HEX_BYTES_PER_ROW && start + static_cast<uint64_t>(i) < layout.size; ++i) {
        uint64_t address_k = start + static_cast<uint64_t>(i);
        float hex_x = layout.left + layout.cell * hex_cell(layout, i);
        float text_x = layout.left + layout.cell * text_cell(layout, i);
        if (address_k >= selected_from && address_k <= selected_to && selected_from != selected_to) {
            draw_list.AddRectFilled({hex_x, y}, {hex_x + 2 * layout.cell, y + layout.line_height},
                                    palette[ps_selection]);
            draw_list.AddRectFilled({text_x, y}, {text_x + layout.cell, y + layout.line_height}, palette[ps_selection]);
        }
        uint8_t value = *hex_byte(first, second, address_k);
        char hex[3] = {HEX_DIGITS[value >> 4], HEX_DIGITS[value & 15], 0};
        char text[2] = {value >= 32 && value <= 126 ? static_cast<char>(value) : '.', 0};
        draw_cells(draw_list, layout, hex_x, y, palette[ps_default], hex);
        draw_cells(draw_list, layout, text_x, y, palette[ps_default], text);
    }
}

void draw_caret(const HexEditor& editor, const PaletteColors& palette, const HexLayout& layout, ImDrawList& draw_list) {
    if (layout.size == 0 || !editor.focused) return;
    auto i = static_cast<int32_t>(editor.caret % HEX_BYTES_PER_ROW);
    float y = layout.top + layout.line_height * static_cast<float>(editor.caret / HEX_BYTES_PER_ROW);
    // Once the high digit is typed, or the low one clicked, the bar stands between the two digits.
    float cell = editor.in_text ? text_cell(layout, i) : hex_cell(layout, i) + (editor.low_nibble ? 1.0f : 0.0f);
    float x = layout.left + layout.cell * cell;
    draw_caret_bar(draw_list, x, y, layout.line_height, palette[ps_cursor], editor.caret_moved_at);
}

}  // namespace

uint64_t hex_range_size(uint64_t first, uint64_t second) { return first <= second ? second - first : first - second; }

// A range given backwards is read downwards, with first itself left out: first 0x100 and second
// 0xF8 hold 8 bytes, k = 0 at 0xFF and k = 7 at 0xF8. The caller must keep k below hex_range_size
// and pass a range that is mapped in this process.
uint8_t* hex_byte(uint64_t first, uint64_t second, uint64_t k) {
    uint64_t address = first <= second ? first + k : first - 1 - k;
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}

bool take_hex_changed(HexEditor& editor) { return std::exchange(editor.changed, false); }

bool is_hex_editor_active(const HexEditor& editor) {
    // The focus flag is refreshed only when the editor is drawn, so one no longer shown may still
    // hold true. The frame test rules that out yet allows asking before this frame's drawing:
    // drawn in frame 10, it counts in 11 but not in 12.
    return editor.focused && ImGui::GetCurrentContext() != nullptr && editor.drawn_frame >= ImGui::GetFrameCount() - 1;
}

void draw_hex_editor(HexEditor& editor, const PaletteColors& palette, const char* label, uint64_t first,
                     uint64_t second, ImVec2 size, float scale, int32_t flags) {
    // Of the old state only read_only is carried over; an old caret could lie past the end of the
    // new range.
    if (first != editor.first || second != editor.second) {
        // Another memory: start at its beginning.
        editor = {editor.read_only, false, first, second};
        editor.scroll_to_caret = true;
    }
    WidgetWindow widget = begin_widget_window(label, size, palette[ps_background], flags);
    ImGuiWindow& window = *widget.window;
    HexLayout layout = lay_out(window, first, second, scale);
    editor.drawn_frame = ImGui::GetFrameCount();
    // The mouse goes first, so that keys handled in the same frame act at the place clicked.
    track_mouse(editor, layout, widget);
    editor.focused = widget.focused;
    if (editor.focused && layout.size > 0) handle_keys(editor, layout, first, second);
    if (editor.scroll_to_caret && layout.size > 0) {
        float top = layout.top + layout.line_height * static_cast<float>(editor.caret / HEX_BYTES_PER_ROW);
        ImVec2 change = scroll_into_view(window, layout.view, top, top + layout.line_height, 1.0f, 0.0f, false);
        // The layout was taken before this scroll, so its top is shifted by hand; otherwise this
        // frame would draw the rows at their old place.
        layout.top -= change.y;
    }
    editor.scroll_to_caret = false;

    ImDrawList& draw_list = *window.DrawList;
    if (layout.rows > 0) {
        // Only rows that meet the view are drawn, however large the memory. With the view 105
        // pixels below row 0's top and rows of 20, drawing starts at row 5.
        double first_row = std::max(0.0, std::floor(double(layout.view.Min.y - layout.top) / layout.line_height));
        double last_row =
            std::min(double(layout.rows - 1), std::floor(double(layout.view.Max.y - layout.top) / layout.line_height));
        // Compared as doubles because last_row is negative when the rows lie wholly below the
        // view, and unsigned it could not be.
        for (auto row = static_cast<uint64_t>(first_row); static_cast<double>(row) <= last_row; ++row) {
            draw_row(editor, palette, layout, draw_list, first, second, row);
        }
        draw_caret(editor, palette, layout, draw_list);
    }
    // The content size covers all the rows, not just those drawn.
    end_widget_window(
        widget, {layout.cell * (MARGIN + row_cells(layout)), layout.line_height * static_cast<float>(layout.rows)});
}

}  // namespace korvella::widget
