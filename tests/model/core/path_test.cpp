/*
 * Pins down how grid paths are built, queried and edited by comparing whole Path values, so start,
 * finish and segment list are checked together. Builders come first, then read-only queries, then
 * edits that shorten, split, reverse or move a path. Larger input sets sit in case tables that one
 * test loops over, with the case name added to the failure trace, while errors and odd inputs are
 * mostly called directly. Two shared paths recur: one with a corner, and a teleport whose segments
 * do not lead to its finish.
 */
#include "model/core/path.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

// Segments are written {direction, length}.
const Path L_PATH{{0, 0}, {2, 2}, {{0, 2}, {2, 2}}};
// Walking the one step right from (0, 0) ends at (1, 0), not at the stored finish (5, 5). That
// mismatch shows whether a function walks the segments or trusts the finish.
const Path TELEPORT{{0, 0}, {5, 5}, {{0, 1}}};

struct PointListCase {
    const char* name;
    std::vector<Point> points;
    Path expected;
};

// Neighbours at most one cell apart on both axes form a step. One jump or repeated cell anywhere
// turns the whole list into a single {0, 1} segment between the first and last point. The last row
// takes one step in each direction and so serves as a key: 0 is +x, 2 is +y, 4 is -x, 6 is -y, and
// the odd numbers are the diagonals between them.
const PointListCase POINT_LIST_CASES[] = {
    {"runs merge into segments", {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}}, {{0, 0}, {4, 2}, {{0, 2}, {1, 2}}}},
    {"a jump teleports", {{0, 0}, {2, 0}}, {{0, 0}, {2, 0}, {{0, 1}}}},
    {"a jump after a run discards the run", {{0, 0}, {1, 0}, {2, 0}, {7, 7}}, {{0, 0}, {7, 7}, {{0, 1}}}},
    {"a repeated cell teleports", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, {{0, 0}, {2, 0}, {{0, 1}}}},
    {"one point is a tombstone", {{3, 4}}, {{3, 4}, {3, 4}, {}}},
    {"a step across the edge wraps", {{32767, 0}, {-32768, 0}, {-32767, 0}}, {{32767, 0}, {-32767, 0}, {{0, 2}}}},
    {"every direction",
     {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {0, 0}},
     {{0, 0}, {0, 0}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}}},
};

TEST(PathBuild, PointListToPath) {
    for (const PointListCase& c : POINT_LIST_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(point_list_to_path(c.points), c.expected);
    }
    // With no points there is no start cell to store, so this is an error, whereas one point still
    // gives a path without segments.
    EXPECT_THROW(point_list_to_path({}), IndexError);
}

// More than 65,535 points: the counter must not wrap and a run must fit one segment.
TEST(PathBuild, PointListLongerThanASegmentSplitsTheRun) {
    std::vector<Point> points{};
    // The cast wraps x from 32767 to -32768 at i = 32768. That pair must still count as a step
    // right, or the run would become a teleport. 70,000 points make 69,999 steps, which is 65,535
    // + 4,464.
    for (int i = 0; i < 70000; ++i) points.push_back(p(static_cast<int16_t>(i), 5));
    Path path = point_list_to_path(points);
    EXPECT_EQ(path.segments, (std::vector<Segment>{{0, 65535}, {0, 4464}}));
    EXPECT_EQ(path.finish, points.back());
}

TEST(PathBuild, NewPathWalksToTheFinish) {
    // The finish is computed from the segments: three steps down reach (5, 8) and one more reaches
    // (5, 9). The two segments share a direction but stay separate, unlike the runs merged by
    // point_list_to_path.
    EXPECT_EQ(new_path(p(5, 5), {{2, 3}, {2, 1}}), (Path{{5, 5}, {5, 9}, {{2, 3}, {2, 1}}}));
    EXPECT_EQ(new_path(p(32767, 0), {{0, 2}}).finish, p(-32767, 0));  // steps wrap
    EXPECT_EQ(new_path(p(1, 1), {}), empty_path(p(1, 1)));
    EXPECT_THROW(new_path(p(0, 0), {{0, 1}, {8, 1}}), IndexError);
    // The length comes first in the call but second in the Segment, so swapped arguments would go
    // unnoticed by the compiler.
    EXPECT_EQ(new_segment(4, 3), (Segment{3, 4}));
    EXPECT_THROW(new_segment(0, 3), InternalError);
    EXPECT_EQ(teleport_path(p(0, 0), p(5, 5)), TELEPORT);
}

TEST(PathQuery, LengthsAndSegments) {
    EXPECT_EQ(length(L_PATH), 4);
    // The length is the sum of the segment lengths, so it is 0 here although start and finish are
    // far apart.
    EXPECT_EQ(length(INVALID_PATH), 0);
    EXPECT_EQ(draw_segment_count(L_PATH), 2);
    EXPECT_EQ(get_segment(L_PATH, 1), (Segment{2, 2}));
    EXPECT_THROW(get_segment(L_PATH, 2), IndexError);
    EXPECT_TRUE(is_tombstone(INVALID_PATH));
    EXPECT_FALSE(has_segments(INVALID_PATH));
    EXPECT_TRUE(has_segments(TELEPORT));

    EXPECT_TRUE(is_path_short(Path{{0, 0}, {1, 0}, {{0, 1}}}));
    // Exactly one step in total counts as short: two steps fail whether they lie in one segment or
    // in two, and so does a path with none.
    EXPECT_FALSE(is_path_short(Path{{0, 0}, {2, 0}, {{0, 2}}}));
    EXPECT_FALSE(is_path_short(Path{{0, 0}, {1, 1}, {{0, 1}, {2, 1}}}));
    EXPECT_FALSE(is_path_short(INVALID_PATH));
}

struct InCase {
    const char* name;
    Path path;
    Point point;
    bool expected;
};

// Membership follows the segments from the start, so a finish that the walk does not reach is not
// on the path. Without segments the start and the finish are the two cells that match, and nothing
// between them does.
const InCase IN_CASES[] = {
    {"start", L_PATH, {0, 0}, true},
    {"inner cell", L_PATH, {2, 1}, true},
    {"finish", L_PATH, {2, 2}, true},
    {"beside the route", L_PATH, {1, 1}, false},
    {"teleport walks one step right", TELEPORT, {1, 0}, true},
    {"teleport finish is not walked", TELEPORT, {5, 5}, false},
    {"tombstone start", INVALID_PATH, {-32768, 0}, true},
    {"tombstone yields its finish", INVALID_PATH, {0, 0}, true},
    {"tombstone has two cells only", INVALID_PATH, {1, 0}, false},
    {"cells wrap", {{32767, 3}, {-32768, 3}, {{0, 1}}}, {-32768, 3}, true},
};

TEST(PathQuery, InWalksTheCells) {
    for (const InCase& c : IN_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(in(c.point, c.path), c.expected);
    }
    // A bad direction fails once the walk reaches it, not before.
    Path bad{{0, 0}, {0, 0}, {{0, 1}, {9, 1}}};
    EXPECT_TRUE(in(p(1, 0), bad));
    EXPECT_THROW(in(p(7, 7), bad), IndexError);
}

TEST(PathQuery, PathPointsWalkEveryCell) {
    EXPECT_EQ(path_points(Path{{0, 0}, {1, 2}, {{0, 1}, {2, 2}}}), (std::vector<Point>{{0, 0}, {1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(path_points(Path{{4, 4}, {6, 6}, {}}), (std::vector<Point>{{4, 4}, {6, 6}})) << "no segments: both ends";
    EXPECT_THROW(path_points(Path{{0, 0}, {0, 0}, {{9, 1}}}), IndexError);
}

struct MidpointCase {
    const char* name;
    Path path;
    Point point;  // half-cell units
    uint8_t direction;
};

// Coordinates are doubled so that a middle between two cells stays a whole number: three steps
// from (10, -4) have their middle at x = 11.5, stored as 23, and y = -4 becomes -8. The direction
// is that of the segment holding the middle, which is why a path without segments has to throw.
const MidpointCase MIDPOINT_CASES[] = {
    {"odd length", {{0, 0}, {3, 0}, {{0, 3}}}, {3, 0}, 0},
    {"middle on a corner takes the earlier segment", L_PATH, {4, 0}, 0},
    {"one step", {{0, 0}, {1, 0}, {{0, 1}}}, {1, 0}, 0},
    {"middle in the second segment", {{0, 0}, {1, 3}, {{0, 1}, {2, 3}}}, {2, 2}, 2},
    {"away from the origin", {{10, -4}, {13, -4}, {{0, 3}}}, {23, -8}, 0},
};

TEST(PathQuery, MidpointInHalfCells) {
    for (const MidpointCase& c : MIDPOINT_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(midpoint(c.path), std::make_pair(c.point, c.direction));
    }
    EXPECT_THROW(midpoint(INVALID_PATH), InternalError);
}

struct PopCase {
    const char* name;
    Path before;
    Path after_first;
    Path after_last;
};

// Popping moves one end a single step inwards and leaves the other alone, until the last step
// goes. Then both ends become (32767, 0) and the segment list is empty.
const PopCase POP_CASES[] = {
    {"shortens the segment", {{0, 0}, {3, 0}, {{0, 3}}}, {{1, 0}, {3, 0}, {{0, 2}}}, {{0, 0}, {2, 0}, {{0, 2}}}},
    {"drops a one-step segment",
     {{0, 0}, {1, 2}, {{0, 1}, {2, 2}}},
     {{1, 0}, {1, 2}, {{2, 2}}},
     {{0, 0}, {1, 1}, {{0, 1}, {2, 1}}}},
    // Written out, not copied from one named Path: g++ 12 at -O3 warns falsely ("may be used uninitialized")
    // about the copy.
    {"last cell moves far away",
     {{0, 0}, {1, 0}, {{0, 1}}},
     {{32767, 0}, {32767, 0}, {}},
     {{32767, 0}, {32767, 0}, {}}},
    {"tombstone unchanged", INVALID_PATH, INVALID_PATH, INVALID_PATH},
};

TEST(PathEdit, PopFirstAndLast) {
    for (const PopCase& c : POP_CASES) {
        SCOPED_TRACE(c.name);
        // Each function edits its argument in place, so both start from a fresh copy of the case.
        Path first = c.before;
        pop_first(first);
        EXPECT_EQ(first, c.after_first);
        Path last = c.before;
        pop_last(last);
        EXPECT_EQ(last, c.after_last);
    }
    // A segment of length 0 has no step to take off, so both functions must refuse it.
    Path empty_segment{{0, 0}, {0, 0}, {{0, 0}}};
    EXPECT_THROW(pop_first(empty_segment), InternalError);
    EXPECT_THROW(pop_last(empty_segment), InternalError);
}

struct SplitCase {
    const char* name;
    Path path;
    int64_t distance;
    Path first;
    Path second;
};

const Path STRAIGHT{{0, 0}, {4, 0}, {{0, 4}}};

// The distance counts steps from the start, and both halves hold the cut cell: cutting four steps
// at 3 gives one half ending at (3, 0) and one beginning there. Zero or less puts everything in
// the second half. A cut on a corner falls between two segments and leaves no zero-length one
// behind.
const SplitCase SPLIT_CASES[] = {
    {"inside a segment", STRAIGHT, 3, {{0, 0}, {3, 0}, {{0, 3}}}, {{3, 0}, {4, 0}, {{0, 1}}}},
    {"at the start", STRAIGHT, 0, {{0, 0}, {0, 0}, {}}, STRAIGHT},
    {"before the start", STRAIGHT, std::numeric_limits<int64_t>::min(), {{0, 0}, {0, 0}, {}}, STRAIGHT},
    {"at the end", STRAIGHT, 4, STRAIGHT, {{4, 0}, {4, 0}, {}}},
    {"on a corner", L_PATH, 2, {{0, 0}, {2, 0}, {{0, 2}}}, {{2, 0}, {2, 2}, {{2, 2}}}},
    {"after a corner", L_PATH, 3, {{0, 0}, {2, 1}, {{0, 2}, {2, 1}}}, {{2, 1}, {2, 2}, {{2, 1}}}},
    {"finishes are walked, not copied", TELEPORT, 0, {{0, 0}, {0, 0}, {}}, {{0, 0}, {1, 0}, {{0, 1}}}},
};

TEST(PathEdit, SplitPath) {
    for (const SplitCase& c : SPLIT_CASES) {
        SCOPED_TRACE(c.name);
        auto [first, second] = split_path(c.path, c.distance);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    // STRAIGHT has 4 steps, so 4 is the last valid distance. Too small is clamped, but too large
    // is an error.
    EXPECT_THROW(split_path(STRAIGHT, 5), IndexError);
    EXPECT_THROW(split_path(STRAIGHT, std::numeric_limits<int64_t>::max()), IndexError);
    EXPECT_THROW(split_path(INVALID_PATH, 1), IndexError);
}

TEST(PathEdit, ReverseTurnsEveryDirection) {
    Path reversed = reverse(L_PATH);
    // The segments swap order and each direction turns by half a circle, four places of eight: 2
    // becomes 6 and 0 becomes 4.
    EXPECT_EQ(reversed, (Path{{2, 2}, {0, 0}, {{6, 2}, {4, 2}}}));
    EXPECT_EQ(reverse(reversed), L_PATH);
    EXPECT_EQ(reverse(INVALID_PATH), (Path{{0, 0}, {-32768, 0}, {}}));
}

TEST(PathEdit, RotateThenTranslate) {
    Path straight{{0, 0}, {2, 0}, {{0, 2}}};
    // Each quarter turn adds 2 to a direction, modulo 8, so three turns take 2 to 0. The turn is
    // made around the origin before the offset is added.
    EXPECT_EQ(rotate_then_translate(straight, 1, p(10, 10)), (Path{{10, 10}, {10, 12}, {{2, 2}}}));
    EXPECT_EQ(rotate_then_translate(L_PATH, 3, p(0, 0)), (Path{{0, 0}, {2, -2}, {{6, 2}, {0, 2}}}));
    EXPECT_EQ(rotate_then_translate(straight, 0, p(32767, 0)).finish, p(-32767, 0));  // the offset wraps
    // Four turns are refused, not reduced to zero.
    EXPECT_THROW(rotate_then_translate(straight, 4, p(0, 0)), InternalError);
}

}  // namespace
}  // namespace korvella
