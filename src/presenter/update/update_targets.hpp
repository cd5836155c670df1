// update_targets: what the update passes draw into, gathered from the renderer's collections once: the
// texture-buffer group, the board, ghost and clipboard component factories, the background and selection
// meshes, the component add-on bundle and the wire bundle. It points into the collections, which outlive it.
#pragma once

#include "presenter/renderer/multi_mesh/bg_tile_mesh.hpp"
#include "presenter/renderer/multi_mesh/component_mesh_factory.hpp"
#include "presenter/renderer/multi_mesh/selection_mesh.hpp"
#include "presenter/renderer/renderer/collections.hpp"
#include "presenter/update/component_add_ons.hpp"
#include "presenter/update/wire_buffers.hpp"

namespace korvella {

struct UpdateTargets {
    TextureBufferGroup buffers{};
    ComponentMeshFactory* board = nullptr;      // MeshFactoryBoard
    ComponentMeshFactory* ghost = nullptr;      // MeshFactoryGhost
    ComponentMeshFactory* clipboard = nullptr;  // MeshFactoryClipboard
    BgTileMesh* bg_tiles = nullptr;
    SelectionMesh* selection = nullptr;
    ComponentAddOns add_ons{};
    WireBundle wires{};
};

UpdateTargets board_update_targets(const TboCollection& tbos, MeshCollection& meshes);

}  // namespace korvella
