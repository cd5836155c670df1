// glyph_text: what the text meshes share (the board's labels and the fading hint texts): a text laid out on
// the GUI font atlas, its extent on the board, the 33-byte glyph record that carries the text's transform,
// and room for a text in a mesh that grows by doubling. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

// The glyph's atlas rectangle and quad corners as half floats, then the text's Transform2D as it is held
// (translation and scale as floats, the rotation byte).
inline constexpr uint32_t GLYPH_RECORD_BYTES = 33;

// Where a written text lies: its first glyph's first corner and its last glyph's opposite corner, carried
// through the text's transform. All zero when nothing was laid out.
struct TextExtent {
    int32_t glyph_count = 0;  // glyphs laid out
    Vector2 start{};
    Vector2 end{};
    bool operator==(const TextExtent&) const = default;
};

// A text laid out: eight values per glyph (atlas rectangle, then the quad's corners in the text's own space,
// y downward, placed by the fractions of `alignment`).
struct GlyphLayout {
    std::vector<float> values{};
    uint32_t glyph_count = 0;
    TextExtent extent{};
};

GlyphLayout lay_out_glyphs(std::string_view text, const Transform2D& transform, const Vector2& alignment);

// Glyph k of the layout as a record, appended to `records`.
void append_glyph_record(std::vector<uint8_t>& records, const GlyphLayout& layout, uint32_t glyph,
                         const Transform2D& transform);

// Doubling from the capacity until `needed` fits, at most to the 32-bit limit.
uint32_t doubled_capacity(uint32_t capacity, uint64_t needed);

// Grows the mesh (through its `expand`) so that `glyphs` records fit from `start_index` on, and answers how
// many do: all of them, or what fits when the mesh could not grow.
template <InstancedMeshRecord Mesh>
uint32_t make_room_for_glyphs(Mesh& record, uint32_t start_index, uint32_t glyphs) {
    const uint64_t needed = uint64_t{start_index} + glyphs;
    if (needed > record.mesh.max_instance_count) {
        expand(record, doubled_capacity(record.mesh.max_instance_count, needed));
    }
    const uint32_t capacity = record.mesh.max_instance_count;
    return start_index < capacity ? std::min(glyphs, capacity - start_index) : 0;
}

}  // namespace korvella
