/*
 * Reduces components to coloured boxes and keeps their sums in a pyramid of square blocks.
 * density_mark makes one box per component; build_density sizes the grid around them and hands
 * over to fill_density, which adds them up and packs the texels. patch_density later edits that
 * grid in place and answers false when the caller has to build again. The sums are the exact state
 * and the texels are derived from them, so each change of a sum must be followed by packing its
 * texel.
 */
#include "presenter/frame/board_density.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/core/errors.hpp"
#include "model/core/geometry.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/update_state_static.hpp"

namespace korvella {

namespace {

// A sprite's mean colour (component.frag's ramps over the greys of tools/picture: mostly body, an outline
// band, a little symbol) and how much of its cells it covers (round corners, the gaps between bodies).
struct GroupColour {
    std::array<double, 3> body;
    std::array<double, 3> outline;
    std::array<double, 3> symbol;
};
// Indexed by the value mark_group returns, so the rows must keep the order of the GROUP_
// constants.
constexpr std::array<GroupColour, 4> GROUP_COLOURS = {{
    {{0.20, 0.24, 0.31}, {0.50, 0.58, 0.72}, {0.92, 0.94, 0.98}},
    {{0.14, 0.27, 0.28}, {0.34, 0.66, 0.62}, {0.90, 0.98, 0.95}},
    {{0.24, 0.22, 0.21}, {0.50, 0.45, 0.40}, {0.78, 0.73, 0.66}},
    {{0.36, 0.26, 0.08}, {0.93, 0.66, 0.25}, {1.00, 0.94, 0.76}},
}};
// The three shares add up to 1, which keeps a mean colour within 0 to 1.
constexpr double BODY_SHARE = 0.80;
constexpr double OUTLINE_SHARE = 0.15;
constexpr double SYMBOL_SHARE = 0.05;
constexpr double CELL_COVERAGE = 0.9;

// The first match wins: an immutable level gate is coloured as a gate. The kind is bounded before
// the prototype look-up, so kinds past the built-in range end as GROUP_DEFAULT.
uint8_t mark_group(const Component& component) {
    if (is_level_gate(component.kind)) return GROUP_OPEN_GATE;
    if (component.is_immutable) return GROUP_IMMUTABLE;
    if (component.kind < COMPONENT_KIND_COUNT && get_builtin_prototype(component.kind).size_kind == sk_bit)
        return GROUP_ONE_BIT;
    return GROUP_DEFAULT;
}

// Colours are multiplied by the coverage, so no channel exceeds the alpha. With the first row and
// coverage 0.9, alpha is 230; the first channel's mean is 0.16 + 0.075 + 0.046 = 0.281, about 72
// of 255, stored as 72 * 230 / 255 = 65.
std::array<uint16_t, 4> per_cell(uint8_t group, double coverage) {
    const GroupColour& colour = GROUP_COLOURS[group];
    const auto alpha = static_cast<uint16_t>(std::clamp(coverage * 255.0 + 0.5, 0.0, 255.0));
    std::array<uint16_t, 4> share{};
    for (size_t c = 0; c < 3; ++c) {
        const double mean =
            BODY_SHARE * colour.body[c] + OUTLINE_SHARE * colour.outline[c] + SYMBOL_SHARE * colour.symbol[c];
        share[c] = static_cast<uint16_t>(std::clamp(mean * 255.0 + 0.5, 0.0, 255.0) * alpha / 255);
    }
    share[3] = alpha;
    return share;
}

uint32_t level_block(const BoardDensity& density, size_t level) { return 1u << (density.shift + level); }

// The texels a mark touches in a level, by row: [first column, last column] of rows first_row .. last_row.
struct BlockSpan {
    uint32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Needs a non-empty mark inside the grid, since the differences are cast to unsigned; both ends
// are inclusive. With first_x -20 and blocks of 4, a mark at x -3, 6 wide, touches columns 17 / 4
// = 4 to 22 / 4 = 5.
BlockSpan mark_blocks(const BoardDensity& density, size_t level, const DensityMark& mark) {
    const uint32_t block = level_block(density, level);
    return {static_cast<uint32_t>(mark.x - density.first_x) / block,
            static_cast<uint32_t>(mark.x + mark.w - 1 - density.first_x) / block,
            static_cast<uint32_t>(mark.y - density.first_y) / block,
            static_cast<uint32_t>(mark.y + mark.h - 1 - density.first_y) / block};
}

// Cells shared by the two ranges on one axis. The mark at -3, 6 wide, shares 3 cells with the
// block from -4 and 3 with the block from 0, so its 6 cells are each counted once.
int64_t overlap(int32_t from, int32_t size, int64_t block_from, int64_t block) {
    return std::min<int64_t>(from + size, block_from + block) - std::max<int64_t>(from, block_from);
}

// Adds (sign 1) or takes away (sign -1) a mark's cells in one level.
void apply_mark(BoardDensity& density, size_t level, const DensityMark& mark, int64_t sign) {
    if (mark.w <= 0 || mark.h <= 0) return;
    const DensityLevel& shape = density.levels[level];
    const int64_t block = level_block(density, level);
    const BlockSpan span = mark_blocks(density, level, mark);
    // Level offsets count the header texels, which sums does not have; taking off the first
    // level's offset gives the index into sums.
    const size_t first = shape.first - density.levels.front().first;
    for (uint32_t by = span.y0; by <= span.y1; ++by) {
        const int64_t rows = overlap(mark.y, mark.h, density.first_y + by * block, block);
        for (uint32_t bx = span.x0; bx <= span.x1; ++bx) {
            const int64_t cells = rows * overlap(mark.x, mark.w, density.first_x + bx * block, block);
            std::array<uint64_t, 4>& sum = density.sums[first + size_t{by} * shape.width + bx];
            // A negative amount wraps in uint64_t and the addition wraps back, so taking off a
            // mark added earlier restores the sum exactly.
            for (size_t c = 0; c < 4; ++c) sum[c] += static_cast<uint64_t>(sign * cells * mark.per_cell[c]);
        }
    }
}

// Averages over the whole block, empty cells included: alpha 230 on 4 of 16 cells gives 920 / 16 =
// 57. Overlapping marks can pass 255, hence the cap that keeps a channel out of its neighbour's
// byte. Coverage lands in the top byte.
void pack_texel(BoardDensity& density, size_t level, size_t texel) {
    const uint64_t block = level_block(density, level);
    const uint64_t cells = block * block;
    const size_t index = density.levels[level].first - density.levels.front().first + texel;
    const std::array<uint64_t, 4>& sum = density.sums[index];
    uint32_t packed = 0;
    for (size_t c = 0; c < 4; ++c) packed |= static_cast<uint32_t>(std::min<uint64_t>(sum[c] / cells, 255)) << (8 * c);
    density.texels[density.levels[level].first + texel] = packed;
}

bool inside_grid(const BoardDensity& density, const DensityMark& mark) {
    // An empty mark fits any grid, so removing a component does not force a rebuild.
    if (mark.w <= 0 || mark.h <= 0) return true;
    const DensityLevel& base = density.levels.front();
    const int64_t block = level_block(density, 0);
    return mark.x >= density.first_x && mark.y >= density.first_y &&
           mark.x + mark.w <= density.first_x + base.width * block &&
           mark.y + mark.h <= density.first_y + base.height * block;
}

}  // namespace

DensityMark density_mark(const Component& component, const Prototype* design) {
    if (!is_drawn_kind(component.kind) || is_ghost(component)) return {};
    const Prototype& prototype =
        component.kind == com_custom && design != nullptr ? *design : get_builtin_prototype(component.kind);
    if (component.kind == com_custom && design == nullptr) return {};
    int32_t x0 = std::numeric_limits<int32_t>::max();
    int32_t y0 = x0;
    int32_t x1 = std::numeric_limits<int32_t>::min();
    int32_t y1 = x1;
    int64_t cells = 0;
    try {
        for (const Rect& rect : prototype.shape) {
            const Rect turned = rotate(rect, component.rotation);
            if (turned.w <= 0 || turned.h <= 0) continue;
            x0 = std::min<int32_t>(x0, turned.x + component.position.x);
            y0 = std::min<int32_t>(y0, turned.y + component.position.y);
            x1 = std::max<int32_t>(x1, turned.x + turned.w + component.position.x);
            y1 = std::max<int32_t>(y1, turned.y + turned.h + component.position.y);
            cells += int64_t{turned.w} * turned.h;
        }
    } catch (const ModelError&) {
        return {};
    }
    // With no cells the bounds still hold their starting extremes, so this must come before the
    // box is computed. The far edges are exclusive, hence the + 1.
    if (cells == 0 || x0 < std::numeric_limits<int16_t>::min() || y0 < std::numeric_limits<int16_t>::min() ||
        x1 > std::numeric_limits<int16_t>::max() + 1 || y1 > std::numeric_limits<int16_t>::max() + 1)
        return {};
    const int64_t box = int64_t{x1 - x0} * (y1 - y0);
    // Thins the colour by the part of the box the shape fills: an L of 3 cells in a 2 by 2 box
    // gets 0.9 * 3 / 4 = 0.675. Overlapping rectangles can count more cells than the box has, so
    // the count is capped.
    const double coverage = CELL_COVERAGE * static_cast<double>(std::min(cells, box)) / static_cast<double>(box);
    return {x0, y0, x1 - x0, y1 - y0, per_cell(mark_group(component), coverage)};
}

void build_density(BoardDensity& density, std::vector<DensityMark> marks) {
    density = {};
    int32_t x0 = std::numeric_limits<int32_t>::max();
    int32_t y0 = x0;
    int32_t x1 = std::numeric_limits<int32_t>::min();
    int32_t y1 = x1;
    for (const DensityMark& mark : marks) {
        if (mark.w <= 0 || mark.h <= 0) continue;
        x0 = std::min(x0, mark.x);
        y0 = std::min(y0, mark.y);
        x1 = std::max(x1, mark.x + mark.w);
        y1 = std::max(y1, mark.y + mark.h);
    }
    density.marks = std::move(marks);
    // valid stays false and levels empty, so patch_density refuses until a build finds something
    // drawn.
    if (x0 > x1) return;  // nothing drawn
    // Room for components placed later around the board, so that an edit seldom builds the whole pyramid.
    const int32_t room = std::max(x1 - x0, y1 - y0) / 16 + 16;
    // The lower limit keeps first_x + 32768 in the header from going negative.
    density.first_x = std::max<int32_t>(x0 - room, std::numeric_limits<int16_t>::min());
    density.first_y = std::max<int32_t>(y0 - room, std::numeric_limits<int16_t>::min());
    // The longer side sets one shift for both axes, keeping blocks square. For 3000 cells the test
    // sees 3001, 1501, then 751, so shift is 2 and a block is 4 cells wide.
    const auto side = static_cast<uint32_t>(std::max(x1 + room - density.first_x, y1 + room - density.first_y));
    while ((side >> density.shift) + 1 > DENSITY_BASE_BLOCKS) ++density.shift;
    const uint32_t block = 1u << density.shift;
    uint32_t width = (static_cast<uint32_t>(x1 + room - density.first_x) + block - 1) / block;
    uint32_t height = (static_cast<uint32_t>(y1 + room - density.first_y) + block - 1) / block;
    uint32_t texels = 0;
    // Halves round up so that an odd last row or column keeps a parent: 5x3, 3x2, 2x1, 1x1,
    // starting at 0, 15, 21 and 23.
    while (true) {
        density.levels.push_back({width, height, texels});
        texels += width * height;
        if (width == 1 && height == 1) break;
        width = (width + 1) / 2;
        height = (height + 1) / 2;
    }
    // The header's length depends on the level count, so offsets are moved only now: four levels
    // take 4 + 12 = 16 texels and the first level starts at 16.
    const uint32_t header = DENSITY_HEADER_TEXELS + 3 * static_cast<uint32_t>(density.levels.size());
    for (DensityLevel& level : density.levels) level.first += header;
    density.sums.assign(texels, {});
    density.texels.assign(header + texels, 0);
    density.texels[0] = static_cast<uint32_t>(density.first_x + 32768);
    density.texels[1] = static_cast<uint32_t>(density.first_y + 32768);
    density.texels[2] = density.shift;
    density.texels[3] = static_cast<uint32_t>(density.levels.size());
    for (size_t level = 0; level < density.levels.size(); ++level) {
        const DensityLevel& shape = density.levels[level];
        density.texels[DENSITY_HEADER_TEXELS + 3 * level] = shape.width;
        density.texels[DENSITY_HEADER_TEXELS + 3 * level + 1] = shape.height;
        density.texels[DENSITY_HEADER_TEXELS + 3 * level + 2] = shape.first;
    }
    fill_density(density, std::move(density.marks));
    density.valid = true;
}

// Needs the levels of an earlier build. Marks are added to the first level only; the others follow
// from its sums.
void fill_density(BoardDensity& density, std::vector<DensityMark> marks) {
    density.marks = std::move(marks);
    std::fill(density.sums.begin(), density.sums.end(), std::array<uint64_t, 4>{});
    const uint32_t header = density.levels.front().first;
    for (const DensityMark& mark : density.marks) {
        if (inside_grid(density, mark)) apply_mark(density, 0, mark, 1);
    }
    // Each level sums its four blocks of the one before.
    for (size_t level = 1; level < density.levels.size(); ++level) {
        const DensityLevel& below = density.levels[level - 1];
        const DensityLevel& shape = density.levels[level];
        const size_t from = below.first - header;
        const size_t to = shape.first - header;
        for (uint32_t y = 0; y < below.height; ++y) {
            for (uint32_t x = 0; x < below.width; ++x) {
                const std::array<uint64_t, 4>& child = density.sums[from + size_t{y} * below.width + x];
                std::array<uint64_t, 4>& parent = density.sums[to + size_t{y / 2} * shape.width + x / 2];
                for (size_t c = 0; c < 4; ++c) parent[c] += child[c];
            }
        }
    }
    for (size_t level = 0; level < density.levels.size(); ++level) {
        const DensityLevel& shape = density.levels[level];
        for (size_t texel = 0; texel < size_t{shape.width} * shape.height; ++texel) pack_texel(density, level, texel);
    }
}

bool patch_density(BoardDensity& density, std::span<const size_t> changed, std::span<const DensityMark> marks,
                   size_t component_count) {
    if (!density.valid) return false;
    // All new marks are tested before anything is touched, so a refusal leaves the density whole.
    for (const DensityMark& mark : marks) {
        if (!inside_grid(density, mark)) return false;
    }
    if (density.marks.size() < component_count) density.marks.resize(component_count);
    for (size_t k = 0; k < changed.size(); ++k) {
        const size_t index = changed[k];
        const DensityMark old = index < density.marks.size() ? density.marks[index] : DensityMark{};
        if (old == marks[k]) continue;
        for (size_t level = 0; level < density.levels.size(); ++level) {
            apply_mark(density, level, old, -1);
            apply_mark(density, level, marks[k], 1);
            // Packed after both changes, over the old and the new box, so vacated blocks are
            // refreshed too.
            for (const DensityMark* mark : {&old, &marks[k]}) {
                if (mark->w <= 0 || mark->h <= 0) continue;
                const BlockSpan span = mark_blocks(density, level, *mark);
                for (uint32_t y = span.y0; y <= span.y1; ++y) {
                    for (uint32_t x = span.x0; x <= span.x1; ++x)
                        pack_texel(density, level, size_t{y} * density.levels[level].width + x);
                }
            }
        }
        if (index < density.marks.size()) density.marks[index] = marks[k];
    }
    // Cut only after the loop, which still reads the old marks of removed components. Cutting does
    // not touch the sums: a removed component must be listed with an empty mark, or its cells
    // stay.
    density.marks.resize(component_count);
    return true;
}

bool shows_board_density(uint32_t base_cells, Vector2 view_scale, Vector2 display) {
    // Clip space is 2 units across, hence the half. At scale 0.001 on 1000 by 800 pixels a cell is
    // 0.5 by 0.4; blocks of 4 cells are 2 pixels and pass, blocks of 16 are 8 and fail.
    const float across = std::abs(view_scale.x) * display.x / 2.0f;  // pixels a cell
    const float down = std::abs(view_scale.y) * display.y / 2.0f;
    return base_cells > 0 && across > 0.0f && down > 0.0f && across * down < 1.0f &&
           static_cast<float>(base_cells) * std::max(across, down) <= MOST_BLOCK_PIXELS;
}

}  // namespace korvella
