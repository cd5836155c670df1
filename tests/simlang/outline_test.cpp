#include "outline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "checker.hpp"
#include "parser.hpp"
#include "same_table.hpp"

namespace simlang {
namespace outline_test {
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

// Filled to the bound one after the other, the segments ended in a short rest, and the C text's parts, which
// wait for their largest segment, came out uneven.
TEST(OutlineSegments, ABoundCutsALongRunIntoSegmentsOfAboutOneSize) {
    Program bounded = long_function(2'800);
    outline_segments(bounded, 2'000);
    ASSERT_GE(bounded.segments.size(), 4u);
    int fewest = int(bounded.actions.size()), most = 0;
    for (int segment : bounded.segments) {
        const int statements = bounded.blocks[size_t(bounded.functions[size_t(segment)].body)].count;
        fewest = std::min(fewest, statements);
        most = std::max(most, statements);
    }
    EXPECT_LE(most - fewest, 1) << fewest << " to " << most << " statements";
}

// A function large enough to be measured and placed on several threads: statements with and without calls,
// variables that one segment uses alone and others that several share, and a loop, inside an `if`, whose long
// body is cut too.
Program large_function() {
    std::string text = "def vi(x: Int) Int { return x }\ndef work(seed: Int) Int {\nvar total = seed\nvar k = 0\n";
    auto statements = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            const std::string n = std::to_string(i);
            switch (i % 4) {
            case 0: text += "let t" + n + " = vi(" + std::to_string(i % 7) + ") + total\n"; break;
            case 1: text += "total = total ^ t" + std::to_string(i - 1) + "\n"; break;
            case 2: text += "total += " + n + " * seed\n"; break;
            case 3: text += "if total > " + n + " { total -= 1 }\n"; break;
            }
        }
    };
    statements(0, 3'000);
    text += "if seed > 0 {\nwhile k < 3 {\n";
    statements(3'000, 2'000);
    text += "k += 1\n}\n}\n";
    statements(5'000, 1'000);
    text += "return total + t5000\n}\nlet done = work(5)\n";
    return check_program(parse_program(text));
}

auto fields(const Variable& v) { return std::tie(v.name, v.type, v.function, v.captured, v.outlined); }
auto fields(const Function& f) {
    return std::tie(f.name, f.line, f.params, f.body, f.parent, f.has_nested, f.segment, f.chunk);
}
auto fields(const Action& a) {
    return std::tie(a.kind, a.line, a.a, a.b, a.var, a.body, a.else_body, a.first, a.count);
}
auto fields(const Value& v) { return std::tie(v.kind, v.type, v.a, v.b, v.c, v.first, v.count, v.id); }
auto fields(const ActionBlock& b) { return std::tie(b.first, b.count); }
auto fields(const std::pair<int, int>& call) { return std::tie(call.first, call.second); }
auto fields(const int& i) { return std::tie(i); }

template <typename List>
::testing::AssertionResult same_table(const char* table, const List& got, const List& want) {
    return simlang_test::same_table(table, got, want, [](const auto& row) { return fields(row); });
}

TEST(OutlineSegments, AnyNumberOfThreadsCutsAsOneDoes) {
    for (int max_size : {0, 2'000}) {
        SCOPED_TRACE(max_size);
        Program want = large_function();
        outline_segments_on_threads(want, max_size, 1);
        ASSERT_GE(want.segments.size(), max_size == 0 ? 3u : 10u);
        int moved = 0, shared = 0;
        for (const Variable& v : want.variables) {
            moved += v.function > 1;
            shared += v.outlined;
        }
        EXPECT_GT(moved, 0);
        EXPECT_GT(shared, 0);
        for (unsigned threads : {2u, 3u, 5u, 8u}) {
            SCOPED_TRACE(threads);
            Program got = large_function();
            outline_segments_on_threads(got, max_size, threads);
            EXPECT_TRUE(same_table("functions", got.functions, want.functions));
            EXPECT_TRUE(same_table("variables", got.variables, want.variables));
            EXPECT_TRUE(same_table("calls", got.calls, want.calls));
            EXPECT_TRUE(same_table("segments", got.segments, want.segments));
            EXPECT_TRUE(same_table("actions", got.actions, want.actions));
            EXPECT_TRUE(same_table("values", got.values, want.values));
            EXPECT_TRUE(same_table("blocks", got.blocks, want.blocks));
            EXPECT_TRUE(same_table("action_lists", got.action_lists, want.action_lists));
            EXPECT_EQ(layout_fingerprint(got), layout_fingerprint(want));
        }
    }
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

int chunks(const Program& program) {
    int count = 0;
    for (const Function& f : program.functions) count += f.chunk;
    return count;
}

// A segment up to the bound stays one function and the program is as before; a larger one is cut into chunks.
TEST(OutlineChunks, OnlySegmentsAboveTheBoundAreCut) {
    const struct {
        int steps;
        int whole_max;
        bool cut;
    } cases[] = {
        {1'000, WHOLE_SEGMENT_MAX_SIZE, false},  // some 3,000 nodes: several chunks before the bound
        {10'000, WHOLE_SEGMENT_MAX_SIZE, true},
        {1'000, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Program want = long_function(c.steps);
        outline_segments(want);
        ASSERT_EQ(want.segments.size(), 1u);
        Program got = want;
        outline_chunks(got, c.whole_max);
        if (!c.cut) {
            EXPECT_TRUE(same_table("functions", got.functions, want.functions));
            EXPECT_TRUE(same_table("variables", got.variables, want.variables));
            EXPECT_TRUE(same_table("action_lists", got.action_lists, want.action_lists));
            continue;
        }
        EXPECT_GE(chunks(got), 2);
    }
}

TEST(OutlineChunks, OnlySmallTextsKeepSegmentsWhole) {
    const struct {
        uint64_t text_bytes;
        int whole_max;
    } cases[] = {
        {0, WHOLE_SEGMENT_MAX_SIZE},
        {BOUNDED_SEGMENTS_TEXT_BYTES, WHOLE_SEGMENT_MAX_SIZE},
        {BOUNDED_SEGMENTS_TEXT_BYTES + 1, 0},
        {4'406'550, 0},  // random bits of 10,000 components
    };
    for (const auto& c : cases) EXPECT_EQ(whole_segment_max_size(c.text_bytes), c.whole_max) << c.text_bytes;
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

// Past FRAME_GROUP_SIZE squared, neither the groups nor the list of them outgrows the square root of the
// frame: a field is then found in two lists of some hundreds however large the circuit.
TEST(FrameGroups, LargeFramesGetAboutAsManyGroupsAsEachHolds) {
    const struct {
        int64_t captured;
        int group_size;
    } cases[] = {
        {0, FRAME_GROUP_SIZE},
        {FRAME_GROUP_SIZE * FRAME_GROUP_SIZE, FRAME_GROUP_SIZE},
        {FRAME_GROUP_SIZE * FRAME_GROUP_SIZE + 1, 2 * FRAME_GROUP_SIZE},
        {150'000, 7 * FRAME_GROUP_SIZE},
        {4'000'000, 32 * FRAME_GROUP_SIZE},
    };
    for (const auto& c : cases) EXPECT_EQ(frame_group_size(c.captured), c.group_size) << c.captured;

    Program program{};
    program.functions.resize(2);
    constexpr int CAPTURED = 20'000;
    for (int k = 0; k < CAPTURED; ++k) program.variables.push_back({.function = k % 2, .captured = true});
    const std::vector<int> groups = frame_groups(program);
    const int size = frame_group_size(CAPTURED / 2);
    EXPECT_EQ(size, 2 * FRAME_GROUP_SIZE);
    EXPECT_EQ(groups[0], 0);
    EXPECT_EQ(groups[2 * size - 2], 0);  // the function's variables are counted apart from the other's
    EXPECT_EQ(groups[2 * size], 1);
    EXPECT_EQ(groups.back(), (CAPTURED / 2 - 1) / size);
}

}  // namespace
}  // namespace outline_test
}  // namespace simlang
