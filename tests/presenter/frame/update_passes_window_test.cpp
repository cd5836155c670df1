// The update passes with the renderer's real meshes under an X server (scripts/test starts Xvfb) with Mesa's
// llvmpipe: a small board of gates, a memory and commented wires goes through the static, clipboard and
// dynamic passes, and the frame shows it. The screenshot is left in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/board/board_state.hpp"
#include "model/core/model_state.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/frame/update_state_clipboard.hpp"
#include "presenter/frame/update_state_dynamic.hpp"
#include "presenter/frame/update_state_static.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const Rgb VIEWPORT_RGB = {51, 76, 102};

Component placed(ComponentKind kind, Point position) {
    Component component;
    component.kind = kind;
    component.position = position;
    return component;
}

Wire commented_wire(Point start, std::vector<Segment> segments, const char* comment) {
    Wire wire;
    wire.path = new_path(start, segments);
    wire.comment = comment;
    wire.word_size = Bits{1};
    return wire;
}

// Pixels of the w x h box from (x, y) whose colour is not the empty viewport's.
int drawn_pixels(const Pixels& pixels, int x, int y, int w, int h) {
    int count = 0;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) count += rgb(pixels, column, row) != VIEWPORT_RGB ? 1 : 0;
    }
    return count;
}

struct UpdatePassesWindowTest : testing::Test {
    static void SetUpTestSuite() { open_window_session({false, 40, 30, 800, 600}, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        campaign = {};
        loaded_level = "no_level";  // no background tile: the viewport colour shows where nothing is drawn
        selected_components = {};
        selected_wires = {};
        // 12 pixels a cell, the board's origin at the window's centre.
        ViewModel& view_model = ubo_view_model();
        current_context(view_model) = {{0.0f, 0.0f}, {12.0f / 400.0f, -12.0f / 300.0f}};
        upload_context(view_model, "test");
    }
};

TEST_F(UpdatePassesWindowTest, ASmallBoardGoesThroughTheThreePassesAndIsDrawn) {
    MeshCollection& meshes = window_session().renderer.meshes;
    UpdateTargets targets = board_update_targets(window_session().renderer.tbos, meshes);
    ModelContext model;
    model.schematic.level_size = 64;
    model.schematic.components = {Component{}, placed(com_and_bit, {-8, -4}), placed(com_not_bit, {-8, 4}),
                                  placed(com_or_bit, {0, -4}), placed(com_ram, {20, 0})};
    model.schematic.wires = {commented_wire({-6, -4}, {{0, 4}}, "a"), commented_wire({-6, 4}, {{0, 2}, {7, 4}}, "sel")};
    PresenterContext presenter;
    UpdateError error;

    update_state_static(error, model, presenter, selected_components, selected_wires, targets);
    update_state_clipboard(error, presenter.clipboard, model, presenter.board.placing_component, targets);
    ASSERT_FALSE(error.raised) << error.message;
    EXPECT_EQ(get_mesh(*targets.board, com_and_bit).instance_count, 1u);
    EXPECT_EQ(get_mesh(*targets.board, com_ram).instance_count, 1u);
    EXPECT_EQ(meshes.wire_segment_mesh.instance_count, 3u);
    EXPECT_EQ(meshes.wire_head_mesh.instance_count, 4u);
    EXPECT_EQ(meshes.wire_comment_mesh.static_instance_count, 4u);  // "a" and "sel"
    EXPECT_EQ(meshes.byte_scroll_bar_mesh.instance_count, 1u);      // the memory's view

    // Drag the NOT gate one cell down, and place a gate at the mouse.
    model.schematic.components[2].position = {-8, 5};
    select_component(2, model.schematic.components[2]);
    presenter.board.placing_component = placed(com_and_bit, {0, 6});
    update_state_dynamic(error,
                         {.to_update_selection_content = true, .to_move_selection = true, .to_move_clipboard = true},
                         model, presenter, selected_components, selected_wires, targets);
    ASSERT_FALSE(error.raised) << error.message;
    EXPECT_EQ(meshes.selection_mesh.instance_count, 1u);
    EXPECT_EQ(get_mesh(*targets.clipboard, com_and_bit).instance_count, 1u);
    EXPECT_EQ(get_mesh(*targets.board, com_not_bit).instance_count, 1u);

    Pixels frame = window_screenshot(KORVELLA_SCREENSHOT_FOLDER, "update_passes_board");
    ASSERT_EQ(frame.width, 800);
    // Each part of the board is drawn where it lies, 12 pixels a cell from the window's centre.
    auto cells = [&](int x, int y, int w, int h) {
        return drawn_pixels(frame, 400 + 12 * x, 300 + 12 * y, 12 * w, 12 * h);
    };
    EXPECT_GT(cells(-9, -5, 2, 2), 200);        // the AND gate
    EXPECT_GT(cells(-1, -5, 2, 2), 200);        // the OR gate
    EXPECT_GT(cells(12, -6, 16, 12), 20000);    // the memory
    EXPECT_GT(cells(-1, 5, 2, 2), 200);         // the preview
    EXPECT_GT(cells(-5, -4, 2, 1), 20);         // the wire "a"
    EXPECT_EQ(rgb(frame, 5, 5), VIEWPORT_RGB);  // nothing in the corner
}

}  // namespace
}  // namespace korvella
