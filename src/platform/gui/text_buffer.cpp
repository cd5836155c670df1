/*
 * Stores text as lines of bytes with one colour slot per byte, and provides the edits, caret moves
 * and painting that work on it. Rows and columns are zero-based and columns count bytes, not
 * characters. Text changes go through replace_text, which returns a TextEdit that apply_edit and
 * revert_edit can replay in either direction. Two rules hold throughout: a buffer has at least one
 * line, and a line's slots are as long as its bytes. Positions from outside are clamped before
 * they index a line.
 */
#include "text_buffer.hpp"

#include <algorithm>
#include <cstddef>

namespace korvella::widget {

namespace {

enum CharClass : uint8_t { cc_blank, cc_word, cc_other };

// Bytes from 0x80 up count as word bytes, so the word functions do not stop inside a multi-byte
// character. '\r' is blank, which keeps the end of a CRLF line out of words.
CharClass class_of(unsigned char byte) {
    if (byte == ' ' || byte == '\t' || byte == '\r') return cc_blank;
    bool word = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                byte == '_' || byte >= 0x80;
    return word ? cc_word : cc_other;
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

TextLine line_of(std::string_view bytes) {
    return {std::string(bytes), std::vector<uint8_t>(bytes.size(), DEFAULT_SLOT), -1.0f};
}

// The slots of [from, to) take `slot`; both positions lie in the buffer.
void fill_slots(TextBuffer& buffer, TextPosition from, TextPosition to, uint8_t slot) {
    for (int32_t row = from.row; row <= to.row; ++row) {
        std::vector<uint8_t>& slots = buffer.lines[static_cast<size_t>(row)].slots;
        // Rows between the two ends are filled whole; the last row stops before to.column. Equal
        // positions fill nothing.
        size_t first = row == from.row ? static_cast<size_t>(from.column) : 0;
        size_t last = row == to.row ? static_cast<size_t>(to.column) : slots.size();
        if (first < last)
            std::fill(slots.begin() + static_cast<std::ptrdiff_t>(first),
                      slots.begin() + static_cast<std::ptrdiff_t>(last), slot);
    }
}

}  // namespace

// Splits at '\n' only, so a '\r' stays in its line's bytes and text_of gives the same text back.
// The piece after the last break is added even when empty: "" gives one empty line, and "a\n"
// gives "a" and "".
TextBuffer make_text_buffer(std::string_view text) {
    TextBuffer buffer{{}};
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        buffer.lines.push_back(line_of(text.substr(start, end - start)));
    }
    buffer.lines.push_back(line_of(text.substr(start)));
    return buffer;
}

std::string text_of(const TextBuffer& buffer) {
    // One '\n' between neighbouring lines: "a" and "bc" need 1 + 3 = 4 bytes. Without the one-line
    // minimum this subtraction would wrap.
    size_t size = buffer.lines.size() - 1;
    for (const TextLine& line : buffer.lines) size += line.bytes.size();
    std::string text;
    text.reserve(size);
    for (size_t k = 0; k < buffer.lines.size(); ++k) {
        if (k > 0) text += '\n';
        text += buffer.lines[k].bytes;
    }
    return text;
}

// Accepts the positions in either order, and joins rows with '\n' whatever the platform.
std::string text_between(const TextBuffer& buffer, TextPosition from, TextPosition to) {
    from = clamp_position(buffer, from);
    to = clamp_position(buffer, to);
    if (to < from) std::swap(from, to);
    const std::string& first = buffer.lines[static_cast<size_t>(from.row)].bytes;
    if (from.row == to.row) {
        return first.substr(static_cast<size_t>(from.column), static_cast<size_t>(to.column - from.column));
    }
    std::string text = first.substr(static_cast<size_t>(from.column));
    for (int32_t row = from.row + 1; row < to.row; ++row) {
        text += '\n';
        text += buffer.lines[static_cast<size_t>(row)].bytes;
    }
    text += '\n';
    text += buffer.lines[static_cast<size_t>(to.row)].bytes.substr(0, static_cast<size_t>(to.column));
    return text;
}

int32_t line_count(const TextBuffer& buffer) { return static_cast<int32_t>(buffer.lines.size()); }

TextPosition end_of_text(const TextBuffer& buffer) {
    return {line_count(buffer) - 1, static_cast<int32_t>(buffer.lines.back().bytes.size())};
}

// The last column a word move may land on: a trailing '\r' is left out, so "ab\r" gives 2 although
// the line holds 3 bytes.
int32_t line_end(const TextLine& line) {
    auto size = static_cast<int32_t>(line.bytes.size());
    return size > 0 && line.bytes.back() == '\r' ? size - 1 : size;
}

// A row past the end gives the end of the text, not the same column on the last row; a negative
// row gives the very start.
TextPosition clamp_position(const TextBuffer& buffer, TextPosition position) {
    if (position.row < 0) return {0, 0};
    if (position.row >= line_count(buffer)) return end_of_text(buffer);
    auto size = static_cast<int32_t>(buffer.lines[static_cast<size_t>(position.row)].bytes.size());
    return {position.row, std::clamp(position.column, 0, size)};
}

// Works from the text alone, without a buffer. "ab\ncd" placed at row 2, column 5 ends at row 3,
// column 2: after a break the start column no longer matters.
TextPosition position_after(TextPosition start, std::string_view text) {
    size_t last_break = text.rfind('\n');
    if (last_break == std::string_view::npos) return {start.row, start.column + static_cast<int32_t>(text.size())};
    auto breaks = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
    return {start.row + breaks, static_cast<int32_t>(text.size() - last_break - 1)};
}

TextPosition selection_start(const TextSelection& selection) { return std::min(selection.anchor, selection.caret); }
TextPosition selection_end(const TextSelection& selection) { return std::max(selection.anchor, selection.caret); }
bool has_selection(const TextSelection& selection) { return selection.anchor != selection.caret; }

// Malformed input gives U+FFFD with length 1, so a caller stepping by the length moves on past bad
// bytes one at a time.
DecodedChar decode_utf8(std::string_view bytes, size_t at) {
    constexpr DecodedChar MALFORMED{0xFFFD, 1};
    auto byte = [&](size_t k) { return at + k < bytes.size() ? static_cast<unsigned char>(bytes[at + k]) : 0; };
    unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    // The leads C0, C1 and F5 upwards, and stray continuation bytes, get length 0 and count as
    // malformed.
    int32_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                    : 0;
    if (length == 0 || at + static_cast<size_t>(length) > bytes.size()) return MALFORMED;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char second = byte(1);
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) return MALFORMED;
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3
    // A9, the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
    uint32_t code_point = lead & (0x7F >> length);
    for (int32_t k = 1; k < length; ++k) {
        unsigned char next = byte(static_cast<size_t>(k));
        if (!is_continuation(next)) return MALFORMED;
        code_point = (code_point << 6) | (next & 0x3F);
    }
    return {code_point, length};
}

int32_t next_column(const TextLine& line, int32_t column) {
    auto size = static_cast<int32_t>(line.bytes.size());
    if (column >= size) return size;
    return std::min(size, column + decode_utf8(line.bytes, static_cast<size_t>(column)).length);
}

// Expects a column above 0.
int32_t previous_column(const TextLine& line, int32_t column) {
    // Back over continuation bytes to a lead byte whose character ends at the column.
    for (int32_t back = 1; back <= 4 && column - back >= 0; ++back) {
        auto start = static_cast<size_t>(column - back);
        if (is_continuation(static_cast<unsigned char>(line.bytes[start]))) continue;
        // If the character found doesn't end exactly at the column, the bytes are malformed and
        // the step is one byte, matching how next_column crosses them.
        return decode_utf8(line.bytes, start).length == back ? column - back : column - 1;
    }
    return column - 1;
}

std::pair<int32_t, int32_t> word_around(const TextLine& line, int32_t column) {
    auto size = static_cast<int32_t>(line.bytes.size());
    if (size == 0) return {0, 0};
    // At the end of the line the byte before the column is taken, so a caret just after the last
    // word still finds it.
    int32_t probe = std::clamp(column < size ? column : column - 1, 0, size - 1);
    CharClass kind = class_of(static_cast<unsigned char>(line.bytes[static_cast<size_t>(probe)]));
    auto same = [&](int32_t k) {
        return class_of(static_cast<unsigned char>(line.bytes[static_cast<size_t>(k)])) == kind;
    };
    int32_t first = probe;
    while (first > 0 && same(first - 1)) --first;
    int32_t last = probe + 1;
    while (last < size && same(last)) ++last;
    return {first, last};
}

// Skips blanks, then goes to the end of the run that follows: in "foo  bar", column 0 goes to 3
// and column 3 to 8. From the line's end it goes to the start of the next row, or stays put on the
// last one.
TextPosition next_word_position(const TextBuffer& buffer, TextPosition position) {
    position = clamp_position(buffer, position);
    const TextLine& line = buffer.lines[static_cast<size_t>(position.row)];
    int32_t end = line_end(line);
    if (position.column >= end) {
        return position.row + 1 < line_count(buffer) ? TextPosition{position.row + 1, 0} : position;
    }
    int32_t column = position.column;
    while (column < end && class_of(static_cast<unsigned char>(line.bytes[static_cast<size_t>(column)])) == cc_blank) {
        ++column;
    }
    if (column < end) column = std::min(end, word_around(line, column).second);
    return {position.row, column};
}

// The mirror of next_word_position, landing on the start of a run: in "foo  bar", column 8 goes to
// 5 and column 5 to 0. Column 0 goes to the end of the row above, before its '\r'.
TextPosition previous_word_position(const TextBuffer& buffer, TextPosition position) {
    position = clamp_position(buffer, position);
    if (position.column == 0) {
        if (position.row == 0) return position;
        const TextLine& above = buffer.lines[static_cast<size_t>(position.row - 1)];
        return {position.row - 1, line_end(above)};
    }
    const TextLine& line = buffer.lines[static_cast<size_t>(position.row)];
    int32_t column = position.column;
    while (column > 0 &&
           class_of(static_cast<unsigned char>(line.bytes[static_cast<size_t>(column - 1)])) == cc_blank) {
        --column;
    }
    if (column > 0) column = word_around(line, column - 1).first;
    return {position.row, column};
}

TextEdit replace_text(TextBuffer& buffer, TextPosition from, TextPosition to, std::string_view inserted) {
    from = clamp_position(buffer, from);
    to = clamp_position(buffer, to);
    if (to < from) std::swap(from, to);
    // Recorded before anything changes, with the clamped and ordered start, so the edit describes
    // what was really removed.
    TextEdit edit{from, text_between(buffer, from, to), std::string(inserted)};
    auto at = [](size_t k) { return static_cast<std::ptrdiff_t>(k); };
    auto first_column = static_cast<size_t>(from.column);
    auto last_column = static_cast<size_t>(to.column);
    TextLine& first = buffer.lines[static_cast<size_t>(from.row)];
    // Typing: one line changes in place.
    if (from.row == to.row && inserted.find('\n') == std::string_view::npos) {
        first.bytes.replace(first_column, last_column - first_column, inserted);
        first.slots.erase(first.slots.begin() + at(first_column), first.slots.begin() + at(last_column));
        first.slots.insert(first.slots.begin() + at(first_column), inserted.size(), DEFAULT_SLOT);
        first.width = -1.0f;
        return edit;
    }
    const TextLine& last = buffer.lines[static_cast<size_t>(to.row)];
    // Copied before the first line is cut: when a break is typed inside a line, `first` and `last`
    // are the same line and the cut would take the tail with it.
    TextLine tail{last.bytes.substr(last_column),
                  std::vector<uint8_t>(last.slots.begin() + at(last_column), last.slots.end()), -1.0f};
    std::vector<TextLine> added;
    size_t start = 0;
    for (size_t end; (end = inserted.find('\n', start)) != std::string_view::npos; start = end + 1) {
        added.push_back(line_of(inserted.substr(start, end - start)));
    }
    TextLine closing = line_of(inserted.substr(start));
    // The tail follows the last inserted piece and keeps its slots. Replacing from (0,1) to (1,1)
    // in "ab\ncd" with "X" makes this "Xd"; the first line becomes "aXd" and no further row is
    // inserted.
    closing.bytes += tail.bytes;
    closing.slots.insert(closing.slots.end(), tail.slots.begin(), tail.slots.end());
    added.push_back(std::move(closing));
    // The first added line continues the head of the first line.
    first.bytes.resize(first_column);
    first.slots.resize(first_column);
    first.bytes += added.front().bytes;
    first.slots.insert(first.slots.end(), added.front().slots.begin(), added.front().slots.end());
    first.width = -1.0f;
    // The references `first` and `last` must not be used from here on, since erasing and inserting
    // rows can move or destroy the lines. The insert position is computed afresh for the same
    // reason.
    auto rows = buffer.lines.begin() + from.row + 1;
    buffer.lines.erase(rows, rows + (to.row - from.row));
    buffer.lines.insert(buffer.lines.begin() + from.row + 1, std::make_move_iterator(added.begin() + 1),
                        std::make_move_iterator(added.end()));
    return edit;
}

// The buffer must be as it was just before the edit, as the end of the replaced range is worked
// out from the length of the removed text.
void apply_edit(TextBuffer& buffer, const TextEdit& edit) {
    replace_text(buffer, edit.start, position_after(edit.start, edit.removed), edit.inserted);
}

// Expects the buffer as the edit left it, so a series of edits is reverted last first.
void revert_edit(TextBuffer& buffer, const TextEdit& edit) {
    replace_text(buffer, edit.start, position_after(edit.start, edit.inserted), edit.removed);
}

// Regions come as triples of row, end column and slot, each starting where the last painted one
// ended: {0,3,1, 0,7,2} gives columns 0 to 2 slot 1 and 3 to 6 slot 2. `count` is in integers, and
// an incomplete last triple is ignored.
void paint_regions(TextBuffer& buffer, const int32_t* regions, int32_t count, int32_t slot_count) {
    TextPosition painted{0, 0};
    int32_t triples = regions != nullptr && count > 0 ? count / 3 : 0;
    for (int32_t t = 0; t < triples; ++t) {
        const int32_t* region = regions + static_cast<std::ptrdiff_t>(3) * t;
        if (region[0] < 0 || region[0] >= line_count(buffer)) continue;
        TextPosition end = clamp_position(buffer, {region[0], std::max(region[1], 0)});
        // Regions must come in ascending order; one that ends at or before the painted part is
        // skipped, so `painted` only moves forward.
        if (end <= painted) continue;
        int32_t slot = region[2];
        fill_slots(buffer, painted, end, slot >= 0 && slot < slot_count ? static_cast<uint8_t>(slot) : DEFAULT_SLOT);
        painted = end;
    }
    // Clears old slots after the last region. With no regions at all, the whole buffer returns to
    // the default.
    fill_slots(buffer, painted, end_of_text(buffer), DEFAULT_SLOT);
}

}  // namespace korvella::widget
