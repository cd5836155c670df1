// static_value_bg_mesh: the coloured plates behind the width numbers of static_value_mesh, at the same
// instance indexes: a placement without scale, the plate's colour and the same value code (the plate's shader
// reads the number's digit count and the flag from it). No texture. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/color.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t STATIC_VALUE_BG_MESH_LAYER = 11;

struct StaticValueBgMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    uint32_t instance_count = 0;
    bool operator==(const StaticValueBgMesh&) const = default;
};

namespace static_value_bg_mesh {
std::optional<StaticValueBgMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace static_value_bg_mesh

bool expand(StaticValueBgMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(StaticValueBgMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

void set_transform2d(const StaticValueBgMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index);
void set_value(const StaticValueBgMesh& mesh, int64_t number, bool flag, uint32_t index);
void set_color(const StaticValueBgMesh& mesh, const PackedColor& color, uint32_t index);

}  // namespace korvella
