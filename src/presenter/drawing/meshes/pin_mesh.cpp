#include "pin_mesh.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/engine/game_engine.hpp"

namespace korvella {

std::optional<PinMesh> pin_mesh::create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<PinMesh>({"shader/pin.vert", "shader/pin.frag"}, PIN_MESH, draw_layer, capacity,
                                           snapshot_mode);
}

bool expand(PinMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, PIN_MESH, capacity); }

namespace {

// A pin reaches at most this far from its cell's centre (pin.vert: 0.42 cells for the widest words).
constexpr float PIN_REACH = 0.5f;

// The board box of every run of CULL_RUN_QUADS records, from the cells at bytes 6 and 8.
std::vector<float> pin_run_boxes(std::span<const uint8_t> records) {
    return cull_run_boxes(records.size() / PIN_RECORD_BYTES, [&](size_t k) {
        int16_t cell[2];
        std::memcpy(cell, records.data() + k * PIN_RECORD_BYTES + 6, sizeof(cell));
        return std::array<float, 4>{cell[0] - PIN_REACH, cell[1] - PIN_REACH, cell[0] + PIN_REACH, cell[1] + PIN_REACH};
    });
}

}  // namespace

void set_pin_data(const PinMesh& mesh, std::span<const uint8_t> records) {
    set_buffer(static_cast<uint32_t>(mesh.tbo_dynamic.buffer_id), 0, records);
    // Records the buffer refused (a failed growth) leave the old ones in place: nothing to cull by then.
    const bool written = records.size() <= static_cast<uint64_t>(mesh.mesh.max_instance_count) * PIN_RECORD_BYTES;
    set_cull_boxes(mesh.mesh, written ? pin_run_boxes(records) : std::vector<float>{});
}

}  // namespace korvella
