// board_density: what the board's components cover, block of cells by block, for the far views in which a
// cell is under a pixel (board_density_mesh). Each drawn component of the board's plane spreads its colour and
// coverage evenly over its body's box; a pyramid of levels sums them over blocks of 2^k cells a side, in whole
// numbers, so that taking a component's old mark away and adding its new one leaves the same sums as adding
// every mark again. The static pass builds it with a whole pass and patches the components it redrew.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// A component's share: its body's box in cells (the first cell and the size) and, per cell of the box, its
// colour times its coverage and the coverage, each out of 255. An empty box marks nothing.
struct DensityMark {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    std::array<uint16_t, 4> per_cell{};
    bool operator==(const DensityMark&) const = default;
};

struct DensityLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t first = 0;  // its first texel in `texels`
    bool operator==(const DensityLevel&) const = default;
};

// The first level's blocks hold at most this many a side; a wider board takes wider blocks.
inline constexpr uint32_t DENSITY_BASE_BLOCKS = 1024;
// Header texels before the levels: the first cell plus 32768 on each axis, the block shift, the level count,
// then three per level.
inline constexpr uint32_t DENSITY_HEADER_TEXELS = 4;

struct BoardDensity {
    bool valid = false;
    int32_t first_x = 0;  // the first cell of block (0, 0)
    int32_t first_y = 0;
    uint32_t shift = 0;  // the first level's blocks are 2^shift cells a side
    std::vector<DensityLevel> levels{};
    std::vector<std::array<uint64_t, 4>> sums{};  // by texel past the header, as `texels`
    std::vector<DensityMark> marks{};             // by component index
    std::vector<uint32_t> texels{};               // the header and every level's packed blocks, as uploaded
    bool operator==(const BoardDensity&) const = default;
};

// The mark of a component as the board's plane draws it; `design` is a custom component's prototype. Ghosts,
// kinds the static pass does not draw and bodies off the grid mark nothing.
DensityMark density_mark(const Component& component, const Prototype* design);

// All marks again; the grid covers their box with room to grow on every side.
void build_density(BoardDensity& density, std::vector<DensityMark> marks);
// The sums and texels again from `marks` on the density's grid, which holds every mark.
void fill_density(BoardDensity& density, std::vector<DensityMark> marks);
// The marks of the listed components (ascending indexes) replaced by `marks`, one each, and the list cut or
// grown to `component_count`; false, and nothing changed, when a new mark leaves the grid: the density is
// then built whole.
bool patch_density(BoardDensity& density, std::span<const size_t> changed, std::span<const DensityMark> marks,
                   size_t component_count);

// The first level's blocks drawn at most this many pixels a side (filtered between neighbours); a board so
// wide that its blocks would be larger keeps its sprites.
inline constexpr float MOST_BLOCK_PIXELS = 4.0f;

// Whether a view shows the density in place of the sprites: a cell covers less than a pixel and the first
// level's blocks are at most MOST_BLOCK_PIXELS a side. `view_scale` is clip units per board unit on each axis,
// `display` the window's size in pixels; `base_cells` is 0 when there is no density.
bool shows_board_density(uint32_t base_cells, Vector2 view_scale, Vector2 display);

}  // namespace korvella
