// segment_display_mesh: the segment display components, one quad per display textured from
// "component_addon/segment_display.png". The placement lives in the static buffer after a one-byte colour
// code shared by the whole mesh (0 on the board, 1 in previews); the segment pattern (bit k lights segment k,
// docs/meshes.md) in the stream buffer, which the stream pass rewrites every frame. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t SEGMENT_DISPLAY_MESH_LAYER = 12;

struct SegmentDisplayMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    uint32_t vbo_stream = 0;
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    bool operator==(const SegmentDisplayMesh&) const = default;
};

namespace segment_display_mesh {
std::optional<SegmentDisplayMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace segment_display_mesh

bool expand(SegmentDisplayMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(SegmentDisplayMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

void set_transform2d(const SegmentDisplayMesh& mesh, const PackedTransform2DNoScale& transform, uint32_t index);
void set_value(const SegmentDisplayMesh& mesh, uint8_t pattern, uint32_t index);
// The colour belongs to the whole mesh: the index takes no part.
void set_color(const SegmentDisplayMesh& mesh, uint8_t code, uint32_t index);

}  // namespace korvella
