/*
 * Checks two kinds of background mesh against the fake engine, by its recorded calls, buffer bytes
 * and log lines. The tile mesh loads numbered pictures at creation, and set_mode later picks one
 * of them to show or hides the quad. The image factory instead makes a mesh when a path is first
 * asked for and hands back the same one afterwards, also when the picture could not be made.
 * Pictures have to be registered before the create or get_mesh call that loads them.
 */
#include <gtest/gtest.h>

#include "presenter/drawing/meshes/bg_image_mesh_factory.hpp"
#include "presenter/drawing/meshes/bg_tile_mesh.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"

namespace korvella {
namespace {

using BackgroundMeshesTest = MeshTypeTest;

// The width grows with the number, so a tile's size tells which one was chosen: tile 0 is 40 by 60
// pixels, tile 1 is 60 by 60.
void add_tiles(std::initializer_list<uint32_t> numbers) {
    for (uint32_t number : numbers) add_fake_picture(image_getter(number), 40 + 20 * number, 60);
}

// Asks the engine's record, not the tile mesh, for uniform names and texture ids in binding order.
std::vector<std::pair<std::string, uint32_t>> bound_textures(const BgTileMesh& tiles) {
    return fake_mesh(tiles.mesh.id)->textures;
}

TEST_F(BackgroundMeshesTest, TilesLoadUpToTheFirstGapAndAreBoundByNumber) {
    EXPECT_EQ(image_getter(0), "backgrounds/0.png");
    EXPECT_EQ(image_getter(127), "backgrounds/127.png");
    // Picture 3 exists but stays unloaded, because loading counts up from 0 and stops at the
    // missing 2.
    add_tiles({0, 1, 3});
    BgTileMesh tiles = *bg_tile_mesh::create(false);
    ASSERT_EQ(tiles.textures.size(), 2u);
    EXPECT_EQ(bound_textures(tiles), (std::vector<std::pair<std::string, uint32_t>>{
                                         {"u_texture_0", tiles.textures[0].id}, {"u_texture_1", tiles.textures[1].id}}));
    EXPECT_EQ(calls_from("multi_mesh_2d_create").front(), "multi_mesh_2d_create(0, 100, 0)");
    EXPECT_EQ(calls_from("multi_mesh_2d_allocate_vbo").front(), "multi_mesh_2d_allocate_vbo(1, 12, 35044, 0, 0)");
    EXPECT_EQ(calls_from("texture_2d_create").front(),
              "texture_2d_create(" + get_asset_path("backgrounds/0.png") + ", 9729, 9729, 10497, 10497)");
}

TEST_F(BackgroundMeshesTest, AtMost128TilesLoad) {
    for (uint32_t number = 0; number < 200; ++number) add_tiles({number});
    BgTileMesh tiles = *bg_tile_mesh::create(false);
    EXPECT_EQ(tiles.textures.size(), 128u);
    // The call count shows that picture 128 is not even tried.
    EXPECT_EQ(count_calls("texture_2d_create"), 128u);
}

TEST_F(BackgroundMeshesTest, AModeSelectsATileAndHandsItsSizeOrHidesTheQuad) {
    add_tiles({0, 1});
    BgTileMesh tiles = *bg_tile_mesh::create(false);
    // The transform fills the first 8 of the instance's 12 bytes; set_mode puts the tile's size in
    // the last 4.
    set_transform2d(tiles, toPackedTransform2DNoRotation(initTransform2D(0, {0.0f, 0.0f}, vec2(510.0))));
    set_mode(tiles, 1);
    EXPECT_EQ(tiles.instance_count, 1u);
    EXPECT_EQ(fake_mesh(tiles.mesh.id)->instance_count, 1u);
    // The chosen tile is bound once more under the plain name u_texture, beside its numbered
    // binding.
    EXPECT_EQ(bound_textures(tiles).back(), (std::pair<std::string, uint32_t>{"u_texture", tiles.textures[1].id}));
    // Scale 510 in both axes, then tile 1's size: 60 by 60 pixels, 3 by 3 units.
    EXPECT_EQ(fake_buffer_bytes(tiles.vbo_static),
              (std::vector<uint8_t>{0, 0, 0, 0, 0xF8, 0x5F, 0xF8, 0x5F, 0x00, 0x42, 0x00, 0x42}));
    for (uint64_t mode : {uint64_t{2}, uint64_t{3}, UINT64_MAX}) {
        SCOPED_TRACE(mode);
        // Showing tile 1 first makes each round prove the hiding; 2 is the first number past the
        // two loaded tiles.
        set_mode(tiles, 1);
        set_mode(tiles, mode);
        EXPECT_EQ(tiles.instance_count, 0u);
        EXPECT_EQ(fake_mesh(tiles.mesh.id)->instance_count, 0u);
    }
    // Mode 0 names a loaded tile, but with its binding refused the quad stays hidden rather than
    // appearing with another texture.
    refuse("multi_mesh_2d_bind_texture");
    EXPECT_EQ(logged([&] { set_mode(tiles, 0); }), "Failed to bind texture\n");
    EXPECT_EQ(tiles.instance_count, 0u);
}

TEST_F(BackgroundMeshesTest, TheTileCountKeepsOnlyWhatTheMeshAccepts) {
    add_tiles({0});
    BgTileMesh tiles = *bg_tile_mesh::create(false);
    set_mode(tiles, 0);
    // The mesh does not take 2 instances, and the count kept beside it has to stay equal to the
    // engine's.
    set_instance_count(tiles, 2);
    EXPECT_EQ(tiles.instance_count, 1u);
    EXPECT_EQ(fake_mesh(tiles.mesh.id)->instance_count, 1u);
}

TEST_F(BackgroundMeshesTest, WithoutTileZeroTheMeshIsMadeButNeverShown) {
    add_tiles({1});
    std::optional<BgTileMesh> tiles;
    // Loading stops at once with no textures and one log line, yet creation succeeds, so the
    // caller gets a mesh with no tile to show.
    EXPECT_EQ(logged([&] { tiles = bg_tile_mesh::create(false); }), "Failed to create texture\n");
    ASSERT_TRUE(tiles);
    set_mode(*tiles, 0);
    EXPECT_EQ(tiles->instance_count, 0u);

    add_tiles({0, 1});
    // The 1 lets the first binding through, so tile 1 is the one refused. Unlike a missing
    // picture, this fails the whole creation.
    refuse("multi_mesh_2d_bind_texture", 1);
    EXPECT_EQ(logged([] { EXPECT_FALSE(bg_tile_mesh::create(false)); }), "Failed to bind texture 1\n");
}

TEST_F(BackgroundMeshesTest, TheFactoryMakesOneMeshPerPathOnFirstRequest) {
    add_fake_picture("level_tree/circle.png", 40, 20);
    BgImageMeshFactory factory = initBgImageMeshFactory(false, 1);
    clear_all_instance(factory);  // nothing to clear
    BgImageMesh& first = get_mesh(factory, "level_tree/circle.png");
    BgImageMesh& again = get_mesh(factory, "level_tree/circle.png");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.texture.size, (Vector2{2.0f, 1.0f}));
    EXPECT_EQ(count_calls("texture_2d_create"), 1u);
    EXPECT_EQ(fake_mesh(first.mesh.id)->draw_layer, 1);
    get_mesh(factory, "./level_tree/circle.png");  // another text, another mesh
    EXPECT_EQ(factory.meshes.size(), 2u);
}

TEST_F(BackgroundMeshesTest, ACopyPlacedTwentyTimesGrowsByTheCommonRuleAndTheFactoryEmptiesEveryMesh) {
    add_fake_picture("level_tree/arrow.png", 20, 20);
    BgImageMeshFactory factory = initBgImageMeshFactory(false, 1);
    std::vector<uint32_t> capacities;
    for (uint32_t k = 0; k < 20; ++k) {
        BgImageMesh& arrows = get_mesh(factory, "level_tree/arrow.png");
        // The new copy's index is the count before the increment. The increment has to come before
        // the write, because it makes room for the copy and may move the contents to a larger
        // mesh.
        uint32_t index = get_instance_count(arrows);
        increment_instance_count(arrows, 1);
        set_transform2d(arrows, toPackedTransform2D(initTransform2D(0, vec2(k, 0), arrows.texture.size)), index);
        if (capacities.empty() || capacities.back() != arrows.mesh.max_instance_count) {
            capacities.push_back(arrows.mesh.max_instance_count);
        }
    }
    BgImageMesh& arrows = get_mesh(factory, "level_tree/arrow.png");
    // Growth adds the larger of the capacity and the request, which doubles it here: the 17th copy
    // takes 16 to 32.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 8, 16, 32}));
    // Nine bytes per copy: x = 1 and y = 0 as half floats, the scale 1 by 1 from 20 pixels, and
    // the rotation byte.
    EXPECT_EQ(bytes_of(arrows.vbo_static, 9, 9),
              (std::vector<uint8_t>{0x00, 0x3C, 0, 0, 0x00, 0x3C, 0x00, 0x3C, 0}));  // copy 1, kept through growth
    clear_all_instance(factory);
    EXPECT_EQ(get_instance_count(arrows), 0u);
    EXPECT_EQ(fake_mesh(arrows.mesh.id)->instance_count, 0u);
}

TEST_F(BackgroundMeshesTest, APictureThatCannotBeMadeIsLoggedOnceAndDrawsNothing) {
    BgImageMeshFactory factory = initBgImageMeshFactory(false, 1);
    // Three frames ask for the picture, but the failed attempt is remembered, so the log does not
    // fill up. The mesh handed back takes the usual calls and keeps a count of 0.
    std::string log_lines = logged([&] {
        for (int frame = 0; frame < 3; ++frame) {
            clear_all_instance(factory);
            BgImageMesh& missing = get_mesh(factory, "level_tree/missing.png");
            uint32_t index = get_instance_count(missing);
            increment_instance_count(missing, 1);
            set_transform2d(missing, toPackedTransform2D(initTransform2D(0, {1.0f, 1.0f})), index);
            EXPECT_EQ(get_instance_count(missing), 0u);
        }
    });
    EXPECT_EQ(log_lines, "Failed to create texture\nFailed to create BG image mesh level_tree/missing.png\n");
    EXPECT_TRUE(calls_from("multi_mesh_2d_create").empty());
    EXPECT_TRUE(fake_mesh_engine().meshes.empty());
}

}  // namespace
}  // namespace korvella
