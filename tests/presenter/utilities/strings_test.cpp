/*
 * Checks the conversion between fixed-size character buffers and strings. Reading stops at the
 * first NUL or at the buffer's end; writing cuts the text so that a NUL always fits.
 */
#include "presenter/utilities/strings.hpp"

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
    // With no NUL at all, the array's size is the limit and all three characters are read.
    const std::array<char, 3> full{'x', 'y', 'z'};
    EXPECT_EQ(buffer_to_string(full), "xyz");
}

struct CopyCase {
    size_t capacity;
    std::string expected_bytes;  // the whole buffer afterwards, which starts as all '#'
};

TEST(CopyToBuffer, WritesWhatFitsAndANulAndLeavesTheRest) {
    // The lengths are passed explicitly because the expected bytes contain a NUL. With capacity 3,
    // two letters and the NUL fit; with capacity 8, the four bytes after the NUL stay '#'.
    const CopyCase cases[] = {
        {8, std::string("abc\0####", 8)},
        {4, std::string("abc\0", 4)},
        {3, std::string("ab\0", 3)},
        {1, std::string("\0", 1)},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.capacity);
        std::string buffer(c.capacity, '#');
        copy_to_buffer("abc", buffer);
        EXPECT_EQ(buffer, c.expected_bytes);
    }
}

TEST(CopyToBuffer, CutsInsideAUtf8SequenceAndRoundTrips) {
    std::string buffer(3, '#');
    copy_to_buffer("a\xC3\xA9", buffer);  // "aé" needs 3 bytes and a NUL
    // The cut counts bytes, not characters, so the first half of the two-byte letter is left
    // before the NUL.
    EXPECT_EQ(buffer, std::string("a\xC3\0", 3));

    std::array<char, 16> field{};
    copy_to_buffer("Register A", field);
    EXPECT_EQ(buffer_to_string(field), "Register A");
}

TEST(CopyToBuffer, ABufferWithoutRoomForTheNulIsRefused) {
    std::string none;
    EXPECT_THROW(copy_to_buffer("abc", none), InternalError);
}

}  // namespace
}  // namespace korvella
