/*
 * Helpers around renderer values: enum names as text, byte positions in a vertex layout, and
 * strings for C calls that take null for "none". The layout functions depend on each attribute's
 * offset marking where that attribute ends, not where it starts.
 */
#include "c_ffi.hpp"

#include <iterator>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

// One row of the lookup table, pairing a format with the text to_text returns for it.
struct FormatName {
    InternalFormat format;
    const char* name;
};

constexpr FormatName INTERNAL_FORMAT_NAMES[] = {
    {InternalFormat::R_8, "R_8"},
    {InternalFormat::R_16, "R_16"},
    {InternalFormat::Rg_8, "Rg_8"},
    {InternalFormat::Rg_16, "Rg_16"},
    {InternalFormat::R_16_F, "R_16_F"},
    {InternalFormat::R_32_F, "R_32_F"},
    {InternalFormat::Rg_16_F, "Rg_16_F"},
    {InternalFormat::Rg_32_F, "Rg_32_F"},
    {InternalFormat::R_8_I, "R_8_I"},
    {InternalFormat::R_8_Ui, "R_8_Ui"},
    {InternalFormat::R_16_I, "R_16_I"},
    {InternalFormat::R_16_Ui, "R_16_Ui"},
    {InternalFormat::R_32_I, "R_32_I"},
    {InternalFormat::R_32_Ui, "R_32_Ui"},
    {InternalFormat::Rg_8_I, "Rg_8_I"},
    {InternalFormat::Rg_8_Ui, "Rg_8_Ui"},
    {InternalFormat::Rg_16_I, "Rg_16_I"},
    {InternalFormat::Rg_16_Ui, "Rg_16_Ui"},
    {InternalFormat::Rg_32_I, "Rg_32_I"},
    {InternalFormat::Rg_32_Ui, "Rg_32_Ui"},
    {InternalFormat::Rgba_32_F, "Rgba_32_F"},
    {InternalFormat::Rgb_32_F, "Rgb_32_F"},
    {InternalFormat::Rgba_16_F, "Rgba_16_F"},
    {InternalFormat::Rgb_16_F, "Rgb_16_F"},
    {InternalFormat::Rgba_32_Ui, "Rgba_32_Ui"},
    {InternalFormat::Rgb_32_Ui, "Rgb_32_Ui"},
    {InternalFormat::Rgba_16_Ui, "Rgba_16_Ui"},
    {InternalFormat::Rgb_16_Ui, "Rgb_16_Ui"},
    {InternalFormat::Rgba_8_Ui, "Rgba_8_Ui"},
    {InternalFormat::Rgb_8_Ui, "Rgb_8_Ui"},
    {InternalFormat::Rgba_32_I, "Rgba_32_I"},
    {InternalFormat::Rgb_32_I, "Rgb_32_I"},
    {InternalFormat::Rgba_16_I, "Rgba_16_I"},
    {InternalFormat::Rgb_16_I, "Rgb_16_I"},
    {InternalFormat::Rgba_8_I, "Rgba_8_I"},
    {InternalFormat::Rgb_8_I, "Rgb_8_I"},
    {InternalFormat::R_8_Snorm, "R_8_Snorm"},
    {InternalFormat::Rg_8_Snorm, "Rg_8_Snorm"},
    {InternalFormat::Rgb_8_Snorm, "Rgb_8_Snorm"},
    {InternalFormat::Rgba_8_Snorm, "Rgba_8_Snorm"},
    {InternalFormat::R_16_Snorm, "R_16_Snorm"},
    {InternalFormat::Rg_16_Snorm, "Rg_16_Snorm"},
    {InternalFormat::Rgb_16_Snorm, "Rgb_16_Snorm"},
    {InternalFormat::Rgba_16_Snorm, "Rgba_16_Snorm"},
};
// The array takes its size from its rows, so this catches a row added or dropped by accident. It
// does not notice a duplicate; the first match would win.
static_assert(std::size(INTERNAL_FORMAT_NAMES) == 44);

}  // namespace

std::string to_text(InternalFormat format) {
    for (const FormatName& entry : INTERNAL_FORMAT_NAMES) {
        if (entry.format == format) return entry.name;
    }
    // A format without a row gives an empty string rather than a fault, so callers can test for
    // it.
    return "";
}

std::string to_text(BufferUsage usage) {
    switch (usage) {
    case BufferUsage::StreamDraw: return "StreamDraw";
    case BufferUsage::StaticDraw: return "StaticDraw";
    case BufferUsage::DynamicDraw: return "DynamicDraw";
    }
    // Reached only by a value outside the three named usages, which an enum can hold after a cast.
    return "";
}

int32_t attribute_start(std::span<const VertexAttribute> layout, size_t k) {
    KV_CHECK(k < layout.size(), "the layout has no attribute at this index");
    // An attribute starts where the one before it ends. With offsets 8, 20 and 24, attribute 0
    // starts at 0, attribute 1 at 8 and attribute 2 at 20. An index past the end fails the check
    // above.
    return k == 0 ? 0 : layout[k - 1].offset;
}

// The end of the last attribute is the size of one vertex: offsets 8, 20 and 24 give 24. The empty
// test is needed because back() on an empty span is undefined.
int32_t layout_stride(std::span<const VertexAttribute> layout) { return layout.empty() ? 0 : layout.back().offset; }

// The pointer borrows the string's storage, so the string must outlive its use and stay unchanged
// meanwhile; a temporary would leave it dangling.
const char* optional_c_string(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace korvella
