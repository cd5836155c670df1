// Dragging the selection, through frame scripts.
#include "presenter/input/board_io/action/move_selection.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/editing_commands.hpp"
#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

using board_test::place;

// One gate at (2, 2) is dragged by pressing on it; no selection is made beforehand, as the press
// selects it.
class MoveSelection : public FrameScriptTest {
protected:
    void SetUp() override {
        FrameScriptTest::SetUp();
        gate = place(model_ctx.schematic, com_not_bit, {2, 2});
        prepare_lookups();
    }
    Point gate_position() const { return model_ctx.schematic.components[size_t(gate)].position; }
    int64_t gate = 0;
};

TEST_F(MoveSelection, ADragIsOneUndoStepAndThePressFrameMovesNothing) {
    run({hover({2, 2}), press({2, 2})});
    // The press takes effect in this frame, with the mouse already at (2, 5). The gate still
    // stays, since moving begins a frame later.
    const FrameResult pressed = frame(press({2, 5}));
    EXPECT_EQ(action(), uak_move_selection);
    EXPECT_EQ(gate_position(), (Point{2, 2})) << "the press frame only stashes";
    // The kind is tested first, because the dynamic part is read only for a dynamic update.
    EXPECT_FALSE(pressed.update.kind == UpdateStateKind::Dynamic && get_dynamic(pressed.update).to_move_selection);

    const FrameResult moved = frame(press({2, 6}));
    EXPECT_TRUE(get_dynamic(moved.update).to_move_selection);
    const std::vector<FrameResult> released = run({hover({2, 6}), hover({2, 6})});
    EXPECT_EQ(gate_position(), (Point{2, 6}));
    EXPECT_EQ(released.back().update.kind, UpdateStateKind::Preorder);
    // The gate went through several frames of movement, but the history grew by one, so a single
    // undo takes it back to (2, 2).
    EXPECT_EQ(undo_history.size(), 1u);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(all_sounds(released).empty()) << "a move is silent";
}

TEST_F(MoveSelection, AReleaseWhereThePressWasSaves) {
    const std::vector<FrameResult> clicked =
        run({hover({2, 2}), press({2, 2}), press({2, 2}), press({2, 2}), hover({2, 2}), hover({2, 2})});
    // No net movement makes this a click: it saves once, and there is nothing to undo.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(clicked.back().update.kind, UpdateStateKind::Static);
    EXPECT_TRUE(undo_history.empty());
}

TEST_F(MoveSelection, AShownSolutionIsNotSaved) {
    // The frames are those of a click that saves; the shown solution is what holds the save back.
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedSolutionUi;
    run({hover({2, 2}), press({2, 2}), press({2, 2}), hover({2, 2}), hover({2, 2})});
    EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace korvella::input_test
