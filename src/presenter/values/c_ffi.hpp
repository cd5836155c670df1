// c_ffi: the numbers by which GPU data is named to the platform library (attribute component types,
// texture-buffer formats, buffer usage hints, all OpenGL's own codes), the attribute records its buffer
// definitions take, and `compute_offset`, which lays out a mesh's attribute list without padding.
// Also the platform calls' string convention: an empty optional string goes as a null pointer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace korvella {

// The first eight are OpenGL's component types; the others read the same integers as normalised fractions.
enum class AttributeType : int32_t {
    Byte = 5120,
    UnsignedByte = 5121,
    Short = 5122,
    UnsignedShort = 5123,
    Int = 5124,
    UnsignedInt = 5125,
    Float = 5126,
    HalfFloat = 5131,
    ByteNormalized = 37888,
    UnsignedByteNormalized = 37889,
    ShortNormalized = 37890,
    UnsignedShortNormalized = 37891,
    IntNormalized = 37892,
    UnsignedIntNormalized = 37893,
};

// OpenGL's sized internal formats of texture buffer objects.
enum class InternalFormat : int32_t {
    R_8 = 33321,
    R_16 = 33322,
    Rg_8 = 33323,
    Rg_16 = 33324,
    R_16_F = 33325,
    R_32_F = 33326,
    Rg_16_F = 33327,
    Rg_32_F = 33328,
    R_8_I = 33329,
    R_8_Ui = 33330,
    R_16_I = 33331,
    R_16_Ui = 33332,
    R_32_I = 33333,
    R_32_Ui = 33334,
    Rg_8_I = 33335,
    Rg_8_Ui = 33336,
    Rg_16_I = 33337,
    Rg_16_Ui = 33338,
    Rg_32_I = 33339,
    Rg_32_Ui = 33340,
    Rgba_32_F = 34836,
    Rgb_32_F = 34837,
    Rgba_16_F = 34842,
    Rgb_16_F = 34843,
    Rgba_32_Ui = 36208,
    Rgb_32_Ui = 36209,
    Rgba_16_Ui = 36214,
    Rgb_16_Ui = 36215,
    Rgba_8_Ui = 36220,
    Rgb_8_Ui = 36221,
    Rgba_32_I = 36226,
    Rgb_32_I = 36227,
    Rgba_16_I = 36232,
    Rgb_16_I = 36233,
    Rgba_8_I = 36238,
    Rgb_8_I = 36239,
    R_8_Snorm = 36756,
    Rg_8_Snorm = 36757,
    Rgb_8_Snorm = 36758,
    Rgba_8_Snorm = 36759,
    R_16_Snorm = 36760,
    Rg_16_Snorm = 36761,
    Rgb_16_Snorm = 36762,
    Rgba_16_Snorm = 36763,
};

enum class BufferUsage : int32_t {
    StreamDraw = 35040,
    StaticDraw = 35044,
    DynamicDraw = 35048,
};

// One entry of a mesh's constant attribute list: shader location, component count and type.
struct AttributeDeclaration {
    int64_t location = 0;
    int64_t count = 0;
    AttributeType type = AttributeType::Byte;
    bool operator==(const AttributeDeclaration&) const = default;
};

// What the platform library takes: `offset` is the running byte total up to and including this
// attribute, so an attribute starts at the previous record's offset and the last offset is the stride.
struct VertexAttribute {
    AttributeType type = AttributeType::Byte;
    int32_t location = 0;
    int32_t offset = 0;
    bool operator==(const VertexAttribute&) const = default;
};
static_assert(sizeof(VertexAttribute) == 12);

// Names for log lines; a number that is no value gives "".
std::string to_text(InternalFormat format);
std::string to_text(BufferUsage usage);
// Bytes of one texel of a texture buffer of the format; 0 for a number that is no value.
uint32_t texel_bytes(InternalFormat format);

// Layouts.
constexpr int32_t byte_size(AttributeType type) {
    switch (type) {
    case AttributeType::Byte:
    case AttributeType::UnsignedByte:
    case AttributeType::ByteNormalized:
    case AttributeType::UnsignedByteNormalized: return 1;
    case AttributeType::Short:
    case AttributeType::UnsignedShort:
    case AttributeType::HalfFloat:
    case AttributeType::ShortNormalized:
    case AttributeType::UnsignedShortNormalized: return 2;
    case AttributeType::Int:
    case AttributeType::UnsignedInt:
    case AttributeType::Float:
    case AttributeType::IntNormalized:
    case AttributeType::UnsignedIntNormalized: return 4;
    }
    return 0;  // no value of the enumeration: takes no room
}

// No padding: a Byte may be followed by a HalfFloat at an odd offset. Constant lists lay out at compile time.
template <size_t N>
constexpr std::array<VertexAttribute, N> compute_offset(const std::array<AttributeDeclaration, N>& list) {
    std::array<VertexAttribute, N> records{};
    int32_t total = 0;
    for (size_t k = 0; k < N; ++k) {
        total += static_cast<int32_t>(list[k].count) * byte_size(list[k].type);
        records[k] = {list[k].type, static_cast<int32_t>(list[k].location), total};
    }
    return records;
}

// Where attribute k starts within one element, and the bytes of one element.
int32_t attribute_start(std::span<const VertexAttribute> layout, size_t k);
int32_t layout_stride(std::span<const VertexAttribute> layout);

// Platform calls take an empty optional string as a null pointer.
const char* optional_c_string(const std::string& text);

}  // namespace korvella
