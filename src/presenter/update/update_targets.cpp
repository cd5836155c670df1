/*
 * Gathers the addresses of the renderer's meshes and the texture buffers into one bundle for the
 * update passes.
 */
#include "presenter/update/update_targets.hpp"

namespace korvella {

// Nothing is owned here: passes that draw through the result change the collections' own meshes.
UpdateTargets board_update_targets(const TboCollection& tbos, MeshCollection& meshes) {
    UpdateTargets targets;
    // Filled by position, so the order must follow the group's declaration.
    targets.buffers = {tbos.wire_heads, tbos.wire_segments, tbos.wire_flows, tbos.wire_short_circuits,
                       tbos.byte_buffers};
    targets.board = &meshes.component_mesh_factories[MeshFactoryBoard];
    targets.ghost = &meshes.component_mesh_factories[MeshFactoryGhost];
    targets.clipboard = &meshes.component_mesh_factories[MeshFactoryClipboard];
    targets.bg_tiles = &meshes.bg_tile_mesh;
    targets.selection = &meshes.selection_mesh;
    targets.add_ons = component_add_ons(meshes);
    targets.wires = {&meshes.wire_head_mesh, &meshes.wire_head_bg_mesh, &meshes.wire_segment_mesh,
                     &meshes.wire_drone_mesh, &meshes.wire_comment_mesh};
    return targets;
}

}  // namespace korvella
