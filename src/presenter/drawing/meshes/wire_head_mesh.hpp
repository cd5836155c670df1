// wire_head_mesh: the end marks of the drawn wires, two instances per wire (its start, then its finish) from
// the head records of "u_wire_heads", coloured like the wire's first segment record.
// Draw layer 8. No vertex data and no setters: the update passes fill the named buffers and set the count.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct WireHeadMesh {
    MultiMesh mesh{};
    Tbo tbo_static{};
    Tbo tbo_dynamic{};
    std::array<Tbo, 2> tbo_streams{};
    Shader shader{};
    uint32_t instance_count = 0;
    uint32_t instances_per_item = 2;
    bool operator==(const WireHeadMesh&) const = default;
};

namespace wire_head_mesh {
std::optional<WireHeadMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace wire_head_mesh

bool expand(WireHeadMesh& mesh, uint32_t capacity);

// The run boxes (set_cull_boxes) of the head instances, and of their backings: read from the 8-byte records as
// packed for "u_wire_heads".
std::vector<float> wire_head_run_boxes(std::span<const uint8_t> records);

}  // namespace korvella
