// mesh_layouts: the attribute lists of every instanced mesh type, laid out by `compute_offset` at compile
// time. The meshes describe their buffers with them and the update passes write instance data by them, so
// both sides agree on every byte. Where locations 2, 3 and 4 open a list they hold one packed transform
// (translation, scale, rotation); a lone location 2 or BgTileMesh's location 6 a PackedVector2; the four
// normalised bytes of StaticValueBgMesh a PackedColor.
#pragma once

#include <array>

#include "presenter/values/c_ffi.hpp"

namespace korvella {

// Scalar, vertex and instance data share a mesh's main buffer (StaticDraw), in that order; stream data
// fills a second buffer (StreamDraw) from byte 0. LinkDroneMesh's one buffer is DynamicDraw.
inline constexpr auto COMPONENT_MESH_SCALAR_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {7, 1, AttributeType::UnsignedByte},
}));
// This data follows the scalar data in the main buffer, so resizing the scalar list moves it and
// the instance data behind it.
inline constexpr auto COMPONENT_MESH_VERTEX_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {0, 2, AttributeType::HalfFloat},
}));
// The lists of one mesh feed the same shader inputs, so no location may appear twice among them:
// 7, then 0, then 2, 4, 5 and 6 here. Half floats hold every whole number only up to 2048;
// toFloat16 turns 2049 into 2048.
inline constexpr auto COMPONENT_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
    {5, 1, AttributeType::UnsignedByte},
    {6, 1, AttributeType::UnsignedByte},
}));
inline constexpr auto COMPONENT_ON_OFF_MESH_SCALAR_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {7, 1, AttributeType::UnsignedByte},
}));
inline constexpr auto COMPONENT_ON_OFF_MESH_VERTEX_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {0, 2, AttributeType::HalfFloat},
}));
// Location 5 of COMPONENT_MESH_INSTANCE_ATTRIBUTES is absent here, so location 6 comes straight
// after location 4 and a record written for one mesh does not fit the other.
inline constexpr auto COMPONENT_ON_OFF_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
    {6, 1, AttributeType::UnsignedByte},
}));
// Location 6 is scalar data here but instance data in the two component meshes above: a location
// number has a meaning only within its own mesh.
inline constexpr auto COMPONENT_CUSTOM_MESH_SCALAR_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {6, 1, AttributeType::UnsignedByte},
}));
inline constexpr auto COMPONENT_CUSTOM_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
    {5, 1, AttributeType::UnsignedByte},
}));
inline constexpr auto SCREEN_MESH_SCALAR_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {5, 1, AttributeType::UnsignedByte},
}));
inline constexpr auto SCREEN_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
}));
// Two 32-bit words, 8 bytes per instance. In their own buffer they can be rewritten without
// touching the transforms in the main buffer.
inline constexpr auto SCREEN_MESH_STREAM_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {6, 2, AttributeType::UnsignedInt},
}));
// The usual transform numbering does not hold here: locations 1 and 2 are four half floats each, 3
// and 4 are pairs of full floats. The components add up to 8 + 8 + 8 + 8 + 1 + 1 = 34 bytes.
inline constexpr auto LABEL_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {1, 4, AttributeType::HalfFloat},
    {2, 4, AttributeType::HalfFloat},
    {3, 2, AttributeType::Float},
    {4, 2, AttributeType::Float},
    {5, 1, AttributeType::Byte},
    {6, 1, AttributeType::UnsignedByte},
}));
// The signed byte is at location 5, not at 4 as in the component meshes, so location 2 stands
// alone and two separate bytes follow it.
inline constexpr auto BYTE_PORT_COLOR_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {5, 1, AttributeType::Byte},
    {6, 1, AttributeType::UnsignedByte},
}));
inline constexpr auto BYTE_PORT_COLOR_MESH_STREAM_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {7, 1, AttributeType::UnsignedByte},
}));
// A normalised byte reaches the shader divided by 255, so 51 reads as 0.2. The components add up
// to 4 + 1 + 4 + 2 = 11 bytes.
inline constexpr auto STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
    {5, 4, AttributeType::UnsignedByteNormalized},
    {8, 1, AttributeType::Short},
}));
// The background's list without its four colour bytes, 7 bytes of components. Location 8 keeps its
// number and type but sits at a different offset, so the two meshes need separate records.
inline constexpr auto STATIC_VALUE_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
    {8, 1, AttributeType::Short},
}));
// Location 3 has two components, so the scale can differ between the axes.
inline constexpr auto COMPONENT_BUTTON_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {3, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
}));
inline constexpr auto COMPONENT_BUTTON_MESH_STREAM_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {5, 1, AttributeType::UnsignedByte},
}));
inline constexpr auto SEGMENT_DISPLAY_MESH_SCALAR_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {5, 1, AttributeType::UnsignedByte},
}));
inline constexpr auto SEGMENT_DISPLAY_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
}));
inline constexpr auto SEGMENT_DISPLAY_MESH_STREAM_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {8, 1, AttributeType::UnsignedByte},
}));
// One half float at location 3 where the button mesh has two: a single number is the whole scale.
inline constexpr auto BIT_WATCHEE_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {3, 1, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
}));
inline constexpr auto BIT_WATCHEE_MESH_STREAM_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {8, 1, AttributeType::UnsignedByte},
}));
inline constexpr auto WORD_WATCHEE_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {3, 1, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
    {6, 1, AttributeType::UnsignedByte},
}));
// The words come before the byte, and a writer must keep that order: 8 bytes of words, then 1.
inline constexpr auto WORD_WATCHEE_MESH_STREAM_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {7, 2, AttributeType::UnsignedInt},
    {8, 1, AttributeType::UnsignedByte},
}));
// No rotation follows the scale, which leaves three half floats, 6 bytes.
inline constexpr auto SELECTION_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {3, 1, AttributeType::HalfFloat},
}));
// The order of the declarations sets the bytes, not the location numbers: location 5 comes first,
// then the three pairs. These are full floats, so 2049 survives here, and the components add up to
// 1 + 3 * 8 = 25 bytes.
inline constexpr auto LINK_DRONE_MESH_SCALAR_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {5, 1, AttributeType::UnsignedByte},
    {2, 2, AttributeType::Float},
    {3, 2, AttributeType::Float},
    {4, 2, AttributeType::Float},
}));
inline constexpr auto FADING_ROUNDED_RECT_MESH_SCALAR_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {6, 1, AttributeType::Float},
}));
// The transform itself is stream data here, starting at byte 0 of the second buffer; the main
// buffer keeps the scalar float.
inline constexpr auto FADING_ROUNDED_RECT_MESH_STREAM_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {3, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
}));
inline constexpr auto FADING_LABEL_MESH_SCALAR_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {6, 1, AttributeType::Float},
}));
// Locations 1 to 5 match LABEL_MESH_INSTANCE_ATTRIBUTES in count, type and order. Location 6 must
// stay out, because the scalar list above already uses it, as a float.
inline constexpr auto FADING_LABEL_MESH_STREAM_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {1, 4, AttributeType::HalfFloat},
    {2, 4, AttributeType::HalfFloat},
    {3, 2, AttributeType::Float},
    {4, 2, AttributeType::Float},
    {5, 1, AttributeType::Byte},
}));
// Location 6 directly follows the scale, with no rotation byte between them: three pairs of half
// floats, 12 bytes.
inline constexpr auto BG_TILE_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {3, 2, AttributeType::HalfFloat},
    {6, 2, AttributeType::HalfFloat},
}));
// The same declarations as the button mesh's instance list and the fading rounded rectangle's
// stream list, but unlike the latter they belong to the main buffer.
inline constexpr auto BG_IMAGE_MESH_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
    {3, 2, AttributeType::HalfFloat},
    {4, 1, AttributeType::Byte},
}));

}  // namespace korvella
