/*
 * Creates and grows a textured mesh that reads two texture buffers, with one blueprint for both
 * paths so that a grown mesh has the same set of buffers.
 */
#include "byte_address_mesh.hpp"

#include "presenter/drawing/meshes/texture_buffer_mesh.hpp"

namespace korvella {

namespace byte_address_mesh {

constexpr std::array<MeshBuffer, 2> BUFFERS = {BYTE_BUFFERS_DYNAMIC, BYTE_ADDRESS_VALUES_STREAM};
constexpr MeshBlueprint BLUEPRINT = {"Created ByteAddressMesh with ", {}, {}, BUFFERS};
constexpr MeshFiles FILES = {"shader/byte_address.vert", "shader/byte_address.frag", STATE_TEXT_PICTURE,
                             FILTER_NEAREST_LINEAR, WRAP_REPEAT_HORIZONTAL};
constexpr int32_t DRAW_LAYER = 15;

}  // namespace byte_address_mesh

// The capacity counts instances, not views: at 16 instances a view, three views need 48.
std::optional<ByteAddressMesh> byte_address_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<ByteAddressMesh>(FILES, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode);
}

bool expand(ByteAddressMesh& mesh, uint32_t capacity) {
    return expand_mesh(mesh, byte_address_mesh::BLUEPRINT, capacity);
}

}  // namespace korvella
