// Drawing a wire and splitting one, through frame scripts.
#include "presenter/input/board_io/action/place_wire.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/editing_commands.hpp"
#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

using board_test::add_plain_wire;
using board_test::path_through;
using board_test::place;

// Each test plays mouse frames at board points and then looks at the schematic, the sounds and the
// undo history. Button and drag state carry over from one run call to the next within a test, so a
// drag may span several calls.
class PlaceWire : public FrameScriptTest {
protected:
    const PlaceWireAction& drawing() const { return presenter_ctx.board.user_action.place_wire; }
    // Counts the wires that are neither tombstones nor without segments. The size of the vector
    // would not do, since removed or zero-length entries can still be in it.
    size_t live_wires() const {
        size_t count = 0;
        for (const Wire& wire : model_ctx.schematic.wires) count += !is_tombstone(wire) && !wire.path.segments.empty();
        return count;
    }
};

TEST_F(PlaceWire, ADrawnWireIsOneUndoStepWithAPreorderRequest) {
    // Seven frames, counted from 0: index 4 is the press at {8, 8}, where the wire is already in
    // the schematic, and the last is the second hover, where the commit is checked. The head moves
    // twice, to {6, 8} and {8, 8}, yet only one undo step may result.
    const std::vector<FrameResult> drawn =
        run({hover({5, 8}), press({5, 8}), press({5, 8}), press({6, 8}), press({8, 8}), hover({8, 8}), hover({8, 8})});
    EXPECT_EQ(live_wires(), 1u);
    EXPECT_EQ(model_ctx.schematic.wires.back().path, path_through({{8, 8}, {5, 8}})) << "drawn from its head";
    EXPECT_EQ(undo_history.size(), 1u);
    EXPECT_EQ(all_sounds(drawn), (std::vector<Sound>{snd_start, snd_new}));
    EXPECT_EQ(drawn[4].update.kind, UpdateStateKind::Static) << "the wire is added";
    EXPECT_EQ(drawn.back().update.kind, UpdateStateKind::Preorder) << "the release commits";
    EXPECT_EQ(action(), uak_none);

    ASSERT_TRUE(undo_board(model_ctx));
    EXPECT_EQ(live_wires(), 0u);
}

TEST_F(PlaceWire, TheWireTakesTheChosenColour) {
    input().selected_wire_color = 4;
    run({hover({5, 8}), press({5, 8}), press({5, 8}), press({7, 8}), hover({7, 8}), hover({7, 8})});
    ASSERT_EQ(live_wires(), 1u);
    EXPECT_EQ(model_ctx.schematic.wires.back().color, 4);
}

TEST_F(PlaceWire, ABlockedStartPlaysBlockedOnce) {
    // The start at {30, 0} is refused and the button stays down while the mouse moves on, so a
    // sound played for each refused frame would show up more than once.
    const std::vector<FrameResult> held =
        run({hover({30, 0}), press({30, 0}), press({30, 0}), press({31, 0}), press({33, 0}), hover({33, 0}),
             hover({33, 0})});
    EXPECT_EQ(all_sounds(held), std::vector<Sound>{snd_blocked}) << "outside the map";
    EXPECT_EQ(live_wires(), 0u);
    EXPECT_TRUE(undo_history.empty());
}

TEST_F(PlaceWire, AStepThatDoesNotFitIsRetriedFromTheLastFit) {
    place(model_ctx.schematic, com_not_bit, {9, 8});
    prepare_lookups();
    // The run ends with the button still down, so the drag goes on in the calls below. {7, 8}
    // fits, while {9, 8} is the place of the component and is refused in both frames.
    run({hover({5, 8}), press({5, 8}), press({5, 8}), press({7, 8}), press({9, 8}), press({9, 8})});
    EXPECT_EQ(drawing().last, (Point{7, 8})) << "the head stays where it last fitted";
    // The step is measured from {7, 8}, not from the refused {9, 8}, so it is a straight line
    // down.
    run({press({7, 11}), press({7, 11})});
    EXPECT_EQ(drawing().last, (Point{7, 11})) << "one step from the last fit";
    run({hover({7, 11}), hover({7, 11})});
    const Path& path = model_ctx.schematic.wires.back().path;
    EXPECT_EQ(path.start, (Point{7, 11}));
    EXPECT_EQ(path.finish, (Point{5, 8}));
}

TEST_F(PlaceWire, AClickSplitsTheWireUnderIt) {
    add_plain_wire(model_ctx.schematic, path_through({{10, 2}, {14, 2}}));
    prepare_lookups();
    // Press and release share a point two units from either end, so both halves have a length and
    // count as live. No snd_start is expected, as no wire is drawn.
    const std::vector<FrameResult> clicked = run({hover({12, 2}), press({12, 2}), press({12, 2}), hover({12, 2}),
                                                  hover({12, 2})});
    EXPECT_EQ(live_wires(), 2u);
    EXPECT_EQ(all_sounds(clicked), std::vector<Sound>{snd_new});
    EXPECT_EQ(clicked.back().update.kind, UpdateStateKind::Preorder);

    // Back at the pressed point, the drawn wire stays and the split is tried as well.
    run({hover({5, 8}), press({5, 8}), press({5, 8}), press({7, 8}), press({5, 8}), hover({5, 8}), hover({5, 8})});
    // The two halves are still the only live wires; live_wires skips an entry without segments, so
    // the count does not tell whether one was left behind.
    EXPECT_EQ(live_wires(), 2u) << "a wire drawn out and back has no length";
}

}  // namespace
}  // namespace korvella::input_test
