// board_state: what the board editor keeps beside the schematic it edits: the
// selected components and wire ends, the stashes of a range selection, the
// highlight cache per kind and the paths wires had when a drag began. Also the
// questions every edit asks first: is the circuit read-only, is a point off the map.
// All of it belongs to the main thread and lives for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/path.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

struct ComponentSelection {
    double size = 0.0;  // highlight size in cells; 0 marks an empty cache entry
    Point origin{};     // position when the component entered the selection or after the last committed drag
    Point center{};     // highlight centre in quarter cells
    bool operator==(const ComponentSelection&) const = default;
};

struct WireSelection {
    bool start_selected = false;
    bool finish_selected = false;
    Point start_origin{};   // the start end when selected, kept current by every drag step
    Point finish_origin{};  // the finish end likewise
    bool operator==(const WireSelection&) const = default;
};

// Ordered by id, so every pass over the selection, and the undo steps it builds, is reproducible.
using ComponentSelections = std::map<int64_t, ComponentSelection>;
using WireSelections = std::map<int64_t, WireSelection>;

// A key of either table names a component or wire that exists.
inline ComponentSelections selected_components{};
inline WireSelections selected_wires{};
inline ComponentSelections prev_selected_components{};
inline WireSelections prev_selected_wires{};
inline std::array<ComponentSelection, COMPONENT_KIND_COUNT> selection_kind_cache{};
// Never pruned: a wire keeps the path recorded when it was last selected, stashed or drawn.
inline std::unordered_map<int64_t, Path> drag_move_original_wire_paths{};

// The selection.
void clear_selections();
void select_component(int64_t component_id, const Component& component);
ComponentSelection get_selection(ComponentKind kind);  // built-in kinds only

// Questions asked before an edit.
bool immutable_loaded();  // KeyError when the loaded level is not in the campaign
bool board_point_outside_map(const Schematic& schematic, Point point);

}  // namespace korvella
