// wire_head_bg_mesh: the backgrounds of the wire end marks, below the pins: two instances per wire from the
// head records of "u_wire_heads".
// Draw layer 5. No vertex data and no setters: the update passes fill the named buffers and set the count.
#pragma once

#include <optional>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct WireHeadBgMesh {
    MultiMesh mesh{};
    Tbo tbo_static{};
    Shader shader{};
    uint32_t instance_count = 0;
    uint32_t instances_per_item = 2;
    bool operator==(const WireHeadBgMesh&) const = default;
};

namespace wire_head_bg_mesh {
std::optional<WireHeadBgMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace wire_head_bg_mesh

bool expand(WireHeadBgMesh& mesh, uint32_t capacity);

}  // namespace korvella
