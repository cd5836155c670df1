// bg_image_mesh: any number of copies of one picture, each under a full placement; the level map draws its
// decorations with them, one mesh per picture (bg_image_mesh_factory). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t BG_IMAGE_MESH_LAYER = 1;

struct BgImageMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    Texture texture{};  // callers scale their copies by its size
    uint32_t instance_count = 0;
    bool operator==(const BgImageMesh&) const = default;
};

namespace bg_image_mesh {
std::optional<BgImageMesh> create(std::string_view path, bool snapshot_mode, uint32_t capacity);
}  // namespace bg_image_mesh

// An inert mesh (no engine mesh, capacity 0) never grows: its increments add nothing and its writes fall
// outside every buffer.
bool expand(BgImageMesh& mesh, uint32_t capacity);

void set_transform2d(const BgImageMesh& mesh, const PackedTransform2D& transform, uint32_t index);

}  // namespace korvella
