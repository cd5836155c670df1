/*
 * Exercises the code the mesh types share, through two test types: a sprite mesh with a texture
 * and one static buffer, and a buffer mesh with texture buffers and a stream buffer. A mesh value
 * holds engine ids, a capacity and a count, while the contents live in the fake engine, so the
 * tests compare recorded calls and buffer bytes. When a count outgrows the capacity, growth builds
 * a second engine mesh, copies the used bytes and then destroys the old one. A failed step must
 * leave the old mesh in use.
 */
#include "presenter/drawing/meshes/common.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "model/core/errors.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/drawing/meshes/test_meshes.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/fake_mesh_engine.hpp"

namespace korvella {
namespace {

// The sprite is 40 by 20 pixels: 2 by 1 board units.
struct MeshFrameTest : testing::Test {
    // As a member, the fake engine is in place before the constructor body runs and is still there
    // while the destructor body empties the caches.
    FakeMeshEngineScope engine{};

    MeshFrameTest() {
        // The shader and texture caches outlive a test. Starting them empty makes the ids
        // predictable: the sprite's shader becomes 100 and its texture 101 in the calls below.
        shader_cache().clear();
        texture_store() = {};
        fake_platform().images[get_asset_path("test/sprite.png")] = {40, 20};
    }
    ~MeshFrameTest() override {
        // Cached ids belong to this test's engine and would mean nothing to the next one.
        shader_cache().clear();
        texture_store() = {};
    }

    // Gives a mesh with some instances already counted; capacity 4 and count 3 leave room for one
    // more. The returned value holds ids, so a copy of it refers to the same engine mesh.
    static SpriteTestMesh sprite_mesh(uint32_t capacity, uint32_t count) {
        std::optional<SpriteTestMesh> mesh = sprite_test_mesh::create(9, false, capacity);
        EXPECT_TRUE(mesh);
        increment_instance_count(*mesh, count);
        return *mesh;
    }

    // Buffer meshes look this buffer up by name when they are created, so it has to exist first;
    // without it creation throws InternalError.
    static Tbo named_buffer(const std::vector<uint8_t>& content) {
        Tbo tbo = *tbo_create("u_sim_state", InternalFormat::R_8_Ui, BufferUsage::StreamDraw);
        tbo_clear_and_set_data(tbo, content.data(), static_cast<uint32_t>(content.size()));
        return tbo;
    }
};

TEST_F(MeshFrameTest, CreationLaysOutScalarCornersAndInstancesInOneBuffer) {
    std::optional<SpriteTestMesh> mesh;
    EXPECT_EQ(logged([&] { mesh = sprite_test_mesh::create(9, false, 1); }), "");  // the summary is not written
    ASSERT_TRUE(mesh);
    // The 24 bytes hold one shared byte, four corners of 4 bytes and one instance of 7, which puts
    // the first instance at 1 + 16 = 17.
    EXPECT_EQ(calls_from("multi_mesh_2d"), (std::vector<std::string>{
                                               "multi_mesh_2d_create(9, 100, 0)",
                                               "multi_mesh_2d_bind_texture(1, 101, u_texture)",
                                               "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
                                               "multi_mesh_2d_allocate_vbo(1, 24, 35044, 0, 0)",
                                               "multi_mesh_2d_define_vbo_scalar(1, 1, 0, data, 1)",
                                               "multi_mesh_2d_define_vbo(1, 1, 1, data, 1)",
                                               "multi_mesh_2d_define_vbo_instanced(1, 1, 17, 4)",
                                           }));
    // Corners (-1, -0.5), (1, -0.5), (-1, 0.5), (1, 0.5) as half floats, low byte first.
    EXPECT_EQ(fake_buffer_bytes(mesh->vbo_static),
              (std::vector<uint8_t>{0,    0, 0xBC, 0, 0xB8, 0, 0x3C, 0, 0xB8, 0, 0xBC, 0,
                                    0x38, 0, 0x3C, 0, 0x38, 0, 0,    0, 0,    0, 0,    0}));
    EXPECT_EQ(mesh->mesh, (MultiMesh{1, Shader{100}, 1, false, 9}));
    EXPECT_EQ(mesh->instance_count, 0u);
}

TEST_F(MeshFrameTest, SettersWriteTheirBytesAtTheAttributesPlace) {
    SpriteTestMesh mesh = sprite_mesh(4, 4);
    set_translation(mesh, toPackedVector2({3.0f, 4.0f}), 3);
    set_color_override(mesh, 2, 3);
    set_color_shared(mesh, 1);
    // Instance 3 starts at 17 + 3 * 7 = 38, and its colour override lies 6 bytes further on, at
    // 44. The shared colour is byte 0, stored once for the mesh.
    EXPECT_EQ(bytes_of(mesh.vbo_static, 38, 4), (std::vector<uint8_t>{0x00, 0x42, 0x00, 0x44}));
    EXPECT_EQ(bytes_of(mesh.vbo_static, 44, 1), (std::vector<uint8_t>{2}));
    EXPECT_EQ(bytes_of(mesh.vbo_static, 0, 1), (std::vector<uint8_t>{1}));
    // 17 + 7 * (2^32 - 1) does not fit 32 bits, so the answer is no offset rather than one wrapped
    // round into another instance.
    EXPECT_EQ(instance_attribute_offset(SPRITE_TEST_MESH.layout, 0, UINT32_MAX), std::nullopt);
}

TEST_F(MeshFrameTest, GrowthCopiesTheUsedBytesIntoANewMeshAndDestroysTheOld) {
    SpriteTestMesh mesh = sprite_mesh(1, 1);
    set_translation(mesh, toPackedVector2({3.0f, 4.0f}), 0);
    set_color_shared(mesh, 1);
    std::vector<uint8_t> before = fake_buffer_bytes(mesh.vbo_static);
    uint32_t old_buffer = mesh.vbo_static;
    // Drops the calls made by creation, so the list below is growth alone.
    fake_platform().calls.clear();
    increment_instance_count(mesh, 1);
    // The new buffer has 24 + 7 = 31 bytes and takes the first 24 from buffer 1. The shared values
    // are defined with null because the copied bytes already hold them; passing data again would
    // undo set_color_shared. The old mesh goes once the new one is complete, and the raised count
    // comes last.
    EXPECT_EQ(fake_platform().calls, (std::vector<std::string>{
                                         "multi_mesh_2d_create(9, 100, 0)",
                                         "multi_mesh_2d_bind_texture(2, 101, u_texture)",
                                         "multi_mesh_2d_set_primitive_mode(2, 5, 4)",
                                         "multi_mesh_2d_set_instance_count(2, 1)",
                                         "multi_mesh_2d_allocate_vbo(2, 31, 35044, 1, 24)",
                                         "multi_mesh_2d_define_vbo_scalar(2, 2, 0, null, 1)",
                                         "multi_mesh_2d_define_vbo(2, 2, 1, null, 1)",
                                         "multi_mesh_2d_define_vbo_instanced(2, 2, 17, 4)",
                                         "multi_mesh_2d_destroy(1)",
                                         "multi_mesh_2d_set_instance_count(2, 2)",
                                     }));
    EXPECT_EQ(mesh.mesh.max_instance_count, 2u);
    EXPECT_EQ(mesh.instance_count, 2u);
    EXPECT_EQ(bytes_of(mesh.vbo_static, 0, 24), before);
    // The added instance is zero bytes until a setter writes it.
    EXPECT_EQ(bytes_of(mesh.vbo_static, 24, 7), std::vector<uint8_t>(7, 0));
    EXPECT_EQ(fake_mesh_engine().meshes.size(), 1u);
    EXPECT_TRUE(fake_buffer_bytes(old_buffer).empty());
}

TEST_F(MeshFrameTest, GrowthTakesAtLeastTheCapacityAgainAndAnEmptyIncrementPassesTheSameCount) {
    SpriteTestMesh mesh = sprite_mesh(4, 3);
    increment_instance_count(mesh, 10);
    // 4 + max(4, 10) = 14, one more than the 13 needed.
    EXPECT_EQ(mesh.mesh.max_instance_count, 14u);
    EXPECT_EQ(mesh.instance_count, 13u);
    fake_platform().calls.clear();
    increment_instance_count(mesh, 0);
    EXPECT_EQ(fake_platform().calls, (std::vector<std::string>{"multi_mesh_2d_set_instance_count(2, 13)"}));
    // From a capacity of 0, growth gives just the request. Doubling 3,000,000,000 would pass 32
    // bits, so there the capacity stops at the largest value.
    EXPECT_EQ(grown_capacity(0, 3), 3u);
    EXPECT_EQ(grown_capacity(3'000'000'000u, 1), UINT32_MAX);
}

TEST_F(MeshFrameTest, ClearingKeepsTheBytesSoARecountedInstanceShowsItsOldValues) {
    SpriteTestMesh mesh = sprite_mesh(2, 2);
    set_translation(mesh, toPackedVector2({5.0f, 6.0f}), 1);
    std::vector<uint8_t> before = fake_buffer_bytes(mesh.vbo_static);
    // Clearing resets the count here and in the engine and writes no bytes, so whoever counts an
    // instance again has to write its values anew.
    clear_all_instance(mesh);
    EXPECT_EQ(mesh.instance_count, 0u);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 0u);
    EXPECT_EQ(fake_buffer_bytes(mesh.vbo_static), before);
    increment_instance_count(mesh, 2);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 2u);
    // Instance 1 starts at 17 + 7 = 24 and still holds 5 and 6.
    EXPECT_EQ(bytes_of(mesh.vbo_static, 24, 4), (std::vector<uint8_t>{0x00, 0x45, 0x00, 0x46}));
}

TEST_F(MeshFrameTest, TheStaticPrefixSurvivesTheNonStaticClearButNotTheFullOne) {
    SpriteTestMesh mesh = sprite_mesh(8, 5);
    // Records the current 5 as the prefix that clear_non_static_instance goes back to.
    mark_static_instance_count(mesh);
    increment_instance_count(mesh, 3);
    clear_non_static_instance(mesh);
    EXPECT_EQ(mesh.instance_count, 5u);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 5u);
    clear_all_instance(mesh);
    EXPECT_EQ(mesh.static_instance_count, 0u);
    // After the full clear the prefix is 0, so these two do not count as static and the next
    // partial clear removes them.
    increment_instance_count(mesh, 2);
    clear_non_static_instance(mesh);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 0u);
}

TEST_F(MeshFrameTest, ARefusedGrowthLogsOnceAndKeepsTheOldMeshCountAndContents) {
    SpriteTestMesh mesh = sprite_mesh(2, 2);
    set_translation(mesh, toPackedVector2({5.0f, 6.0f}), 1);
    SpriteTestMesh before = mesh;
    std::vector<uint8_t> bytes = fake_buffer_bytes(mesh.vbo_static);
    refuse("multi_mesh_2d_create");
    fake_platform().calls.clear();
    EXPECT_EQ(logged([&] { increment_instance_count(mesh, 1); }), "Failed to create mesh\n");
    EXPECT_EQ(calls_from("multi_mesh_2d_create").size(), 1u);  // one try, no loop
    EXPECT_EQ(mesh.mesh, before.mesh);
    EXPECT_EQ(mesh.instance_count, 2u);
    // The caller goes on to write the instance it asked for: the engine drops it.
    set_translation(mesh, toPackedVector2({7.0f, 8.0f}), 2);
    EXPECT_EQ(fake_buffer_bytes(mesh.vbo_static), bytes);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 2u);
}

// Pairs an engine call to refuse with the log line its failure gives.
struct FailingStep {
    const char* call;
    const char* line;
};

TEST_F(MeshFrameTest, AFailedStepLogsItsLineAndLeavesNoNewEngineMesh) {
    // Listed in the order creation makes the calls. From the second on, an engine mesh already
    // exists when the step fails, and it has to be destroyed again.
    const FailingStep steps[] = {
        {"multi_mesh_2d_create", "Failed to create mesh"},
        {"multi_mesh_2d_bind_texture", "Failed to bind texture"},
        {"multi_mesh_2d_set_primitive_mode", "Failed to set primitive mode"},
        {"multi_mesh_2d_allocate_vbo", "Failed to allocate vbo static"},
    };
    for (const FailingStep& step : steps) {
        SCOPED_TRACE(step.call);
        // A fresh engine for each round, so the mesh counts below start at none.
        fake_mesh_engine() = {};
        refuse(step.call);
        std::optional<SpriteTestMesh> made;
        EXPECT_EQ(logged([&] { made = sprite_test_mesh::create(9, false, 1); }), std::string(step.line) + "\n");
        EXPECT_FALSE(made);
        EXPECT_TRUE(fake_mesh_engine().meshes.empty());

        // The refusal was used up by the failed creation, so this mesh is made; the next refusal
        // meets the growth.
        SpriteTestMesh mesh = sprite_mesh(1, 1);
        SpriteTestMesh before = mesh;
        refuse(step.call);
        EXPECT_EQ(logged([&] { increment_instance_count(mesh, 1); }), std::string(step.line) + "\n");
        // Had the ids been replaced before the last step succeeded, the caller would now hold a
        // destroyed mesh.
        EXPECT_EQ(mesh.mesh, before.mesh);
        EXPECT_EQ(mesh.vbo_static, before.vbo_static);
        EXPECT_EQ(fake_mesh_engine().meshes.size(), 1u);
        EXPECT_TRUE(fake_mesh(mesh.mesh.id));
    }
}

TEST_F(MeshFrameTest, MissingShaderOrTextureLogsBeforeAnyEngineMesh) {
    fake_platform().images.clear();
    EXPECT_EQ(logged([] { EXPECT_FALSE(sprite_test_mesh::create(9, false, 1)); }), "Failed to create texture\n");
    fake_platform().shader_files_fail = true;
    // The first attempt got its shader before the texture failed. With that shader still cached,
    // the failing shader files would not come into play.
    shader_cache().clear();
    EXPECT_EQ(logged([] { EXPECT_FALSE(sprite_test_mesh::create(9, false, 1)); }), "Failed to create shader\n");
    EXPECT_TRUE(calls_from("multi_mesh_2d").empty());
}

TEST_F(MeshFrameTest, TextureBuffersAreMadeOrFoundThenAttachedWithTheStreamBuffer) {
    Tbo sim_state = named_buffer({7, 8, 9});
    std::optional<BufferTestMesh> mesh = buffer_test_mesh::create(7, true, 1);
    ASSERT_TRUE(mesh);
    // calls_from gives the log from the first match on, other calls included, so this checks the
    // order across kinds. The named buffer is looked up before the engine mesh is made, and it is
    // attached with size 0 because its contents are set elsewhere. The mesh's own elements take 16
    // bytes per instance and the stream records 8.
    EXPECT_EQ(calls_from("tbo_find"), (std::vector<std::string>{
                                          "tbo_find(u_sim_state)",
                                          "multi_mesh_2d_create(7, 101, 1)",
                                          "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
                                          "tbo_create(u_test_elements, 33330)",
                                          "multi_mesh_2d_allocate_tbo(1, 102, 16, 35044, 0)",
                                          "multi_mesh_2d_allocate_tbo(1, 100, 0, 35040, 0)",
                                          "multi_mesh_2d_allocate_vbo(1, 8, 35040, 0, 0)",
                                          "multi_mesh_2d_define_vbo_instanced(1, 3, 0, 1)",
                                      }));
    EXPECT_EQ(mesh->tbo_stream.id, sim_state.id);
    EXPECT_EQ(mesh->tbo_stream.buffer_id, 1);  // the engine's answer replaces the -1 of the lookup
    EXPECT_EQ(fake_mesh(mesh->mesh.id)->tbos, (std::vector<uint32_t>{102, 100}));
}

TEST_F(MeshFrameTest, GrowthKeepsTheOwnElementsAndStreamRecordsAndOnlyAttachesTheNamedBuffer) {
    named_buffer({7, 8, 9});
    BufferTestMesh mesh = *buffer_test_mesh::create(7, false, 1);
    increment_instance_count(mesh, 1);  // two instances per item: 1 + max(1, 2)
    EXPECT_EQ(mesh.mesh.max_instance_count, 3u);
    std::array<uint8_t, BUFFER_TEST_ELEMENT> element{};
    element.fill(0x5A);
    set_element_values(mesh, element, 1);
    // Eight different byte values, so a shift or a changed order in the copy would show.
    set_setting(mesh, {0x01020304, 0x05060708}, 1);
    fake_platform().calls.clear();
    // Four instances exceed 3, so the capacity becomes 3 + max(3, 2) = 6. The sizes follow from
    // it: 6 * 16 = 96 bytes of elements with 2 * 16 = 32 copied, and 6 * 8 = 48 bytes of records
    // with 2 * 8 = 16 copied.
    increment_instance_count(mesh, 1);
    EXPECT_EQ(mesh.mesh.max_instance_count, 6u);
    EXPECT_EQ(mesh.instance_count, 4u);
    EXPECT_EQ(calls_from("multi_mesh_2d_allocate_tbo").front(), "multi_mesh_2d_allocate_tbo(3, 102, 96, 35044, 32)");
    EXPECT_EQ(calls_from("multi_mesh_2d_allocate_vbo").front(), "multi_mesh_2d_allocate_vbo(3, 48, 35040, 4, 16)");
    EXPECT_EQ(bytes_of(static_cast<uint32_t>(mesh.tbo_static.buffer_id), 16, 16), std::vector<uint8_t>(16, 0x5A));
    EXPECT_EQ(bytes_of(mesh.vbo_stream, 8, 8), (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));
    // Growth must not resize or clear the named buffer, whose contents do not belong to this mesh.
    EXPECT_EQ(fake_buffer_bytes(static_cast<uint32_t>(mesh.tbo_stream.buffer_id)), (std::vector<uint8_t>{7, 8, 9}));
}

TEST_F(MeshFrameTest, ATextureBufferAnswerOfZeroFailsCreationAndGrowth) {
    named_buffer({});
    refuse("multi_mesh_2d_allocate_tbo");
    EXPECT_EQ(logged([] { EXPECT_FALSE(buffer_test_mesh::create(7, false, 1)); }), "Failed to allocate tbo static\n");
    // The 1 lets the static allocation pass and refuses the next one, for the stream. The logged
    // buffer_id is -1 because nothing was attached yet; the growth below logs the 1 it already
    // had.
    refuse("multi_mesh_2d_allocate_tbo", 1);
    EXPECT_EQ(logged([] { EXPECT_FALSE(buffer_test_mesh::create(7, false, 1)); }),
              "Failed to allocate tbo stream (texture_id: 100, buffer_id: -1, uniform_name: \"u_sim_state\", "
              "format: R_8_Ui, usage_hint: StreamDraw)\n");
    EXPECT_TRUE(fake_mesh_engine().meshes.empty());

    BufferTestMesh mesh = *buffer_test_mesh::create(7, false, 1);
    BufferTestMesh before = mesh;
    refuse("multi_mesh_2d_allocate_tbo", 1);
    EXPECT_EQ(logged([&] { increment_instance_count(mesh, 1); }),
              "Failed to allocate tbo stream (texture_id: 100, buffer_id: 1, uniform_name: \"u_sim_state\", "
              "format: R_8_Ui, usage_hint: StreamDraw)\n");
    EXPECT_EQ(mesh.mesh, before.mesh);
    // The new static allocation had succeeded before the stream one failed, yet the mesh must keep
    // its old ids, or it would mix two engine meshes.
    EXPECT_EQ(mesh.tbo_static, before.tbo_static);
    EXPECT_EQ(mesh.instance_count, 0u);
}

TEST_F(MeshFrameTest, AMissingNamedBufferIsOurOwnMistakeAndACountBeyond32BitsChangesNothing) {
    // A missing buffer is thrown, not logged and answered with an empty result as an engine
    // refusal is.
    EXPECT_THROW(buffer_test_mesh::create(7, false, 1), InternalError);
    named_buffer({});
    BufferTestMesh mesh = *buffer_test_mesh::create(7, false, 1);
    // Two instances per item make 2 * 4294967295 = 8589934590, past 32 bits. The request is
    // rejected before any growth; cut to 32 bits it would pass for 4294967294.
    EXPECT_EQ(logged([&] { increment_instance_count(mesh, UINT32_MAX); }), "Failed to count 8589934590 instances\n");
    EXPECT_EQ(mesh.instance_count, 0u);
    EXPECT_EQ(mesh.mesh.max_instance_count, 1u);
}

}  // namespace
}  // namespace korvella
