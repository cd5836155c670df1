/*
 * Collects the cells of the wires marked as circular and counts the components that have both an
 * early input pin and an output pin on those cells, stopping at the second.
 */
#include "presenter/flows/board/queries/loop_check.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {

namespace {

using Cells = std::unordered_set<Point>;

// Every cell the marked wires pass through.
Cells loop_cells(const Schematic& schematic) {
    Cells cells{};
    for (const Wire& wire : schematic.wires) {
        if (!wire.circular_dependency) continue;
        for (Point cell : path_points(wire.path)) cells.insert(cell);
    }
    return cells;
}

bool has_pin_on(const std::vector<Pin>& pins, const Component& component, const Cells& cells) {
    return std::ranges::any_of(pins, [&](const Pin& pin) {
        // A pin is stored relative to its unrotated component, so it is turned and moved to its
        // board cell before the lookup; the mask leaves just the quarter turns of `rotation`.
        return cells.contains(get_position(component.position, pin, component.rotation & QUARTER_TURNS_MASK));
    });
}

}  // namespace

bool has_circular_dependency_between_2_components(const ModelContext& model_ctx) {
    if (model_ctx.compile_error != circular_dependency) return false;
    const Cells cells = loop_cells(model_ctx.schematic);
    int touching = 0;
    for (const Component& component : model_ctx.schematic.components) {
        // The catalogue's entry even for a custom component, whose entry has no pins.
        const Prototype& prototype = get_builtin_prototype(component.kind);
        // Both pins are tested against the cells of all marked wires together, so the input and
        // the output may lie on different wires of the loop.
        if (!has_pin_on(prototype.early_input_pins, component, cells)) continue;
        if (!has_pin_on(prototype.output_pins, component, cells)) continue;
        if (++touching == 2) return true;
    }
    return false;
}

}  // namespace korvella
