/*
 * Checks three things about the editor's state: the highlight computed for a selected component,
 * which points lie outside the map, and when the loaded level is read-only. Selecting a component
 * combines the highlight of its kind, or of its custom prototype, with its position and rotation,
 * and stores the result in a global map under its id. The expected centres are in quarters of a
 * cell, while origins are in whole cells. BoardTest resets the selections, the loaded level and
 * developer mode around its tests, but not the cache of highlights per kind.
 */
#include "model/board/board_state.hpp"

#include <gtest/gtest.h>

#include "model/board/board_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

using board_test::BoardTest;

Component component_of(ComponentKind kind, Point position, uint8_t rotation) {
    Component component{};
    component.kind = kind;
    component.position = position;
    component.rotation = rotation;
    return component;
}

using SelectionTest = BoardTest;

TEST_F(SelectionTest, OneCellShapeHighlight) {
    ComponentSelection highlight = get_selection(com_off);
    EXPECT_EQ(highlight, (ComponentSelection{1.5, {0, 0}, {0, 0}}));

    select_component(3, component_of(com_off, {10, -3}, 1));
    EXPECT_EQ(selected_components.at(3), (ComponentSelection{1.5, {10, -3}, {40, -12}}));
}

TEST_F(SelectionTest, AndGateHighlightUsesTheBoundingBox) {
    ComponentSelection highlight = get_selection(com_and_bit);
    // Here 1.5 + (0.8 + 0.4) * 0.8 = 2.46. The exact comparison repeats the order of operations,
    // since another order could round differently; the next check allows for rounding.
    EXPECT_EQ(highlight.size, 1.5 + (0.8 * 1 + (1.0 - 0.8) * 2) * 0.8);
    EXPECT_DOUBLE_EQ(highlight.size, 2.46);
    EXPECT_EQ(highlight.center, (Point{2, 0}));

    select_component(1, component_of(com_and_bit, {5, 5}, 1));
    // The position gives 4 * 5 = 20 on both axes, and one rotation turns the kind's centre {2, 0}
    // into {0, 2}, hence {20, 22}.
    EXPECT_EQ(selected_components.at(1).center, (Point{20, 22}));
}

TEST_F(SelectionTest, CachedHighlightIsReturnedWithoutRecomputing) {
    get_selection(com_not_bit);
    // A value the formula would not give, so getting it back proves that the cache was read.
    selection_kind_cache[com_not_bit].size = 9.0;
    EXPECT_EQ(get_selection(com_not_bit).size, 9.0);
    // An empty entry is computed anew. It must be emptied here, because the fixture does not reset
    // this cache and 9.0 would reach later tests in the same process.
    selection_kind_cache[com_not_bit] = {};
    EXPECT_EQ(get_selection(com_not_bit).size, 1.5 + (0.8 * 0 + (1.0 - 0.8) * 1) * 0.8);
}

TEST_F(SelectionTest, CustomKindHasNoBuiltInHighlight) { EXPECT_THROW(get_selection(com_custom), InternalError); }

// The origin stays where the component was first selected, while the centre follows it to 4 * {6,
// 2} = {24, 8}.
TEST_F(SelectionTest, ReselectingKeepsTheOriginAndMovesTheCentre) {
    Component gate = component_of(com_off, {1, 1}, 0);
    select_component(4, gate);
    gate.position = {6, 2};
    select_component(4, gate);
    EXPECT_EQ(selected_components.at(4).origin, (Point{1, 1}));
    EXPECT_EQ(selected_components.at(4).center, (Point{24, 8}));
}

TEST_F(SelectionTest, CustomHighlightComesFromItsPrototype) {
    const int64_t id = 0x5E1EC701;
    Prototype prototype{};
    prototype.design_scale = 3.25;
    prototype.draw_offsets[1] = {1, 2};
    ASSERT_EQ(custom_prototypes_set(id, prototype), "");
    Component custom = component_of(com_custom, {5, 5}, 1);
    custom.custom_id = id;
    select_component(2, custom);
    // The size is the prototype's design_scale. The offset {1, 2} turned once is {-2, 1}, which in
    // quarter cells is {-8, 4}, added to {20, 20}.
    EXPECT_EQ(selected_components.at(2), (ComponentSelection{3.25, {5, 5}, {12, 24}}));

    custom.custom_id = id + 1;  // no prototype: size 0, centre at the position
    select_component(7, custom);
    EXPECT_EQ(selected_components.at(7), (ComponentSelection{0.0, {5, 5}, {20, 20}}));
}

TEST_F(SelectionTest, ClearingKeepsTheRangeStashes) {
    select_component(1, component_of(com_off, {0, 0}, 0));
    selected_wires[2] = {true, false, {}, {}};
    prev_selected_components[1] = {};
    prev_selected_wires[2] = {};
    clear_selections();
    EXPECT_TRUE(selected_components.empty());
    EXPECT_TRUE(selected_wires.empty());
    EXPECT_EQ(prev_selected_components.size(), 1u);
    EXPECT_EQ(prev_selected_wires.size(), 1u);
}

struct OutsideCase {
    Point point;
    bool outside;
};

TEST(BoardPointOutsideMap, BothBoundsAreExclusive) {
    Schematic schematic{};
    schematic.level_size = 10;
    const OutsideCase cases[] = {
        {{9, 0}, false}, {{-9, 0}, false}, {{10, 0}, true}, {{-10, 0}, true},
        {{0, 9}, false}, {{0, -9}, false}, {{0, 10}, true}, {{0, -10}, true},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(board_point_outside_map(schematic, c.point), c.outside);
    }
    // The lower bound is the negated level size, and 32768 does not fit in 16 bits, so the call
    // must throw instead of wrapping.
    schematic.level_size = -32768;
    EXPECT_THROW(board_point_outside_map(schematic, {0, 0}), OverflowError);
}

struct ReadOnlyCase {
    LevelKind kind;
    bool developer;
    bool read_only;
};

using ImmutableLoadedTest = BoardTest;

// Each row sets both the level kind and developer mode, so no row depends on the one before it.
// The last row repeats the first with developer mode on, which lifts the restriction.
TEST_F(ImmutableLoadedTest, MiscAndPreviewsAreReadOnlyOutsideDeveloperMode) {
    const ReadOnlyCase cases[] = {
        {LevelKind::misc, false, true},
        {LevelKind::preview_architecture, false, true},
        {LevelKind::preview_foundry, false, true},
        {LevelKind::architecture, false, false},
        {LevelKind::foundry, false, false},
        {LevelKind::combinational, false, false},
        {LevelKind::misc, true, false},
    };
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(to_text(c.kind) + (c.developer ? " dev" : ""));
        board_test::set_loaded_level_kind(c.kind);
        dev_mode = c.developer;
        EXPECT_EQ(immutable_loaded(), c.read_only);
    }
}

TEST_F(ImmutableLoadedTest, UnknownLevelIsAKeyError) {
    // No campaign level has this id, and the lookup must throw rather than answer either way.
    loaded_level = "no such level";
    EXPECT_THROW(immutable_loaded(), KeyError);
}

}  // namespace
}  // namespace korvella
