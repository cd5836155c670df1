// Two layouts of the same code: where they first differ, which is what refuses code that is not
// position-independent.
#include "pic_check.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace simlang;

LinkedImage image_of(std::vector<uint8_t>& bytes, uint64_t entry = 0) {
    LinkedImage image{};
    image.at = bytes.data();
    image.size = bytes.size();
    image.mapped = bytes.size();
    image.entry = entry;
    return image;
}

struct DifferenceCase {
    const char* name;
    std::vector<size_t> changed_bytes;
    int64_t expected;
};

TEST(FirstDifference, NamesTheFirstByteThatDiffers) {
    constexpr size_t SIZE = 100'000;
    const DifferenceCase cases[] = {
        {"equal", {}, -1},
        {"first byte", {0}, 0},
        {"a middle byte and a later one", {54'321, 70'000}, 54'321},
        {"last byte", {SIZE - 1}, int64_t(SIZE - 1)},
    };
    std::vector<uint8_t> a(SIZE);
    for (size_t i = 0; i < SIZE; ++i) a[i] = uint8_t(i * 7);
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = a;
        for (size_t at : c.changed_bytes) b[at] ^= 0x40;
        EXPECT_EQ(first_difference(image_of(a), image_of(b)), c.expected);
    }
}

TEST(FirstDifference, LayoutsOfOtherSizesOrEntriesDifferAtTheStart) {
    std::vector<uint8_t> a(64, 1);
    std::vector<uint8_t> same = a;
    std::vector<uint8_t> longer(65, 1);
    EXPECT_EQ(first_difference(image_of(a), image_of(longer)), 0);
    EXPECT_EQ(first_difference(image_of(a, 8), image_of(same, 16)), 0);
}

}  // namespace
