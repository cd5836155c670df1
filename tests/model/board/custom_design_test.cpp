/*
 * Checks how update_custom_design derives the body, bounds, scale, flags and label place of a
 * custom component from its painted cells and from the parts of its schematic. A part's position
 * is first reduced to a coarser cell by get_custom_position, and position 0 lands in design cell
 * 15, the centre used here. Painting and part marks share one byte per cell, with the mark in the
 * low four bits. Painted cells go into the prototype before the update, and results are read from
 * the same object afterwards.
 */
#include "model/board/custom_design.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/board/board_data_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

using board_test::part;

// Cells are stored column by column, 32 to a column, so (15, 15) is index 495. Both coordinates
// must be within 0 to 31, as nothing checks them here.
uint8_t& cell(Prototype& prototype, int x, int y) { return prototype.design[static_cast<size_t>(x * 32 + y)]; }

// Both ends are included. The value 0x10 makes a cell count as painted and leaves its low four
// bits clear.
void paint_row(Prototype& prototype, int y, int from_x, int to_x) {
    for (int x = from_x; x <= to_x; ++x) cell(prototype, x, y) = 0x10;
}

struct PositionCase {
    int16_t x;
    // Expected on both axes, since the test uses one value for x and y.
    int16_t custom_x;
};

TEST(CustomPosition, EightSchematicCellsMakeOneCustomCell) {
    // These pairs fit (x + 127) / 8 - 15 with division that truncates towards zero: 9 gives 136 /
    // 8 - 15 = 2. Sums from -7 to 7 all divide to 0, so -134 to -120 share -15 and that cell is
    // wider than the others.
    const PositionCase cases[] = {
        {-7, 0},   {0, 0},      {1, 1},      {8, 1},      {9, 2},    {-8, -1},  {-15, -1},
        {-16, -2}, {-134, -15}, {-120, -15}, {-135, -16}, {128, 16}, {129, 17},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(get_custom_position({c.x, c.x}), (Point{c.custom_x, c.custom_x}));
    }
    // 32640 + 127 is 32767, the largest sixteen-bit value, so one more overflows.
    EXPECT_EQ(get_custom_position({32640, 0}).x, 4095 - 15);
    EXPECT_THROW(get_custom_position({32641, 0}), OverflowError);
}

TEST(CustomDesign, AnEmptyUnpaintedDesignHasNoBody) {
    Prototype prototype{};
    // Set beforehand to show that the update clears a stale flag.
    prototype.custom_flags[2] = true;
    update_custom_design({}, prototype);
    EXPECT_TRUE(prototype.shape.empty());
    EXPECT_EQ(prototype.max_radius, 0);
    EXPECT_TRUE(prototype.custom_flags[1]);
    EXPECT_FALSE(prototype.custom_flags[2]);
    EXPECT_EQ(prototype.design_scale, 1.5);
    // The lower bounds start at the highest eight-bit value and the upper ones at the lowest. With
    // no cell to narrow them, they stay inverted.
    EXPECT_EQ(prototype.design_bounds, (DesignBounds{127, 127, -128, -128}));
    EXPECT_EQ(prototype.design_anchor.length, 0);
}

TEST(CustomDesign, ABodyOfOnePaintedCell) {
    Prototype prototype{};
    cell(prototype, 15, 15) = 0x40;
    update_custom_design({}, prototype);
    EXPECT_EQ(prototype.shape, (std::vector<Rect>{{0, 0, 1, 1}}));
    EXPECT_FALSE(prototype.custom_flags[1]);
    EXPECT_EQ(prototype.design_bounds, (DesignBounds{0, 0, 0, 0}));
    EXPECT_EQ(prototype.design_size, (Point{0, 0}));
    EXPECT_EQ(prototype.design_offset, (Point{0, 0}));
    EXPECT_EQ(prototype.draw_offsets[1], (Point{0, 0}));
    EXPECT_EQ(prototype.design_scale, 1.5);
    EXPECT_EQ(cell(prototype, 15, 15), 0x40);
}

TEST(CustomDesign, AWideBodyIsCentredByTruncation) {
    Prototype prototype{};
    // Columns 12 to 15 are body cells -3 to 0, with their middle at -1.5. The size is the distance
    // between the outer cells, 3 and not 4, and the scale grows from 1.5 with it.
    paint_row(prototype, 15, 12, 15);
    update_custom_design({}, prototype);
    EXPECT_EQ(prototype.design_offset, (Point{1, 0}));
    EXPECT_EQ(prototype.draw_offsets[1], (Point{-2, 0}));
    EXPECT_EQ(prototype.design_size, (Point{3, 0}));
    EXPECT_DOUBLE_EQ(prototype.design_scale, 1.5 + 0.8 * 0.2 * 3);
}

TEST(CustomDesign, PinsAndProbesShareCellsByTheirIds) {
    Prototype probe_last{};
    // Positions 0 and -3 both reduce to the centre cell. The later part's mark stands, 5 for the
    // probe, and custom_flags[2] follows it.
    update_custom_design({part(com_cc_input, {0, 0}), part(com_probe_wire_bit, {-3, -3})}, probe_last);
    EXPECT_EQ(cell(probe_last, 15, 15) & 0x0F, 5);
    EXPECT_TRUE(probe_last.custom_flags[2]);

    Prototype input_last{};
    update_custom_design({part(com_probe_wire_bit, {0, 0}), part(com_cc_input, {0, 0})}, input_last);
    EXPECT_EQ(cell(input_last, 15, 15) & 0x0F, 1);
    EXPECT_FALSE(input_last.custom_flags[2]);

    Prototype body_on_pin{};
    // A part that is neither pin nor probe does not overwrite a pin's mark, even when it comes
    // later.
    update_custom_design({part(com_cc_output, {0, 0}), part(com_not_bit, {0, 0})}, body_on_pin);
    EXPECT_EQ(cell(body_on_pin, 15, 15) & 0x0F, 2);
    EXPECT_FALSE(body_on_pin.custom_flags[2]);

    Prototype outside{};
    // -200 reduces to -24, nine cells off the design's left edge, so the part leaves no mark and
    // the body stays empty.
    update_custom_design({part(com_cc_input, {-200, 0})}, outside);
    EXPECT_TRUE(outside.custom_flags[1]);
}

struct LabelCase {
    const char* name;
    // Holds the run's length, then the column just past its end and its row, both counted from
    // cell 15. Columns 10 to 15 in row 25 give {6, 1, 10}.
    DesignAnchor anchor;
};

TEST(CustomDesign, TheLabelTakesTheNearestRunItFits) {
    Prototype prototype{};
    paint_row(prototype, 15, 10, 14);  // 5 free cells in the centre row
    paint_row(prototype, 25, 10, 15);  // 6 free cells far below
    cell(prototype, 15, 5) = 0x10;     // balances the body's centre
    // Five cells hold ten characters and the eleventh needs a sixth cell. The folder part of a
    // name is not counted, so the first case has ten. A name that fits nowhere falls back to the
    // longest run.
    const LabelCase cases[] = {
        {"folder/0123456789", {5, 0, 0}},
        {"012345678", {5, 0, 0}},
        {"0123456789a", {6, 1, 10}},
        {"a name far too long to fit in any run of free cells of this design", {6, 1, 10}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        prototype.name = {0, c.name};
        update_custom_design({}, prototype);
        EXPECT_EQ(prototype.design_anchor, c.anchor);
    }
}

TEST(CustomDesign, ARunAtTheRightEdgeFitsButIsNeverTheLongest) {
    Prototype prototype{};
    paint_row(prototype, 15, 27, 31);
    prototype.name = {0, "ab"};
    update_custom_design({}, prototype);
    EXPECT_EQ(prototype.design_anchor, (DesignAnchor{5, 17, 0}));
    // Too long for the run, so the longest one is wanted instead. A run that reaches the last
    // column is not considered for that, and no anchor is left.
    prototype.name = {0, std::string(100, 'x')};
    update_custom_design({}, prototype);
    EXPECT_EQ(prototype.design_anchor.length, 0);
}

class NestedDesign : public board_test::CustomPrototypeTest {};

TEST_F(NestedDesign, ANestedCustomComponentMarksTheCellOfItsTurnedCentre) {
    int64_t nested = fresh_id();
    Prototype inner{};
    inner.draw_offsets[1] = {2, 0};
    inner.shape = {{-8, -8, 16, 16}};
    custom_prototypes_set(nested, inner);
    Component placed = board_test::custom_part(nested, {20, 0});
    // One turn takes the offset (2, 0) to (0, 2), so the centre is at (20, 2), which is cell (18,
    // 16). Unturned it would be (22, 0) and cell (18, 15).
    placed.rotation = 1;

    Prototype prototype{};
    update_custom_design({placed}, prototype);
    int marked = 0;
    for (uint8_t value : prototype.design) marked += value != 0;
    // The nested body is 16 by 16, yet just the cell of its centre is marked.
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(cell(prototype, 18, 16), 3);
}

}  // namespace
}  // namespace korvella
