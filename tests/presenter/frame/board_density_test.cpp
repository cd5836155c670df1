// The far views' density: a component's mark, the pyramid's sums over blocks of cells, a patch against a whole
// build, and when a view shows the density in place of the sprites.
#include "presenter/frame/board_density.hpp"

#include <gtest/gtest.h>

#include <random>

namespace korvella {
namespace {

Component density_component(ComponentKind kind, Point position, uint8_t rotation = 0) {
    Component component;
    component.kind = kind;
    component.position = position;
    component.rotation = rotation;
    return component;
}

DensityMark square_mark(int32_t x, int32_t y, int32_t side, uint16_t alpha) {
    return {x, y, side, side, {alpha, alpha, alpha, alpha}};
}

// The red byte and coverage byte of a block of `level`.
std::array<uint32_t, 2> block_bytes(const BoardDensity& density, size_t level, uint32_t x, uint32_t y) {
    const DensityLevel& shape = density.levels[level];
    const uint32_t texel = density.texels[shape.first + y * shape.width + x];
    return {texel & 255u, texel >> 24};
}

TEST(BoardDensityTest, AMarkIsItsTurnedBodysBoxWithItsCoverage) {
    const DensityMark ram = density_mark(density_component(com_ram, {10, 20}), nullptr);
    const DensityMark turned = density_mark(density_component(com_ram, {10, 20}, 1), nullptr);
    EXPECT_GT(ram.w * ram.h, 1);
    EXPECT_EQ(turned.w, ram.h);
    EXPECT_EQ(turned.h, ram.w);
    EXPECT_EQ(ram.per_cell[3], 229);  // a rectangular body covers nine tenths of its box
    const DensityMark gate = density_mark(density_component(com_and_bit, {0, 0}), nullptr);
    EXPECT_NE(gate.per_cell, ram.per_cell);  // the one-bit kinds' colour

    Component ghost = density_component(com_and_bit, {0, 0});
    ghost.is_overlap_ghost = true;
    EXPECT_EQ(density_mark(ghost, nullptr), DensityMark{});
    EXPECT_EQ(density_mark(density_component(com_none, {0, 0}), nullptr), DensityMark{});
    EXPECT_EQ(density_mark(density_component(com_custom, {0, 0}), nullptr), DensityMark{});  // no design found
}

TEST(BoardDensityTest, EachLevelSumsTheCellsOfItsBlocks) {
    BoardDensity density;
    // Two marks 100 cells apart: a 2 x 2 square of full coverage and a single cell of half coverage.
    build_density(density, {square_mark(0, 0, 2, 255), square_mark(100, 100, 1, 128)});
    ASSERT_TRUE(density.valid);
    EXPECT_EQ(density.shift, 0u);  // a small board: blocks of one cell
    EXPECT_EQ(density.levels.back().width, 1u);
    EXPECT_EQ(density.levels.back().height, 1u);
    const auto cell = [&](int32_t x, int32_t y) {
        return std::array<uint32_t, 2>{static_cast<uint32_t>(x - density.first_x),
                                       static_cast<uint32_t>(y - density.first_y)};
    };
    const auto [x, y] = cell(0, 0);
    EXPECT_EQ(block_bytes(density, 0, x, y), (std::array<uint32_t, 2>{255, 255}));
    const auto [x1, y1] = cell(100, 100);
    EXPECT_EQ(block_bytes(density, 0, x1, y1), (std::array<uint32_t, 2>{128, 128}));
    // The first level's block of 2 x 2 cells around the square holds all of it or part of it.
    const uint32_t covered = (x % 2 == 0 ? 2u : 1u) * (y % 2 == 0 ? 2u : 1u);
    EXPECT_EQ(block_bytes(density, 1, x / 2, y / 2)[1], 255u * covered / 4u);
    EXPECT_EQ(density.texels[0], static_cast<uint32_t>(density.first_x + 32768));
    EXPECT_EQ(density.texels[3], density.levels.size());
}

TEST(BoardDensityTest, APatchLeavesWhatAWholeBuildLeaves) {
    std::mt19937 random{31};
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto random_mark = [&] {
        return pick(6) == 0 ? DensityMark{}
                            : DensityMark{100 + pick(300),
                                          -50 + pick(200),
                                          1 + pick(4),
                                          1 + pick(3),
                                          {static_cast<uint16_t>(pick(256)), 40, 7, static_cast<uint16_t>(pick(256))}};
    };
    // Fixed corners keep a whole build's grid the patched one's.
    std::vector<DensityMark> marks = {square_mark(90, -60, 1, 255), square_mark(410, 160, 1, 255)};
    for (int k = 0; k < 400; ++k) marks.push_back(random_mark());
    BoardDensity patched;
    build_density(patched, marks);
    for (int round = 0; round < 30; ++round) {
        std::vector<size_t> changed;
        std::vector<DensityMark> now;
        for (size_t i = 2; i < marks.size(); ++i) {
            if (pick(40) != 0) continue;
            changed.push_back(i);
            now.push_back(random_mark());
            marks[i] = now.back();
        }
        if (round % 5 == 4) {  // shorter and longer lists
            for (size_t i = marks.size() - 3; i < marks.size(); ++i) {
                if (changed.empty() || changed.back() < i) {
                    changed.push_back(i);
                    now.push_back({});
                }
            }
            marks.resize(marks.size() - 3);
        }
        ASSERT_TRUE(patch_density(patched, changed, now, marks.size()));
        BoardDensity whole;
        build_density(whole, marks);
        ASSERT_EQ(whole.first_x, patched.first_x);
        EXPECT_TRUE(whole == patched) << "round " << round;
    }
    // A mark past the grid is refused and changes nothing.
    const BoardDensity before = patched;
    const std::vector<size_t> far = {5};
    const std::vector<DensityMark> outside = {square_mark(20000, 0, 2, 255)};
    EXPECT_FALSE(patch_density(patched, far, outside, marks.size()));
    EXPECT_TRUE(patched == before);
}

TEST(BoardDensityTest, TheDensityShowsWhereACellIsUnderAPixel) {
    struct Case {
        uint32_t base_cells;
        float pixels_a_cell_across;
        float pixels_a_cell_down;
        bool shown;
    };
    const Case cases[] = {
        {2, 0.5f, 0.5f, true},                             // a board far out
        {2, 1.01f, 0.57f, true},                           // a board's width in a wide window: under a pixel by area
        {2, 1.0f, 1.0f, false},                            // a pixel a cell: the sprites
        {2, 1.68f, 1.68f, false},                          // the camera's farthest zoom
        {8, 0.32f, 0.18f, true},  {8, 0.6f, 0.6f, false},  // blocks of 4.8 pixels: too coarse
        {0, 0.1f, 0.1f, false},                            // no density uploaded
    };
    for (const Case& c : cases) {
        const Vector2 display{1280.0f, 720.0f};
        const Vector2 scale{2.0f * c.pixels_a_cell_across / display.x, -2.0f * c.pixels_a_cell_down / display.y};
        EXPECT_EQ(shows_board_density(c.base_cells, scale, display), c.shown)
            << c.base_cells << " cells, " << c.pixels_a_cell_across << " x " << c.pixels_a_cell_down;
    }
    EXPECT_FALSE(shows_board_density(2, {0.001f, 0.001f}, {}));  // no window size: the sprites
}

}  // namespace
}  // namespace korvella
