#include "model/isa_spec/line_info.hpp"

#include <gtest/gtest.h>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

using Bytes = std::vector<int64_t>;

struct Record {
    const char* file;
    int64_t start;
    int64_t line;
};

CompleteLineInformation recorded(const std::vector<Record>& records) {
    CompleteLineInformation li = new_line_info();
    for (const Record& r : records) add_line(li, r.file, r.start, r.line);
    return li;
}

TEST(LineInfo, SkippedLinesInOneSegment) {
    CompleteLineInformation li = recorded({{"main", 0, 1}, {"main", 2, 4}});
    ASSERT_EQ(li.segments.size(), 1u);
    EXPECT_EQ(li.segments[0], (FileLineInformation{0, 3, "main", {0, -1, -1, 2}}));
    FileLineInformation top = done(li, 5);
    EXPECT_EQ(top, (FileLineInformation{0, 5, "main", {0, 2, 2, 2}}));
    const std::pair<int64_t, int64_t> byte_lines[] = {{0, 1}, {1, 1}, {2, 4}, {4, 4}, {7, 4}, {-1, 0}};
    for (const auto& [byte, line] : byte_lines) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(get_line_from_byte(top, byte), line);
    }
    EXPECT_EQ(get_byte_from_line(li, {"main", 4}), Bytes{2});
    for (int64_t line : {0, 2, 3, 5}) EXPECT_EQ(get_byte_from_line(li, {"main", line}), Bytes{});
    EXPECT_EQ(get_byte_from_line(li, {"other", 1}), Bytes{});
}

TEST(LineInfo, IncludedFileAndAnEmptySegment) {
    CompleteLineInformation li = recorded(
        {{"top", 0, 1}, {"top", 2, 2}, {"lib", 2, 1}, {"lib", 3, 2}, {"top", 3, 3}, {"top", 3, 3}, {"top", 5, 4}});
    FileLineInformation top = done(li, 5);
    EXPECT_EQ(li.segments, (std::vector<FileLineInformation>{
                               {0, 2, "top", {0, 2}}, {2, 3, "lib", {2, 3}}, {3, 5, "top", {-1, -1, 3, 5}}}));
    EXPECT_EQ(top, (FileLineInformation{0, 5, "top", {0, 2, 3, 5}}));
    const std::pair<int64_t, int64_t> byte_lines[] = {{2, 2}, {3, 3}, {4, 3}, {5, 4}, {9, 4}};
    for (const auto& [byte, line] : byte_lines) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(get_line_from_byte(top, byte), line);
    }
    EXPECT_EQ(get_byte_from_line(li, {"top", 3}), Bytes{3});
    EXPECT_EQ(get_byte_from_line(li, {"top", 2}), Bytes{2});
    EXPECT_EQ(get_byte_from_line(li, {"lib", 1}), Bytes{2});
    EXPECT_EQ(get_byte_from_line(li, {"lib", 3}), Bytes{});
}

TEST(LineInfo, FileIncludedTwiceGivesAnOffsetPerInclusion) {
    CompleteLineInformation li = recorded({{"top", 0, 1}, {"lib", 0, 1}, {"top", 4, 2}, {"lib", 4, 1}, {"top", 8, 3}});
    done(li, 9);
    EXPECT_EQ(get_byte_from_line(li, {"lib", 1}), (Bytes{0, 4}));
}

TEST(LineInfo, SharedStartGivesTheLastLineAndEveryLineTheStart) {
    CompleteLineInformation li = recorded({{"main", 0, 1}, {"main", 0, 2}, {"main", 0, 3}, {"main", 2, 4}});
    FileLineInformation top = done(li, 3);
    EXPECT_EQ(get_line_from_byte(top, 0), 3);
    for (int64_t line : {1, 2, 3}) EXPECT_EQ(get_byte_from_line(li, {"main", line}), Bytes{0});
}

// A later stretch of the top file that records fewer lines than an earlier
// one must not cut the lines the earlier one recorded from the table.
TEST(LineInfo, MergedTableNeverShrinks) {
    CompleteLineInformation li = recorded({{"top", 0, 1}, {"top", 2, 2}, {"top", 4, 3}, {"lib", 6, 1}, {"top", 6, 1}});
    FileLineInformation top = done(li, 8);
    EXPECT_EQ(top.l2b, (Bytes{0, 2, 4}));
    EXPECT_EQ(get_line_from_byte(top, 5), 3);
}

TEST(LineInfo, EmptyInformation) {
    CompleteLineInformation li = new_line_info();
    EXPECT_TRUE(li.segments.empty());
    EXPECT_EQ(get_byte_from_line(li, {"main", 1}), Bytes{});
    EXPECT_EQ(done(li, 0), (FileLineInformation{0, 0, "", {}}));
    EXPECT_EQ(get_line_from_byte(FileLineInformation{}, 12), 0);
}

std::string check_failure(const std::vector<Record>& records) {
    try {
        recorded(records);
    } catch (const InternalError& e) {
        return e.expression + " / " + e.sentence;
    }
    return "<none>";
}

TEST(LineInfo, CallerContractIsChecked) {
    EXPECT_EQ(check_failure({{"main", 4, 1}}), "start_byte == 0 / Output should start at byte 0");
    EXPECT_EQ(check_failure({{"main", 0, 0}}),
              "line > static_cast<int64_t>(segment.l2b.size()) / Duplicate line insertion for 0");
    EXPECT_EQ(check_failure({{"main", 0, 1}, {"main", 4, 2}, {"main", 3, 3}}),
              "segment.l2b.empty() || segment.l2b.back() <= start_byte / Invalid start_byte insertion");
    EXPECT_EQ(check_failure({{"main", 0, 1}, {"main", 4, 2}, {"lib", 3, 1}}), "start_byte >= previous.end_byte - 1 / ");
}

}  // namespace
}  // namespace korvella
