/*
 * Checks selecting and deselecting components and wire ends with a rectangle. The calls follow a
 * drag: stash_selection saves the selection as it stands, then each select_range or deselect_range
 * works from that stash and not from the previous rectangle's result. A selected wire has one flag
 * and one point per end, and its path is recorded in drag_move_original_wire_paths. Tests must
 * therefore stash before the first range call.
 */
#include "presenter/flows/board/commands/range_selection.hpp"

#include <gtest/gtest.h>

#include "model/board/board_state.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/editing_commands.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::path_through;
using board_test::place;

constexpr int64_t OFFSET_CENTRE_ID = 0x5E1E0001;  // a custom component whose centre lies 3 cells right of it

class RangeSelection : public test::HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        Prototype prototype{};
        prototype.shape = {{2, -1, 3, 3}};
        prototype.max_radius = 5;
        // The offset is stored unturned. Placed at (0, 0) with one turn, the component has (3, 0)
        // turned to (0, 3), which is the point the selection tests.
        prototype.draw_offsets[1] = {3, 0};
        ASSERT_EQ(custom_prototypes_set(OFFSET_CENTRE_ID, prototype), "");
    }
    void TearDown() override {
        // The prototype list is reached through free functions and is not part of the fixture, so
        // the entry from SetUp has to be taken out by hand.
        custom_prototypes_del(OFFSET_CENTRE_ID);
        HelperTest::TearDown();
    }
    Schematic& board() { return model_ctx.schematic; }
};

TEST_F(RangeSelection, BothEdgesOfTheRectangleAreInside) {
    struct Case {
        const char* name;
        Point a, b;
        bool selected;
    };
    const Case cases[] = {
        {"edge through the position", {0, 0}, {5, 5}, true}, {"corners in the other order", {5, 5}, {0, 0}, true},
        {"corners crossed", {5, 0}, {0, 5}, true},           {"one cell short on x", {0, 0}, {4, 5}, false},
        {"one cell short on y", {6, 6}, {9, 9}, false},
    };
    const int64_t gate = place(board(), com_not_bit, {5, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing comes before stashing so that the stash is empty; otherwise a gate selected by
        // one case would be carried into the next.
        clear_selections();
        stash_selection();
        select_range(model_ctx, c.a, c.b);
        EXPECT_EQ(selected_components.contains(gate), c.selected);
    }
}

TEST_F(RangeSelection, EmptySlotsAreNeverSelected) {
    const int64_t gate = place(board(), com_not_bit, {5, 5});
    // Pushed straight into the list at a position inside the rectangle, so it is its kind, not its
    // place, that keeps it out.
    board().components.push_back(Component{.kind = com_cc_input_buffer, .position = {1, 1}});
    stash_selection();
    select_range(model_ctx, {-9, -9}, {9, 9});
    EXPECT_EQ(selected_components.size(), 1u) << "neither slot 0 nor the buffer";
    EXPECT_TRUE(selected_components.contains(gate));
}

TEST_F(RangeSelection, ACustomComponentIsTestedByTheCentreOfItsShape) {
    const int64_t custom = board_test::place_custom(board(), OFFSET_CENTRE_ID, {0, 0}, 1);  // centre at (0, 3)
    ASSERT_EQ(get_selection_test_point(board().components[size_t(custom)]), (Point{0, 3}));
    stash_selection();
    select_range(model_ctx, {-1, 2}, {1, 4});
    EXPECT_TRUE(selected_components.contains(custom)) << "covers the centre, misses the position";
    // The stash is empty, so the hit from the first rectangle does not carry over to this one.
    select_range(model_ctx, {-1, -1}, {1, 1});
    EXPECT_FALSE(selected_components.contains(custom)) << "covers only the position";
}

TEST_F(RangeSelection, OneWireEndAloneRecordsThePath) {
    const Path path = path_through({{0, 0}, {6, 0}});
    add_plain_wire(board(), path);
    stash_selection();
    select_range(model_ctx, {-1, -1}, {1, 1});
    // The far end lies outside, so its flag is false and its point stays (0, 0) instead of
    // becoming (6, 0).
    EXPECT_EQ(selected_wires, (WireSelections{{0, {true, false, {0, 0}, {0, 0}}}}));
    EXPECT_EQ(drag_move_original_wire_paths.at(0), path);
}

TEST_F(RangeSelection, GrowingThenShrinkingKeepsOnlyTheLastRectangleAndTheStash) {
    const int64_t kept = place(board(), com_not_bit, {-8, -8});
    const int64_t near = place(board(), com_not_bit, {2, 2});
    const int64_t far = place(board(), com_not_bit, {8, 8});
    add_plain_wire(board(), path_through({{2, 5}, {8, 5}}));
    // This gate at (-8, -8) is outside both rectangles, so it can stay selected through the stash
    // alone.
    select_component(kept, board().components[size_t(kept)]);
    stash_selection();
    select_range(model_ctx, {0, 0}, {9, 9});
    EXPECT_EQ(selected_components.size(), 3u);
    EXPECT_EQ(selected_wires.at(0), (WireSelection{true, true, {2, 5}, {8, 5}}));
    // Both wire ends have y = 5, below the new edge at 3, so the whole wire entry disappears and
    // not just its flags.
    select_range(model_ctx, {0, 0}, {3, 3});
    EXPECT_TRUE(selected_components.contains(kept));
    EXPECT_TRUE(selected_components.contains(near));
    EXPECT_FALSE(selected_components.contains(far));
    EXPECT_TRUE(selected_wires.empty());
}

TEST_F(RangeSelection, DeselectTakesOneOrBothEnds) {
    const Path path = path_through({{0, 0}, {6, 0}});
    add_plain_wire(board(), path);
    const int64_t gate = place(board(), com_not_bit, {0, 5});
    select_all(model_ctx);
    // Emptied so that a path found below must have been recorded by deselect_range itself.
    drag_move_original_wire_paths.clear();
    stash_selection();

    deselect_range(model_ctx, {5, -1}, {7, 1});
    EXPECT_EQ(selected_wires, (WireSelections{{0, {true, false, {0, 0}, {6, 0}}}})) << "points kept, flag cleared";
    EXPECT_EQ(drag_move_original_wire_paths.at(0), path);
    EXPECT_TRUE(selected_components.contains(gate));

    // Covers both wire ends, and the gate at (0, 5) lies exactly on the edge y = 5, which counts
    // as inside.
    deselect_range(model_ctx, {-1, -1}, {7, 5});
    EXPECT_TRUE(selected_wires.empty()) << "both ends: the entry goes";
    EXPECT_FALSE(selected_components.contains(gate));

    deselect_range(model_ctx, {20, 20}, {20, 20});
    EXPECT_EQ(selected_wires.size(), 1u) << "each frame starts again from the stash";
    EXPECT_EQ(selected_components.size(), 1u);
}

}  // namespace
}  // namespace korvella
