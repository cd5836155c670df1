// wire_editing: writing and deleting wires, starting a wire the player draws,
// and the wire update that brings every wire back in line after components or
// wires were moved onto each other: ends inside a body are pulled back, wires
// are cut at pins and at other wires' ends, and cells inside bodies are dropped.
// Wires join only at their two ends. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/board/cache_opps.hpp"
#include "model/board/game_state.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/geometry.hpp"
#include "model/core/path.hpp"
#include "model/core/schematic.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

// Working data of one wire update, discarded at its end.
struct WireUpdate {
    PointSet shape{};                       // body cells of every component that is not a ghost
    PointSet pin_and_end{};                 // their visible pins and every wire end; a plain set, not a count
    std::map<int64_t, Path> saved_paths{};  // a wire's path before this update first changed it
    std::vector<int64_t> new_wires{};       // wires this update created, in creation order
};

struct InteriorCell {
    Point cell{};
    int64_t index = 0;  // distance in cells from the path's start
};

// The wire at an id without copying it; IndexError outside the list.
const Wire& read_wire(const Schematic& schematic, int64_t wire_id);

// Writing and deleting wires; both throw IndexError for a wire id outside the list.
int64_t board_start_wire(Schematic& schematic, const Path& path, uint8_t color, const std::string& comment,
                         int64_t wire_id, Bits word_size);
void board_delete_wire(Schematic& schematic, int64_t wire_id);

// The wire update and its steps. Returns wire_add, wire_del and wire_path records; the caller deletes the
// wires that the wire_del records name.
std::vector<Change> board_update_wires(Schematic& schematic);
void update_wire(WireUpdate& work, int64_t wire_id, Schematic& schematic);
void pop_ends(PointSet& pin_and_end, Path& path, const PointSet& shape);

// The first cell strictly between the path's ends that satisfies the test, walking from the start.
template <typename Test>
std::optional<InteriorCell> find_interior_cell(const Path& path, Test test);

// A wire the player draws.
bool can_add_wire_from_pos(const ModelContext& state, Point position);
void add_wire_from_pos(ModelContext& state, Point position, uint8_t color);

// ---- template definitions ----

Point direction_step(uint8_t direction);  // IndexError outside DIRECTIONS

template <typename Test>
std::optional<InteriorCell> find_interior_cell(const Path& path, Test test) {
    Point cell = path.start;
    int64_t index = 0;
    for (size_t k = 0; k < path.segments.size(); ++k) {
        Point step = direction_step(path.segments[k].direction);
        // The last cell of the last segment is the finish, not an interior cell.
        int64_t steps = path.segments[k].length - (k + 1 == path.segments.size() ? 1 : 0);
        for (int64_t i = 0; i < steps; ++i) {
            cell += step;
            index += 1;
            if (test(cell)) return InteriorCell{cell, index};
        }
    }
    return std::nullopt;
}

}  // namespace korvella
