/*
 * Swaps the short-circuit markers in the widget tree. Each update first deletes the entries
 * recorded by the previous one, then turns every location into a grid point, builds a box around
 * it and inserts an entry that carries the location. The list index.short_circuit_locations is
 * what the next deletion works from, so each insertion into the tree is paired with a push_back
 * there.
 */
#include "presenter/flows/board/widgets/short_circuit_pins.hpp"

#include <memory>
#include <optional>

#include "model/board/custom_prototype_list.hpp"
#include "presenter/flows/board/widgets/widget_placements.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

namespace {

// The grid point of the location's pin, or of the component's centre; none for a stale location.
std::optional<Point> location_point(const std::vector<Component>& components, const ShortCircuitLocation& location) {
    if (location.component_id < 0 || static_cast<size_t>(location.component_id) >= components.size())
        return std::nullopt;
    const Component& component = components[static_cast<size_t>(location.component_id)];
    const std::shared_ptr<const Prototype> prototype = share_prototype(component);
    Point relative = prototype->draw_offsets[1];  // the centre offset
    // A negative pin index keeps the centre offset chosen above; zero and up must name an existing
    // output pin.
    if (location.pin_index >= 0) {
        if (static_cast<size_t>(location.pin_index) >= prototype->output_pins.size()) return std::nullopt;
        relative = prototype->output_pins[static_cast<size_t>(location.pin_index)].position;
    }
    // The offset is turned before the position is added, so the pin turns about the component's
    // position and not about the board's origin.
    return component.position + rotate(relative, component.rotation & QUARTER_TURNS_MASK);
}

// With the placement's offset (0, -1.2) and size (2, 2.5), a pin at (10, 10) gives the corners (9,
// 7.55) and (11, 10.05), so the pin itself lies just inside the box.
Box marker_box(Vector2 pin) {
    const WidgetPlacement marker = get_short_circuit_pin_offset();
    return corners_box(pin + (marker.offset - marker.size / 2.0), pin + (marker.offset + marker.size / 2.0));
}

}  // namespace

void update_short_circuit_locations(InteractableIndex& index, const std::vector<Component>& components,
                                    const std::vector<ShortCircuitLocation>& locations) {
    // The stored copies hold the boxes as they were inserted, so a component that has since moved
    // or gone does not matter here.
    for (const InteractableEntry& marker : index.short_circuit_locations) delete_entry(index.tree, marker);
    index.short_circuit_locations.clear();
    for (const ShortCircuitLocation& location : locations) {
        const std::optional<Point> at = location_point(components, location);
        if (!at) continue;
        const InteractableEntry marker{
            marker_box(vec2(*at)),
            Interactable{.kind = InteractableKind::ShortCircuit_LocationPin, .location_pin_id = location}};
        insert(index.tree, marker);
        index.short_circuit_locations.push_back(marker);
    }
}

void clear_short_circuit_locations(InteractableIndex& index) { update_short_circuit_locations(index, {}, {}); }

}  // namespace korvella
