// The picker and the board input together, frame by frame, as the board screen runs them.
#include <gtest/gtest.h>

#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/input/frame_script.hpp"
#include "presenter/screens/board/component_picker/component_menu.hpp"

namespace korvella::input_test {
namespace {

std::optional<Texture> any_preview(const std::string&, FilterMode, WrapMode) {
    return Texture{.id = 5, .raw_size = {20, 20}};
}

class PickerFrameTest : public FrameScriptTest {
protected:
    void SetUp() override {
        FrameScriptTest::SetUp();
        set_preview_texture_lookup(any_preview);
        ComponentMenuNodeRef leaf = make_not_custom_node(setting_hk_menu_com_not_bit, com_not_bit, -1);
        presenter_ctx.board.component_menu.menu = ComponentMenu{.is_flat = true, .roots = {leaf}};
        draw_scene = [this] {
            igSetNextWindowPos({0.0f, 0.0f});
            igSetNextWindowSize({SCRIPT_DISPLAY.x, SCRIPT_DISPLAY.y});
            igBegin("Board", nullptr, 0x3D | ImGuiWindowFlags_NoBackground);
            component_picker::build(model_ctx, presenter_ctx, {SCRIPT_DISPLAY.x, 10.0f}, SCRIPT_DISPLAY, 1.0, camera);
            igEnd();
        };
    }
    void TearDown() override {
        set_preview_texture_lookup(nullptr);
        FrameScriptTest::TearDown();
    }
    // The board point under the tile's centre.
    Vector2 tile() const {
        return screen_pos_to_world_pos(camera, Vector2{SCRIPT_DISPLAY.x - 35.0f, 40.0f} / SCRIPT_DISPLAY);
    }
};

TEST_F(PickerFrameTest, ClickedTileStaysHeldAndTheBoardPlacesIt) {
    // Over the menu the scene reports the board as neither focused nor hovered.
    run({{.mouse = tile(), .gui_flags = 0}, {.mouse = tile(), .left = true, .gui_flags = 0},
         {.mouse = tile(), .gui_flags = 0}});
    ASSERT_EQ(presenter_ctx.board.placing_component.kind, com_not_bit);
    EXPECT_EQ(presenter_ctx.board.component_menu.menu_drag.component_kind, com_none);

    const Vector2 cell{2.0f, 1.0f};
    const std::vector<FrameResult> results = run({hover(cell), press(cell), hover(cell)});
    EXPECT_EQ(get_num_component(model_ctx), 1);
    bool preorder = false;
    for (const FrameResult& r : results) preorder = preorder || r.update.kind == UpdateStateKind::Preorder;
    EXPECT_TRUE(preorder);
}

TEST_F(PickerFrameTest, DraggedTileIsPlacedOnReleaseWithOneUndoStep) {
    const Vector2 cell{-3.0f, 2.0f};
    // While the tile's press is under way the GUI holds the mouse: the scene reports the board as not hovered.
    const std::vector<FrameResult> results =
        run({{.mouse = tile(), .gui_flags = 0}, {.mouse = tile(), .left = true, .gui_flags = 0},
             {.mouse = cell, .left = true, .gui_flags = 0}, hover(cell)});
    ASSERT_EQ(get_num_component(model_ctx), 1);
    EXPECT_EQ(model_ctx.schematic.components.back().position, (Point{-3, 2}));
    EXPECT_EQ(presenter_ctx.board.placing_component.kind, com_none);
    EXPECT_EQ(results.back().update.kind, UpdateStateKind::Preorder);
}

}  // namespace
}  // namespace korvella::input_test
