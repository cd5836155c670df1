#include "wire_head_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 4> BUFFERS = {WIRE_HEADS_STATIC, WIRE_SEGMENTS_DYNAMIC, WIRE_SHORT_CIRCUITS_STREAM, SIM_STATE_STREAM};
constexpr TextureBufferMeshType MESH_TYPE = {
    "shader/wire_head.vert", "shader/wire_head.frag", 8, nullptr, {"Created WireHeadMesh with ", {}, {}, BUFFERS}};

}  // namespace

std::optional<WireHeadMesh> wire_head_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_texture_buffer_mesh<WireHeadMesh>(MESH_TYPE, snapshot_mode, capacity);
}

bool expand(WireHeadMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, MESH_TYPE.blueprint, capacity); }

}  // namespace korvella
