/*
 * Fixes the arithmetic of points and rectangles on 16-bit coordinates, where two policies stand
 * side by side. Adding, subtracting and scaling points wraps silently, while rotation, taxi
 * distance, radius and moving a rectangle throw OverflowError when a result leaves the range.
 * Rotating a rectangle has to agree with rotating its cells one by one. as_rects goes from single
 * cells to rectangles and gives the same result for shuffled input.
 */
#include "model/core/geometry.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

TEST(PointArithmetic, WrapsInSixteenBits) {
    EXPECT_EQ(p(32767, 0) + p(1, 0), p(-32768, 0));
    EXPECT_EQ(p(-32768, 5) - p(1, 6), p(32767, -1));
    Point moved = p(1, 2);
    moved += p(3, 4);
    moved -= p(1, 1);
    EXPECT_EQ(moved, p(3, 5));
    // 300 * 300 = 90000 is past the range and wraps to 24464.
    EXPECT_EQ(p(300, -2) * int16_t{300}, p(static_cast<int16_t>(90000 - 65536), -600));
    EXPECT_EQ(p(2, -3) * int64_t{0x100000003}, p(6, -9));  // only the low 16 bits of each product count
}

struct RotatePointCase {
    Point point;
    uint8_t turns;
    Point expected;
};

// One turn maps (x, y) to (-y, x) and three turns map it to (y, -x). So (0, -32768) works with
// three turns, where only x is negated.
TEST(RotatePoint, QuarterTurns) {
    const RotatePointCase cases[] = {
        {{3, 5}, 0, {3, 5}},  {{3, 5}, 1, {-5, 3}},          {{3, 5}, 2, {-3, -5}},
        {{3, 5}, 3, {5, -3}}, {{0, -32768}, 3, {-32768, 0}},
    };
    for (const RotatePointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.turns));
        EXPECT_EQ(rotate(c.point, c.turns), c.expected);
    }
}

// -32768 has no positive counterpart in 16 bits, so a turn that negates it throws. A turn count of
// 4 is refused and not taken as 0.
TEST(RotatePoint, FailsOnOverflowAndBadTurnCount) {
    EXPECT_THROW(rotate(p(0, -32768), 1), OverflowError);
    EXPECT_THROW(rotate(p(-32768, 0), 2), OverflowError);
    EXPECT_THROW(rotate(p(3, 5), 4), InternalError);
}

TEST(TaxiDistance, SumsAbsoluteDifferencesAndChecksRange) {
    EXPECT_EQ(taxi_distance(p(0, 0), p(3, -4)), 7);
    // Here one difference, 40000, is already too large; in the next case both differences fit and
    // only their sum does not.
    EXPECT_THROW(taxi_distance(p(-20000, 0), p(20000, 0)), OverflowError);
    EXPECT_THROW(taxi_distance(p(0, 0), p(20000, 20000)), OverflowError);
}

// x and y name the lowest cell, so the origin can move. The cells (0, 0) and (1, 0) become (0, 0)
// and (-1, 0) after two turns, hence x = -1.
TEST(RotateRect, CoversTheRotatedCells) {
    const Rect rect{0, 0, 2, 1};
    EXPECT_EQ(rotate(rect, 0), rect);
    EXPECT_EQ(rotate(rect, 1), (Rect{0, 0, 1, 2}));
    EXPECT_EQ(rotate(rect, 2), (Rect{-1, 0, 2, 1}));
    EXPECT_EQ(rotate(rect, 3), (Rect{0, -1, 1, 2}));

    // Every cell of an odd-shaped rectangle lands inside its rotation.
    const Rect shape{-2, 3, 4, 2};
    // After one turn, for example, the cells span x from -4 to -3 and y from -2 to 1.
    for (uint8_t turns = 0; turns < 4; ++turns) {
        Rect turned = rotate(shape, turns);
        for (int16_t dx = 0; dx < shape.w; ++dx) {
            for (int16_t dy = 0; dy < shape.h; ++dy) {
                Point cell = rotate(p(shape.x + dx, shape.y + dy), turns);
                EXPECT_TRUE(cell.x >= turned.x && cell.x < turned.x + turned.w && cell.y >= turned.y &&
                            cell.y < turned.y + turned.h);
            }
        }
    }
}

TEST(RotateRect, ChecksTheMirroredOriginForEveryTurnCount) {
    // Zero turns would leave the rectangle as it is, yet the range check still runs and an x of
    // -32768 throws.
    EXPECT_THROW(rotate(Rect{-32768, 0, 1, 1}, 0), OverflowError);
    EXPECT_THROW(rotate(Rect{0, 0, 1, 1}, 5), InternalError);
}

TEST(RectOffset, FailsWhenLeavingTheRange) {
    EXPECT_EQ((Rect{1, 2, 3, 4} + p(10, -10)), (Rect{11, -8, 3, 4}));
    EXPECT_THROW((Rect{32767, 0, 1, 1} + p(1, 0)), OverflowError);
}

// The expected values equal the farthest horizontal edge plus the farthest vertical edge, seen
// from the origin. For {-14, -1, 27, 2} the edges are -14 and 13, then -1 and 1, which gives 14 +
// 1 = 15. A list gives its largest value, and an empty one 0.
TEST(MaxRadius, BoundsTheShape) {
    EXPECT_EQ(max_radius(Rect{0, 0, 1, 1}), 2);
    EXPECT_EQ(max_radius(Rect{-1, -1, 3, 3}), 4);
    EXPECT_EQ(max_radius(std::vector<Rect>{}), 0);
    EXPECT_EQ(max_radius(std::vector<Rect>{{0, 0, 1, 1}, {-14, -1, 27, 2}}), 15);
    EXPECT_THROW(max_radius(Rect{-32768, 0, 1, 1}), OverflowError);
    // 32000 + 700 still fits in 16 bits, but 32700 + 32001 does not.
    EXPECT_THROW(max_radius(Rect{32000, 32000, 700, 1}), OverflowError);
}

struct AsRectsCase {
    const char* name;
    std::vector<Point> cells;
    std::vector<Rect> expected;
};

// A rectangle grows down only by full rows. In the L shape the first row reaches width 3, but the
// row below has one cell of three, so that cell becomes a rectangle of its own.
TEST(AsRects, GrowsRightThenDown) {
    const AsRectsCase cases[] = {
        {"L shape", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, {{0, 0, 3, 1}, {0, 1, 1, 1}}},
        {"square in order", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 0, 2, 2}}},
        {"square shuffled", {{1, 1}, {0, 1}, {1, 0}, {0, 0}}, {{0, 0, 2, 2}}},
        {"empty", {}, {}},
        {"two islands", {{5, 5}, {0, 0}}, {{0, 0, 1, 1}, {5, 5, 1, 1}}},
    };
    for (const AsRectsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(as_rects(c.cells), c.expected);
    }
}

TEST(AsRects, FarCellsStillEnd) {
    // Cells whose coordinate sum is at the top of the range must still be taken as origins.
    EXPECT_EQ(as_rects({{32760, 7}, {100, 32667}}), (std::vector<Rect>{{32760, 7, 1, 1}, {100, 32667, 1, 1}}));
    EXPECT_THROW(as_rects({{32767, 0}}), OverflowError);  // growing right leaves the range
}

// The set needs equal hashes for equal points. (1, 2) and (2, 1) may share a hash but still count
// as two.
TEST(PointHash, EqualPointsHashEqual) {
    EXPECT_EQ(hash(p(3, -7)), hash(p(3, -7)));
    std::unordered_set<Point> cells{p(1, 2), p(2, 1), p(1, 2)};
    EXPECT_EQ(cells.size(), 2u);
}

}  // namespace
}  // namespace korvella
