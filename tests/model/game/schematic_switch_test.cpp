/*
 * Checks that switching to another schematic drops the state tied to the old one, namely error
 * text, selection and undo history, and asks for one simulation reset. The selection and the undo
 * history are globals, so the fixture resets them around each test.
 */
#include "model/game/utilities/schematic_switch.hpp"

#include <gtest/gtest.h>

#include "model/board/board_fixture.hpp"
#include "model/board/editing_commands.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

class SchematicSwitch : public test::BuildRequestsTest {
protected:
    void SetUp() override {
        BuildRequestsTest::SetUp();
        board_test::reset_board_globals();
    }
    void TearDown() override {
        board_test::reset_board_globals();
        BuildRequestsTest::TearDown();
    }

    // Taking the requests also empties the queue. The size is asserted first because the checks
    // below index the first element.
    static void expect_one_reset_request() {
        const std::vector<CompileThreadInput> requests = sent();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, tm_do);
        EXPECT_EQ(requests[0].command, SimCommand::mode_reset);
        EXPECT_EQ(requests[0].target_cycle, -1);
    }
};

TEST_F(SchematicSwitch, ClearsWhatBelongedToTheOldCircuit) {
    ModelContext model_ctx{};
    model_ctx.schematic = board_test::empty_schematic();
    const Path path = board_test::path_through({{0, 0}, {3, 0}});
    board_test::add_plain_wire(model_ctx.schematic, path);
    std::vector<Change> step{make_wire_path(0, path, board_test::path_through({{0, 0}, {0, 3}}))};
    // Gives the history a real step, so that the refused undo below proves it was dropped.
    add_undo_changes(step);
    selected_wires[0] = {true, true, {}, {}};
    model_ctx.build_error_text = "Line 3: unknown name";
    model_ctx.custom_prototype_invalid = true;

    clear_on_new_scheamtic_load(model_ctx);

    EXPECT_EQ(model_ctx.build_error_text, "");
    EXPECT_FALSE(model_ctx.custom_prototype_invalid);
    EXPECT_TRUE(selected_wires.empty());
    EXPECT_TRUE(undo_history.empty());
    // With an empty history the pointer rests at -1, and neither undo nor redo finds a step.
    EXPECT_EQ(undo_pointer, -1);
    EXPECT_FALSE(undo_board(model_ctx));
    EXPECT_FALSE(redo_board(model_ctx));
    expect_one_reset_request();
}

TEST_F(SchematicSwitch, ResetsTheSimulationEvenWithNothingToClear) {
    ModelContext model_ctx{};
    clear_on_new_scheamtic_load(model_ctx);
    expect_one_reset_request();
}

}  // namespace
}  // namespace korvella
