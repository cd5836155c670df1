/*
 * Checks the tiles of the component picker: how they look, what a press picks up and where a
 * release puts it. Each build_menu() call is one frame, and picking up, dragging and dropping are
 * sequences of them that pass their state on through the held component and the menu's drag key.
 * Drops are confirmed in the schematic and in the update state, looks by the vertices and child
 * windows of the latest frame.
 */
#include "presenter/screens/board/component_picker/common.hpp"

#include <gtest/gtest.h>

#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"
#include "presenter/screens/board/component_picker/picker_gui_fixture.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella::picker_test {
namespace {

constexpr uint32_t TILE_LIGHT = 0xEAEAEAFF;
constexpr uint32_t TILE_GREY = 0x707070FF;
constexpr uint32_t TILE_ORANGE = 0xCE9449FF;
constexpr uint32_t BLACK = 0x000000FF;

class TileTest : public PickerGuiTest {
protected:
    // Replaces the whole menu with one tile, so it sits in the first place. What remains is the
    // budget minus the uses, with a budget of -1 for no limit.
    void make_flat(int64_t budget, int64_t uses) {
        ComponentMenuNodeRef leaf = make_not_custom_node(setting_hk_menu_com_not_bit, com_not_bit, budget);
        leaf->not_custom_uses = uses;
        menu().menu = ComponentMenu{.is_flat = true, .roots = {leaf}};
    }
    // Hover, then press on the first tile.
    void press_first_tile() {
        // The hover frame comes first so that the mouse already rests on the tile when the button
        // goes down.
        build_menu(mouse(FIRST_TILE_CENTRE));
        build_menu(mouse(FIRST_TILE_CENTRE, true));
    }
    int badges() const {
        int count = 0;
        for (ImGuiWindow* window : GImGui->Windows) {
            // ImGui keeps windows of earlier frames in its list, so only those active in the
            // current frame are counted.
            count += window->LastFrameActive == GImGui->FrameCount &&
                     std::string(window->Name).find("##Hotkey") != std::string::npos;
        }
        return count;
    }
};

TEST_F(TileTest, CountDecidesLookAndPickUp) {
    struct Case {
        int64_t budget, uses;
        uint32_t background;
        int count_quads;  // glyphs of the remaining count
        bool picked;
    };
    // The count is compared in vertices, four to a glyph: "12" gives 2 x 4 = 8. The third row
    // leaves 4 - 6 = -2, which must not pass for the negative number that means no limit.
    const Case cases[] = {
        {-1, 0, TILE_LIGHT, 0, true},  // no limit: no number
        {3, 3, TILE_GREY, 0, false},   // used up
        {4, 6, TILE_GREY, 0, false},   // more uses than budget: used up, not unlimited
        {12, 0, TILE_LIGHT, 2 * 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.budget << " - " << c.uses);
        make_flat(c.budget, c.uses);
        // A component picked up in one row would otherwise still be held in the next.
        held() = {};
        build_menu();
        const ImGuiWindow* tile = child("com_not_bit");
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Pos.x, FIRST_TILE_X);
        EXPECT_GT(vertices_in(tile, c.background), 0);
        EXPECT_EQ(vertices_in(tile, BLACK), c.count_quads);
        press_first_tile();
        EXPECT_EQ(held().kind, c.picked ? com_not_bit : com_none);
        // A used-up tile records no hover either.
        EXPECT_EQ(menu().menu_hovered_path, c.picked ? Path{0} : Path{});
        // Releases the button, so the next row's press is a new one.
        build_menu(mouse(FIRST_TILE_CENTRE));
    }
}

TEST_F(TileTest, MissingPreviewTakesNoSlot) {
    ComponentMenuNodeRef a = make_not_custom_node(setting_hk_menu_com_not_bit, com_not_bit, -1);
    ComponentMenuNodeRef b = make_not_custom_node(setting_hk_menu_com_and_bit, com_and_bit, -1);
    menu().menu = ComponentMenu{.is_flat = true, .roots = {a, b}};
    missing_preview = "com_not_bit";
    build_menu();
    EXPECT_EQ(child("com_not_bit"), nullptr);
    ASSERT_NE(child("com_and_bit"), nullptr);
    // The second tile moves up to the first position, leaving no gap for the one without a
    // preview.
    EXPECT_EQ(child("com_and_bit")->Pos.x, FIRST_TILE_X);
}

TEST_F(TileTest, PressAndReleaseOnTheTileKeepsItHeldAndHidesTheClipboard) {
    make_flat(-1, 0);
    presenter_ctx.clipboard.visible = true;
    press_first_tile();
    EXPECT_EQ(held().kind, com_not_bit);
    EXPECT_EQ(menu().menu_drag, (ComponentMenuKey{com_not_bit, 0}));
    EXPECT_FALSE(presenter_ctx.clipboard.visible);
    // Releasing over the tile ends the drag but not the hold, and nothing is placed; a release
    // over the board, as in the next case, does place.
    build_menu(mouse(FIRST_TILE_CENTRE));
    EXPECT_EQ(held().kind, com_not_bit);
    EXPECT_EQ(menu().menu_drag.component_kind, com_none);
    EXPECT_EQ(get_num_component(model_ctx), 0);
}

TEST_F(TileTest, DragOntoTheBoardPlacesOnFreeCellsOnly) {
    make_flat(-1, 0);
    const ImVec2 board_spot{450.0f, 400.0f};  // a few cells left of the board's centre
    press_first_tile();
    build_menu(mouse(board_spot, true));
    EXPECT_EQ(held().kind, com_not_bit);  // still being dragged
    // Cleared right before the release, so the Preorder found afterwards can only come from the
    // drop.
    presenter_ctx.update_state = {};
    build_menu(mouse(board_spot));
    ASSERT_EQ(get_num_component(model_ctx), 1);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Preorder);
    EXPECT_EQ(held().kind, com_none);
    EXPECT_EQ(menu().menu_drag, ComponentMenuKey{});
    // The mouse has not moved since the drop, so its position still converts to the cell the
    // component was dropped on.
    const Point cell = point(get_mouse_position(camera));
    EXPECT_EQ(model_ctx.schematic.components.back().kind, com_not_bit);
    EXPECT_EQ(model_ctx.schematic.components.back().position, cell);

    // The same cell again: nothing placed, nothing held.
    build_menu();
    press_first_tile();
    build_menu(mouse(board_spot, true));
    presenter_ctx.update_state = {};
    build_menu(mouse(board_spot));
    EXPECT_EQ(get_num_component(model_ctx), 1);
    // A drop on an occupied cell still ends the hold, so the component does not stay on the mouse.
    EXPECT_EQ(held().kind, com_none);
    EXPECT_NE(presenter_ctx.update_state.kind, UpdateStateKind::Preorder);
}

TEST_F(TileTest, BadgesOnlyInTheDeepTreeOnLettersAndDigits) {
    menu().menu_open_path = {0};
    menu().menu_hotkey_path = std::vector<int64_t>{};
    build_menu();
    // Both top-level folders (F, C) and the open folder's three entries (A, A, U).
    EXPECT_EQ(badges(), 5);

    // The entry is in the open folder, so its badge is missing from the five: 5 - 1 = 4.
    set_progress_int(setting_hk_menu_com_and_bit, 'a');  // lower case: no text
    build_menu();
    EXPECT_EQ(badges(), 4);

    // Removing one of the two top-level folders leaves a single root, and such a tree shows no
    // badges.
    menu().menu.roots.pop_back();  // the mini tree
    build_menu();
    EXPECT_EQ(badges(), 0);
}

TEST_F(TileTest, HoveredByDepthAndLastIndex) {
    menu().menu_open_path = {0};
    // The entry and_bit is at {0, 1}. Its path differs from {1, 1} in the folder but has the same
    // length and last index, which is enough for the highlight; not_bit at {0, 0} differs in the
    // last index.
    menu().menu_hovered_path = {1, 1};  // under another folder, same depth and last index as and_bit
    build_menu();
    EXPECT_GT(vertices_in(child("com_and_bit"), TILE_ORANGE), 0);
    EXPECT_EQ(vertices_in(child("com_not_bit"), TILE_ORANGE), 0);
}

}  // namespace
}  // namespace korvella::picker_test
