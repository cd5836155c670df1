/*
 * Refreshes the board from the simulation in one fixed sequence. update_state_stream adds the
 * short-circuit marks and fills the texture buffers, then drops the non-static instances of the
 * board and ghost meshes, and only then lets redraw_live_values append new ones. The watch lists
 * in the board context tell the redraws which components to visit. drone_speed works from its
 * arguments alone; the pass gathers them at its end.
 */
#include "stream_pass.hpp"

#include <algorithm>
#include <cmath>

#include "model/core/model_state.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/frame/stream_buffers.hpp"
#include "presenter/frame/stream_hints.hpp"
#include "presenter/frame/stream_screens.hpp"
#include "presenter/frame/stream_values.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/frame/wire_buffers.hpp"

namespace korvella {

namespace {

bool is_wire_speed_forced() {
    // Looked up with find, so a level that is not in the campaign counts as not forced and no
    // entry is created for it.
    auto level = campaign.levels.find(loaded_level);
    return level != campaign.levels.end() && level->second.forced_wire_speed;
}

// The position in component_mesh_factories is the contract here: 0 holds the meshes of the board,
// 1 those of the ghosts.
ComponentMeshFactory& board_factory(MeshCollection& meshes) { return meshes.component_mesh_factories[0]; }
ComponentMeshFactory& ghost_factory(MeshCollection& meshes) { return meshes.component_mesh_factories[1]; }

void redraw_live_values(ModelContext& model_ctx, PresenterContext& presenter_ctx, MeshCollection& meshes) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    BoardContext& board = presenter_ctx.board;
    // The static pass counted the memories' port marks and views: a board without them is not walked for them.
    if (get_instance_count(meshes.byte_port_color_mesh) > 0) redraw_port_colors(meshes.byte_port_color_mesh, components);
    redraw_static_values(board.widget_input.static_value_mark, components, meshes.static_value_bg_mesh);
    redraw_component_buttons(board.widget_input.button_mark, components, meshes.component_button_mesh);
    // Screens, disassemblies and keyboards all append texts to the same comment meshes. The caller
    // clears those once beforehand; a clear between these calls would drop the texts already
    // added.
    redraw_screens(components, board.screen_watch_list, get_mesh_screen(board_factory(meshes)),
                   get_mesh_screen(ghost_factory(meshes)), get_mesh_comment(board_factory(meshes)));
    redraw_watchees(components, board.value_watch_list, meshes.bit_watchee_mesh, meshes.word_watchee_mesh);
    redraw_disassemblies(components, board.assembly_probe_watch_list, model_ctx,
                         get_mesh_comment(board_factory(meshes)), get_mesh_comment(ghost_factory(meshes)));
    redraw_segment_displays(components, board.segment_display_watch_list, meshes.segment_display_mesh);
    // The pair is the recording flag now and the flag of the last frame; a difference between them
    // is what makes the record buttons change colour.
    redraw_keyboards(components, board.keyboard_watch_list,
                     {board.recording_keyboard, board.board_input.keyboard_recording_last_frame},
                     meshes.component_button_mesh, get_mesh_comment(board_factory(meshes)),
                     get_mesh_comment(ghost_factory(meshes)));
}

}  // namespace

float drone_speed(bool forced_wire_speed, bool running, bool halted, int64_t cycle_speed_ms) {
    // Tested first, so a forced level keeps its speed even while the simulation is stopped or
    // halted.
    if (forced_wire_speed) return DRONE_SPEED_FORCED;
    if (!running || halted) return DRONE_SPEED_STOPPED;
    // This also guards the logarithm below: from 1000 upwards its argument is at least 1.5, while
    // a slot value of -1 would make it negative and the result NaN.
    if (cycle_speed_ms < DRONE_SLOWEST_TIMED_SPEED) return DRONE_SPEED_MAX;
    // For 1000 this gives 0.25 + 5 × log2(1.5), about 3.17. For 2000 it gives about 50.1, which
    // the clamp brings down to 20.
    const double speed = 0.25 + 5.0 * std::log2(static_cast<double>(cycle_speed_ms) - 998.5);
    return static_cast<float>(std::clamp<double>(speed, DRONE_SPEED_STOPPED, DRONE_SPEED_MAX));
}

void update_state_stream(ModelContext& model_ctx, PresenterContext& presenter_ctx, double start_time,
                         const TboCollection& tbos, MeshCollection& meshes,
                         const std::vector<VectorRect>& short_circuit_boxes) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    BoardContext& board = presenter_ctx.board;
    draw_short_circuit_marks(meshes.component_button_mesh, short_circuit_boxes);
    // The game scene marks the wires of a short circuit as the running simulation reports it: their segments
    // show it in the same frame, not only after the next static update.
    UpdateError error;
    update_tbo_wire_short_circuit(error, tbos.wire_short_circuits, model_ctx, presenter_ctx.clipboard);
    // A raised error ends the pass here: the non-static instances, the link path and the drone
    // speed stay as they were, and only the marks above have been added.
    if (error.raised) return;
    // Without a memory view on the board there is nothing to collect, so the walk over the
    // components and the three uploads are skipped.
    if (get_instance_count(meshes.byte_buffer_mesh) > 0) {
        update_tbo_byte_buffer_values(tbos.byte_buffer_values, tbos.byte_address_values, tbos.byte_cursors,
                                      components, board.board_input.hovered_buffer_id,
                                      board.board_input.scrolled_buffer_id);
    }
    update_tbo_sim_state(tbos.sim_state);
    // Must come before redraw_live_values, which appends: without it the texts of each frame would
    // pile up on those of the frames before.
    clear_non_static_instance(board_factory(meshes));
    clear_non_static_instance(ghost_factory(meshes));
    redraw_live_values(model_ctx, presenter_ctx, meshes);
    redraw_link_drone(meshes.link_drone_mesh, board.watcher_link.link_path);
    // The path is used up once drawn; it has to be cleared after the drone is redrawn from it, not
    // before.
    clear_path(board.watcher_link.link_path);
    redraw_hints(components, board.hover, presenter_ctx.now(), start_time, meshes.component_hint_bg_mesh,
                 meshes.component_label_mesh);
    set_drone_animation_speed(drone_speed(is_wire_speed_forced(), model_ctx.is_running, sim_halted(),
                                          get_command_setting(ctl_cycle_speed_ms)));
}

}  // namespace korvella
