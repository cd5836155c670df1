/*
 * Lays text out into glyph records and checks them in a fake engine's buffer. set_text takes the
 * index of the first record to write, grows the buffer when the glyphs would pass its end, and
 * raises the count only if the text ends beyond it; passing get_instance_count appends, passing 0
 * overwrites. mark_static_instance_count fixes the current count as a prefix that
 * clear_non_static_instance returns to, while clear_all_instance drops the prefix too. The
 * returned extent gives the text's transformed corners.
 */
#include "presenter/drawing/meshes/label_mesh.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gui/glyph_layout.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {
namespace {

const Transform2D PLAIN{{10.0f, 20.0f}, {2.0f, 2.0f}, 0};

// The shader cache outlives a test, so it is emptied on both sides: creation then has to ask the
// engine for its shader, and no handle from this fake engine is left for later tests.
struct LabelMeshTest : testing::Test {
    FakeMeshEngineScope engine{};

    LabelMeshTest() {
        shader_cache().clear();
        engine.platform.engine.texture_2d_get_glyph_coordinates = fake_glyph_layout;
    }
    ~LabelMeshTest() override { shader_cache().clear(); }

    // A failed creation is recorded and an empty mesh returned, so the optional is never
    // dereferenced while empty. The capacity starts at 1, so a text of two or more glyphs has to
    // grow the mesh.
    static LabelMesh fresh_mesh() {
        std::optional<LabelMesh> mesh = label_mesh::create(13, false, 1);
        EXPECT_TRUE(mesh);
        return mesh.value_or(LabelMesh{});
    }

    static std::vector<uint8_t> record(const LabelMesh& mesh, uint32_t index) {
        return bytes_of(mesh.vbo_static, size_t{index} * LABEL_GLYPH_BYTES, LABEL_GLYPH_BYTES);
    }

    // The glyph's first atlas coordinate, which names its byte in the fake layout.
    static std::vector<uint8_t> atlas_u0(const LabelMesh& mesh, uint32_t index) {
        return bytes_of(mesh.vbo_static, size_t{index} * LABEL_GLYPH_BYTES, 2);
    }

    // The fake layout sets u0 to the byte's value over 256: 'q' is 113, giving 113 / 256, which a
    // half float holds exactly.
    static std::vector<uint8_t> u0_of(char byte) {
        std::array<uint8_t, 2> half = to_bytes(toFloat16(static_cast<float>(byte) / 256.0f));
        return {half.begin(), half.end()};
    }
};

TEST_F(LabelMeshTest, CreationBindsTheAtlasAndDeclaresOneInstancedBlock) {
    std::optional<LabelMesh> mesh;
    EXPECT_EQ(logged([&] { mesh = label_mesh::create(13, false, 1); }), "");
    ASSERT_TRUE(mesh);
    // With capacity 1 the buffer is one record long: 34 bytes, being eight half floats (16), four
    // floats (16) and two single bytes.
    EXPECT_EQ(calls_from("multi_mesh_2d_create"), (std::vector<std::string>{
                                                      "multi_mesh_2d_create(13, 100, 0)",
                                                      "multi_mesh_2d_bind_texture(1, 7, u_texture)",
                                                      "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
                                                      "multi_mesh_2d_allocate_vbo(1, 34, 35044, 0, 0)",
                                                      "multi_mesh_2d_define_vbo_instanced(1, 1, 0, 6)",
                                                  }));
    EXPECT_EQ(calls_named("shader_create").front(), "shader_create(" + get_asset_path("shader/label.vert") + ", " +
                                                        get_asset_path("shader/label.frag") + ")");
}

TEST_F(LabelMeshTest, ACreationStepThatFailsGivesNothing) {
    engine.platform.engine.texture_2d_get_font_atlas_texture = [] { return uint32_t{0}; };
    EXPECT_EQ(logged([] { EXPECT_FALSE(label_mesh::create(2, false, 1)); }), "Failed to create texture\n");
    // The atlas still answers 0 here, yet the line logged is the shader's, so the shader is made
    // before the atlas is checked. The cache has to be emptied, or the shader made just above
    // could be reused without reading its files.
    fake_platform().shader_files_fail = true;
    shader_cache().clear();
    EXPECT_EQ(logged([] { EXPECT_FALSE(label_mesh::create(2, false, 1)); }), "Failed to create shader\n");
    EXPECT_TRUE(fake_mesh_engine().meshes.empty());
}

TEST_F(LabelMeshTest, AGlyphRecordHoldsHalfFloatLayoutTheWholeTransformAndTheStyle) {
    LabelMesh mesh = fresh_mesh();
    const Transform2D transform{{1.5f, -2.0f}, {0.5f, 0.25f}, 3};
    TextExtent extent = set_text(mesh, "A", transform, {0.0f, 0.0f}, 1, 0);
    EXPECT_EQ(extent.glyph_count, 1);
    std::vector<uint8_t> expected;
    // The atlas corners come first, then the quad's corners (0, 0) and (0.5, 1) in text units. The
    // quad is stored untransformed, with the transform beside it.
    for (float value : {65.0f / 256.0f, 0.0f, 66.0f / 256.0f, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f}) {
        std::array<uint8_t, 2> half = to_bytes(toFloat16(value));
        expected.insert(expected.end(), half.begin(), half.end());
    }
    for (float value : {1.5f, -2.0f, 0.5f, 0.25f}) {
        std::vector<uint8_t> bytes = raw_bytes(value);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    expected.insert(expected.end(), {3, 1});
    EXPECT_EQ(record(mesh, 0), expected);
    EXPECT_EQ(mesh.instance_count, 1u);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 1u);
}

TEST_F(LabelMeshTest, TenGlyphsGrowTheMeshOnceToSixteen) {
    LabelMesh mesh = fresh_mesh();
    fake_platform().calls.clear();
    // Doubling from 1 passes 2, 4 and 8 and stops at 16, the first to hold 10. Only that last size
    // is created, with 16 * 34 = 544 bytes.
    TextExtent extent = set_text(mesh, "0123456789", PLAIN, {0.5f, 0.5f}, 0, 0);
    EXPECT_EQ(extent.glyph_count, 10);
    EXPECT_EQ(calls_named("multi_mesh_2d_create").size(), 1u);
    EXPECT_EQ(calls_named("multi_mesh_2d_allocate_vbo"),
              (std::vector<std::string>{"multi_mesh_2d_allocate_vbo(2, 544, 35044, 1, 0)"}));
    EXPECT_EQ(mesh.mesh.max_instance_count, 16u);
    EXPECT_EQ(mesh.instance_count, 10u);
    EXPECT_EQ(atlas_u0(mesh, 0), u0_of('0'));
    EXPECT_EQ(atlas_u0(mesh, 9), u0_of('9'));
}

TEST_F(LabelMeshTest, BlanksTakeRoomButNoRecord) {
    LabelMesh mesh = fresh_mesh();
    set_text(mesh, "ab", PLAIN, {0.0f, 0.0f}, 0, 0);
    TextExtent extent = set_text(mesh, "a b c", PLAIN, {0.0f, 0.0f}, 0, get_instance_count(mesh));
    // The two blanks are left out of the count but still advance the layout by 0.6 each, so 'c',
    // the fifth byte, starts at 4 * 0.6 = 2.4.
    EXPECT_EQ(extent.glyph_count, 3);
    EXPECT_EQ(mesh.instance_count, 5u);
    // The last glyph of five bytes sits at x 2.4 .. 2.9 in text units: scale 2, then the translation.
    EXPECT_EQ(extent.start, (Vector2{10.0f, 20.0f}));
    EXPECT_NEAR(extent.end.x, 15.8f, 1e-5);
    EXPECT_NEAR(extent.end.y, 22.0f, 1e-5);
}

TEST_F(LabelMeshTest, OverwritingAtTheStartKeepsTheCount) {
    LabelMesh mesh = fresh_mesh();
    set_text(mesh, "0123456789", PLAIN, {0.0f, 0.0f}, 0, 0);
    std::vector<uint8_t> fifth = record(mesh, 4);
    set_text(mesh, "wxyz", PLAIN, {0.0f, 0.0f}, 0, 0);
    EXPECT_EQ(mesh.instance_count, 10u);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 10u);
    EXPECT_EQ(record(mesh, 4), fifth);
    EXPECT_EQ(atlas_u0(mesh, 3), u0_of('z'));
}

TEST_F(LabelMeshTest, TheStaticPrefixStaysAndTheNextTextFollowsIt) {
    LabelMesh mesh = fresh_mesh();
    set_text(mesh, "static text!", PLAIN, {0.0f, 0.0f}, 0, 0);  // 11 glyphs
    set_text(mesh, "x", PLAIN, {0.0f, 0.0f}, 0, get_instance_count(mesh));
    mark_static_instance_count(mesh);
    EXPECT_EQ(mesh.static_instance_count, 12u);
    // Ten more glyphs bring the count to 22; clearing falls back to 12, so the next text lands on
    // record 12, right after the prefix.
    set_text(mesh, "frame", PLAIN, {0.0f, 0.0f}, 0, get_instance_count(mesh));
    set_text(mesh, "texts", PLAIN, {0.0f, 0.0f}, 0, get_instance_count(mesh));
    clear_non_static_instance(mesh);
    EXPECT_EQ(mesh.instance_count, 12u);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 12u);
    set_text(mesh, "q", PLAIN, {0.0f, 0.0f}, 0, get_instance_count(mesh));
    EXPECT_EQ(atlas_u0(mesh, 12), u0_of('q'));
    EXPECT_EQ(mesh.instance_count, 13u);
    clear_all_instance(mesh);
    EXPECT_EQ(mesh.instance_count, 0u);
    EXPECT_EQ(mesh.static_instance_count, 0u);
}

TEST_F(LabelMeshTest, TheExtentTurnsWithTheTransform) {
    LabelMesh mesh = fresh_mesh();
    // Centred "ab": the block is 1.2 wide, so the corners are (-0.6, -0.5) and (0.5, 0.5) in text units;
    // step 4 turns (x, y) to (-y, x).
    const Transform2D turned{{100.0f, 50.0f}, {1.0f, 1.0f}, 4};
    TextExtent extent = set_text(mesh, "ab", turned, {0.5f, 0.5f}, 0, 0);
    // (-0.6, -0.5) turns to (0.5, -0.6) and (0.5, 0.5) to (-0.5, 0.5), so start lies to the right
    // of end. Code that wants a box from an extent has to take the lesser and greater of each
    // coordinate.
    EXPECT_NEAR(extent.start.x, 100.0f + 0.5f, 1e-5);
    EXPECT_NEAR(extent.start.y, 50.0f - 0.6f, 1e-5);
    EXPECT_NEAR(extent.end.x, 100.0f - 0.5f, 1e-5);
    EXPECT_NEAR(extent.end.y, 50.0f + 0.5f, 1e-5);
}

TEST_F(LabelMeshTest, NothingToLayOutChangesNothing) {
    LabelMesh mesh = fresh_mesh();
    fake_platform().calls.clear();
    EXPECT_EQ(set_text(mesh, "", PLAIN, {0.5f, 0.5f}, 0, 0), TextExtent{});
    EXPECT_EQ(set_text(mesh, "   ", PLAIN, {0.5f, 0.5f}, 0, 0), TextExtent{});
    // An empty layout returns before the engine's mesh is touched, even to set its count.
    EXPECT_TRUE(calls_from("multi_mesh_2d").empty());
    EXPECT_EQ(mesh.instance_count, 0u);
}

// A refused growth writes what fits and counts no more: the records beyond the buffer are not there.
TEST_F(LabelMeshTest, AFailedGrowthWritesTheGlyphsThatFitAndCapsTheCount) {
    LabelMesh mesh = fresh_mesh();
    set_text(mesh, "ab", PLAIN, {0.0f, 0.0f}, 0, 0);  // capacity 2
    refuse("multi_mesh_2d_create");
    // Records 1 to 4 would need a capacity of 5, so only 'c' finds a place.
    std::string line = logged([&] { set_text(mesh, "cdef", PLAIN, {0.0f, 0.0f}, 0, 1); });
    EXPECT_EQ(line, "Failed to create mesh\n");
    EXPECT_EQ(mesh.mesh.max_instance_count, 2u);
    EXPECT_EQ(mesh.instance_count, 2u);
    EXPECT_EQ(atlas_u0(mesh, 1), u0_of('c'));  // replaced "b"
    refuse("multi_mesh_2d_create");
    // Starting past the capacity writes nothing, and the count is raised neither to 5 nor to 7.
    set_text(mesh, "gh", PLAIN, {0.0f, 0.0f}, 0, 5);
    EXPECT_EQ(mesh.instance_count, 2u);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 2u);
}

}  // namespace
}  // namespace korvella
