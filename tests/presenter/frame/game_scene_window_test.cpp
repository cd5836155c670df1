// The game scene's window parts under an X server (scripts/test starts Xvfb) with Mesa's llvmpipe: the board's
// mouse cursors become window cursors, every preview is rendered on the first frame and read back, and an edit
// of the custom component open in the foundry renders its preview again in the frame that shows the edit.
#include <gtest/gtest.h>

#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/frame/frame_loop.hpp"
#include "presenter/frame/game_scene.hpp"
#include "presenter/frame/snapshots.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/services/sound/openal/openal.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

constexpr int64_t ADDER_ID = 7'700'001;

Component part(ComponentKind kind, Point position) {
    Component component;
    component.kind = kind;
    component.position = position;
    component.permanent_id = new_permanent_id();
    component.word_size = Bits{1};
    return component;
}

// The foundry's circuit: Input parts give the component its pins on the left, Output parts on the right.
Schematic foundry_circuit(int inputs) {
    Schematic schematic;
    schematic.components.emplace_back();
    for (int k = 0; k < inputs; ++k)
        schematic.components.push_back(part(com_cc_input, {-8, static_cast<int16_t>(8 * k)}));
    schematic.components.push_back(part(com_cc_output, {8, 0}));
    return schematic;
}

bool store_adder(int inputs) {
    return reload_custom_prototype(ADDER_ID, foundry_circuit(inputs), DesignCells{}, "/save/schematics/adder/", "adder",
                                   "", true, 0);
}

// The preview as the texture cache holds it.
Pixels preview(const std::string& path) {
    auto found = texture_store().cache.find(path);
    if (found == texture_store().cache.end()) return {};
    return decode_png(encode_texture_as_png(found->second.id));
}

int drawn_pixels(const Pixels& pixels) {
    int count = 0;
    for (size_t k = 3; k < pixels.rgba.size(); k += 4) count += pixels.rgba[k] != 0 ? 1 : 0;
    return count;
}

struct GameSceneWindowTest : testing::Test {
    // A whole frame feeds the music: the audio starts as the game starts it (silent without a device).
    static void SetUpTestSuite() {
        open_window_session({false, 40, 30, 640, 480}, "English");
        load_openal();
        audio_initialize();
    }
    static void TearDownTestSuite() {
        audio_destroy();
        close_window_session();
    }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        ASSERT_TRUE(init_shared_areas());
        campaign = {};
        campaign.levels["sandbox"] = Level{};
        campaign.levels["foundry"] = Level{};
        loaded_level = "sandbox";
    }
    void TearDown() override {
        custom_prototypes_del(ADDER_ID);
        campaign = {};
        loaded_level = "no_level";
    }
};

TEST_F(GameSceneWindowTest, EveryBoardCursorBecomesTheWindowsCursorAndBack) {
    for (const CursorPicture& cursor : CURSOR_PICTURES) {
        SCOPED_TRACE(cursor.asset_path);
        EXPECT_TRUE(set_window_cursor(cursor));
        // A frame of the GUI leaves it in place.
        EXPECT_EQ(pre_render(), SUCCESS);
        EXPECT_EQ(post_render(VIEWPORT_COLOR, true), SUCCESS);
        EXPECT_NE(texture_store().cursors.at(get_asset_path(cursor.asset_path)), 0u);
    }
    EXPECT_TRUE(set_window_cursor(std::nullopt));
    EXPECT_EQ(texture_store().cursors.size(), CURSOR_PICTURES.size());
}

TEST_F(GameSceneWindowTest, EveryPreviewIsDrawnOnTheFirstFrame) {
    ASSERT_TRUE(store_adder(2));
    ModelContext model_ctx;
    PresenterContext presenter_ctx;
    FrameLoopState frame;
    frame.start_time = presenter_ctx.now();
    ASSERT_TRUE(run_one_frame(model_ctx, presenter_ctx, window_session().renderer, {false, true}, frame));

    const std::vector<SnapshotJob> jobs = snapshot_jobs(live_custom_ids());
    ASSERT_GE(jobs.size(), 209u);
    int empty = 0;
    for (const SnapshotJob& job : jobs) {
        const Pixels pixels = preview(job.texture_path);
        const bool drawn = pixels.width > 0 && drawn_pixels(pixels) > 0;
        EXPECT_TRUE(drawn) << job.texture_path;
        empty += drawn ? 0 : 1;
    }
    EXPECT_EQ(empty, 0);
    EXPECT_GT(drawn_pixels(preview(get_captured_path(ADDER_ID))), 200);
}

// The build round trip has rebuilt the component from the edited circuit and asks for a static update; the
// frame that runs it shows the new preview.
TEST_F(GameSceneWindowTest, AFoundryEditRendersItsPreviewAgainInTheSameFrame) {
    ASSERT_TRUE(store_adder(1));
    ModelContext model_ctx;
    model_ctx.custom_id = ADDER_ID;
    model_ctx.schematic = foundry_circuit(1);
    PresenterContext presenter_ctx;
    Renderer& renderer = window_session().renderer;
    const std::string path = get_captured_path(ADDER_ID);
    update_state_snapshot(model_ctx, presenter_ctx, {com_custom, ADDER_ID, false, path}, renderer.tbos,
                          renderer.snapshot_meshes);
    const Pixels before = preview(path);
    ASSERT_GT(drawn_pixels(before), 0);

    loaded_level = "foundry";
    model_ctx.schematic = foundry_circuit(3);
    ASSERT_TRUE(store_adder(3));
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
    presenter_ctx.scene = Scene::SceneBoard;
    FrameLoopState frame;
    frame.frames = 1;  // the first frame's previews are behind us
    frame.start_time = presenter_ctx.now();
    ASSERT_TRUE(run_one_frame(model_ctx, presenter_ctx, renderer, {false, true}, frame));
    EXPECT_TRUE(presenter_ctx.dirty_snapshots.empty());
    const Pixels after = preview(path);
    ASSERT_GT(drawn_pixels(after), 0);
    EXPECT_TRUE(after.height != before.height || after.rgba != before.rgba);  // two more pins, a taller body

    // Outside the foundry a static update renders no preview.
    loaded_level = "sandbox";
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
    run_update(model_ctx, presenter_ctx, renderer, {}, take(presenter_ctx.update_state));
    EXPECT_TRUE(presenter_ctx.dirty_snapshots.empty());
}

// The level map's pictures as the picture tool draws them, in the real meshes: made on the map's first frame,
// kept while the map stays, emptied in another scene.
TEST_F(GameSceneWindowTest, TheLevelMapsDecorationIsBuiltOnTheMapOnceAndEmptiedInAnotherScene) {
    campaign.levels["main"] = Level{};
    loaded_level = "main";
    ModelContext model_ctx;
    PresenterContext presenter_ctx;
    Renderer& renderer = window_session().renderer;
    BgImageMeshFactory& images = renderer.meshes.bg_image_mesh_factory;
    LabelMesh& labels = renderer.meshes.bg_comment_mesh;
    change_scene(presenter_ctx, Scene::SceneLevelMap);
    FrameLoopState frame;
    frame.frames = 1;
    frame.start_time = presenter_ctx.now();
    ASSERT_TRUE(run_one_frame(model_ctx, presenter_ctx, renderer, {true, false}, frame));
    EXPECT_FALSE(presenter_ctx.scene_changed);

    // Texture sizes are pixels / 20: the legend, the pan keys, the section line, the upright line.
    const std::pair<const char*, Vector2> sizes[] = {
        {"level_tree/colors.png", {4.0f, 8.0f}}, {"level_tree/wasd.png", {13.0f, 8.8f}},
        {"level_tree/circle.png", {8.0f, 8.0f}}, {"level_tree/arrow.png", {10.0f, 4.0f}},
        {"level_tree/line.png", {120.0f, 1.2f}}, {"level_tree/vert_line.png", {1.2f, 110.0f}}};
    for (const auto& [path, size] : sizes) {
        SCOPED_TRACE(path);
        const BgImageMesh& mesh = images.meshes.at(path);
        EXPECT_NE(mesh.mesh.id, 0u);
        EXPECT_NEAR(mesh.texture.size.x, size.x, 1e-4);
        EXPECT_NEAR(mesh.texture.size.y, size.y, 1e-4);
    }
    EXPECT_EQ(get_instance_count(images.meshes.at("level_tree/line.png")), 6u);
    const uint32_t glyphs = get_instance_count(labels);
    EXPECT_GT(glyphs, 150u);

    ASSERT_TRUE(run_one_frame(model_ctx, presenter_ctx, renderer, {true, false}, frame));
    EXPECT_EQ(get_instance_count(images.meshes.at("level_tree/line.png")), 6u);
    EXPECT_EQ(get_instance_count(labels), glyphs);

    change_scene(presenter_ctx, Scene::SceneMainMenu);
    ASSERT_TRUE(run_one_frame(model_ctx, presenter_ctx, renderer, {true, false}, frame));
    EXPECT_EQ(get_instance_count(images.meshes.at("level_tree/line.png")), 0u);
    EXPECT_EQ(get_instance_count(labels), 0u);
}

}  // namespace
}  // namespace korvella
