/*
 * Creates and grows an untextured mesh over two texture buffers, with one blueprint behind both
 * paths.
 */
#include "byte_scroll_grab_mesh.hpp"

#include "presenter/drawing/meshes/texture_buffer_mesh.hpp"

namespace korvella {

namespace byte_scroll_grab_mesh {

constexpr std::array<MeshBuffer, 2> BUFFERS = {BYTE_BUFFERS_DYNAMIC, BYTE_ADDRESS_VALUES_STREAM};
// With an empty layout there is no per-instance vertex data to write; a change of what the shader
// reads goes through the buffers listed here.
constexpr MeshBlueprint BLUEPRINT = {"Created ByteScrollGrabMesh with ", {}, {}, BUFFERS};
constexpr MeshFiles FILES = {"shader/byte_scroll_grab.vert", "shader/byte_scroll_grab.frag"};
constexpr int32_t DRAW_LAYER = 12;

}  // namespace byte_scroll_grab_mesh

std::optional<ByteScrollGrabMesh> byte_scroll_grab_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<ByteScrollGrabMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(ByteScrollGrabMesh& mesh, uint32_t capacity) {
    return expand_mesh(mesh, byte_scroll_grab_mesh::BLUEPRINT, capacity);
}

}  // namespace korvella
