// bit_watchee_mesh: the state marks of one-bit probes (bit registers and delay lines, bit probes of wires and
// memory, and the bit probes inside custom components), drawn from row 10 of "io_state/io_state.png" (its left
// half for 0, its right half for 1). The placement lives in the static buffer, the state byte in the stream
// buffer that the stream pass rewrites every frame. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t BIT_WATCHEE_MESH_LAYER = 15;

struct BitWatcheeMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    uint32_t vbo_stream = 0;
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    uint32_t static_instance_count = 0;  // no static prefix is ever marked: stays 0
    bool operator==(const BitWatcheeMesh&) const = default;
};

namespace bit_watchee_mesh {
std::optional<BitWatcheeMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace bit_watchee_mesh

bool expand(BitWatcheeMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(BitWatcheeMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

void set_transform2d(const BitWatcheeMesh& mesh, const PackedTransform2DSameScale& transform, uint32_t index);
void set_value(const BitWatcheeMesh& mesh, uint8_t state, uint32_t index);

}  // namespace korvella
