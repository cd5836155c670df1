// wire_pins: registering wire ends and finding what lies at a layered point
// during an ordering run: the two ends of each wire, the port anchor at an
// offset from a component, and the pin at a wire end joining the net being built.
// Works on the run's ordering state; keeps nothing of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// Records both ends of a live wire; a tombstone is left out. IndexError outside the wire list.
void add_wire_pins(OrderingState& state, int64_t wire_index, Point3 start, Point3 finish);

// Below this many wires the top-level wire ends are registered one by one, from it on in bulk.
inline constexpr size_t BULK_WIRE_ENDS_MIN_WIRES = size_t(1) << 16;

// Records both ends of every live top-level wire, as add_wire_pins would one wire after the other; the run has
// registered no point before.
void add_top_level_wire_pins(OrderingState& state);

// The component whose port anchor lies at the offset (before rotation) from the component, in its layer; 0 if none.
int64_t get_component_at_offset(const OrderingState& state, const Component& component, Point offset);

// Copies the pins of pin_at into the wires_at entries at their points; run once every wire end is registered.
void resolve_point_pins(OrderingState& state);

// Marks a wire end (a wires_at entry) as reached by the net being gathered and adds its pin, if any, the first
// time; an output pin makes its component a driver. A pin value lies at one point only, so taking each point
// once takes each pin once. True the first time: only then are the point's wires still to be looked at.
bool connect(OrderingState& state, NetInProgress& net, size_t entry);

}  // namespace korvella
