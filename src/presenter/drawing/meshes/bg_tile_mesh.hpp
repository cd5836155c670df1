// bg_tile_mesh: the board's background, one quad at the board's origin scaled by the level's size and tiled
// with the picture the level names by its background number. Every numbered tile picture ("backgrounds/0.png"
// onward, without gaps, at most 128) is loaded and bound once, at creation; `set_mode` only selects one and
// hands its size to the shader. One instance, no growth. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t BG_TILE_MESH_LAYER = 0;
inline constexpr size_t MAX_TILE_PICTURES = 128;

struct BgTileMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    std::vector<Texture> textures{};  // entry N: tile number N
    uint32_t instance_count = 0;     // 0 or 1: whether the quad is drawn
    bool operator==(const BgTileMesh&) const = default;
};

// "backgrounds/<N>.png", N in plain decimal.
std::string image_getter(uint64_t number);

namespace bg_tile_mesh {
// Without tile 0 the mesh is made without pictures ("Failed to create texture") and never shows the quad.
std::optional<BgTileMesh> create(bool snapshot_mode);
}  // namespace bg_tile_mesh

// Selects tile `mode` and shows the quad; a number with no picture, or a picture that cannot be bound
// ("Failed to bind texture"), hides it.
void set_mode(BgTileMesh& mesh, uint64_t mode);
void set_transform2d(const BgTileMesh& mesh, const PackedTransform2DNoRotation& transform);
// Only a count the mesh accepts (0 or 1) is kept.
void set_instance_count(BgTileMesh& mesh, uint32_t count);

}  // namespace korvella
