/*
 * Builds and grows the byte scroll grab mesh, which reads the byte buffers and the address values;
 * create and expand share the blueprint in MESH_TYPE.
 */
#include "byte_scroll_grab_mesh.hpp"

#include "presenter/renderer/multi_mesh/texture_buffer_mesh.hpp"

namespace korvella {

namespace {

// A buffer listed here is attached under the uniform name its constant carries, so the shaders
// must declare that same name.
constexpr std::array<MeshBuffer, 2> BUFFERS = {BYTE_BUFFERS_DYNAMIC, BYTE_ADDRESS_VALUES_STREAM};
constexpr TextureBufferMeshType MESH_TYPE = {
    "shader/byte_scroll_grab.vert", "shader/byte_scroll_grab.frag", 12, nullptr, {"Created ByteScrollGrabMesh with ", {}, {}, BUFFERS}};

}  // namespace

std::optional<ByteScrollGrabMesh> byte_scroll_grab_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_texture_buffer_mesh<ByteScrollGrabMesh>(MESH_TYPE, snapshot_mode, capacity);
}

bool expand(ByteScrollGrabMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, MESH_TYPE.blueprint, capacity); }

}  // namespace korvella
