/*
 * Steps through the undo history and fills the global selection maps. undo_pointer is the index of
 * the last applied step, -1 when none is applied, and both history commands clear the selection
 * before touching the board. The selecting functions also store wire paths that a later drag
 * commit reads back, so a wire must not enter the selection without its path.
 */
#include "model/board/editing_commands.hpp"

#include "model/board/board_state.hpp"
#include "model/board/change_commit.hpp"
#include "model/board/placing.hpp"
#include "model/board/undo_history.hpp"
#include "model/board/wire_editing.hpp"

namespace korvella {

bool is_selectable(ComponentKind kind) {
    return kind != com_none && kind != com_cc_input_buffer && kind != com_pipelined_load_port && !is_retired_kind(kind);
}

bool undo_board(ModelContext& model_ctx) {
    if (undo_pointer < 0) return false;
    clear_selections();
    board_undo(model_ctx.schematic, undo_history[static_cast<size_t>(undo_pointer)]);
    model_ctx.compile_error = no_error;
    undo_pointer -= 1;
    return true;
}

bool redo_board(ModelContext& model_ctx) {
    // The size is made signed before subtracting, so an empty history gives -1 and matches a
    // pointer of -1. With three steps, pointer 2 has nothing to redo and pointer 1 redoes step 2.
    if (undo_pointer >= static_cast<int64_t>(undo_history.size()) - 1) return false;
    undo_pointer += 1;
    clear_selections();
    board_redo(model_ctx.schematic, undo_history[static_cast<size_t>(undo_pointer)]);
    return true;
}

void stash_move(ModelContext& model_ctx) {
    for (const auto& [id, selection] : selected_wires) {
        // Overwrites the entries of selected wires and leaves older entries of other wires in
        // place.
        drag_move_original_wire_paths[id] = read_wire(model_ctx.schematic, id).path;
    }
}

void select_all(ModelContext& model_ctx) {
    const Schematic& schematic = model_ctx.schematic;
    selected_components.clear();
    for (size_t id = 0; id < schematic.components.size(); ++id) {
        if (is_selectable(schematic.components[id].kind)) {
            select_component(static_cast<int64_t>(id), schematic.components[id]);
        }
    }
    selected_wires.clear();
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = read_wire(schematic, id);
        // Deleted wires keep their ids as tombstones, so they are skipped here.
        if (is_tombstone(wire)) continue;
        selected_wires[id] = {true, true, get_start(wire.path), get_finish(wire.path)};
        drag_move_original_wire_paths[id] = wire.path;
    }
}

void select_wire_ends(ModelContext& model_ctx, int64_t wire_id, bool start, bool finish) {
    // Returning early avoids the lookup below, which would create an entry with no end selected.
    if (!start && !finish) return;
    const Wire& wire = read_wire(model_ctx.schematic, wire_id);
    // Adds to an existing entry: selecting the start and later the finish leaves both selected.
    WireSelection& selection = selected_wires[wire_id];
    if (start) {
        selection.start_selected = true;
        selection.start_origin = get_start(wire.path);
    }
    if (finish) {
        selection.finish_selected = true;
        selection.finish_origin = get_finish(wire.path);
    }
    drag_move_original_wire_paths[wire_id] = wire.path;
}

}  // namespace korvella
