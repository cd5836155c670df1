/*
 * Checks how a Schematic stores its wires: they are added, changed through setters and removed by
 * turning them into tombstones. A wire's id is its index in the list, so removal keeps the slot
 * and later ids stay valid. Ids outside the list must throw IndexError from reads and writes
 * alike.
 */
#include "model/core/schematic.hpp"

#include <gtest/gtest.h>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

// Builds a wire with a single segment and leaves all fields but the path at their defaults.
// new_path works out the finish.
Wire wire_from(Point start, uint8_t direction, uint16_t length) {
    Wire wire;
    wire.path = new_path(start, {new_segment(length, direction)});
    return wire;
}

TEST(SchematicWires, IdsAreListIndexesAndTombstonesKeepTheirSlot) {
    Schematic schematic;
    EXPECT_EQ(add_wire(schematic, wire_from(p(0, 0), 0, 3)), 0);
    add_wires(schematic, {wire_from(p(0, 1), 0, 2), wire_from(p(0, 2), 2, 2)});
    EXPECT_EQ(wires_len(schematic), 3);

    make_tombstone(schematic, 1);
    EXPECT_TRUE(is_tombstone(get_wire(schematic, 1)));
    EXPECT_FALSE(has_segments(get_wire(schematic, 1)));
    // The old path began at (0, 1), so the tombstone resets the start as well as dropping the
    // segments.
    EXPECT_EQ(get_wire(schematic, 1).path, empty_path(p(0, 0)));
    EXPECT_EQ(add_wire(schematic, wire_from(p(5, 5), 0, 1)), 3);  // the tombstone's slot is not reused
    EXPECT_EQ(wires(schematic).size(), 4u);
}

TEST(SchematicWires, SettersChangeOneWire) {
    Schematic schematic;
    add_wires(schematic, {wire_from(p(0, 0), 0, 3), wire_from(p(0, 1), 0, 3)});
    set_wire_color(schematic, 1, 7);
    set_wire_comment(schematic, 1, "clock");
    set_wire_runtime_kind(schematic, 1, r_short_circuit);
    set_wire_path(schematic, 1, wire_from(p(9, 9), 4, 1).path);
    set_wire_static_data(schematic, 1, Allocation{300, bytes(1), false}, bits(1), wck_bus, 5, true, true, true);

    Wire changed = get_wire(schematic, 1);
    EXPECT_EQ(changed.color, 7);
    EXPECT_EQ(changed.comment, "clock");
    EXPECT_EQ(changed.runtime_kind, r_short_circuit);
    EXPECT_EQ(changed.path.start, p(9, 9));
    EXPECT_EQ(changed.value_index.index, 300);
    EXPECT_EQ(changed.comp_kind, wck_bus);
    EXPECT_EQ(changed.delay, 5);
    EXPECT_TRUE(changed.circular_dependency && changed.critical_path && changed.reverse_flow);
    // The other wire must still equal a freshly made one, which shows that the setters touched
    // nothing but id 1.
    EXPECT_EQ(get_wire(schematic, 0), wire_from(p(0, 0), 0, 3));
}

TEST(SchematicWires, BadIdsAreIndexErrors) {
    Schematic schematic;
    add_wire(schematic, wire_from(p(0, 0), 0, 1));
    // One wire is stored, so 0 is the only valid id and 1 is the first past the end.
    EXPECT_THROW(get_wire(schematic, 1), IndexError);
    EXPECT_THROW(get_wire(schematic, -1), IndexError);
    EXPECT_THROW(set_wire_color(schematic, 2, 1), IndexError);
    EXPECT_THROW(make_tombstone(schematic, INVALID_WIRE_ID), IndexError);
}

}  // namespace
}  // namespace korvella
