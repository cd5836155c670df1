// byte_buffer_mesh: the byte cells of the memory views, 256 instances per view: the view from "u_byte_buffers",
// its shown bytes from "u_byte_buffer_values", digits from "state_text.png".
// Draw layer 15. No vertex data and no setters: the update passes fill the named buffers and set the count.
#pragma once

#include <optional>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct ByteBufferMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};
    Tbo tbo_stream{};
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    uint32_t instances_per_item = 256;
    bool operator==(const ByteBufferMesh&) const = default;
};

namespace byte_buffer_mesh {
std::optional<ByteBufferMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace byte_buffer_mesh

bool expand(ByteBufferMesh& mesh, uint32_t capacity);

}  // namespace korvella
