/*
 * Binds the byte buffer mesh's shaders and buffer list to the shared helpers, which do the
 * creating and expanding.
 */
#include "byte_buffer_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 2> BUFFERS = {BYTE_BUFFERS_DYNAMIC, BYTE_BUFFER_VALUES_STREAM};
constexpr TextureBufferMeshType MESH_TYPE = {
    "shader/byte_buffer.vert", "shader/byte_buffer.frag", 15, &STATE_TEXT_TEXTURE, {"Created ByteBufferMesh with ", {}, {}, BUFFERS}};

}  // namespace

std::optional<ByteBufferMesh> byte_buffer_mesh::create(bool snapshot_mode, uint32_t capacity) {
    // The helper's optional is passed on unchanged, so callers must check for an empty result
    // before using the mesh.
    return create_texture_buffer_mesh<ByteBufferMesh>(MESH_TYPE, snapshot_mode, capacity);
}

bool expand(ByteBufferMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, MESH_TYPE.blueprint, capacity); }

}  // namespace korvella
