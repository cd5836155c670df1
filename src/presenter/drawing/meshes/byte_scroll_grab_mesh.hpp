// byte_scroll_grab_mesh: the handle on the scroll bar of each memory view, one instance per view: the view from
// "u_byte_buffers", its scroll offset and highlight from "u_byte_address_values".
// Draw layer 12. No vertex data and no setters: the update passes fill the named buffers and set the count.
#pragma once

#include <optional>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct ByteScrollGrabMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};
    Tbo tbo_stream{};
    Shader shader{};
    uint32_t instance_count = 0;
    bool operator==(const ByteScrollGrabMesh&) const = default;
};

namespace byte_scroll_grab_mesh {
std::optional<ByteScrollGrabMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace byte_scroll_grab_mesh

bool expand(ByteScrollGrabMesh& mesh, uint32_t capacity);

}  // namespace korvella
