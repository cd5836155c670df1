/*
 * Sets up the byte cursor mesh through the shared helpers and works out how many cursors a port
 * size needs.
 */
#include "byte_cursor_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

constexpr std::array<MeshBuffer, 2> BUFFERS = {BYTE_BUFFERS_DYNAMIC, BYTE_CURSORS_STREAM};
// The null stands where a texture state could be named; this mesh supplies none.
constexpr TextureBufferMeshType MESH_TYPE = {
    "shader/byte_cursor.vert", "shader/color.frag", 10, nullptr, {"Created ByteCursorMesh with ", {}, {}, BUFFERS}};

}  // namespace

std::optional<ByteCursorMesh> byte_cursor_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_texture_buffer_mesh<ByteCursorMesh>(MESH_TYPE, snapshot_mode, capacity);
}

bool expand(ByteCursorMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, MESH_TYPE.blueprint, capacity); }

uint32_t byte_cursor_count(Bits port_size) {
    // Whole bytes only: 64 bits give 8, 12 give 1 and 7 give 0. Testing the sign first keeps a
    // negative amount from wrapping to a huge unsigned count.
    return port_size.amount > 0 ? static_cast<uint32_t>(port_size.amount / 8) : 0;
}

}  // namespace korvella
