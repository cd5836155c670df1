// wire_segment_mesh: the straight pieces of the drawn wires, one instance per segment record of "u_wire_segments",
// coloured by the wire's value in "u_sim_state" and marked by "u_wire_short_circuits".
// Draw layer 3. No vertex data and no setters: the update passes fill the named buffers and set the count.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct WireSegmentMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};
    std::array<Tbo, 2> tbo_streams{};
    Shader shader{};
    uint32_t instance_count = 0;
    bool operator==(const WireSegmentMesh&) const = default;
};

namespace wire_segment_mesh {
std::optional<WireSegmentMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace wire_segment_mesh

bool expand(WireSegmentMesh& mesh, uint32_t capacity);

// The run boxes (set_cull_boxes) of the segment instances, and of the drones, which share their records: read
// from the 40-byte records as packed for "u_wire_segments".
std::vector<float> wire_segment_run_boxes(std::span<const uint8_t> records);

}  // namespace korvella
