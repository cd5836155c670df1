/*
 * Builds and grows the byte scroll bar mesh through the shared texture buffer helpers; creation
 * and growth read one blueprint, so both name the same buffers.
 */
#include "byte_scroll_bar_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 1> BUFFERS = {BYTE_BUFFERS_DYNAMIC};
// The null texture fits only a record without a `texture` field; load_mesh_texture checks this.
constexpr TextureBufferMeshType MESH_TYPE = {
    "shader/byte_scroll_bar.vert", "shader/byte_scroll_bar.frag", 11, nullptr, {"Created ByteScrollBarMesh with ", {}, {}, BUFFERS}};

}  // namespace

std::optional<ByteScrollBarMesh> byte_scroll_bar_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_texture_buffer_mesh<ByteScrollBarMesh>(MESH_TYPE, snapshot_mode, capacity);
}

bool expand(ByteScrollBarMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, MESH_TYPE.blueprint, capacity); }

}  // namespace korvella
