// level_map_fixture: the level map in the headless GUI at 1920 x 1080 over the board screen's fixture: the map
// level "main" loaded and shown, and the fake engine's meshes with the fake glyph layout, the six decoration
// pictures at the sizes the picture tool draws them, and a picture factory and label mesh of the map's own.
#pragma once

#include <string>

#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/screens/board/board_screen_fixture.hpp"
#include "presenter/screens/level_map/level_tree_ui.hpp"

namespace korvella::test {

class LevelMapTest : public BoardScreenTest {
protected:
    void SetUp() override {
        BoardScreenTest::SetUp();
        fake_mesh_engine() = {};
        install_fake_meshes(engine);
        engine.texture_2d_get_glyph_coordinates = fake_glyph_layout;
        shader_cache().clear();
        add_fake_picture("level_tree/colors.png", 80, 160);
        add_fake_picture("level_tree/wasd.png", 260, 176);
        add_fake_picture("level_tree/circle.png", 160, 160);
        add_fake_picture("level_tree/arrow.png", 200, 80);
        add_fake_picture("level_tree/line.png", 2400, 24);
        add_fake_picture("level_tree/vert_line.png", 24, 2200);
        load_level("main", LevelKind::misc);
        presenter_ctx.scene = Scene::SceneLevelMap;
        images = initBgImageMeshFactory(false, 1);
        labels = *label_mesh::create(2, false, 1);
    }
    void TearDown() override {
        shader_cache().clear();
        BoardScreenTest::TearDown();
    }

    // One frame of the map's GUI; its result.
    BoardUiFocus map_frame(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        const BoardUiFocus focus = build_level_tree_ui(model_ctx, presenter_ctx, camera);
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        return focus;
    }

    void rebuild_background() {
        presenter_ctx.scene_changed = true;
        build_background_on_level_tree(presenter_ctx, images, labels);
    }

    static Vector2 position_of(const ImGuiWindow* window) { return {window->Pos.x, window->Pos.y}; }
    static Vector2 size_of(const ImGuiWindow* window) { return {window->Size.x, window->Size.y}; }

    BgImageMeshFactory images{};
    LabelMesh labels{};
};

}  // namespace korvella::test
