#include "outline.hpp"

#include <gtest/gtest.h>

#include <string>

#include "checker.hpp"
#include "parser.hpp"

namespace simlang {
namespace {

// One function of `steps` short statements that share one variable.
Program long_function(int steps) {
    std::string text = "def vi(x: Int) Int { return x }\ndef work() Int {\nvar total = vi(0)\n";
    for (int k = 0; k < steps; ++k) text += "total += vi(" + std::to_string(k % 7) + ")\n";
    text += "return total\n}\nlet done = work()\n";
    return check_program(parse_program(text));
}

TEST(OutlineSegments, ABoundCutsALongRunIntoSeveralSegments) {
    Program whole = long_function(3'000);
    outline_segments(whole);
    EXPECT_EQ(whole.segments.size(), 1u);
    Program bounded = long_function(3'000);
    outline_segments(bounded, 2'000);
    EXPECT_GE(bounded.segments.size(), 4u);
    // The cut shares the running total through the function's frame, and both layouts differ.
    EXPECT_NE(layout_fingerprint(whole), layout_fingerprint(bounded));
}

TEST(OutlineSegments, OnlyTextsAboveTheBoundGetBoundedSegments) {
    constexpr uint64_t MIB = uint64_t(1) << 20;
    const struct {
        uint64_t text_bytes;
        int max_size;
    } cases[] = {
        {0, 0},
        {BOUNDED_SEGMENTS_TEXT_BYTES, 0},
        {BOUNDED_SEGMENTS_TEXT_BYTES + 1, 39'321},
        {4'119'426, 51'492},  // a routed board of 10,000 components: 5 segments
        {15 * MIB, 196'608},
        {16 * MIB, SEGMENT_MAX_SIZE},
        {40 * MIB, SEGMENT_MAX_SIZE},
    };
    for (const auto& c : cases) EXPECT_EQ(segment_max_size(c.text_bytes), c.max_size) << c.text_bytes;
}

TEST(FrameGroups, CapturedVariablesFillGroupsInIndexOrder) {
    Program program = long_function(10);
    const int function = 1;
    for (int k = 0; k < FRAME_GROUP_SIZE + 2; ++k)
        program.variables.push_back({.function = function, .captured = true});
    program.variables.push_back({.function = function, .captured = false});
    const std::vector<int> groups = frame_groups(program);
    const size_t first = program.variables.size() - size_t(FRAME_GROUP_SIZE) - 3;
    int seen_in_function = 0;
    for (size_t v = 0; v < first; ++v) {
        if (program.variables[v].function == function && program.variables[v].captured) ++seen_in_function;
    }
    EXPECT_EQ(groups[first], seen_in_function / FRAME_GROUP_SIZE);
    EXPECT_EQ(groups[first + FRAME_GROUP_SIZE + 1], (seen_in_function + FRAME_GROUP_SIZE + 1) / FRAME_GROUP_SIZE);
    EXPECT_EQ(groups.back(), -1);
    EXPECT_EQ(groups[0], -1);  // the random generator's state is a global
}

}  // namespace
}  // namespace simlang
