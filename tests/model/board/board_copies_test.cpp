#include "model/board/board_copies.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace korvella {
namespace {

// Long enough for several ranges, so that what each range picks must be put back in order.
constexpr size_t LONG_LIST = 3 * BUILD_PASS_RANGE + 17;

std::vector<size_t> one_pass(size_t count, bool (*is_picked)(size_t)) {
    std::vector<size_t> picked{};
    for (size_t k = 0; k < count; ++k) {
        if (is_picked(k)) picked.push_back(k);
    }
    return picked;
}

struct PickCase {
    const char* name;
    size_t count;
    bool (*is_picked)(size_t);
};

const PickCase PICK_CASES[] = {
    {"nothing in a long list", LONG_LIST, [](size_t) { return false; }},
    {"everything in a long list", LONG_LIST, [](size_t) { return true; }},
    {"every seventh in a long list", LONG_LIST, [](size_t k) { return k % 7 == 3; }},
    {"a few on both sides of range ends", LONG_LIST,
     [](size_t k) { return k % BUILD_PASS_RANGE == 0 || k % BUILD_PASS_RANGE == BUILD_PASS_RANGE - 1; }},
    {"a short list, on one thread", 40, [](size_t k) { return k % 3 == 0; }},
    {"an empty list", 0, [](size_t) { return true; }},
};

TEST(PickInBoardRanges, PicksInIncreasingOrderAsOnePassDoes) {
    for (const PickCase& c : PICK_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pick_in_board_ranges(c.count, c.is_picked), one_pass(c.count, c.is_picked));
    }
}

// The scan for a board's changes throws at the first bad element; so must the scan in ranges.
TEST(PickInBoardRanges, ThrowsWhatTheLowestFailingPositionThrew) {
    const std::vector<size_t> bad = {BUILD_PASS_RANGE + 5, 2 * BUILD_PASS_RANGE + 1, LONG_LIST - 1};
    const auto scan = [&](size_t k) {
        for (size_t at : bad) {
            if (k == at) throw std::runtime_error(std::to_string(k));
        }
        return true;
    };
    try {
        pick_in_board_ranges(LONG_LIST, scan);
        FAIL() << "no throw";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), std::to_string(bad.front()));
    }
}

}  // namespace
}  // namespace korvella
