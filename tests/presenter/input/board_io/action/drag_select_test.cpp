// The two rubber bands, through frame scripts.
#include "presenter/input/board_io/action/drag_select.hpp"

#include <gtest/gtest.h>

#include "model/board/board_state.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

using enum ImGuiKey;
using board_test::place;

// Two gates on one row, at x = 2 and x = 8. A band from (0, 0) to (10, 4) covers both, one to (4,
// 4) just the near one.
class Rectangles : public FrameScriptTest {
protected:
    void SetUp() override {
        FrameScriptTest::SetUp();
        near_gate = place(model_ctx.schematic, com_not_bit, {2, 2});
        far_gate = place(model_ctx.schematic, com_not_bit, {8, 2});
        // The gates have to be in the schematic before this, since the actions find components
        // through the lookups.
        prepare_lookups();
    }
    // The selection is global state outside the schematic, so it is asked by component index.
    bool selected(int64_t id) const { return selected_components.contains(id); }
    int64_t near_gate = 0;
    int64_t far_gate = 0;
};

TEST_F(Rectangles, TheSelectionComesFromTheStashEveryFrame) {
    const Vector2 start{0, 0};
    // A button state shows its effect in the second frame that has it, so the scripts give each
    // step twice and check after the second.
    run({hover(start, {LeftShift}), press(start, {LeftShift}), press(start, {LeftShift})});
    ASSERT_EQ(action(), uak_drag_select);
    frame(press({10, 4}, {LeftShift}));
    frame(press({10, 4}, {LeftShift}));
    EXPECT_TRUE(selected(near_gate));
    EXPECT_TRUE(selected(far_gate));
    // The band shrinks with the button still down. Each frame starts again from the selection
    // stashed at the press, so the far gate drops out; adding to the current selection would keep
    // it.
    frame(press({4, 4}, {LeftShift}));
    frame(press({4, 4}, {LeftShift}));
    EXPECT_TRUE(selected(near_gate));
    EXPECT_FALSE(selected(far_gate)) << "shrinking gives back";
    const FrameResult released = run({hover({4, 4}), hover({4, 4})})[1];
    EXPECT_TRUE(get_dynamic(released.update).to_update_selection_content) << "the release frame applies it again";
    EXPECT_EQ(action(), uak_none);
    EXPECT_TRUE(selected(near_gate));
    EXPECT_FALSE(selected(far_gate));
}

TEST_F(Rectangles, AClickAppliesARectangleOfOnePoint) {
    input().selected_tool = tool_multi_select;
    // The mouse never leaves (2, 2), so start and end of the band are the same point, which still
    // covers the near gate. With the tool chosen, no Shift is needed.
    run({hover({2, 2}), press({2, 2}), press({2, 2}), hover({2, 2}), hover({2, 2})});
    EXPECT_TRUE(selected(near_gate));
    EXPECT_FALSE(selected(far_gate));
}

TEST_F(Rectangles, TheRightButtonDeselects) {
    select_component(model_ctx, near_gate, NO_ID);
    select_component(model_ctx, far_gate, NO_ID);
    run({hover({0, 0}, {LeftShift}), press_right({0, 0}, {LeftShift}), press_right({0, 0}, {LeftShift})});
    ASSERT_EQ(action(), uak_drag_deselect);
    // Both gates were selected before. The band to (4, 4) takes away the near one and leaves the
    // far one as it was.
    frame(press_right({4, 4}, {LeftShift}));
    frame(press_right({4, 4}, {LeftShift}));
    EXPECT_FALSE(selected(near_gate));
    EXPECT_TRUE(selected(far_gate));
    run({hover({4, 4}), hover({4, 4})});
    EXPECT_EQ(action(), uak_none);
}

// ---- Deletion ------------------------------------------------------------------------------------------------

TEST_F(Rectangles, TheRightButtonDeletesOncePerNewGridPoint) {
    // The mouse passes (2, 2), (5, 2) and (8, 2), resting on two of them for several frames. The
    // empty point in the middle makes no sound, and resting does not repeat the deletion, so two
    // sounds come out.
    std::vector<FrameResult> dragged = run({hover({2, 2}), press_right({2, 2}), press_right({2, 2}),
                                            press_right({2, 2}), press_right({5, 2}), press_right({8, 2}),
                                            press_right({8, 2}), hover({8, 2}), hover({8, 2})});
    // A deleted component keeps its slot with kind com_none. The indexes of the others stay valid,
    // which is why far_gate can still be used here.
    EXPECT_EQ(model_ctx.schematic.components[size_t(near_gate)].kind, com_none);
    EXPECT_EQ(model_ctx.schematic.components[size_t(far_gate)].kind, com_none);
    EXPECT_EQ(all_sounds(dragged), (std::vector<Sound>{snd_delete, snd_delete}));
    EXPECT_EQ(dragged[2].update.kind, UpdateStateKind::Preorder);
    EXPECT_EQ(action(), uak_none);
}

// A component that turns up under the held button is deleted only once the mouse comes to the point anew.
TEST_F(Rectangles, TheRightButtonTriesEachGridPointOnce) {
    // The point is tried while it is still empty, which counts as its one try.
    run({hover({5, 8}), press_right({5, 8}), press_right({5, 8}), press_right({5, 8})});
    ASSERT_EQ(action(), uak_delete_fast);
    const int64_t late = place(model_ctx.schematic, com_not_bit, {5, 8});
    // Without this the new gate would not be found at its cell, and the next check would pass for
    // the wrong reason.
    prepare_lookups();
    run({press_right({5, 8}), press_right({5, 8})});
    EXPECT_EQ(model_ctx.schematic.components[size_t(late)].kind, com_not_bit);
    // Leaving for (6, 12) and coming back makes (5, 8) a new point, so it is tried again and the
    // gate goes.
    run({press_right({6, 12}), press_right({6, 12}), press_right({5, 8}), press_right({5, 8})});
    EXPECT_EQ(model_ctx.schematic.components[size_t(late)].kind, com_none);
}

TEST_F(Rectangles, NothingIsDeletedOnAReadOnlyBoard) {
    // The level kind alone makes the board read-only; the frames are the same as those that delete
    // on an editable board.
    board_test::set_loaded_level_kind(LevelKind::preview_architecture);
    const std::vector<FrameResult> dragged =
        run({hover({2, 2}), press_right({2, 2}), press_right({2, 2}), hover({2, 2}), hover({2, 2})});
    EXPECT_EQ(model_ctx.schematic.components[size_t(near_gate)].kind, com_not_bit);
    EXPECT_TRUE(all_sounds(dragged).empty());
}

}  // namespace
}  // namespace korvella::input_test
