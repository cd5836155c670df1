// fading_label_mesh: the texts of a hover hint, one instance per glyph from the GUI font atlas, drawn over the
// hint boxes (fading_rounded_rect_mesh) and faded in with them from the mesh's one start time. The glyph
// records live in the stream buffer; the static buffer holds only the start time. The mesh grows only
// through `set_text`, by doubling. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/drawing/meshes/glyph_text.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t FADING_LABEL_MESH_LAYER = 26;

struct FadingLabelMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    uint32_t vbo_stream = 0;
    Shader shader{};
    Texture texture{};  // the font atlas
    uint32_t instance_count = 0;
    bool operator==(const FadingLabelMesh&) const = default;
};

namespace fading_label_mesh {
// `capacity` is at least 1: set_text grows by doubling.
std::optional<FadingLabelMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace fading_label_mesh

// Called by set_text only.
bool expand(FadingLabelMesh& mesh, uint32_t capacity);

// Stored as the nearest 32-bit float.
void set_time_start_fade(const FadingLabelMesh& mesh, double seconds);

// One glyph record per glyph from instance `start_index` on; the count only grows. Callers append with
// start_index = instance_count. When the mesh cannot grow, the glyphs that fit are written and counted.
TextExtent set_text(FadingLabelMesh& mesh, std::string_view text, const Transform2D& transform,
                    const Vector2& alignment, uint32_t start_index);

}  // namespace korvella
