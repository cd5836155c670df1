// Two layouts of the same code: where they first differ, which is what refuses code that is not
// position-independent.
#include "pic_check.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

std::vector<uint8_t> bytes_of(const LinkedImage& image) { return {image.at, image.at + image.size}; }

// Movable code: calls within the text, small and spanning whole huge pages; and code that holds an address, a
// pointer set to a variable's address, which the link writes.
std::string movable_c(int statements) {
    std::string text = "static int step(int x) {\n";
    for (int k = 0; k < statements; ++k) text += "    x = x * 3 + " + std::to_string(k) + ";\n";
    return text + "    return x;\n}\nint entry(void) { return step(21); }\n";
}
constexpr const char* ADDRESS_HOLDING_C = "static int counter;\nint* at = &counter;\nint entry(void) { return *at; }\n";

TEST(PositionIndependentLink, KeepsMovableCodeAndRefusesCodeThatHoldsAnAddress) {
    for (const int statements : {1, 400'000}) {
        SCOPED_TRACE(statements);
        TccObject movable = compile_c_to_object(movable_c(statements));
        ASSERT_GE(movable.fd, 0) << movable.error;
        LinkedImage here = link_object(movable, "entry");
        const MovableCode code = link_position_independent(movable, "entry");
        EXPECT_EQ(code.error, "");
        EXPECT_EQ(code.bytes, bytes_of(here));
        EXPECT_EQ(code.entry, here.entry);
        EXPECT_NE(link_position_independent(movable, "no_such_entry").error.find("no entry point no_such_entry"),
                  std::string::npos);
        if (statements > 1) {
            EXPECT_GT(code.bytes.size(), size_t(4) << 20);
        }
        unmap_image(here);
        close_object(movable);
    }
    TccObject holding = compile_c_to_object(ADDRESS_HOLDING_C);
    ASSERT_GE(holding.fd, 0) << holding.error;
    EXPECT_NE(link_position_independent(holding, "entry").error.find("is not position-independent"), std::string::npos);
    close_object(holding);
}

}  // namespace
