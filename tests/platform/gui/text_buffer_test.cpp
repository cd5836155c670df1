/*
 * Checks the text model beneath the editor: lines of bytes, each byte with a palette slot beside
 * it. Positions are a row and a byte column, both from zero. Text is split into lines and joined
 * again without loss, edits return a record that is enough to revert and repeat them, and colour
 * runs are painted over the result. The UTF-8 and word helpers work on the same byte columns, so a
 * cursor moved by them lands between characters.
 */
#include "platform/gui/text_buffer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/text_slots.hpp"

namespace korvella::widget {
namespace {

TEST(TextBuffer, TextComesBackAsGivenWithCarriageReturnsInTheirLines) {
    for (const char* text : {"", "a", "a\n", "\n\n", "mov a, b\r\nadd c\r\n", "\xE5\x9B\x9E\xE8\xB7\xAF\nx"}) {
        SCOPED_TRACE(text);
        TextBuffer buffer = make_text_buffer(text);
        EXPECT_EQ(text_of(buffer), text);
        EXPECT_EQ(text_between(buffer, {0, 0}, end_of_text(buffer)), text);
    }
    TextBuffer crlf = make_text_buffer("ab\r\nc");
    EXPECT_EQ(line_count(crlf), 2);
    EXPECT_EQ(crlf.lines[0].bytes, "ab\r");
    EXPECT_EQ(line_end(crlf.lines[0]), 2);
    EXPECT_EQ(end_of_text(crlf), (TextPosition{1, 1}));
}

struct ReplaceCase {
    const char* text;
    TextPosition from;
    TextPosition to;
    const char* inserted;
    const char* result;
    const char* removed;
};

// In the fourth row the ends are swapped first, so "b\nc" between {0, 1} and {1, 1} goes and "a"
// and "d" are joined to the first and last inserted lines. In the last row {5, 9} clamps to {0, 2}
// and {-1, 0} to {0, 0}, which replaces the whole text.
const ReplaceCase REPLACE_CASES[] = {
    {"abc", {0, 1}, {0, 1}, "X", "aXbc", ""},
    {"abc", {0, 3}, {0, 3}, "\n", "abc\n", ""},
    {"ab\ncd\nef", {0, 1}, {2, 1}, "", "af", "b\ncd\ne"},
    {"ab\ncd", {1, 1}, {0, 1}, "1\n2\n3", "a1\n2\n3d", "b\nc"},  // positions in either order
    {"ab\r\ncd", {0, 2}, {1, 0}, "", "abcd", "\r\n"},
    {"ab", {5, 9}, {-1, 0}, "Z", "Z", "ab"},  // positions clamped to the text
};

TEST(TextBuffer, ReplacementsApplyRevertAndApplyAgain) {
    for (const ReplaceCase& c : REPLACE_CASES) {
        SCOPED_TRACE(std::string(c.text) + " <- " + c.inserted);
        TextBuffer buffer = make_text_buffer(c.text);
        TextEdit edit = replace_text(buffer, c.from, c.to, c.inserted);
        EXPECT_EQ(text_of(buffer), c.result);
        EXPECT_EQ(edit.removed, c.removed);
        EXPECT_EQ(edit.inserted, c.inserted);
        // Slots run parallel to bytes, and an edit that splits or joins lines has to keep the two
        // lengths equal.
        for (const TextLine& line : buffer.lines) EXPECT_EQ(line.slots.size(), line.bytes.size());
        revert_edit(buffer, edit);
        EXPECT_EQ(text_of(buffer), c.text);
        apply_edit(buffer, edit);
        EXPECT_EQ(text_of(buffer), c.result);
    }
}

TEST(TextBuffer, InsertedBytesAreDefaultAndTheRestKeepTheirSlots) {
    TextBuffer buffer = make_text_buffer("abcd\nef");
    const int32_t regions[] = {1, 2, 5};
    paint_regions(buffer, regions, 3, 54);
    replace_text(buffer, {0, 2}, {0, 2}, "X\nY");
    EXPECT_EQ(slots_of(buffer), "550|055|55");
}

struct DecodeCase {
    std::string bytes;
    uint32_t code_point;
    int32_t length;
};

TEST(TextBuffer, Utf8DecodesStrictlyAndMalformedBytesReadAsReplacementOfOneByte) {
    const DecodeCase cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE5\x9B\x9E", 0x56DE, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xC0\x80", 0xFFFD, 1},      // overlong
        {"\xED\xA0\x80", 0xFFFD, 1},  // surrogate
        {"\xE5\x9B", 0xFFFD, 1},      // cut short
        {"\xE5"
         "A"
         "B",
         0xFFFD, 1},  // not a continuation
        {"\xF5\x80\x80\x80", 0xFFFD, 1},
        {"\x80", 0xFFFD, 1},
    };
    // A malformed sequence has length 1 whatever its lead byte promised, so a scan moves on by one
    // byte and can pick up a valid character right behind it.
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        DecodedChar decoded = decode_utf8(c.bytes, 0);
        EXPECT_EQ(decoded.code_point, c.code_point);
        EXPECT_EQ(decoded.length, c.length);
    }
    // The literal is split because "\xFF" followed by "b" would be read as one longer hex escape.
    // The characters start at bytes 0, 1, 4 and 5, and the line ends at 6.
    TextLine line{
        "a\xE5\x9B\x9E\xFF"
        "b",
        {},
        -1.0f};
    // These loops end only because each call moves by at least one byte, even over the malformed
    // 0xFF.
    std::vector<int32_t> forward{0};
    while (forward.back() < 6) forward.push_back(next_column(line, forward.back()));
    EXPECT_EQ(forward, (std::vector<int32_t>{0, 1, 4, 5, 6}));
    std::vector<int32_t> backward{6};
    while (backward.back() > 0) backward.push_back(previous_column(line, backward.back()));
    EXPECT_EQ(backward, (std::vector<int32_t>{6, 5, 4, 1, 0}));
}

TEST(TextBuffer, WordsAndWordJumps) {
    TextBuffer buffer = make_text_buffer("  mov r1, 0x1F\nnext");
    const TextLine& line = buffer.lines[0];
    EXPECT_EQ(word_around(line, 3), (std::pair<int32_t, int32_t>{2, 5}));
    EXPECT_EQ(word_around(line, 5), (std::pair<int32_t, int32_t>{5, 6}));  // the blank after "mov"
    EXPECT_EQ(word_around(line, 8), (std::pair<int32_t, int32_t>{8, 9}));  // the comma
    // Column 14 is the end of the line with no character under it, so the word to its left is
    // taken.
    EXPECT_EQ(word_around(line, 14), (std::pair<int32_t, int32_t>{10, 14}));
    // Forwards, blanks are skipped first and then the word, so the jump stops at the end of "mov".
    EXPECT_EQ(next_word_position(buffer, {0, 0}), (TextPosition{0, 5}));
    EXPECT_EQ(next_word_position(buffer, {0, 14}), (TextPosition{1, 0}));
    // Backwards from "0x1F", the blank at 9 is skipped and the comma at 8 counts as a word of its
    // own.
    EXPECT_EQ(previous_word_position(buffer, {0, 10}), (TextPosition{0, 8}));
    EXPECT_EQ(previous_word_position(buffer, {1, 0}), (TextPosition{0, 14}));
}

struct PaintCase {
    const char* name;
    const char* text;
    // Triples of end row, end column and slot. A run starts where the previous one ended, so {0,
    // 2, 1, 0, 5, 2} paints columns 0 to 1 with slot 1 and columns 2 to 4 with slot 2.
    std::vector<int32_t> regions;
    const char* slots;
};

TEST(TextBuffer, RegionsEndRunsClampedToTheText) {
    const PaintCase cases[] = {
        {"runs in order", "ab cd\nef", {0, 2, 1, 0, 5, 2, 1, 2, 3}, "11222|33"},
        {"text after the last run is Default", "ab cd\nef", {0, 2, 1}, "11000|00"},
        {"a run across a line break", "ab\ncd", {1, 1, 4}, "44|40"},
        {"columns past the line's end clamp", "ab\ncd", {0, 99, 4, 1, 1, 5}, "44|50"},
        {"rows past the text are ignored", "ab", {0, 1, 2, 7, 0, 3, 0, 2, 4}, "24"},
        {"a run going backwards is empty", "abcd", {0, 3, 1, 0, 1, 2, 0, 4, 3}, "1113"},
        {"a slot outside the palette is Default", "ab", {0, 1, 60, 0, 2, -1}, "00"},
        {"a carriage return is a column", "ab\r\nc", {0, 3, 6, 1, 1, 7}, "666|7"},
        {"a trailing part of a triple is left out", "ab", {0, 1, 3, 0}, "30"},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer buffer = make_text_buffer(c.text);
        // The count is in integers, not in triples, which is how a list can end in part of a
        // triple.
        paint_regions(buffer, c.regions.data(), static_cast<int32_t>(c.regions.size()), 54);
        EXPECT_EQ(slots_of(buffer), c.slots);
    }
    TextBuffer buffer = make_text_buffer("ab");
    const int32_t regions[] = {0, 2, 5};
    paint_regions(buffer, regions, 3, 54);
    paint_regions(buffer, nullptr, 0, 54);  // an empty list makes everything Default again
    EXPECT_EQ(slots_of(buffer), "00");
}

}  // namespace
}  // namespace korvella::widget
