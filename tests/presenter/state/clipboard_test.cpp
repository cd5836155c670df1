/*
 * Checks which cells of a board the clipboard cache counts as occupied: those of the components
 * that are not selected. update_clipboard_cache builds the set anew from a schematic, and the
 * tests read it back as a sorted list. Custom components get their shape and pins from a prototype
 * list shared by the whole process, so prototypes are registered before use and deleted
 * afterwards. The last test compares random boards with the occupancy that refresh_cache works
 * out.
 */
#include "presenter/state/clipboard.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/board/cache_opps.hpp"
#include "model/board/custom_prototype_list.hpp"

namespace korvella {
namespace {

using board_test::empty_schematic;
using board_test::pin_at;

constexpr int64_t CUSTOM_ID = 0x3C1B0001;

// Orders by x, then y, so that two different points never count as equal.
bool point_less(Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

// Takes a copy and sorts it, which makes comparisons independent of the order in which a set lists
// its points. Duplicates stay visible.
std::vector<Point> sorted(std::vector<Point> points) {
    std::sort(points.begin(), points.end(), point_less);
    return points;
}

std::vector<Point> occupied(const ClipboardCache& clipboard) { return sorted(list_points(clipboard.occupied_cells)); }

Component placed(ComponentKind kind, Point position, uint8_t rotation = 0) {
    return Component{.kind = kind, .position = position, .rotation = rotation};
}

// A 2-wide, 1-high body with an input, a late input (never read for custom components), an output and a
// hidden output.
Prototype custom_prototype() {
    // The body covers (0, 0) and (1, 0). The four pins lie on four other cells, so a pin wrongly
    // taken or left out changes the list.
    Prototype prototype{};
    prototype.shape = {Rect{0, 0, 2, 1}};
    prototype.early_input_pins = {pin_at({-1, 0})};
    prototype.late_input_pins = {pin_at({0, -1})};
    prototype.output_pins = {pin_at({2, 0}), pin_at({3, 0}, true)};
    return prototype;
}

class ClipboardCacheTest : public board_test::BoardTest {
protected:
    // The base fixture is set up first and torn down last, so the prototype is registered and
    // deleted while the base is in place.
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_EQ(custom_prototypes_set(CUSTOM_ID, custom_prototype()), "");
    }
    void TearDown() override {
        custom_prototypes_del(CUSTOM_ID);
        BoardTest::TearDown();
    }

    Component custom_at(Point position, uint8_t rotation) {
        Component component = placed(com_custom, position, rotation);
        component.custom_id = CUSTOM_ID;
        return component;
    }

    ClipboardCache clipboard{};
};

TEST_F(ClipboardCacheTest, VisibilityOnlyFlipsTheFlag) {
    EXPECT_FALSE(is_clipboard_visible(clipboard));
    hide_clipboard(clipboard);
    EXPECT_FALSE(is_clipboard_visible(clipboard));
    show_clipboard(clipboard);
    // Shown twice and hidden once ends hidden: it is a flag, not a counter.
    show_clipboard(clipboard);
    EXPECT_TRUE(is_clipboard_visible(clipboard));
    hide_clipboard(clipboard);
    EXPECT_FALSE(is_clipboard_visible(clipboard));
}

TEST_F(ClipboardCacheTest, AnEmptyBoardOrAFullySelectedOneTakesNoCell) {
    Schematic schematic = empty_schematic();
    add_point(clipboard.occupied_cells, {5, 5});  // left over from an earlier board: replaced
    update_clipboard_cache(clipboard, schematic);
    EXPECT_TRUE(occupied(clipboard).empty());

    schematic.components.push_back(placed(com_and_bit, {0, 0}));
    schematic.components.push_back(custom_at({6, 6}, 0));
    // An id is the index in components. The empty schematic already has an entry at index 0, so
    // the first component pushed is number 1.
    select_component(1, schematic.components[1]);
    select_component(2, schematic.components[2]);
    update_clipboard_cache(clipboard, schematic);
    EXPECT_TRUE(occupied(clipboard).empty());
}

TEST_F(ClipboardCacheTest, ACustomComponentTakesItsTurnedBodyAndItsOwnVisiblePins) {
    Schematic schematic = empty_schematic();
    Prototype body_only{};
    body_only.shape = {Rect{0, 0, 2, 1}};
    // A separate id keeps this pinless prototype apart from the fixture's. TearDown doesn't know
    // it, so the test deletes it itself.
    ASSERT_EQ(custom_prototypes_set(CUSTOM_ID + 1, body_only), "");
    Component turned = placed(com_custom, {0, 0}, 1);
    turned.custom_id = CUSTOM_ID + 1;
    schematic.components.push_back(turned);
    update_clipboard_cache(clipboard, schematic);
    // Turned once, the 2 by 1 body stands upright: (1, 0) goes to (0, 1).
    EXPECT_EQ(occupied(clipboard), (std::vector<Point>{{0, 0}, {0, 1}}));
    custom_prototypes_del(CUSTOM_ID + 1);

    // The body at (10, 20) turned once: (10, 20), (10, 21); the input (-1, 0) turns to (0, -1), the output
    // (2, 0) to (0, 2). The late input and the hidden output take nothing.
    schematic = empty_schematic();
    schematic.components.push_back(custom_at({10, 20}, 1));
    update_clipboard_cache(clipboard, schematic);
    EXPECT_EQ(occupied(clipboard), sorted({{10, 20}, {10, 21}, {10, 19}, {10, 22}}));
}

// The board's own occupancy (the router's cache of an unmoving board without wires) for random boards with
// random selections.
TEST_F(ClipboardCacheTest, MatchesTheBoardsOwnOccupancyOfTheUnselectedComponents) {
    const ComponentKind kinds[] = {com_and_bit, com_register_bit, com_counter, com_load_port,
                                   com_store_port, com_cc_input, com_level_output_8_pin, com_custom};
    // The fixed seed repeats the same boards on each run with the same standard library, so a
    // failing board number can be looked up again.
    std::mt19937 random(20240611);
    // Both ends are included, hence the - 1 when picking from kinds.
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int board = 0; board < 20; ++board) {
        SCOPED_TRACE(board);
        // Clears what the previous board left in the globals; otherwise it could leak into this
        // one.
        board_test::reset_board_globals();
        Schematic schematic = empty_schematic();
        for (int i = 0; i < 30; ++i) {
            ComponentKind kind = kinds[pick(0, std::size(kinds) - 1)];
            Point position{static_cast<int16_t>(pick(-40, 40)), static_cast<int16_t>(pick(-40, 40))};
            uint8_t rotation = static_cast<uint8_t>(pick(0, 3));
            schematic.components.push_back(kind == com_custom ? custom_at(position, rotation)
                                                              : placed(kind, position, rotation));
            // Selects about one component in four. The id is i + 1 because index 0 is taken.
            if (pick(0, 3) == 0) select_component(i + 1, schematic.components.back());
        }
        update_clipboard_cache(clipboard, schematic);
        // Fills cache_pin_and_shape, the reference for the comparison below.
        refresh_cache(++next_cache_id, schematic);
        EXPECT_EQ(occupied(clipboard), sorted(list_points(cache_pin_and_shape)));
        // Two empty sets would also be equal; this makes sure that the board had something to
        // compare.
        EXPECT_GT(point_count(clipboard.occupied_cells), 0);
    }
}

}  // namespace
}  // namespace korvella
