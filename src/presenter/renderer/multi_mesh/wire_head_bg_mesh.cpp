/*
 * Builds and grows the mesh behind the wire heads, which reads only the static wire head buffer;
 * create and expand share one blueprint, so growth keeps the same buffer list.
 */
#include "wire_head_bg_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 1> BUFFERS = {WIRE_HEADS_STATIC};
constexpr TextureBufferMeshType MESH_TYPE = {
    "shader/wire_head_bg.vert", "shader/wire_head_bg.frag", 5, nullptr, {"Created WireHeadBgMesh with ", {}, {}, BUFFERS}};

}  // namespace

std::optional<WireHeadBgMesh> wire_head_bg_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_texture_buffer_mesh<WireHeadBgMesh>(MESH_TYPE, snapshot_mode, capacity);
}

bool expand(WireHeadBgMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, MESH_TYPE.blueprint, capacity); }

}  // namespace korvella
