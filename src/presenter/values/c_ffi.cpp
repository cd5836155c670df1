/*
 * Looks up names and texel sizes of buffer formats, and reads starts and strides back from
 * attribute records that are already laid out. Both format lookups scan the same table, so one row
 * serves both. A number without a row or case gives an empty name or size 0, whereas an attribute
 * index past the end fails a check.
 */
#include "c_ffi.hpp"

#include <iterator>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

struct FormatName {
    InternalFormat format;
    const char* name;
    // Rgb_16_F, for example, has three components of 2 bytes, hence 6.
    uint32_t texel_bytes;  // components times bytes per component
};

// Holds one row for each InternalFormat enumerator; the lookups match on the format, so the order
// of rows does not matter.
constexpr FormatName INTERNAL_FORMAT_NAMES[] = {
    {InternalFormat::R_8, "R_8", 1},
    {InternalFormat::R_16, "R_16", 2},
    {InternalFormat::Rg_8, "Rg_8", 2},
    {InternalFormat::Rg_16, "Rg_16", 4},
    {InternalFormat::R_16_F, "R_16_F", 2},
    {InternalFormat::R_32_F, "R_32_F", 4},
    {InternalFormat::Rg_16_F, "Rg_16_F", 4},
    {InternalFormat::Rg_32_F, "Rg_32_F", 8},
    {InternalFormat::R_8_I, "R_8_I", 1},
    {InternalFormat::R_8_Ui, "R_8_Ui", 1},
    {InternalFormat::R_16_I, "R_16_I", 2},
    {InternalFormat::R_16_Ui, "R_16_Ui", 2},
    {InternalFormat::R_32_I, "R_32_I", 4},
    {InternalFormat::R_32_Ui, "R_32_Ui", 4},
    {InternalFormat::Rg_8_I, "Rg_8_I", 2},
    {InternalFormat::Rg_8_Ui, "Rg_8_Ui", 2},
    {InternalFormat::Rg_16_I, "Rg_16_I", 4},
    {InternalFormat::Rg_16_Ui, "Rg_16_Ui", 4},
    {InternalFormat::Rg_32_I, "Rg_32_I", 8},
    {InternalFormat::Rg_32_Ui, "Rg_32_Ui", 8},
    {InternalFormat::Rgba_32_F, "Rgba_32_F", 16},
    {InternalFormat::Rgb_32_F, "Rgb_32_F", 12},
    {InternalFormat::Rgba_16_F, "Rgba_16_F", 8},
    {InternalFormat::Rgb_16_F, "Rgb_16_F", 6},
    {InternalFormat::Rgba_32_Ui, "Rgba_32_Ui", 16},
    {InternalFormat::Rgb_32_Ui, "Rgb_32_Ui", 12},
    {InternalFormat::Rgba_16_Ui, "Rgba_16_Ui", 8},
    {InternalFormat::Rgb_16_Ui, "Rgb_16_Ui", 6},
    {InternalFormat::Rgba_8_Ui, "Rgba_8_Ui", 4},
    {InternalFormat::Rgb_8_Ui, "Rgb_8_Ui", 3},
    {InternalFormat::Rgba_32_I, "Rgba_32_I", 16},
    {InternalFormat::Rgb_32_I, "Rgb_32_I", 12},
    {InternalFormat::Rgba_16_I, "Rgba_16_I", 8},
    {InternalFormat::Rgb_16_I, "Rgb_16_I", 6},
    {InternalFormat::Rgba_8_I, "Rgba_8_I", 4},
    {InternalFormat::Rgb_8_I, "Rgb_8_I", 3},
    {InternalFormat::R_8_Snorm, "R_8_Snorm", 1},
    {InternalFormat::Rg_8_Snorm, "Rg_8_Snorm", 2},
    {InternalFormat::Rgb_8_Snorm, "Rgb_8_Snorm", 3},
    {InternalFormat::Rgba_8_Snorm, "Rgba_8_Snorm", 4},
    {InternalFormat::R_16_Snorm, "R_16_Snorm", 2},
    {InternalFormat::Rg_16_Snorm, "Rg_16_Snorm", 4},
    {InternalFormat::Rgb_16_Snorm, "Rgb_16_Snorm", 6},
    {InternalFormat::Rgba_16_Snorm, "Rgba_16_Snorm", 8},
};
// Compares the count only: a new enumerator needs its row and this number changed together.
static_assert(std::size(INTERNAL_FORMAT_NAMES) == 44);

}  // namespace

std::string to_text(InternalFormat format) {
    for (const FormatName& entry : INTERNAL_FORMAT_NAMES) {
        if (entry.format == format) return entry.name;
    }
    return "";
}

uint32_t texel_bytes(InternalFormat format) {
    for (const FormatName& entry : INTERNAL_FORMAT_NAMES) {
        if (entry.format == format) return entry.texel_bytes;
    }
    return 0;
}

std::string to_text(BufferUsage usage) {
    switch (usage) {
    case BufferUsage::StreamDraw: return "StreamDraw";
    case BufferUsage::StaticDraw: return "StaticDraw";
    case BufferUsage::DynamicDraw: return "DynamicDraw";
    }
    // Reached by an integer cast to the enum that equals none of its enumerators.
    return "";
}

int32_t attribute_start(std::span<const VertexAttribute> layout, size_t k) {
    KV_CHECK(k < layout.size(), "the layout has no attribute at this index");
    // Offsets are running totals that include their own attribute. Three Floats followed by two
    // UnsignedBytes store 12 and 14: attribute 0 starts at 0, attribute 1 at 12, and the stride is
    // 14.
    return k == 0 ? 0 : layout[k - 1].offset;
}

// The empty case is split off because back() on an empty span is undefined.
int32_t layout_stride(std::span<const VertexAttribute> layout) { return layout.empty() ? 0 : layout.back().offset; }

// The pointer belongs to text, so it holds only while that string lives unchanged; one taken from
// a temporary must be used within the same full expression.
const char* optional_c_string(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace korvella
