/*
 * Draws hint texts by turning each glyph into a 33-byte record in the stream buffer. A text is
 * laid out first, then room is made for it, and only the glyphs that fit are written and counted.
 * The fade start is a separate scalar in the static buffer, so setting it leaves the glyph records
 * untouched.
 */
#include "fading_label_mesh.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "model/core/globals.hpp"
#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

// The fade starts at 0 until it is set.
constexpr std::array<uint8_t, 4> FADING_LABEL_START_FADE{};
constexpr MeshBlueprint FADING_LABEL_MESH = {
    "Created FadingLabelMesh with ",
    {FADING_LABEL_MESH_SCALAR_ATTRIBUTES, {}, {}, FADING_LABEL_MESH_STREAM_ATTRIBUTES},
    FADING_LABEL_START_FADE,
    STATIC_AND_STREAM_BUFFERS,
};

// The last layout entry's offset marks the end of a record. It must equal what append_glyph_record
// emits: eight half floats (16 bytes), four floats (16) and the rotation byte (1).
static_assert(FADING_LABEL_MESH_STREAM_ATTRIBUTES.back().offset == GLYPH_RECORD_BYTES);

// The atlas is the GUI's own, not a picture of the texture cache.
std::optional<Texture> (*const texture_getter)() = get_font_atlas;

}  // namespace

std::optional<FadingLabelMesh> fading_label_mesh::create(bool snapshot_mode, uint32_t capacity) {
    FadingLabelMesh record;
    std::optional<Shader> shader = create_mesh_shader("shader/fading_label.vert", "shader/fading_label.frag");
    if (!shader) return std::nullopt;
    record.shader = *shader;
    std::optional<Texture> atlas = texture_getter();
    if (!atlas) {
        log("Failed to create texture");
        return std::nullopt;
    }
    record.texture = *atlas;
    if (!create_mesh(record, FADING_LABEL_MESH, FADING_LABEL_MESH_LAYER, capacity, snapshot_mode)) {
        return std::nullopt;
    }
    return record;
}

bool expand(FadingLabelMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, FADING_LABEL_MESH, capacity); }

void set_time_start_fade(const FadingLabelMesh& mesh, double seconds) {
    set_scalar_attribute(mesh.vbo_static, FADING_LABEL_MESH.layout, 0, static_cast<float>(seconds));
}

TextExtent set_text(FadingLabelMesh& mesh, std::string_view text, const Transform2D& transform,
                    const Vector2& alignment, uint32_t start_index) {
    GlyphLayout layout = lay_out_glyphs(text, transform, alignment);
    if (layout.glyph_count == 0) return layout.extent;
    // May grow the mesh, so it has to run before the write. The extent returned below covers the
    // whole text even when only part of it fits.
    const uint32_t fitting = make_room_for_glyphs(mesh, start_index, layout.glyph_count);
    if (fitting == 0) return layout.extent;
    std::vector<uint8_t> records;
    records.reserve(size_t{fitting} * GLYPH_RECORD_BYTES);
    for (uint32_t k = 0; k < fitting; ++k) append_glyph_record(records, layout, k, transform);
    // Multiplied in 64 bits so that a large index cannot wrap to a low offset. Index 130150524
    // gives 4294967292 and still fits; the next one exceeds 32 bits and is passed as nullopt.
    const uint64_t offset = uint64_t{start_index} * GLYPH_RECORD_BYTES;
    write_mesh_bytes(mesh.vbo_stream,
                     offset <= UINT32_MAX ? std::optional<uint32_t>(static_cast<uint32_t>(offset)) : std::nullopt,
                     records);
    // Rewriting earlier glyphs must not hide later ones: with 40 instances, 5 glyphs written from
    // 10 leave the count at 40.
    mesh.instance_count = std::max(mesh.instance_count, start_index + fitting);
    set_count(mesh.mesh, mesh.instance_count);
    return layout.extent;
}

}  // namespace korvella
