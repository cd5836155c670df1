/*
 * Bundles what the passes draw into and holds one bundle in file-level state for the frame loop.
 * Each frame gathers the pointers and buffer handles afresh, then moves the earlier passes'
 * records across if the targets are still the same.
 */
#include "presenter/frame/update_targets.hpp"

namespace korvella {

namespace {

UpdateTargets frame_targets{};

}  // namespace

UpdateTargets board_update_targets(const TboCollection& tbos, MeshCollection& meshes) {
    UpdateTargets targets;
    // Filled by position, and every member is a Tbo: the order must match TextureBufferGroup, as
    // the compiler would accept a swap.
    targets.buffers = {tbos.wire_heads, tbos.wire_segments, tbos.wire_flows, tbos.wire_short_circuits,
                       tbos.byte_buffers};
    targets.board = &meshes.component_mesh_factories[MeshFactoryBoard];
    targets.ghost = &meshes.component_mesh_factories[MeshFactoryGhost];
    targets.clipboard = &meshes.component_mesh_factories[MeshFactoryClipboard];
    targets.bg_tiles = &meshes.bg_tile_mesh;
    targets.selection = &meshes.selection_mesh;
    targets.density_mesh = &meshes.board_density_mesh;
    targets.add_ons = component_add_ons(meshes);
    targets.wires = {&meshes.wire_head_mesh, &meshes.wire_head_bg_mesh, &meshes.wire_segment_mesh,
                     &meshes.wire_drone_mesh, &meshes.wire_comment_mesh};
    return targets;
}

UpdateTargets& frame_update_targets(const TboCollection& tbos, MeshCollection& meshes) {
    UpdateTargets fresh = board_update_targets(tbos, meshes);
    // The records describe the contents of these very targets. On the first call the kept board is
    // null, so the fresh defaults stay.
    if (fresh.board == frame_targets.board && fresh.buffers == frame_targets.buffers) {
        fresh.pin_slots = std::move(frame_targets.pin_slots);
        fresh.drawn = std::move(frame_targets.drawn);
        fresh.density = std::move(frame_targets.density);
        fresh.density_version = frame_targets.density_version;
        fresh.packed_wires = frame_targets.packed_wires;
    }
    frame_targets = std::move(fresh);
    return frame_targets;
}

void forget_frame_drawing() {
    frame_targets.drawn.valid = false;
    // Clears the validity of both the wire buffers and the comment labels.
    frame_targets.packed_wires = {};
}

}  // namespace korvella
