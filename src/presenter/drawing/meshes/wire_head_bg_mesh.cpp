/*
 * This mesh is a thin binding of its shader files, draw layer and buffer list to the shared create
 * and expand helpers, both of which get the same blueprint.
 */
#include "wire_head_bg_mesh.hpp"

#include "presenter/drawing/meshes/texture_buffer_mesh.hpp"

namespace korvella {

namespace wire_head_bg_mesh {

// The head records are the only buffer declared, unlike the end marks' own mesh, which also
// declares segments, short circuits and simulation state.
constexpr std::array<MeshBuffer, 1> BUFFERS = {WIRE_HEADS_STATIC};
constexpr MeshBlueprint BLUEPRINT = {"Created WireHeadBgMesh with ", {}, {}, BUFFERS, SMALL_MARK_VIEW_SCALE};
constexpr MeshFiles FILES = {"shader/wire_head_bg.vert", "shader/wire_head_bg.frag"};
constexpr int32_t DRAW_LAYER = 5;

}  // namespace wire_head_bg_mesh

std::optional<WireHeadBgMesh> wire_head_bg_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<WireHeadBgMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(WireHeadBgMesh& mesh, uint32_t capacity) {
    return expand_mesh(mesh, wire_head_bg_mesh::BLUEPRINT, capacity);
}

}  // namespace korvella
