/*
 * Draws board labels and component comments as one instance per glyph, with every record in the
 * static buffer. It shares layout, growth and the first 33 record bytes with the hint texts, then
 * adds a style byte.
 */
#include "label_mesh.hpp"

#include <algorithm>
#include <vector>

#include "model/core/globals.hpp"

namespace korvella {

// Ties the record size to the attribute layout; a changed attribute must be matched in set_text,
// which builds the bytes by hand.
static_assert(LABEL_MESH_INSTANCE_ATTRIBUTES.back().offset == LABEL_GLYPH_BYTES);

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
    // Runs last because the record needs its shader and atlas first; a failure at any of the three
    // steps yields nullopt.
    if (!create_mesh(record, LABEL_MESH, draw_layer, capacity, snapshot_mode)) return std::nullopt;
    return record;
}

bool expand(LabelMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, LABEL_MESH, capacity); }

void move_instances(LabelMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, LABEL_MESH, to, from, count);
}

TextExtent set_text(LabelMesh& mesh, std::string_view text, const Transform2D& transform, const Vector2& alignment,
                    uint8_t style, uint32_t start_index) {
    GlyphLayout layout = lay_out_glyphs(text, transform, alignment);
    if (layout.glyph_count == 0) return {};
    // A mesh that could not grow takes the glyphs that fit; nothing is written beyond its buffer.
    const uint32_t fitting = make_room_for_glyphs(mesh, start_index, layout.glyph_count);
    if (fitting == 0) return layout.extent;
    std::vector<uint8_t> records;
    records.reserve(size_t{fitting} * LABEL_GLYPH_BYTES);
    for (uint32_t k = 0; k < fitting; ++k) {
        append_glyph_record(records, layout, k, transform);
        // The style goes in after the shared glyph bytes, once per glyph, so each record ends with
        // it.
        records.push_back(style);
    }
    set_buffer(mesh.vbo_static, start_index * LABEL_GLYPH_BYTES, records);
    // Keeps the larger count, so replacing a text near the start leaves the labels after it drawn.
    // Writing a shorter text over a longer one therefore leaves the old tail counted.
    mesh.instance_count = std::max(mesh.instance_count, start_index + fitting);
    set_count(mesh.mesh, mesh.instance_count);
    return layout.extent;
}

}  // namespace korvella
