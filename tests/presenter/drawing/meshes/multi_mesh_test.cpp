/*
 * Checks the functions that wrap an engine mesh in a MultiMesh handle, by comparing what they
 * return with the calls and state the fake engine recorded. Tests that reach the engine open a
 * FakeMeshEngineScope first, and `made_mesh` relies on that scope; the texel arithmetic needs
 * none. Refused calls show what the caller is left with on failure.
 */
#include "presenter/drawing/meshes/multi_mesh.hpp"

#include <gtest/gtest.h>

#include "presenter/values/mesh_layouts.hpp"
#include "support/fake_mesh_engine.hpp"

namespace korvella {
namespace {

// The capacity is the one value the tests vary, as `set_count` is checked against it.
MultiMesh made_mesh(uint32_t capacity) {
    std::optional<MultiMesh> mesh = multi_mesh::create(9, Shader{42}, capacity, false);
    EXPECT_TRUE(mesh);
    return *mesh;
}

TEST(MultiMeshHandle, CreateRemembersItsArgumentsAndGivesNothingWhenRefused) {
    FakeMeshEngineScope engine;
    std::optional<MultiMesh> mesh = multi_mesh::create(17, Shader{42}, 3, true);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(*mesh, (MultiMesh{1, Shader{42}, 3, true, 17}));
    EXPECT_EQ(fake_platform().calls.back(), "multi_mesh_2d_create(17, 42, 1)");
    refuse("multi_mesh_2d_create");
    EXPECT_FALSE(multi_mesh::create(17, Shader{42}, 3, true));
}

TEST(MultiMeshHandle, SetCountAboveTheCapacityFailsWithoutAskingTheEngine) {
    FakeMeshEngineScope engine;
    MultiMesh mesh = made_mesh(4);
    // Drops the creation call, so that the list below holds nothing but the counts.
    fake_platform().calls.clear();
    EXPECT_EQ(set_count(mesh, 4), SUCCESS);
    EXPECT_EQ(set_count(mesh, 0), SUCCESS);
    EXPECT_EQ(set_count(mesh, 5), FAIL);
    EXPECT_EQ(fake_platform().calls, (std::vector<std::string>{"multi_mesh_2d_set_instance_count(1, 4)",
                                                               "multi_mesh_2d_set_instance_count(1, 0)"}));
    // The refused 5 left the last accepted count in place.
    EXPECT_EQ(fake_mesh(mesh.id)->instance_count, 0u);
}

TEST(MultiMeshHandle, TextureBufferSizesAreRoundedUpToWholeTexels) {
    // 1025 bytes at 4 per texel fill 256 texels and one byte more, hence 257.
    EXPECT_EQ(texel_count(InternalFormat::Rgba_8_Ui, 1025), 257u);
    EXPECT_EQ(texel_count(InternalFormat::Rgba_8_Ui, 0), 0u);
    EXPECT_EQ(texel_count(InternalFormat::Rgb_16_F, 12), 2u);
    EXPECT_EQ(texel_count(InternalFormat::Rgba_32_I, 17), 2u);
    EXPECT_EQ(texel_count(InternalFormat::R_8_Snorm, UINT32_MAX), UINT32_MAX);
    EXPECT_EQ(texel_bytes(InternalFormat::Rgb_8_I), 3u);
    EXPECT_EQ(texel_bytes(InternalFormat::Rg_32_F), 8u);
    // A value that is no known format has a size of 0.
    EXPECT_EQ(texel_bytes(static_cast<InternalFormat>(1)), 0u);
}

TEST(MultiMeshHandle, AllocateTboStoresANonZeroAnswerAndKeepsTheOldIdOnZero) {
    FakeMeshEngineScope engine;
    MultiMesh mesh = made_mesh(1);
    Tbo tbo = *tbo_create("u_cc_design_values", InternalFormat::Rgba_8_Ui, BufferUsage::StaticDraw);
    allocate_tbo(mesh, tbo, 1025, BufferUsage::StaticDraw, 0);
    EXPECT_EQ(fake_platform().calls.back(), "multi_mesh_2d_allocate_tbo(1, 100, 257, 35044, 0)");
    // The buffer has the rounded size, 257 * 4 = 1028 bytes, not the 1025 asked for.
    EXPECT_EQ(fake_buffer_bytes(static_cast<uint32_t>(tbo.buffer_id)).size(), 1028u);
    int32_t first = tbo.buffer_id;
    EXPECT_NE(first, 0);
    refuse("multi_mesh_2d_allocate_tbo");
    allocate_tbo(mesh, tbo, 2048, BufferUsage::StaticDraw, 1028);
    EXPECT_EQ(tbo.buffer_id, first);
}

TEST(MultiMeshHandle, AttributeListsReachTheEngineAsTheirWords) {
    FakeMeshEngineScope engine;
    MultiMesh mesh = made_mesh(1);
    uint32_t vbo = 0;
    // Comes first because the attribute block refers to this buffer.
    allocate_vbo(mesh, vbo, 24, BufferUsage::StaticDraw, 0, 0);
    EXPECT_EQ(define_vbo_instanced(mesh, vbo, 17, COMPONENT_MESH_INSTANCE_ATTRIBUTES), SUCCESS);
    EXPECT_EQ(fake_mesh(mesh.id)->blocks.back(),
              (FakeBlock{"instanced", vbo, 17, {{5131, 2, 4}, {5120, 4, 5}, {5121, 5, 6}, {5121, 6, 7}}}));
}

}  // namespace
}  // namespace korvella
