// update_targets: what the update passes draw into, gathered from the renderer's collections once: the
// texture-buffer group, the board, ghost and clipboard component factories, the background and selection
// meshes, the component add-on bundle and the wire bundle. It points into the collections, which outlive it,
// and keeps what the last static pass drew: the pin slots for the dynamic pass, the record for the next static
// pass.
#pragma once

#include <cstdint>
#include <vector>

#include "presenter/drawing/meshes/bg_tile_mesh.hpp"
#include "presenter/drawing/meshes/board_density_mesh.hpp"
#include "presenter/drawing/meshes/component_mesh_factory.hpp"
#include "presenter/drawing/meshes/selection_mesh.hpp"
#include "presenter/frame/board_density.hpp"
#include "presenter/frame/component_add_ons.hpp"
#include "presenter/frame/drawn_board.hpp"
#include "presenter/frame/startup/collections.hpp"
#include "presenter/frame/wire_buffers.hpp"

namespace korvella {

struct UpdateTargets {
    TextureBufferGroup buffers{};
    ComponentMeshFactory* board = nullptr;      // MeshFactoryBoard
    ComponentMeshFactory* ghost = nullptr;      // MeshFactoryGhost
    ComponentMeshFactory* clipboard = nullptr;  // MeshFactoryClipboard
    BgTileMesh* bg_tiles = nullptr;
    SelectionMesh* selection = nullptr;
    std::optional<BoardDensityMesh>* density_mesh = nullptr;  // made in the first far frame
    ComponentAddOns add_ons{};
    WireBundle wires{};
    // Each component's first record in its plane's pin mesh (by component index) as the last static pass
    // packed them: a moved component rewrites its pins there.
    std::vector<uint32_t> pin_slots{};
    DrawnBoard drawn{};
    BoardDensity density{};        // what the board's plane covers, for the far views
    uint64_t density_version = 0;  // new with every change of `density`, for its upload
    PackedWires packed_wires{};
};

UpdateTargets board_update_targets(const TboCollection& tbos, MeshCollection& meshes);

// The frame loop's targets: gathered from the collections every frame, with what the passes drew kept from
// frame to frame (dropped when the collections are others).
UpdateTargets& frame_update_targets(const TboCollection& tbos, MeshCollection& meshes);
// The frame loop's next static pass draws the whole board: what every text reads (the font atlas) changed.
void forget_frame_drawing();

}  // namespace korvella
