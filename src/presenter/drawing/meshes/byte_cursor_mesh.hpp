// byte_cursor_mesh: the cursor marks of the ports joined to memories, one instance per cursor record of
// "u_byte_cursors" (a port of n bits has n / 8 of them), placed on its view of "u_byte_buffers".
// Draw layer 10. No vertex data and no setters: the update passes fill the named buffers and set the count.
#pragma once

#include <optional>

#include "model/core/sizes.hpp"
#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct ByteCursorMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};
    Tbo tbo_stream{};
    Shader shader{};
    uint32_t instance_count = 0;
    bool operator==(const ByteCursorMesh&) const = default;
};

namespace byte_cursor_mesh {
std::optional<ByteCursorMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace byte_cursor_mesh

bool expand(ByteCursorMesh& mesh, uint32_t capacity);

// The cursor records of one port: one per whole byte of its word (a port of 12 bits has 1, of 4 bits none).
// The writer of "u_byte_cursors" writes as many, and the mesh counts their sum.
uint32_t byte_cursor_count(Bits port_size);

}  // namespace korvella
