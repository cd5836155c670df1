/*
 * Checks both ends of a board build on a sequential level: what preorder_from_frontend resets and
 * sends beforehand, and what update_context_on_preorder_done derives from the board once a result
 * arrives. The fixture loads the level first; the tests then change the shared contexts, call one
 * of the two functions and read back settings, requests or board lists. An empty PreorderResult is
 * enough here, because the lists and cells under test come from the schematic.
 */
#include "presenter/flows/levels/build_round_trip.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "level_flow_fixture.hpp"
#include "model/board/board_fixture.hpp"

namespace korvella {
namespace {

class BuildRoundTrip : public test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        load_level_of("adder", LevelKind::sequential);
    }
};

// The simulation stops, test 0 comes back and the board goes out; the racer keeps its test.
TEST_F(BuildRoundTrip, SendingStopsTheSimulationAndFallsBackToTestZero) {
    // A test other than 0 is needed to see the fallback, and the racer half below starts from the
    // same 4 to show that it is kept.
    set_command_setting(ctl_test, 4);
    preorder_from_frontend(model_ctx, presenter_ctx);
    EXPECT_EQ(get_command_setting(ctl_test), 0);
    std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, SimCommand::refresh);
    EXPECT_EQ(requests[1].kind, tm_compile_and_run);

    load_level_of(to_text(bl_logic_gate_racer), LevelKind::sequential);
    set_command_setting(ctl_test, 4);
    preorder_from_frontend(model_ctx, presenter_ctx);
    EXPECT_EQ(get_command_setting(ctl_test), 4);
}

// Each component lands in the first list its kind belongs to, in board order.
TEST_F(BuildRoundTrip, TheOrderingFillsTheWatchListsAndTheIoStates) {
    const int64_t input = board_test::place(model_ctx.schematic, com_level_input_1_pin, {-6, 0});
    const int64_t reg = board_test::place(model_ctx.schematic, com_register_word, {0, 0});
    const int64_t screen = board_test::place(model_ctx.schematic, com_screen, {20, 0});
    const int64_t keyboard = board_test::place(model_ctx.schematic, com_keyboard, {0, 20});
    update_context_on_preorder_done(model_ctx, presenter_ctx, PreorderResult{});
    const BoardContext& board = presenter_ctx.board;
    // Each list is compared as a whole, so a component that landed in a second list as well would
    // show up as an extra id.
    EXPECT_EQ(board.value_watch_list, std::vector<int64_t>{reg});
    EXPECT_EQ(board.screen_watch_list, std::vector<int64_t>{screen});
    EXPECT_EQ(board.keyboard_watch_list, std::vector<int64_t>{keyboard});
    EXPECT_TRUE(board.segment_display_watch_list.empty());
    EXPECT_TRUE(board.assembly_probe_watch_list.empty());
    ASSERT_EQ(board.io_states.inputs.size(), 1u);
    EXPECT_EQ(board.io_states.inputs[0].index, input);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    EXPECT_FALSE(get_reset_cycle(presenter_ctx.update_state));
}

// The clipboard preview's taken cells follow the board only while something follows the mouse.
TEST_F(BuildRoundTrip, TheClipboardCellsAreRebuiltOnlyWhileShown) {
    board_test::place(model_ctx.schematic, com_not_bit, {0, 0});
    update_context_on_preorder_done(model_ctx, presenter_ctx, PreorderResult{});
    EXPECT_TRUE(is_empty(presenter_ctx.clipboard.occupied_cells));
    // The board is the same as in the first call; only the shown clipboard differs, so it alone
    // decides whether cells are built.
    show_clipboard(presenter_ctx.clipboard);
    update_context_on_preorder_done(model_ctx, presenter_ctx, PreorderResult{});
    EXPECT_FALSE(is_empty(presenter_ctx.clipboard.occupied_cells));

    // Emptying the clipboard drops both its shown state and the cells of the step before, so the
    // cells found below can only come from the component being placed.
    presenter_ctx.clipboard = {};
    presenter_ctx.board.placing_component.kind = com_and_bit;
    update_context_on_preorder_done(model_ctx, presenter_ctx, PreorderResult{});
    EXPECT_FALSE(is_empty(presenter_ctx.clipboard.occupied_cells));
}

}  // namespace
}  // namespace korvella
