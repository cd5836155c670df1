/*
 * Writes wires to the schematic and refits them to the components and wires around them.
 * board_update_wires first gathers the occupied cells into a WireUpdate, then sends each wire
 * through update_wire, which trims its ends and cuts it until nothing blocks its interior. The
 * cell sets, saved paths and new ids in that WireUpdate are shared by all steps and become undo
 * records at the end. The last two functions check and start a wire drawn by the player, leaving
 * it selected for dragging.
 */
#include "model/board/wire_editing.hpp"

#include <algorithm>

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"

namespace korvella {

namespace {

void collect_component_cells(WireUpdate& work, const Schematic& schematic) {
    for (const Component& component : schematic.components) {
        if (is_ghost(component)) continue;
        add_shape_cells(work.shape, component);
        add_pin_cells(work.pin_and_end, component);
    }
}

void collect_wire_ends(WireUpdate& work, const Schematic& schematic) {
    for (const Wire& wire : schematic.wires) {
        if (is_tombstone(wire)) continue;
        add_point(work.pin_and_end, get_start(wire.path));
        add_point(work.pin_and_end, get_finish(wire.path));
    }
}

bool is_new_wire(const WireUpdate& work, int64_t wire_id) {
    return std::find(work.new_wires.begin(), work.new_wires.end(), wire_id) != work.new_wires.end();
}

// Keeps the path a wire had before this update first changed it.
void record_path(WireUpdate& work, int64_t wire_id, const Path& path) {
    // New wires are left out because they have no earlier path to restore; update_changes reports
    // them as added, with their final path.
    if (work.saved_paths.contains(wire_id) || is_new_wire(work, wire_id)) return;
    work.saved_paths.emplace(wire_id, path);
}

// Trimming stops once nothing is left, so a body over the far-away point cannot hold it forever.
bool start_in_shape(const Path& path, const PointSet& shape) {
    return has_segments(path) && has_point(shape, get_start(path));
}

bool finish_in_shape(const Path& path, const PointSet& shape) {
    return has_segments(path) && has_point(shape, get_finish(path));
}

// Moves the end's entry along with the path. The set keeps no count, so a pin or another wire's
// end on the old cell loses its entry too, but callers drop only cells inside a body, where
// cut_wire still stops because of the shape set.
void drop_first_cell(PointSet& pin_and_end, Path& path) {
    remove_point(pin_and_end, get_start(path));
    pop_first(path);
    add_point(pin_and_end, get_start(path));
}

void drop_last_cell(PointSet& pin_and_end, Path& path) {
    remove_point(pin_and_end, get_finish(path));
    pop_last(path);
    add_point(pin_and_end, get_finish(path));
}

// Updates the caller's path and the schematic together, one cell at a time. For a straight wire
// over cells 0 to 5 and a body on 0 and 1, two passes move the start to 2.
void trim_wire_ends(WireUpdate& work, int64_t wire_id, Path& path, Schematic& schematic) {
    while (start_in_shape(path, work.shape)) {
        record_path(work, wire_id, path);
        drop_first_cell(work.pin_and_end, path);
        set_wire_path(schematic, wire_id, path);
    }
    while (finish_in_shape(path, work.shape)) {
        record_path(work, wire_id, path);
        drop_last_cell(work.pin_and_end, path);
        set_wire_path(schematic, wire_id, path);
    }
}

// Cuts the wire at the first interior cell that is a body, pin or wire end; false when there is none.
bool cut_wire(WireUpdate& work, std::vector<int64_t>& pending, int64_t wire_id, const Path& path,
              Schematic& schematic) {
    std::optional<InteriorCell> cut = find_interior_cell(
        path, [&work](Point cell) { return has_point(work.shape, cell) || has_point(work.pin_and_end, cell); });
    if (!cut) return false;
    record_path(work, wire_id, path);
    auto [first, second] = split_path(path, cut->index);
    // The cut cell may lie in a body, so both halves are pulled out of it. With a body on cells 2
    // and 3 of a wire from 0 to 5, the halves end up as 0 to 1 and 4 to 5.
    pop_ends(work.pin_and_end, first, work.shape);
    pop_ends(work.pin_and_end, second, work.shape);
    set_wire_path(schematic, wire_id, first);
    // Nothing remained beyond the body, so no piece is made, yet the wire did change and has to be
    // examined again.
    if (length(second) == 0) return true;
    uint8_t color = schematic.wires[static_cast<size_t>(wire_id)].color;
    Bits word_size = schematic.wires[static_cast<size_t>(wire_id)].word_size;
    // The piece takes over color and word size, while the comment stays with the original wire
    // alone.
    int64_t piece = board_start_wire(schematic, second, color, "", INVALID_WIRE_ID, word_size);
    work.new_wires.push_back(piece);
    pending.push_back(piece);
    return true;
}

std::vector<Change> update_changes(const WireUpdate& work, const Schematic& schematic) {
    std::vector<Change> changes{};
    for (int64_t id : work.new_wires) {
        const Wire& wire = schematic.wires[static_cast<size_t>(id)];
        if (!is_tombstone(wire)) changes.push_back(make_wire_add(id, wire));
    }
    // A wire with nothing left is recorded with its saved path, since its current one is gone. Its
    // color and comment are still read from the schematic, so the caller must delete it only
    // afterwards.
    for (const auto& [id, saved] : work.saved_paths) {
        const Wire& wire = schematic.wires[static_cast<size_t>(id)];
        if (is_tombstone(wire)) {
            changes.push_back(make_wire_del(id, saved, wire.color, wire.comment));
        } else {
            changes.push_back(make_wire_path(id, saved, wire.path));
        }
    }
    return changes;
}

}  // namespace

Point direction_step(uint8_t direction) {
    if (direction >= DIRECTIONS.size()) throw IndexError("direction " + std::to_string(direction) + " not in 0 .. 7");
    return DIRECTIONS[direction];
}

const Wire& read_wire(const Schematic& schematic, int64_t wire_id) {
    if (wire_id < 0 || wire_id >= wires_len(schematic)) {
        throw IndexError("wire id " + std::to_string(wire_id) + " not in 0 .. " +
                         std::to_string(wires_len(schematic) - 1));
    }
    return schematic.wires[static_cast<size_t>(wire_id)];
}

// INVALID_WIRE_ID asks for a new wire and returns the id it got; any other id has its wire
// overwritten whole.
int64_t board_start_wire(Schematic& schematic, const Path& path, uint8_t color, const std::string& comment,
                         int64_t wire_id, Bits word_size) {
    Wire wire{};
    wire.comp_kind = wck_normal;
    wire.runtime_kind = r_normal;
    wire.color = color;
    wire.comment = comment;
    wire.path = path;
    wire.word_size = word_size;
    wire.value_index = NO_ALLOC;
    if (wire_id == INVALID_WIRE_ID) return add_wire(schematic, wire);
    set_wire(schematic, wire_id, wire);
    return wire_id;
}

// Both selection maps drop the id, so neither refers to a deleted wire.
void board_delete_wire(Schematic& schematic, int64_t wire_id) {
    selected_wires.erase(wire_id);
    prev_selected_wires.erase(wire_id);
    make_tombstone(schematic, wire_id);
}

// Cells of all components and wires are gathered before the first change, because a wire can be
// cut at the end of one with a higher id.
std::vector<Change> board_update_wires(Schematic& schematic) {
    WireUpdate work{};
    collect_component_cells(work, schematic);
    collect_wire_ends(work, schematic);
    // Pieces appended while cutting are examined inside update_wire, not by this loop.
    int64_t count = wires_len(schematic);
    for (int64_t id = 0; id < count; ++id) update_wire(work, id, schematic);
    return update_changes(work, schematic);
}

// The pending list grows while it is walked, hence the index. A wire from 0 to 9 with pins at 3
// and 6 is cut at 3, its piece is queued and then cut at 6, leaving three wires. Each cut leaves a
// shorter path, so the loop ends.
void update_wire(WireUpdate& work, int64_t wire_id, Schematic& schematic) {
    if (is_tombstone(read_wire(schematic, wire_id))) return;
    std::vector<int64_t> pending{wire_id};
    size_t i = 0;
    while (i < pending.size()) {
        int64_t id = pending[i];
        // A copy, because cut_wire goes on reading the path while it rewrites this wire and adds
        // others.
        Path path = schematic.wires[static_cast<size_t>(id)].path;
        trim_wire_ends(work, id, path, schematic);
        // A cut wire is examined again from its new ends before moving on.
        if (!cut_wire(work, pending, id, path, schematic)) ++i;
    }
}

void pop_ends(PointSet& pin_and_end, Path& path, const PointSet& shape) {
    while (start_in_shape(path, shape)) drop_first_cell(pin_and_end, path);
    while (finish_in_shape(path, shape)) drop_last_cell(pin_and_end, path);
}

bool can_add_wire_from_pos(const ModelContext& state, Point position) {
    if (immutable_loaded()) return false;
    if (board_point_outside_map(state.schematic, position)) return false;
    for (const Component& component : state.schematic.components) {
        if (shape_contains(component, position)) return false;
    }
    return true;
}

// Does not check the position itself; can_add_wire_from_pos answers that. The first live wire
// through the cell gives the new wire its word size, or one bit if there is none.
void add_wire_from_pos(ModelContext& state, Point position, uint8_t color) {
    clear_selections();
    Bits word_size = bits(1);
    for (const Wire& wire : state.schematic.wires) {
        if (is_tombstone(wire) || !in(position, wire.path)) continue;
        word_size = wire.word_size;
        break;
    }
    Path start = empty_path(position);
    int64_t id = board_start_wire(state.schematic, start, color, "", INVALID_WIRE_ID, word_size);
    new_wire_id = id;
    // Just the start is selected; both origins are the clicked cell, as the path is still empty.
    selected_wires[id] = {true, false, position, position};
    drag_move_original_wire_paths[id] = start;
}

}  // namespace korvella
