// fading_rounded_rect_mesh: the rounded boxes behind the texts of a hover hint, one instance per box under a
// full placement. The whole mesh shares one fade start time (seconds on the misc block's clock), from which the
// shader fades the boxes in together with the hint's texts (fading_label_mesh). The boxes live in the stream
// buffer; the static buffer holds only the start time. No texture. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t FADING_ROUNDED_RECT_MESH_LAYER = 25;
// A hint box reaches this far beyond its text in each axis, in all.
inline constexpr float HINT_BOX_MARGIN = 0.3f;

struct FadingRoundedRectMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    uint32_t vbo_stream = 0;
    Shader shader{};
    uint32_t instance_count = 0;
    bool operator==(const FadingRoundedRectMesh&) const = default;
};

namespace fading_rounded_rect_mesh {
std::optional<FadingRoundedRectMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace fading_rounded_rect_mesh

bool expand(FadingRoundedRectMesh& mesh, uint32_t capacity);

void set_time_start_fade(const FadingRoundedRectMesh& mesh, float seconds);
void set_transform2d(const FadingRoundedRectMesh& mesh, const PackedTransform2D& transform, uint32_t index);

// The box behind a hint text that reaches from `start` to `end` (a text's extent), as a new instance.
void add_hint_box(FadingRoundedRectMesh& mesh, Vector2 start, Vector2 end);

}  // namespace korvella
