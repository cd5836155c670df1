/*
 * Turns a text into glyph values and then into the bytes the text meshes upload. The layout is
 * computed once per text, and records are appended from it one glyph at a time.
 */
#include "glyph_text.hpp"

#include <array>
#include <cstring>
#include <string>

#include "presenter/values/float16.hpp"

namespace korvella {

namespace {

constexpr uint32_t VALUES_PER_GLYPH = 8;

void append_float(std::vector<uint8_t>& records, float value) {
    std::array<uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &value, bytes.size());
    records.insert(records.end(), bytes.begin(), bytes.end());
}

}  // namespace

GlyphLayout lay_out_glyphs(std::string_view text, const Transform2D& transform, const Vector2& alignment) {
    if (text.empty()) return {};
    GlyphLayout layout;
    // The layout writes at most one glyph per byte.
    layout.values.resize(VALUES_PER_GLYPH * text.size());
    int32_t laid_out = get_glyph_coordinates(std::string(text), layout.values.data(), alignment);
    // Leaving here also protects the code below, where a negative count would cast to a huge size
    // and glyph_count - 1 would wrap at zero.
    if (laid_out <= 0) return {};
    layout.glyph_count = static_cast<uint32_t>(std::min<size_t>(static_cast<size_t>(laid_out), text.size()));
    // Drops the unused tail: 5 bytes that give 4 glyphs shrink from 40 values to 32, and the last
    // glyph then starts at value 24.
    layout.values.resize(VALUES_PER_GLYPH * layout.glyph_count);
    const float* first = layout.values.data();
    const float* last = &layout.values[VALUES_PER_GLYPH * (layout.glyph_count - 1)];
    layout.extent = {laid_out, apply({first[4], first[5]}, transform), apply({last[6], last[7]}, transform)};
    return layout;
}

// The glyph index is not checked and must be below the layout's glyph_count.
void append_glyph_record(std::vector<uint8_t>& records, const GlyphLayout& layout, uint32_t glyph,
                         const Transform2D& transform) {
    for (uint32_t k = 0; k < VALUES_PER_GLYPH; ++k) {
        std::array<uint8_t, 2> half = to_bytes(toFloat16(layout.values[VALUES_PER_GLYPH * glyph + k]));
        records.insert(records.end(), half.begin(), half.end());
    }
    for (float value : {transform.translation.x, transform.translation.y, transform.scale.x, transform.scale.y}) {
        append_float(records, value);
    }
    records.push_back(static_cast<uint8_t>(transform.rotation));
}

uint32_t doubled_capacity(uint32_t capacity, uint64_t needed) {
    // Starting from at least 1 lets the loop end, since doubling 0 stays 0. Capacity 8 with 20
    // needed goes through 16 to 32.
    uint64_t grown = std::max<uint64_t>(capacity, 1);
    while (grown < needed) grown *= 2;
    return static_cast<uint32_t>(std::min<uint64_t>(grown, UINT32_MAX));
}

}  // namespace korvella
