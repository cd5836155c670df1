/*
 * Paints rectangles on the foundry's design grid by dragging the mouse and compares the custom
 * component's design bytes with a snapshot taken before the gesture. A byte holds the shape kind
 * in its low half and the colour code in its high half, and painting may change only the latter.
 * The running gesture lives in presenter_ctx.board.drag_rect and is painted when the button is let
 * go. A painted rectangle asks for a Preorder update; a dropped gesture leaves the state at
 * Stream.
 */
#include <filesystem>

#include "foundry_fixture.hpp"
#include "model/board/schematics.hpp"
#include "model/files/save_monger/schematic_state.hpp"
#include "model/simulation/worker/build_results.hpp"

namespace korvella::panel_test {
namespace {

using DesignBytes = std::array<uint8_t, DESIGN_CELLS * DESIGN_CELLS>;

class FoundryEditor : public FoundryTest {
protected:
    // The base set-up builds the prototype that design() reads, so it comes first. The closing
    // frame lays the panel out in edit mode before a test sends its first mouse input.
    void SetUp() override {
        FoundryTest::SetUp();
        edit();
        before = design();
        panel();
    }
    // Cells whose byte changed, each checked to have kept its low half and taken the code in its high one.
    int changed_cells(uint8_t code, const DesignBytes& now = design()) const {
        int changed = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            // A cell repainted with the code it already had is not counted.
            if (now[i] == before[i]) continue;
            ++changed;
            // With code 1 a pin cell 0x01 must become 0x11. The index is x * 32 + y, so the
            // message shows x, then y.
            EXPECT_EQ(now[i], uint8_t(code << 4 | (before[i] & 0x0F))) << "cell " << i / 32 << ", " << i % 32;
        }
        return changed;
    }
    bool painted(int x, int y) const { return cell_of(design(), x, y) != cell_of(before, x, y); }
    UpdateStateKind taken_update() { return take(presenter_ctx.update_state).kind; }

    DesignBytes before{};
};

TEST_F(FoundryEditor, ADraggedRectangleTakesTheColourInItsHighHalves) {
    ASSERT_EQ(panel(), 465.0);
    drag(at_cell(3, 4), at_cell(10, 2));
    // Columns 3 to 10 and rows 2 to 4 make 8 * 3 = 24 cells; the drag runs upwards, so the corners
    // have to be put in order.
    EXPECT_EQ(changed_cells(1), 24);
    for (int x : {3, 10}) {
        for (int y : {2, 4}) EXPECT_TRUE(painted(x, y)) << x << ", " << y;
    }
    EXPECT_EQ(taken_update(), UpdateStateKind::Preorder);
    EXPECT_FALSE(presenter_ctx.board.drag_rect.has_value());
}

TEST_F(FoundryEditor, OneCellAndTheDefaultColour) {
    drag(at_cell(7, 7), at_cell(7, 7));
    EXPECT_EQ(changed_cells(1), 1);
    EXPECT_TRUE(painted(7, 7));
    // Takes the first drag's Preorder out, so the check at the end speaks for the second drag.
    taken_update();
    set_selected_custom_component_color(DEFAULT_CUSTOM_COLOR);
    drag(at_cell(6, 7), at_cell(8, 7));
    EXPECT_EQ(changed_cells(0), 0) << "code 0 takes the colour away again";
    EXPECT_EQ(taken_update(), UpdateStateKind::Preorder);
}

TEST_F(FoundryEditor, ARightClickCancels) {
    panel(mouse(at_cell(3, 4)));
    panel(mouse(at_cell(3, 4), true));
    HeadlessInput right = mouse(at_cell(10, 2), true);
    // The left button stays down here, so it is the right one that ends the gesture; letting go in
    // the next frame must then paint nothing.
    right.mouse_down[1] = true;
    panel(right);
    panel(mouse(at_cell(10, 2)));
    EXPECT_EQ(changed_cells(1), 0);
    EXPECT_EQ(taken_update(), UpdateStateKind::Stream);
}

TEST_F(FoundryEditor, PastTheRightEdgeTheRectangleEndsAtTheLastColumn) {
    // The grid ends at x = 768 + 32 * 12.8 = 1177.6, so 1910 lies well past it and columns 28 to
    // 31 are painted.
    drag(at_cell(28, 5), {1910.0f, at_cell(0, 6).y});
    EXPECT_EQ(changed_cells(1), 4 * 2);
    EXPECT_TRUE(painted(31, 6));
}

TEST_F(FoundryEditor, PinCellsArePaintedButNeverStartAGesture) {
    const Point pin = first_cell_of_kind(1);
    // Fails when no pin cell was found (-1) and also guarantees a left neighbour. The search goes
    // column by column from x = 0, so that neighbour cannot be a pin cell and may start the drag
    // below.
    ASSERT_GE(pin.x, 1);
    panel(mouse(at_cell(pin.x, pin.y)));
    panel(mouse(at_cell(pin.x, pin.y), true));
    EXPECT_FALSE(presenter_ctx.board.drag_rect.has_value());
    panel(mouse(at_cell(pin.x, pin.y)));
    EXPECT_EQ(changed_cells(1), 0);

    drag(at_cell(pin.x - 1, pin.y), at_cell(pin.x, pin.y));
    EXPECT_EQ(changed_cells(1), 2);
    EXPECT_EQ(cell_of(design(), pin.x, pin.y), 0x11);
}

TEST_F(FoundryEditor, ABoardWithoutItsOwnCustomComponentWritesNothing) {
    for (int64_t id : {int64_t{0}, int64_t{777}}) {
        SCOPED_TRACE(id);
        model_ctx.custom_id = id;
        drag(at_cell(3, 4), at_cell(10, 2));
        EXPECT_EQ(changed_cells(1), 0);
        // Looking up an unknown id must not add an entry for it.
        EXPECT_FALSE(in_custom_prototypes(777));
        EXPECT_EQ(taken_update(), UpdateStateKind::Stream);
        EXPECT_FALSE(paint_design_rect(presenter_ctx, {.custom_id = id}));
    }
}

TEST_F(FoundryEditor, AGestureLeftBehindPaintsNothingLater) {
    panel(mouse(at_cell(3, 4)));
    panel(mouse(at_cell(3, 4), true));
    ASSERT_TRUE(presenter_ctx.board.drag_rect.has_value());
    level().foundry = false;
    panel(mouse(at_cell(10, 2), true));
    EXPECT_FALSE(presenter_ctx.board.drag_rect.has_value());
    level().foundry = true;
    // The button is still held on return to the editor, but a gesture needs a fresh press, so the
    // old one does not resume.
    panel(mouse(at_cell(10, 2), true));
    panel(mouse(at_cell(10, 2)));
    EXPECT_EQ(changed_cells(1), 0);

    // Id 99 differs from the board's 4242. The mouse stays left of the grid, so letting go can
    // only end this planted gesture and not one of its own.
    presenter_ctx.board.drag_rect = FoundryDragRect{.custom_id = 99, .color_code = 1, .current = {5, 5}};
    panel(mouse({100.0f, 700.0f}, true));
    panel(mouse({100.0f, 700.0f}));
    EXPECT_EQ(changed_cells(1), 0) << "a gesture begun on another component";
    EXPECT_EQ(taken_update(), UpdateStateKind::Stream);
}

TEST_F(FoundryEditor, PaintedColoursSurviveTheSaveAndAReload) {
    drag(at_cell(3, 4), at_cell(10, 2));
    const DesignBytes painted_grid = design();
    // What the level flow does after the Preorder's ordering on the foundry: save, then rebuild the shape.
    const std::string path = scratch.path("circuit.data");
    save_state(path, model_ctx.schematic, FOUNDRY_CUSTOM_ID, 0, "", 0, ss_never_uploaded);
    ASSERT_TRUE(rebuild_edited_custom_prototype(model_ctx));
    EXPECT_EQ(design(), painted_grid);

    // Removing the prototype from memory proves that the colours compared below come from the
    // saved file.
    custom_prototypes_del(FOUNDRY_CUSTOM_ID);
    const auto [broken, state] = get_schematic_safe(path, false);
    ASSERT_FALSE(broken);
    ASSERT_TRUE(reload_custom_prototype(FOUNDRY_CUSTOM_ID, state.schematic, to_design_cells(state.design),
                                        scratch.path() + "/", "Painted", "", true, 0));
    EXPECT_EQ(design(), painted_grid);
    EXPECT_EQ(changed_cells(1), 24);
}

}  // namespace
}  // namespace korvella::panel_test
