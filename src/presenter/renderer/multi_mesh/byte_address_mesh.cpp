/*
 * Describes the byte address mesh as constant data and leaves creation and growth to the shared
 * texture-buffer mesh helpers.
 */
#include "byte_address_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 2> BUFFERS = {BYTE_BUFFERS_DYNAMIC, BYTE_ADDRESS_VALUES_STREAM};
constexpr TextureBufferMeshType MESH_TYPE = {
    "shader/byte_address.vert", "shader/byte_address.frag", 15, &STATE_TEXT_TEXTURE, {"Created ByteAddressMesh with ", {}, {}, BUFFERS}};

}  // namespace

std::optional<ByteAddressMesh> byte_address_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_texture_buffer_mesh<ByteAddressMesh>(MESH_TYPE, snapshot_mode, capacity);
}

// Growth uses the blueprint the mesh was created from, so both steps agree on the buffers and
// their order.
bool expand(ByteAddressMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, MESH_TYPE.blueprint, capacity); }

}  // namespace korvella
