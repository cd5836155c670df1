// text_buffer: the text of an editor widget as lines of bytes, each byte with the palette slot it is drawn
// in. Positions are (row, byte column), both 0-based; line breaks are "\n" and are not stored, a carriage
// return before one stays the last byte of its line. Every change is one replacement of a range by new bytes,
// which take the slot Default; colour regions paint the slots in place.
// Knows no GUI: the widgets draw and edit through these functions.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvella::widget {

inline constexpr uint8_t DEFAULT_SLOT = 0;

struct TextPosition {
    int32_t row = 0;
    int32_t column = 0;  // bytes from the start of the row
    auto operator<=>(const TextPosition&) const = default;
};

struct TextLine {
    std::string bytes{};
    std::vector<uint8_t> slots{};  // one palette slot per byte
    float width = -1.0f;           // drawn width in units of the font size; negative: not measured yet
};

struct TextBuffer {
    std::vector<TextLine> lines{TextLine{}};  // never empty
};

// A replacement: the bytes `removed`, which began at `start`, gave way to `inserted`.
struct TextEdit {
    TextPosition start{};
    std::string removed{};
    std::string inserted{};
    bool operator==(const TextEdit&) const = default;
};

// The caret, and the other end of the selection (equal to the caret when nothing is selected).
struct TextSelection {
    TextPosition anchor{};
    TextPosition caret{};
    bool operator==(const TextSelection&) const = default;
};

// One character of UTF-8 text; a malformed byte reads as U+FFFD of length 1.
struct DecodedChar {
    uint32_t code_point = 0;
    int32_t length = 1;
};

// Building and reading.
TextBuffer make_text_buffer(std::string_view text);
std::string text_of(const TextBuffer& buffer);
std::string text_between(const TextBuffer& buffer, TextPosition from, TextPosition to);
int32_t line_count(const TextBuffer& buffer);
TextPosition end_of_text(const TextBuffer& buffer);

// Positions. A line's end is before a carriage return that ends it.
int32_t line_end(const TextLine& line);
TextPosition clamp_position(const TextBuffer& buffer, TextPosition position);
TextPosition position_after(TextPosition start, std::string_view text);  // where `text` put at start ends
TextPosition selection_start(const TextSelection& selection);
TextPosition selection_end(const TextSelection& selection);
bool has_selection(const TextSelection& selection);

// Characters and words within a line.
DecodedChar decode_utf8(std::string_view bytes, size_t at);
int32_t next_column(const TextLine& line, int32_t column);
int32_t previous_column(const TextLine& line, int32_t column);
// The run of word characters (letters, digits, "_", and every byte of a multi-byte character), blanks or
// other characters around the column, as [first, last).
std::pair<int32_t, int32_t> word_around(const TextLine& line, int32_t column);
// Word jumps: the end of the next word, the start of the previous one.
TextPosition next_word_position(const TextBuffer& buffer, TextPosition position);
TextPosition previous_word_position(const TextBuffer& buffer, TextPosition position);

// Changes. `replace_text` takes positions in either order and clamps them.
TextEdit replace_text(TextBuffer& buffer, TextPosition from, TextPosition to, std::string_view inserted);
void apply_edit(TextBuffer& buffer, const TextEdit& edit);
void revert_edit(TextBuffer& buffer, const TextEdit& edit);

// Colouring: consecutive (row, column, slot) triples, each ending a run that starts where the previous one
// ended (the first at the start of the text). Columns past a line's end are clamped, a row past the text
// ends the list, runs that would go backwards are empty, and a slot outside [0, slot_count) is Default.
// Text after the last run is Default.
void paint_regions(TextBuffer& buffer, const int32_t* regions, int32_t count, int32_t slot_count);

}  // namespace korvella::widget
