// byte_scroll_bar_mesh: the scroll bar of each memory view, one instance per view from "u_byte_buffers".
// Draw layer 11. No vertex data and no setters: the update passes fill the named buffers and set the count.
#pragma once

#include <optional>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct ByteScrollBarMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};
    Shader shader{};
    uint32_t instance_count = 0;
    bool operator==(const ByteScrollBarMesh&) const = default;
};

namespace byte_scroll_bar_mesh {
std::optional<ByteScrollBarMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace byte_scroll_bar_mesh

bool expand(ByteScrollBarMesh& mesh, uint32_t capacity);

}  // namespace korvella
