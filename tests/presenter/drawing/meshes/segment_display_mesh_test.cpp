/*
 * Checks that a segment display mesh keeps one colour byte for the whole mesh at the start of
 * vbo_static, followed by 5-byte placements, with one pattern byte per display in vbo_stream. The
 * tests write through the setters, then compare raw buffer bytes after the mesh has grown or been
 * cleared.
 */
#include "presenter/drawing/meshes/segment_display_mesh.hpp"

#include <gtest/gtest.h>

#include "presenter/drawing/meshes/mesh_test_support.hpp"

namespace korvella {
namespace {

using SegmentDisplayMeshTest = MeshTypeTest;

TEST_F(SegmentDisplayMeshTest, GrowingOneDisplayAtATimeKeepsPlacementsPatternsAndTheColour) {
    SegmentDisplayMesh displays = *segment_display_mesh::create(false, 1);
    set_color(displays, 1, 0);
    std::vector<uint32_t> capacities;
    for (uint32_t k = 0; k < 3; ++k) {
        if (k >= get_instance_count(displays)) increment_instance_count(displays, 1);
        capacities.push_back(displays.mesh.max_instance_count);
        set_transform2d(displays, toPackedTransform2DNoScale(initTransform2D(4 * k, vec2(k, -0.5))), k);
        set_value(displays, static_cast<uint8_t>(0x3F + k), k);
    }
    // Capacity goes from 1 to 1 + max(1, 1) = 2, then to 2 + max(2, 1) = 4, so the bytes below
    // have come through two reallocations.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4}));
    EXPECT_EQ(bytes_of(displays.vbo_static, 0, 1), (std::vector<uint8_t>{1}));
    // Display 1: (1, -0.5), rotation 4, at byte 1 + 5.
    EXPECT_EQ(bytes_of(displays.vbo_static, 6, 5), (std::vector<uint8_t>{0x00, 0x3C, 0x00, 0xB8, 4}));
    EXPECT_EQ(bytes_of(displays.vbo_stream, 0, 3), (std::vector<uint8_t>{0x3F, 0x40, 0x41}));
}

TEST_F(SegmentDisplayMeshTest, TheColourBelongsToTheMeshAndSurvivesClearing) {
    SegmentDisplayMesh displays = *segment_display_mesh::create(true, 2);
    increment_instance_count(displays, 2);
    // The index does not move the write: colour 1 for display 1 still lands in byte 0.
    set_color(displays, 1, 1);
    EXPECT_EQ(bytes_of(displays.vbo_static, 0, 1), (std::vector<uint8_t>{1}));
    set_color(displays, 0, 0);
    EXPECT_EQ(bytes_of(displays.vbo_static, 0, 1), (std::vector<uint8_t>{0}));
    set_color(displays, 1, 0);
    clear_all_instance(displays);
    EXPECT_EQ(get_instance_count(displays), 0u);
    EXPECT_EQ(bytes_of(displays.vbo_static, 0, 1), (std::vector<uint8_t>{1}));
}

}  // namespace
}  // namespace korvella
