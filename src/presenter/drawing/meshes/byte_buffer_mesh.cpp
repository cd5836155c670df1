/*
 * Creates and grows a textured mesh over two texture buffers, handing the same blueprint to both
 * paths so that growth rebuilds what creation built.
 */
#include "byte_buffer_mesh.hpp"

#include "presenter/drawing/meshes/texture_buffer_mesh.hpp"

namespace korvella {

namespace byte_buffer_mesh {

constexpr std::array<MeshBuffer, 2> BUFFERS = {BYTE_BUFFERS_DYNAMIC, BYTE_BUFFER_VALUES_STREAM};
constexpr MeshBlueprint BLUEPRINT = {"Created ByteBufferMesh with ", {}, {}, BUFFERS};
constexpr MeshFiles FILES = {"shader/byte_buffer.vert", "shader/byte_buffer.frag", STATE_TEXT_PICTURE,
                             FILTER_NEAREST_LINEAR, WRAP_REPEAT_HORIZONTAL};
constexpr int32_t DRAW_LAYER = 15;

}  // namespace byte_buffer_mesh

// The capacity is in instances: at 256 a view, two views already need 512.
std::optional<ByteBufferMesh> byte_buffer_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<ByteBufferMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(ByteBufferMesh& mesh, uint32_t capacity) {
    return expand_mesh(mesh, byte_buffer_mesh::BLUEPRINT, capacity);
}

}  // namespace korvella
