// static_value_mesh: the width numbers that components show on the board, one instance per shown value,
// drawn from the digits of "state_text.png" over the plates of static_value_bg_mesh (one layer below, the same
// instance index in both). A record is a placement without scale and the value code: the number in bits 1 to
// 15 and a flag in bit 0 (the shaders draw a flagged value in the accent colour; the board never sets it).
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t STATIC_VALUE_MESH_LAYER = 12;

struct StaticValueMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    bool operator==(const StaticValueMesh&) const = default;
};

// (number x 2) OR flag, cut to 16 bits: only the low 15 bits of the number survive.
uint16_t static_value_code(int64_t number, bool flag);

namespace static_value_mesh {
std::optional<StaticValueMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace static_value_mesh

bool expand(StaticValueMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(StaticValueMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

void set_transform2d(const StaticValueMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index);
void set_value(const StaticValueMesh& mesh, int64_t number, bool flag, uint32_t index);

}  // namespace korvella
