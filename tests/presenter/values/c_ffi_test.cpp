/*
 * Checks the tables that describe vertex data for the graphics library, along with the
 * enumerations and the string helper used at that border. A layout is a list of records with a
 * type, a shader location and an offset, and that offset is where the attribute ends, counted from
 * the start of the vertex. The start of an attribute is thus the end of the one before it, and the
 * stride is the last end. The tests compare the lists with numbers written out by hand, then with
 * the sizes of the packed structs laid over them.
 */
#include "presenter/values/c_ffi.hpp"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "model/core/errors.hpp"
#include "presenter/values/color.hpp"
#include "presenter/values/mesh_layouts.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {
namespace {

struct LayoutCase {
    const char* name;
    // A view that owns nothing; the lists it points to are constants that outlive the table.
    std::span<const VertexAttribute> layout;
    // Running byte totals, one for each attribute, with that attribute's own size included.
    std::vector<int32_t> offsets;
    // The bytes from one vertex or instance to the next; in every row it equals the last offset.
    int32_t stride;
};

// The size of an attribute is the difference between neighbouring totals. For
// STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES, {4, 5, 9, 11} means sizes of 4, 1, 4 and 2 bytes, so
// the stride is 11 and is not rounded up to a multiple of 4.
const LayoutCase LAYOUT_CASES[] = {
    {"COMPONENT_MESH_SCALAR_ATTRIBUTES", COMPONENT_MESH_SCALAR_ATTRIBUTES, {1}, 1},
    {"COMPONENT_MESH_VERTEX_ATTRIBUTES", COMPONENT_MESH_VERTEX_ATTRIBUTES, {4}, 4},
    {"COMPONENT_MESH_INSTANCE_ATTRIBUTES", COMPONENT_MESH_INSTANCE_ATTRIBUTES, {4, 5, 6, 7}, 7},
    {"COMPONENT_ON_OFF_MESH_SCALAR_ATTRIBUTES", COMPONENT_ON_OFF_MESH_SCALAR_ATTRIBUTES, {1}, 1},
    {"COMPONENT_ON_OFF_MESH_VERTEX_ATTRIBUTES", COMPONENT_ON_OFF_MESH_VERTEX_ATTRIBUTES, {4}, 4},
    {"COMPONENT_ON_OFF_MESH_INSTANCE_ATTRIBUTES", COMPONENT_ON_OFF_MESH_INSTANCE_ATTRIBUTES, {4, 5, 6}, 6},
    {"COMPONENT_CUSTOM_MESH_SCALAR_ATTRIBUTES", COMPONENT_CUSTOM_MESH_SCALAR_ATTRIBUTES, {1}, 1},
    {"COMPONENT_CUSTOM_MESH_INSTANCE_ATTRIBUTES", COMPONENT_CUSTOM_MESH_INSTANCE_ATTRIBUTES, {4, 5, 6}, 6},
    {"SCREEN_MESH_SCALAR_ATTRIBUTES", SCREEN_MESH_SCALAR_ATTRIBUTES, {1}, 1},
    {"SCREEN_MESH_INSTANCE_ATTRIBUTES", SCREEN_MESH_INSTANCE_ATTRIBUTES, {4, 5}, 5},
    {"SCREEN_MESH_STREAM_ATTRIBUTES", SCREEN_MESH_STREAM_ATTRIBUTES, {8}, 8},
    {"LABEL_MESH_INSTANCE_ATTRIBUTES", LABEL_MESH_INSTANCE_ATTRIBUTES, {8, 16, 24, 32, 33, 34}, 34},
    {"BYTE_PORT_COLOR_MESH_INSTANCE_ATTRIBUTES", BYTE_PORT_COLOR_MESH_INSTANCE_ATTRIBUTES, {4, 5, 6}, 6},
    {"BYTE_PORT_COLOR_MESH_STREAM_ATTRIBUTES", BYTE_PORT_COLOR_MESH_STREAM_ATTRIBUTES, {1}, 1},
    {"STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES", STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES, {4, 5, 9, 11}, 11},
    {"STATIC_VALUE_MESH_INSTANCE_ATTRIBUTES", STATIC_VALUE_MESH_INSTANCE_ATTRIBUTES, {4, 5, 7}, 7},
    {"COMPONENT_BUTTON_MESH_INSTANCE_ATTRIBUTES", COMPONENT_BUTTON_MESH_INSTANCE_ATTRIBUTES, {4, 8, 9}, 9},
    {"COMPONENT_BUTTON_MESH_STREAM_ATTRIBUTES", COMPONENT_BUTTON_MESH_STREAM_ATTRIBUTES, {1}, 1},
    {"SEGMENT_DISPLAY_MESH_SCALAR_ATTRIBUTES", SEGMENT_DISPLAY_MESH_SCALAR_ATTRIBUTES, {1}, 1},
    {"SEGMENT_DISPLAY_MESH_INSTANCE_ATTRIBUTES", SEGMENT_DISPLAY_MESH_INSTANCE_ATTRIBUTES, {4, 5}, 5},
    {"SEGMENT_DISPLAY_MESH_STREAM_ATTRIBUTES", SEGMENT_DISPLAY_MESH_STREAM_ATTRIBUTES, {1}, 1},
    {"BIT_WATCHEE_MESH_INSTANCE_ATTRIBUTES", BIT_WATCHEE_MESH_INSTANCE_ATTRIBUTES, {4, 6, 7}, 7},
    {"BIT_WATCHEE_MESH_STREAM_ATTRIBUTES", BIT_WATCHEE_MESH_STREAM_ATTRIBUTES, {1}, 1},
    {"WORD_WATCHEE_MESH_INSTANCE_ATTRIBUTES", WORD_WATCHEE_MESH_INSTANCE_ATTRIBUTES, {4, 6, 7, 8}, 8},
    {"WORD_WATCHEE_MESH_STREAM_ATTRIBUTES", WORD_WATCHEE_MESH_STREAM_ATTRIBUTES, {8, 9}, 9},
    {"SELECTION_MESH_INSTANCE_ATTRIBUTES", SELECTION_MESH_INSTANCE_ATTRIBUTES, {4, 6}, 6},
    {"LINK_DRONE_MESH_SCALAR_ATTRIBUTES", LINK_DRONE_MESH_SCALAR_ATTRIBUTES, {1, 9, 17, 25}, 25},
    {"FADING_ROUNDED_RECT_MESH_SCALAR_ATTRIBUTES", FADING_ROUNDED_RECT_MESH_SCALAR_ATTRIBUTES, {4}, 4},
    {"FADING_ROUNDED_RECT_MESH_STREAM_ATTRIBUTES", FADING_ROUNDED_RECT_MESH_STREAM_ATTRIBUTES, {4, 8, 9}, 9},
    {"FADING_LABEL_MESH_SCALAR_ATTRIBUTES", FADING_LABEL_MESH_SCALAR_ATTRIBUTES, {4}, 4},
    {"FADING_LABEL_MESH_STREAM_ATTRIBUTES", FADING_LABEL_MESH_STREAM_ATTRIBUTES, {8, 16, 24, 32, 33}, 33},
    {"BG_TILE_MESH_INSTANCE_ATTRIBUTES", BG_TILE_MESH_INSTANCE_ATTRIBUTES, {4, 8, 12}, 12},
    {"BG_IMAGE_MESH_INSTANCE_ATTRIBUTES", BG_IMAGE_MESH_INSTANCE_ATTRIBUTES, {4, 8, 9}, 9},
};

std::vector<int32_t> offsets_of(std::span<const VertexAttribute> layout) {
    std::vector<int32_t> offsets;
    for (const VertexAttribute& record : layout) offsets.push_back(record.offset);
    return offsets;
}

TEST(ComputeOffset, EveryMeshListRunsItsByteTotalWithoutPadding) {
    // Stops the build when a row is added or dropped without changing the count, so a list cannot
    // slip out of the table unnoticed.
    static_assert(std::size(LAYOUT_CASES) == 33);
    for (const LayoutCase& c : LAYOUT_CASES) {
        SCOPED_TRACE(c.name);
        // Comparing whole vectors also catches a list that has gained or lost an attribute.
        EXPECT_EQ(offsets_of(c.layout), c.offsets);
        EXPECT_EQ(layout_stride(c.layout), c.stride);
    }
}

TEST(ComputeOffset, RecordsKeepTypeAndLocationInDeclarationOrder) {
    EXPECT_EQ(COMPONENT_MESH_SCALAR_ATTRIBUTES[0], (VertexAttribute{AttributeType::UnsignedByte, 7, 1}));
    const std::vector<VertexAttribute> link_drone(LINK_DRONE_MESH_SCALAR_ATTRIBUTES.begin(),
                                                  LINK_DRONE_MESH_SCALAR_ATTRIBUTES.end());
    // The locations run 5, 2, 3, 4, so the records follow the order of declaration and are not
    // sorted. The ends 1, 9, 17 and 25 give one byte followed by three pairs of floats at 8 bytes
    // each, and the first pair starts at the odd byte 1.
    EXPECT_EQ(link_drone, (std::vector<VertexAttribute>{{AttributeType::UnsignedByte, 5, 1},
                                                        {AttributeType::Float, 2, 9},
                                                        {AttributeType::Float, 3, 17},
                                                        {AttributeType::Float, 4, 25}}));
    // The normalized form is a type of its own, so a colour's bytes are not mixed up with plain
    // integers although both take one byte.
    EXPECT_EQ(STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES[2].type, AttributeType::UnsignedByteNormalized);
}

TEST(ComputeOffset, AnAttributeStartsWhereThePreviousOneEnds) {
    // The third attribute of ComponentMesh's instances (location 5) starts at byte 5.
    EXPECT_EQ(attribute_start(COMPONENT_MESH_INSTANCE_ATTRIBUTES, 0), 0);
    // The first two attributes take 4 and 1 bytes, so index 2 starts at 5. Index 0 has nothing
    // before it and starts at 0.
    EXPECT_EQ(attribute_start(COMPONENT_MESH_INSTANCE_ATTRIBUTES, 2), 5);
    // StaticValueBgMesh's Short at location 8 starts at the odd offset 9.
    EXPECT_EQ(STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES[3].location, 8);
    // 4 + 1 + 4 = 9: a two-byte value is not moved to an even address, so the writing side must
    // not align it either.
    EXPECT_EQ(attribute_start(STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES, 3), 9);
    // The list has four records, so index 4 is the first one outside and is refused.
    EXPECT_THROW(attribute_start(COMPONENT_MESH_INSTANCE_ATTRIBUTES, 4), InternalError);
    // An empty list has no last record to take the stride from, so it counts as 0.
    EXPECT_EQ(layout_stride({}), 0);
}

// The update passes write packed transforms, vectors and colours as single blocks over these attributes.
TEST(ComputeOffset, PackedFormsFillTheirAttributeBlocks) {
    // The struct covers attributes 0 and 1, 4 + 1 = 5 bytes. sizeof includes padding, so a struct
    // padded to 8 would fail here, and writing it as one block would run over the next attribute.
    EXPECT_EQ(attribute_start(COMPONENT_MESH_INSTANCE_ATTRIBUTES, 2), sizeof(PackedTransform2DNoScale));
    // Here the struct fills the whole instance, 4 + 4 + 1 = 9 bytes, so an array of them matches
    // the buffer without gaps.
    EXPECT_EQ(layout_stride(BG_IMAGE_MESH_INSTANCE_ATTRIBUTES), sizeof(PackedTransform2D));
    EXPECT_EQ(attribute_start(BG_TILE_MESH_INSTANCE_ATTRIBUTES, 2), sizeof(PackedTransform2DNoRotation));
    EXPECT_EQ(layout_stride(BIT_WATCHEE_MESH_INSTANCE_ATTRIBUTES), sizeof(PackedTransform2DSameScale));
    EXPECT_EQ(layout_stride(SELECTION_MESH_INSTANCE_ATTRIBUTES), sizeof(PackedTransform2DSameScaleNoRotation));
    EXPECT_EQ(attribute_start(BYTE_PORT_COLOR_MESH_INSTANCE_ATTRIBUTES, 1), sizeof(PackedVector2));
    // The difference between two starts is the width of attribute 2 alone: 9 - 5 = 4 bytes, one
    // for each colour channel.
    EXPECT_EQ(attribute_start(STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES, 3) -
                  attribute_start(STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES, 2),
              sizeof(PackedColor));
}

TEST(ComputeOffset, ByteSizesOfEveryType) {
    // A normalized type is as wide as its plain form; normalizing changes how the shader reads the
    // value, not how it is stored.
    const std::pair<AttributeType, int32_t> sizes[] = {
        {AttributeType::Byte, 1},
        {AttributeType::UnsignedByte, 1},
        {AttributeType::Short, 2},
        {AttributeType::UnsignedShort, 2},
        {AttributeType::Int, 4},
        {AttributeType::UnsignedInt, 4},
        {AttributeType::Float, 4},
        {AttributeType::HalfFloat, 2},
        {AttributeType::ByteNormalized, 1},
        {AttributeType::UnsignedByteNormalized, 1},
        {AttributeType::ShortNormalized, 2},
        {AttributeType::UnsignedShortNormalized, 2},
        {AttributeType::IntNormalized, 4},
        {AttributeType::UnsignedIntNormalized, 4},
    };
    for (const auto& [type, size] : sizes) {
        // The type is traced as its number, which is enough to find the failing row.
        SCOPED_TRACE(static_cast<int32_t>(type));
        EXPECT_EQ(byte_size(type), size);
    }
    // The numbers are pinned as well as the sizes, because a changed value would still compile and
    // would leave every size check above passing.
    EXPECT_EQ(static_cast<int32_t>(AttributeType::HalfFloat), 5131);
    EXPECT_EQ(static_cast<int32_t>(AttributeType::UnsignedIntNormalized), 37893);
}

TEST(EngineEnumerations, NamesAndNumbers) {
    EXPECT_EQ(to_text(InternalFormat::R_32_Ui), "R_32_Ui");
    EXPECT_EQ(to_text(InternalFormat::R_8), "R_8");
    EXPECT_EQ(to_text(InternalFormat::Rgba_16_Snorm), "Rgba_16_Snorm");
    // A name and its number are checked separately: renaming breaks the text checks, renumbering
    // breaks the casts.
    EXPECT_EQ(static_cast<int32_t>(InternalFormat::R_8_Ui), 33330);
    EXPECT_EQ(static_cast<int32_t>(InternalFormat::Rgba_8_Ui), 36220);
    EXPECT_EQ(to_text(static_cast<InternalFormat>(33341)), "");  // one above Rg_32_Ui
    EXPECT_EQ(to_text(BufferUsage::StaticDraw), "StaticDraw");
    EXPECT_EQ(to_text(BufferUsage::StreamDraw), "StreamDraw");
    EXPECT_EQ(to_text(BufferUsage::DynamicDraw), "DynamicDraw");
    EXPECT_EQ(static_cast<int32_t>(BufferUsage::DynamicDraw), 35048);
    // A number that belongs to no usage gives empty text, not the nearest name.
    EXPECT_EQ(to_text(static_cast<BufferUsage>(35041)), "");
}

TEST(OptionalCString, EmptyIsANullPointer) {
    // Empty text stands for "not given" and becomes a null pointer, so a receiver can tell it from
    // real text.
    EXPECT_EQ(optional_c_string(""), nullptr);
    std::string endpoint = "https://example.invalid/login";
    // Compares the characters behind the pointer, not the address.
    EXPECT_STREQ(optional_c_string(endpoint), "https://example.invalid/login");
}

}  // namespace
}  // namespace korvella
