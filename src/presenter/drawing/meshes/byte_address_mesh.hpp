// byte_address_mesh: the row addresses of the memory views, 16 instances per view: the view from
// "u_byte_buffers", its scroll offset from "u_byte_address_values", digits from "state_text.png".
// Draw layer 15. No vertex data and no setters: the update passes fill the named buffers and set the count.
#pragma once

#include <optional>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct ByteAddressMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};
    Tbo tbo_stream{};
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    uint32_t instances_per_item = 16;
    bool operator==(const ByteAddressMesh&) const = default;
};

namespace byte_address_mesh {
std::optional<ByteAddressMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace byte_address_mesh

bool expand(ByteAddressMesh& mesh, uint32_t capacity);

}  // namespace korvella
