/*
 * Turns text into per-glyph instance records and uploads them to a label mesh. create needs the
 * shader and the font atlas before the mesh itself can be made. set_text then lays the text out,
 * grows the mesh when the glyphs do not fit, writes the records from a given start index and
 * raises the instance count. Several texts can share one mesh when their callers give them
 * separate index ranges.
 */
#include "label_mesh.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/core/globals.hpp"

namespace korvella {

namespace {

constexpr uint32_t FLOATS_PER_GLYPH = 8;

static_assert(LABEL_MESH_INSTANCE_ATTRIBUTES.back().offset == LABEL_GLYPH_BYTES);

// Doubling from the capacity until the needed count fits, at most to the 32-bit limit.
uint32_t doubled_capacity(uint32_t capacity, uint64_t needed) {
    // Starts from at least 1, since doubling 0 would never end. With capacity 1024 and 3000
    // needed, it goes through 2048 to 4096.
    uint64_t grown = std::max<uint64_t>(capacity, 1);
    while (grown < needed) grown *= 2;
    // Doubling from 2^31 gives 2^32, which a plain cast would turn into 0.
    return static_cast<uint32_t>(std::min<uint64_t>(grown, UINT32_MAX));
}

// The glyph's eight layout values as half floats, then the transform as it is held (translation, scale,
// rotation), then the style.
void append_glyph_record(std::vector<uint8_t>& records, const float* glyph, const Transform2D& transform,
                         uint8_t style) {
    for (uint32_t k = 0; k < FLOATS_PER_GLYPH; ++k) {
        std::array<uint8_t, 2> half = to_bytes(toFloat16(glyph[k]));
        records.insert(records.end(), half.begin(), half.end());
    }
    for (float value : {transform.translation.x, transform.translation.y, transform.scale.x, transform.scale.y}) {
        std::array<uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), &value, 4);
        records.insert(records.end(), bytes.begin(), bytes.end());
    }
    records.push_back(static_cast<uint8_t>(transform.rotation));
    // The record ends at 34 bytes: 16 for the half floats, 16 for the four floats, one each for
    // rotation and style. The upload offset in set_text counts on LABEL_GLYPH_BYTES being this
    // size.
    records.push_back(style);
}

}  // namespace

std::optional<LabelMesh> label_mesh::create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity) {
    LabelMesh record;
    std::optional<Shader> shader = create_mesh_shader("shader/label.vert", "shader/label.frag");
    if (!shader) return std::nullopt;
    record.shader = *shader;
    std::optional<Texture> atlas = get_font_atlas();
    if (!atlas) {
        log("Failed to create texture");
        return std::nullopt;
    }
    record.texture = *atlas;
    if (!create_mesh(record, LABEL_MESH, draw_layer, capacity, snapshot_mode)) return std::nullopt;
    return record;
}

bool expand(LabelMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, LABEL_MESH, capacity); }

TextExtent set_text(LabelMesh& mesh, std::string_view text, const Transform2D& transform, const Vector2& alignment,
                    uint8_t style, uint32_t start_index) {
    if (text.empty()) return {};
    std::vector<float> layout(FLOATS_PER_GLYPH * text.size());
    int32_t laid_out = get_glyph_coordinates(std::string(text), layout.data(), alignment);
    if (laid_out <= 0) return {};
    // The layout has room for one glyph per byte of text, so the count is held to that before it
    // is used as an index.
    const uint32_t glyphs = static_cast<uint32_t>(std::min<size_t>(static_cast<size_t>(laid_out), text.size()));
    const float* last = &layout[FLOATS_PER_GLYPH * (glyphs - 1)];
    // The extent runs from values 4 and 5 of the first glyph to values 6 and 7 of the last, both
    // transformed. It describes the whole text, even when only some of its glyphs fit the mesh
    // below.
    TextExtent extent{laid_out, apply({layout[4], layout[5]}, transform), apply({last[6], last[7]}, transform)};

    const uint64_t needed = static_cast<uint64_t>(start_index) + glyphs;
    if (needed > mesh.mesh.max_instance_count) expand(mesh, doubled_capacity(mesh.mesh.max_instance_count, needed));
    // A mesh that could not grow takes the glyphs that fit; nothing is written beyond its buffer.
    const uint32_t capacity = mesh.mesh.max_instance_count;
    const uint32_t fitting = start_index < capacity ? std::min(glyphs, capacity - start_index) : 0;
    if (fitting == 0) return extent;
    std::vector<uint8_t> records;
    records.reserve(size_t{fitting} * LABEL_GLYPH_BYTES);
    for (uint32_t k = 0; k < fitting; ++k) {
        append_glyph_record(records, &layout[FLOATS_PER_GLYPH * k], transform, style);
    }
    set_buffer(mesh.vbo_static, start_index * LABEL_GLYPH_BYTES, records);
    // Rewriting an earlier range must not hide later glyphs: with 10 instances, writing 3 from
    // index 2 leaves the count at 10.
    mesh.instance_count = std::max(mesh.instance_count, start_index + fitting);
    set_count(mesh.mesh, mesh.instance_count);
    return extent;
}

}  // namespace korvella
