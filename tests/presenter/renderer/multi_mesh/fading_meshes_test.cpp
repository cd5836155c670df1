/*
 * Takes one box mesh through creation, growth and clearing, reading the fake engine's buffers to
 * check that the fade start time and first packed box persist.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "presenter/renderer/multi_mesh/fading_rounded_rect_mesh.hpp"
#include "presenter/renderer/multi_mesh/mesh_test_support.hpp"

namespace korvella {
namespace {

using FadingMeshesTest = MeshTypeTest;

// Reads the buffer's first four bytes as a float, so it must hold at least four; memcpy avoids an
// unaligned or aliasing read.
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
    // The second box outgrows the capacity of 1, raising it to 2.
    add_hint_box(boxes, {-1.0f, -1.0f}, {1.0f, 1.0f});
    EXPECT_EQ(boxes.mesh.max_instance_count, 2u);
    EXPECT_EQ(fade_start(boxes.vbo_static), 12.5f);
    // Centred between the extent's corners, the extent's size and 0.3 more: (2, 1.5), (2.3, 1.3).
    PackedTransform2D first = toPackedTransform2D(initTransform2D(0, {2.0f, 1.5f}, {2.3f, 1.3f}));
    EXPECT_EQ(bytes_of(boxes.vbo_stream, 0, 9), std::vector<uint8_t>(first.bytes.begin(), first.bytes.end()));
    // Clearing zeroes the instance count but leaves these bytes in both buffers.
    clear_all_instance(boxes);
    EXPECT_EQ(fake_mesh(boxes.mesh.id)->instance_count, 0u);
    EXPECT_EQ(fade_start(boxes.vbo_static), 12.5f);
    EXPECT_EQ(bytes_of(boxes.vbo_stream, 0, 9), std::vector<uint8_t>(first.bytes.begin(), first.bytes.end()));
}

}  // namespace
}  // namespace korvella
