/*
 * Checks how selection marks and link paths turn into buffer bytes and instance counts. Selection
 * marks append 6-byte records and grow the mesh when it is full, while a link mesh rewrites a
 * single block and hides itself by dropping its instance count to 0. The expected marks go through
 * the same packing functions as the presenter, so these tests pin positions and scales rather than
 * the packed format.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "presenter/drawing/meshes/link_drone_mesh.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/drawing/meshes/selection_mesh.hpp"

namespace korvella {
namespace {

using SelectionAndLinkMeshesTest = MeshTypeTest;

std::vector<uint8_t> mark_bytes(Vector2 centre, float scale) {
    PackedTransform2DSameScaleNoRotation packed =
        toPackedTransform2DSameScaleNoRotation(initTransform2D(0, centre, vec2(scale)));
    return {packed.bytes.begin(), packed.bytes.end()};
}

TEST_F(SelectionAndLinkMeshesTest, ComponentMarksComeFromQuarterCellsAndWireEndsHaveTheirOwnScale) {
    SelectionMesh selection = *selection_mesh::create(false, 1);
    // Component positions count quarter cells, so {8, -4} is stored as (2, -1), and the given
    // scale 2.0 is stored as 3.0. Wire ends are already in whole cells and take the fixed scale
    // 1.3.
    add_component_mark(selection, {8, -4}, 2.0);
    EXPECT_EQ(selection.mesh.max_instance_count, 1u);
    add_wire_end_mark(selection, {5, 7});  // grows to 1 + max(1, 1)
    EXPECT_EQ(selection.mesh.max_instance_count, 2u);
    EXPECT_EQ(get_instance_count(selection), 2u);
    EXPECT_EQ(bytes_of(selection.vbo_static, 0, 6), mark_bytes({2.0f, -1.0f}, 3.0f));
    EXPECT_EQ(bytes_of(selection.vbo_static, 6, 6), mark_bytes({5.0f, 7.0f}, 1.3f));

    clear_all_instance(selection);  // the redraw of an empty selection
    EXPECT_EQ(get_instance_count(selection), 0u);
    EXPECT_EQ(selection.mesh.max_instance_count, 2u);
}

TEST_F(SelectionAndLinkMeshesTest, AMarkAfterAFailedGrowthLeavesTheLastMarkAlone) {
    SelectionMesh selection = *selection_mesh::create(false, 1);
    add_wire_end_mark(selection, {5, 7});
    // The single slot is taken, so the next mark has to grow the mesh, and that creation is
    // refused. The count must stay 1; otherwise the new mark's bytes would overwrite the last one.
    refuse("multi_mesh_2d_create");
    EXPECT_EQ(logged([&] { add_wire_end_mark(selection, {9, 9}); }), "Failed to create mesh\n");
    EXPECT_EQ(get_instance_count(selection), 1u);
    EXPECT_EQ(bytes_of(selection.vbo_static, 0, 6), mark_bytes({5.0f, 7.0f}, 1.3f));
}

struct LinkBlock {
    uint8_t valid = 0;
    std::array<float, 6> values{};  // centre, (length, t), vector
};

// The floats start at byte 1, right after the valid byte, so they are copied out with memcpy
// instead of being read through a misaligned pointer.
LinkBlock link_block(const LinkDroneMesh& mesh) {
    std::vector<uint8_t> bytes = fake_buffer_bytes(mesh.vbo_static);
    LinkBlock block;
    block.valid = bytes.at(0);
    std::memcpy(block.values.data(), bytes.data() + 1, 24);
    return block;
}

TEST_F(SelectionAndLinkMeshesTest, ALinkPathIsDrawnFromItsSecondPointBackToTheFirst) {
    LinkDroneMesh link = *link_drone_mesh::create(false);
    show_link_path(link, {0.0f, 0.0f}, {3.0f, 4.0f}, true);
    EXPECT_EQ(fake_mesh(link.mesh.id)->instance_count, 1u);
    LinkBlock block = link_block(link);
    EXPECT_EQ(block.valid, 1);
    // Centre (1.5, 2), length 5 from the 3-4-5 triangle, t at 1, and the vector first minus
    // second, (-3, -4).
    EXPECT_EQ(block.values, (std::array<float, 6>{1.5f, 2.0f, 5.0f, 1.0f, -3.0f, -4.0f}));

    show_link_path(link, {0.0f, 0.0f}, {3.0f, 4.0f}, false);
    EXPECT_EQ(link_block(link).valid, 0);
    EXPECT_EQ(link_block(link).values, block.values);
}

TEST_F(SelectionAndLinkMeshesTest, APathShorterThanAThousandthHidesTheLinkAndWritesNothing) {
    LinkDroneMesh link = *link_drone_mesh::create(false);
    show_link_path(link, {0.0f, 0.0f}, {3.0f, 4.0f}, true);
    std::vector<uint8_t> before = fake_buffer_bytes(link.vbo_static);
    // Lengths 0 and about 0.0009 fall under the limit; 0.0011 below is just over it and shows the
    // link again.
    for (Vector2 second : {Vector2{7.0f, 7.0f}, Vector2{7.0009f, 7.0f}}) {
        fake_platform().calls.clear();
        show_link_path(link, {7.0f, 7.0f}, second, true);
        EXPECT_EQ(fake_mesh(link.mesh.id)->instance_count, 0u);
        EXPECT_TRUE(calls_from("multi_mesh_2d_set_buffer").empty());
    }
    EXPECT_EQ(fake_buffer_bytes(link.vbo_static), before);
    show_link_path(link, {7.0f, 7.0f}, {7.0011f, 7.0f}, true);
    EXPECT_EQ(fake_mesh(link.mesh.id)->instance_count, 1u);
}

}  // namespace
}  // namespace korvella
