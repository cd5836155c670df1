/*
 * Creates and grows the pin mesh from one shared blueprint.
 */
#include "pin_mesh.hpp"

namespace korvella {

std::optional<PinMesh> pin_mesh::create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<PinMesh>({"shader/pin.vert", "shader/pin.frag"}, PIN_MESH, draw_layer, capacity,
                                           snapshot_mode);
}

bool expand(PinMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, PIN_MESH, capacity); }

// Overwrites the dynamic texture buffer from byte 0 and leaves the instance count alone, so the
// caller keeps the two in step.
void set_pin_data(const PinMesh& mesh, std::span<const uint8_t> records) {
    set_buffer(static_cast<uint32_t>(mesh.tbo_dynamic.buffer_id), 0, records);
}

}  // namespace korvella
