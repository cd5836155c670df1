/*
 * Builds and grows the wire head mesh from its shader files, without the texture step of
 * create_texture_buffer_mesh. Its shaders get four named buffers: heads, segments, short circuits
 * and simulation state.
 */
#include "wire_head_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 4> BUFFERS = {WIRE_HEADS_STATIC, WIRE_SEGMENTS_DYNAMIC, WIRE_SHORT_CIRCUITS_STREAM,
                                               SIM_STATE_STREAM};
// Passed to both create and expand, so the view scale and the buffers stay the same after growth.
constexpr MeshBlueprint BLUEPRINT = {"Created WireHeadMesh with ", {}, {}, BUFFERS, SMALL_MARK_VIEW_SCALE};
constexpr MeshFiles FILES = {"shader/wire_head.vert", "shader/wire_head.frag"};
constexpr int32_t DRAW_LAYER = 8;

}  // namespace

std::optional<WireHeadMesh> wire_head_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<WireHeadMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(WireHeadMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, BLUEPRINT, capacity); }

}  // namespace korvella
