// board_screen_fixture: the board screen in the headless GUI at 1920 x 1080 (UI scale 1), over the helpers'
// fixture (scratch stores, an editable board), with the fake engine's textures (the board pictures loadable
// unless a test removes them), the sound output closed, the bottom panel showing a level body (not the racer
// quiz) and the board screen's module state at rest. Readers find the windows and colours a frame left.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/game_engine.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/board_ui.hpp"
#include "presenter/screens/board/function_icons.hpp"
#include "presenter/screens/board/headless_window.hpp"
#include "presenter/screens/board/io_state_view.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/fake_platform.hpp"

namespace korvella::test {

inline constexpr ImVec2 SCREEN{1920.0f, 1080.0f};

struct Box {
    ImVec2 min{};
    ImVec2 max{};
};

class BoardScreenTest : public HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        start_headless_gui(SCREEN);
        fake_platform() = {};
        set_game_engine(&engine);
        texture_store() = {};
        reset_board_picture_log();
        for (const char* picture : {IO_STATE_TEXTURE, function_icons::WIRE_HEAD_MASK,
                                    function_icons::WIRE_HEAD_DEFAULT, "dark_overlay_focus.png"}) {
            fake_platform().images[get_asset_path(picture)] = {64, 64};
        }
        saved_audio_ = audio_state();
        audio_state().now = [] { return 100.0; };
        audio_state().last_timestamp_try_initialize = 100.0;
        board_ui::bottom_panel_height = 0.0;
        function_icons::is_picking_wire_color = false;
        clear_level_return_stack();
        load_level("sandbox", LevelKind::architecture);
        presenter_ctx.scene = Scene::SceneBoard;
    }

    void TearDown() override {
        if (root_.in_frame) end_frame();
        clear_level_return_stack();
        audio_state() = saved_audio_;
        texture_store() = {};
        set_game_engine(nullptr);
        stop_headless_gui();
        HelperTest::TearDown();
    }

    // A campaign level of that kind, loaded, with no limits and the bottom panel's level body.
    Level& load_level(const std::string& level_id, LevelKind kind) {
        Level& level = add_campaign_level(level_id, kind);
        level.max_gate = INT64_MAX;
        level.max_delay = INT64_MAX;
        load(level_id);
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
        return level;
    }

    // One frame of the whole board screen; its result.
    BoardUiFocus frame(const HeadlessInput& input = {}) {
        if (root_.in_frame) end_frame();
        begin_headless_frame(input);
        const BoardUiFocus focus = build_board_ui(model_ctx, presenter_ctx, camera);
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        return focus;
    }

    // A frame with the body drawn inside a full-screen window at the origin with no padding; the window stays
    // open for the readers until the next frame.
    void frame_in_window(const HeadlessInput& input, const std::function<void()>& body) {
        if (root_.in_frame) end_frame();
        root_.frame(input, [&] {
            igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 10.0f});
            body();
        });
    }
    void end_frame() {
        igPopStyleVar();
        root_.end_frame();
    }

    static HeadlessInput mouse(ImVec2 at, bool down = false, bool right = false) {
        HeadlessInput input = mouse_input(at, down);
        input.mouse_down[1] = right;
        return input;
    }
    // Rest, press, release at a point, through `step`.
    static void click_with(const std::function<void(const HeadlessInput&)>& step, ImVec2 at, bool right = false) {
        step(mouse(at));
        step(mouse(at));
        step(mouse(at, !right, right));
        step(mouse(at));
    }
    void click(ImVec2 at) {
        click_with([this](const HeadlessInput& input) { frame(input); }, at);
    }

    // The window drawn in the last frame whose own name (before the id suffix) is `name`.
    static ImGuiWindow* window_named(const std::string& name) {
        for (ImGuiWindow* window : GImGui->Windows) {
            if (window->LastFrameActive != GImGui->FrameCount || !window->Active) continue;
            const std::string full = window->Name;
            if (full == name || full.find("/" + name + "_") != std::string::npos) return window;
        }
        return nullptr;
    }
    static std::optional<Box> rect_of(const std::string& name) {
        const ImGuiWindow* window = window_named(name);
        if (window == nullptr) return std::nullopt;
        return Box{{window->Pos.x, window->Pos.y}, {window->Pos.x + window->Size.x, window->Pos.y + window->Size.y}};
    }

    // The bounding box of every vertex of that colour drawn in the last frame inside the region, any draw list.
    static std::optional<Box> colour_box(ImVec4 color, Box region = {{-1e9f, -1e9f}, {1e9f, 1e9f}}) {
        return colour_box(palette_rrggbbaa(color), region);
    }
    static std::optional<Box> colour_box(uint32_t rrggbbaa, Box region = {{-1e9f, -1e9f}, {1e9f, 1e9f}}) {
        std::optional<Box> box;
        auto take = [&](const ImDrawList* list) {
            for (const ImDrawVert& v : list->VtxBuffer) {
                if (v.col != igPackedColor32(rrggbbaa)) continue;
                if (v.pos.x < region.min.x || v.pos.y < region.min.y || v.pos.x > region.max.x ||
                    v.pos.y > region.max.y) {
                    continue;
                }
                if (!box) box = Box{{v.pos.x, v.pos.y}, {v.pos.x, v.pos.y}};
                box->min = {std::min(box->min.x, v.pos.x), std::min(box->min.y, v.pos.y)};
                box->max = {std::max(box->max.x, v.pos.x), std::max(box->max.y, v.pos.y)};
            }
        };
        for (ImGuiWindow* window : GImGui->Windows) {
            if (window->LastFrameActive == GImGui->FrameCount && window->Active) take(window->DrawList);
        }
        for (ImGuiViewportP* viewport : GImGui->Viewports) {
            for (ImDrawList* list : viewport->DrawLists) {
                if (list != nullptr) take(list);
            }
        }
        return box;
    }

    ViewModel camera{};
    GameEngine engine = fake_game_engine();

private:
    AudioState saved_audio_{};
    HeadlessWindow root_{.name = "Main menu", .size = SCREEN, .padding = ImVec2{0.0f, 0.0f}};
};

}  // namespace korvella::test
