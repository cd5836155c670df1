/*
 * Checks hint boxes and hint labels against a fake engine, reading back the bytes and counts that
 * the engine was handed. Both meshes keep one fade start time in vbo_static, shared by their
 * instances, and the instance records in vbo_stream. The tests set the time first, add instances
 * past the capacity, and then look for the same time, since growth has to carry it over. Clearing
 * resets the count and leaves the bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gui/glyph_layout.hpp"
#include "presenter/drawing/meshes/fading_label_mesh.hpp"
#include "presenter/drawing/meshes/fading_rounded_rect_mesh.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"

namespace korvella {
namespace {

// The layout call is swapped for one with fixed metrics: byte k of a text starts at 0.6 * k, and
// its glyph is 0.5 wide and 1 high. The extents below follow from that.
struct FadingMeshesTest : MeshTypeTest {
    FadingMeshesTest() { engine.platform.engine.texture_2d_get_glyph_coordinates = fake_glyph_layout; }
};

float fade_start(uint32_t vbo_static) {
    std::vector<uint8_t> bytes = fake_buffer_bytes(vbo_static);
    float seconds = 0.0f;
    std::memcpy(&seconds, bytes.data(), sizeof seconds);
    return seconds;
}

TEST_F(FadingMeshesTest, TheBoxesFadeStartTimeHoldsForLaterBoxesAndSurvivesGrowthAndClearing) {
    FadingRoundedRectMesh boxes = *fading_rounded_rect_mesh::create(false, 1);
    EXPECT_EQ(fake_buffer_bytes(boxes.vbo_static), std::vector<uint8_t>(4, 0));
    set_time_start_fade(boxes, 12.5f);
    add_hint_box(boxes, {1.0f, 2.0f}, {3.0f, 1.0f});
    // Capacity is 1, so this second box forces a growth after the start time was set.
    add_hint_box(boxes, {-1.0f, -1.0f}, {1.0f, 1.0f});
    EXPECT_EQ(boxes.mesh.max_instance_count, 2u);
    EXPECT_EQ(fade_start(boxes.vbo_static), 12.5f);
    // Centred between the extent's corners, the extent's size and 0.3 more: (2, 1.5), (2.3, 1.3).
    PackedTransform2D first = toPackedTransform2D(initTransform2D(0, {2.0f, 1.5f}, {2.3f, 1.3f}));
    EXPECT_EQ(bytes_of(boxes.vbo_stream, 0, 9), std::vector<uint8_t>(first.bytes.begin(), first.bytes.end()));
    // Only the count falls to 0: the first record stays in the buffer, beyond what is drawn.
    clear_all_instance(boxes);
    EXPECT_EQ(fake_mesh(boxes.mesh.id)->instance_count, 0u);
    EXPECT_EQ(fade_start(boxes.vbo_static), 12.5f);
    EXPECT_EQ(bytes_of(boxes.vbo_stream, 0, 9), std::vector<uint8_t>(first.bytes.begin(), first.bytes.end()));
}

TEST_F(FadingMeshesTest, AHintTextGrowsTheLabelsByDoublingAndKeepsItsFadeStart) {
    FadingLabelMesh labels = *fading_label_mesh::create(false, 1);
    EXPECT_EQ(fake_mesh(labels.mesh.id)->draw_layer, 26);
    EXPECT_EQ(fake_mesh(labels.mesh.id)->textures, (std::vector<std::pair<std::string, uint32_t>>{{"u_texture", 7}}));
    set_time_start_fade(labels, 0.1);  // not a 32-bit float: the nearest one is kept
    EXPECT_EQ(fade_start(labels.vbo_static), 0.1f);

    const Transform2D at{{4.0f, 2.0f}, {1.1f, 1.1f}, 0};
    EXPECT_EQ(set_text(labels, "", at, {0.0f, 0.5f}, 0), TextExtent{});
    EXPECT_EQ(set_text(labels, "   ", at, {0.0f, 0.5f}, 0), TextExtent{});
    EXPECT_EQ(labels.instance_count, 0u);
    size_t expansions = count_calls("multi_mesh_2d_create");
    TextExtent extent = set_text(labels, "HINTS", at, {0.0f, 0.5f}, 0);
    EXPECT_EQ(count_calls("multi_mesh_2d_create") - expansions, 1u);  // one growth, straight to 8
    EXPECT_EQ(labels.mesh.max_instance_count, 8u);
    EXPECT_EQ(labels.instance_count, 5u);
    EXPECT_EQ(fake_mesh(labels.mesh.id)->instance_count, 5u);
    EXPECT_EQ(extent.glyph_count, 5);
    // Origin 0.5 in y centres the line, one unit high, so it reaches 0.5 * 1.1 = 0.55 to either
    // side of y = 2. The last glyph ends at 4 * 0.6 + 0.5 = 2.9 before scaling.
    EXPECT_FLOAT_EQ(extent.start.x, 4.0f);
    EXPECT_FLOAT_EQ(extent.start.y, 2.0f - 0.55f);
    EXPECT_FLOAT_EQ(extent.end.x, 4.0f + 1.1f * 2.9f);
    EXPECT_FLOAT_EQ(extent.end.y, 2.0f + 0.55f);
    EXPECT_EQ(fade_start(labels.vbo_static), 0.1f);  // carried through the growth
    // The fifth glyph, 'S', 33 bytes after the fourth: its atlas u0, then the text's transform as held.
    std::vector<uint8_t> record = bytes_of(labels.vbo_stream, 4 * 33, 33);
    ASSERT_EQ(record.size(), 33u);
    std::array<uint8_t, 2> u0 = to_bytes(toFloat16('S' / 256.0f));
    EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.begin() + 2), std::vector<uint8_t>(u0.begin(), u0.end()));
    // The transform starts at byte 16, after eight half floats; translation and scale fill 16
    // bytes, and the rotation step is the last byte, 32.
    float translation_x = 0.0f;
    std::memcpy(&translation_x, &record[16], 4);
    EXPECT_EQ(translation_x, 4.0f);
    EXPECT_EQ(record[32], 0);

    // Over the first glyphs: the count keeps its larger value.
    set_text(labels, "ab", at, {0.5f, 0.0f}, 0);
    EXPECT_EQ(labels.instance_count, 5u);
    clear_all_instance(labels);
    EXPECT_EQ(labels.instance_count, 0u);
    EXPECT_EQ(fade_start(labels.vbo_static), 0.1f);
}

TEST_F(FadingMeshesTest, ATextTheLabelsCannotGrowForWritesWhatFits) {
    FadingLabelMesh labels = *fading_label_mesh::create(false, 1);
    set_text(labels, "AB", {}, {}, 0);  // capacity 2
    refuse("multi_mesh_2d_create");
    // Three glyphs from index 1 need room for 4. With the growth refused only index 1 is left, so
    // 'C' replaces 'B' and the other two are dropped.
    std::string lines = logged([&] { set_text(labels, "CDE", {}, {}, 1); });
    EXPECT_EQ(lines, "Failed to create mesh\n");
    EXPECT_EQ(labels.mesh.max_instance_count, 2u);
    EXPECT_EQ(labels.instance_count, 2u);
    EXPECT_EQ(fake_mesh(labels.mesh.id)->instance_count, 2u);
    EXPECT_EQ(fake_buffer_bytes(labels.vbo_stream).size(), 66u);
    std::array<uint8_t, 2> c = to_bytes(toFloat16('C' / 256.0f));
    EXPECT_EQ(bytes_of(labels.vbo_stream, 33, 2), std::vector<uint8_t>(c.begin(), c.end()));
    refuse("multi_mesh_2d_create");
    // Index 2 equals the capacity, so nothing can be written and the count stays as it was.
    EXPECT_EQ(logged([&] { set_text(labels, "F", {}, {}, 2); }), "Failed to create mesh\n");
    EXPECT_EQ(labels.instance_count, 2u);
}

}  // namespace
}  // namespace korvella
