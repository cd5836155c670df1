/*
 * Short circuit markers are an extra layer of clickable boxes over the component widgets. Each
 * update takes the full list of locations, works out a box above the component or pin, and
 * replaces the markers set before. They share the index with the widgets and answer the same point
 * queries, so the tests count hits to see that one layer leaves the other alone. Loading the index
 * drops the markers, which makes an update necessary after each load.
 */
#include "presenter/flows/board/widgets/short_circuit_pins.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "presenter/flows/board/widgets/placed_component.hpp"

namespace korvella {
namespace {

using input_test::placed;

// The marker stands 2 wide and 2.5 high above the grid point (x, y).
Box marker_above(float x, float y) { return {{{x - 1.0f, x + 1.0f}, {y + (-1.2f - 1.25f), y + (-1.2f + 1.25f)}}}; }

std::vector<Box> marker_boxes(const InteractableIndex& index) {
    std::vector<Box> boxes;
    for (const InteractableEntry& marker : index.short_circuit_locations) boxes.push_back(marker.box);
    return boxes;
}

// Component 1 is a push button at (50, 50), whose widget must survive every marker change; component 2 an
// adder at (5, 5), turned a quarter when the test says so. The adder's output 0 lies at (2, 0).
class ShortCircuitPins : public testing::Test {
protected:
    void build(uint8_t adder_rotation = 0) {
        components = {Component{}, placed(com_push_button, 50, 50), placed(com_add, 5, 5, adder_rotation)};
        // Must come before any marker update, as it would discard the markers.
        init_interactables(index, components);
    }
    size_t hits(Vector2 point) const { return get_interactables(index, point).size(); }

    std::vector<Component> components{};
    InteractableIndex index{};
};

TEST_F(ShortCircuitPins, AWholeComponentMarkerStandsAboveItsCentre) {
    build();
    // Pin -1 stands for the component as a whole.
    update_short_circuit_locations(index, components, {{2, -1, "loop"}});
    EXPECT_EQ(marker_boxes(index), std::vector{marker_above(5, 5)});
    // The marker spans y from 2.55 to 5.05 and the adder's label starts at 3.6, so y = 3 meets the
    // marker alone.
    const std::vector<InteractableEntry> found = get_interactables(index, {5, 3});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(get_location_pin_id(found[0].value), (ShortCircuitLocation{2, -1, "loop"}));
}

TEST_F(ShortCircuitPins, TheMarkerFollowsATurnedPinButKeepsItsShape) {
    build(1);
    update_short_circuit_locations(index, components, {{2, 0, ""}});
    EXPECT_EQ(marker_boxes(index), std::vector{marker_above(5, 7)});  // (2, 0) turned is (0, 2)
}

TEST_F(ShortCircuitPins, EachUpdateReplacesEveryMarkerAndLeavesTheWidgets) {
    build();
    update_short_circuit_locations(index, components, {{2, 0, "a"}, {2, 0, "a"}, {2, 1, "b"}});
    EXPECT_EQ(index.short_circuit_locations.size(), 3u);
    // Duplicates are not merged: output 0 lies at (7, 5), and both of its markers cover this
    // point.
    EXPECT_EQ(hits({7, 4}), 2u);  // equal locations, equal entries
    update_short_circuit_locations(index, components, {{2, 1, "b"}});
    EXPECT_EQ(hits({7, 4}), 0u);
    // The marker of output 1 is the one that remains.
    EXPECT_EQ(hits({6, 6}), 1u);
    clear_short_circuit_locations(index);
    EXPECT_TRUE(index.short_circuit_locations.empty());
    EXPECT_EQ(hits({6, 6}), 0u);
    EXPECT_EQ(hits({50, 50}), 1u);       // the push button
    EXPECT_EQ(hits({5.0f, 3.75f}), 1u);  // the adder's label
}

TEST_F(ShortCircuitPins, ARebuildDropsTheMarkers) {
    build();
    update_short_circuit_locations(index, components, {{2, 0, ""}});
    init_interactables(index, components);
    EXPECT_TRUE(index.short_circuit_locations.empty());
    EXPECT_EQ(hits({7, 4}), 0u);
    update_short_circuit_locations(index, components, {{2, 0, ""}});
    EXPECT_EQ(hits({7, 4}), 1u);
}

TEST_F(ShortCircuitPins, AStaleLocationGetsNoMarker) {
    build();
    update_short_circuit_locations(index, components,
                                   {{3, -1, ""}, {-1, -1, ""}, {2, 2, ""}, {1, 9, ""}, {2, 1, "kept"}});
    ASSERT_EQ(index.short_circuit_locations.size(), 1u);
    EXPECT_EQ(get_location_pin_id(index.short_circuit_locations[0].value).text, "kept");
}

}  // namespace
}  // namespace korvella
