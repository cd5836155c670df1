/*
 * Checks the conversions between fixed char buffers and strings: reading up to the first NUL,
 * stripping blanks, and copying with a cut that leaves room for the NUL. Raw buffers start filled
 * with '#', which tells written bytes from untouched ones. copy_to_buffer leaves what lies behind
 * its NUL as it was, while set_text clears the rest of a TextBuffer.
 */
#include "presenter/gui/strings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

TEST(BufferToString, TextEndsAtTheFirstNul) {
    const std::array<char, 6> stops{'a', 'b', '\0', 'c', '\0', 'd'};
    EXPECT_EQ(buffer_to_string(stops), "ab");
    const std::array<char, 3> empty{'\0', 'x', 'y'};
    EXPECT_EQ(buffer_to_string(empty), "");
    // Without any NUL the text ends with the array, so reading must not run past its size.
    const std::array<char, 3> full{'x', 'y', 'z'};
    EXPECT_EQ(buffer_to_string(full), "xyz");
}

TEST(Strip, DropsTheSixBlanksAtBothEndsOnly) {
    EXPECT_EQ(strip(" \t\n\v\f\ra b\r\f\v\n\t "), "a b");
    EXPECT_EQ(strip(" \t "), "");
    EXPECT_EQ(strip(""), "");
    EXPECT_EQ(strip("\xC2\xA0x"), "\xC2\xA0x") << "a no-break space is no blank here";
}

struct CopyCase {
    size_t capacity;
    // The cases build it with an explicit length, as a plain literal would end at its first NUL.
    std::string expected_bytes;  // the whole buffer afterwards, which starts as all '#'
};

TEST(CopyToBuffer, WritesWhatFitsAndANulAndLeavesTheRest) {
    const CopyCase cases[] = {
        {8, std::string("abc\0####", 8)},
        {4, std::string("abc\0", 4)},
        {3, std::string("ab\0", 3)},
        {1, std::string("\0", 1)},
    };
    // With capacity 8, "abc" and the NUL take four bytes and four '#' stay. With 3, one byte is
    // kept for the NUL, so "ab" is left.
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.capacity);
        std::string buffer(c.capacity, '#');
        copy_to_buffer("abc", buffer);
        EXPECT_EQ(buffer, c.expected_bytes);
    }
}

TEST(CopyToBuffer, CutsBeforeACharacterThatDoesNotFitWhole) {
    struct Utf8Case {
        const char* text;
        size_t capacity;
        std::string expected_text;
    };
    // One byte goes to the NUL. In the "€€" case that leaves 5 of 6 bytes: the first sign takes 3,
    // the second would need 6 in all and is dropped whole.
    const Utf8Case cases[] = {
        {"a\xC3\xA9", 3, "a"},                       // "aé": the 2-byte é needs 2 bytes before the NUL
        {"a\xC3\xA9", 4, "a\xC3\xA9"},               // fits exactly
        {"\xE2\x82\xAC\xE2\x82\xAC", 6, "\xE2\x82\xAC"},  // "€€"
        {"\xF0\x9F\x99\x82x", 4, ""},               // a 4-byte character and 3 bytes of room
        {"\xF0\x9F\x99\x82x", 5, "\xF0\x9F\x99\x82"},
        {"ab\x80\x80\x80\x80\x80", 5, "ab\x80\x80"},  // not UTF-8: cut by bytes, never further back
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string buffer(c.capacity, '#');
        copy_to_buffer(c.text, buffer);
        EXPECT_EQ(buffer_to_string(buffer), c.expected_text);
        // The NUL stands right behind the cut text, not at the end of the buffer.
        EXPECT_EQ(buffer[c.expected_text.size()], '\0');
    }

    std::array<char, 16> field{};
    copy_to_buffer("Register A", field);
    EXPECT_EQ(buffer_to_string(field), "Register A");
}

TEST(TextBuffer, HoldsItsCapacityAndIsNulFilledAfterTheText) {
    TextBuffer<8> buffer = make_text_buffer<8>("abcdef");
    // The shorter text must leave nothing of "abcdef" behind: all six bytes after "xy" are NUL.
    set_text(buffer, "xy");
    EXPECT_EQ(std::string(buffer.data(), TextBuffer<8>::capacity()), std::string("xy\0\0\0\0\0\0", 8));
    EXPECT_EQ(text_of(buffer), "xy");
    // Ten digits meet a capacity of 8, so seven are kept and the last byte is the NUL.
    set_text(buffer, "0123456789");
    EXPECT_EQ(text_of(buffer), "0123456");
    EXPECT_EQ(text_of(TextBuffer<30>{}), "");
}

TEST(CopyToBuffer, ABufferWithoutRoomForTheNulIsRefused) {
    // An empty string has zero bytes, too few even for the NUL, so the copy throws instead of
    // writing past the end.
    std::string none;
    EXPECT_THROW(copy_to_buffer("abc", none), InternalError);
}

}  // namespace
}  // namespace korvella
