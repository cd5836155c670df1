// Loading a schematic from the browser on the test campaign, with the build worker and the compiler running as
// in the game.
#include <gtest/gtest.h>

#include "model/game/utilities/run_control.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "presenter/flows/levels/level_flow_play_fixture.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/schematics/schematic_creation.hpp"
#include "presenter/flows/schematics/schematic_loading.hpp"

namespace korvella {
namespace {

using namespace game_test;

// Loads schematics into a running level and compares the view's state before and after. Each test
// calls start(), loads a level with a second schematic beside the first, dirties the view and then
// loads a schematic by name. That order matters: the view is dirtied after the level has loaded,
// so only the load under test can account for what is reset.
constexpr const char* RACER_LEVEL = "binary_racer";

class SchematicLoad : public test::LevelFlowPlayTest {
protected:
    // The level loaded with its first schematic, and a second one made beside it.
    void load_with_second_schematic(const std::string& level_id) {
        // A failed ASSERT leaves only this helper; the calling test is marked failed but still
        // runs on.
        ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, level_id, SanitizedFolder{}, true));
        ASSERT_TRUE(create_new_schematic(presenter_ctx, SanitizedFolder{"second"}));
    }
    // What a load must reset.
    void dirty_the_view() {
        BoardPopups& popups = presenter_ctx.board.popups;
        popups.manual.is_open = true;
        popups.schematic_browser.is_open = true;
        popups.schematic_browser.was_open = true;
        // Whether this survives depends on the level: the inverter test expects the same kind
        // after the load, the racer test expects RacerQuestion in its place.
        presenter_ctx.board.bottom_panel_level = {.kind = BottomPanelLevelKind::UserDefinedLevelUi};
        show_clipboard(presenter_ctx.clipboard);
        // 5 differs from the -1 that a real load leaves, so an index that was not reset shows up.
        model_ctx.isa_editor_undo_index = 5;
        model_ctx.code_editor_undo_index = 5;
        presenter_ctx.update_state = {};
    }
    void load(const std::string& schematic) {
        util_load_schematic(model_ctx, presenter_ctx, SanitizedFolder{schematic});
    }
};

TEST_F(SchematicLoad, TheSelectedSchematicChangesNothingAnotherComesWithAFreshView) {
    start();
    load_with_second_schematic(INVERTER);
    dirty_the_view();
    // Making "second" did not select it, so "Default" is still the selected schematic and this
    // load must leave the dirt in place.
    load("Default");
    EXPECT_TRUE(presenter_ctx.board.popups.manual.is_open);
    EXPECT_TRUE(is_clipboard_visible(presenter_ctx.clipboard));
    EXPECT_EQ(model_ctx.code_editor_undo_index, 5);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Stream);

    load("second");
    EXPECT_EQ(level_progress[INVERTER].selected_schematic, "second");
    EXPECT_NE(read_text(saved("levels.txt")).find("second"), std::string::npos);
    const BoardPopups& popups = presenter_ctx.board.popups;
    EXPECT_TRUE(is_all_hidden(popups));
    EXPECT_FALSE(popups.schematic_browser.was_open) << "closed without on_close";
    EXPECT_FALSE(is_clipboard_visible(presenter_ctx.clipboard));
    EXPECT_EQ(presenter_ctx.board.bottom_panel_level.kind, BottomPanelLevelKind::UserDefinedLevelUi);
    EXPECT_EQ(model_ctx.isa_editor_undo_index, -1);
    EXPECT_EQ(model_ctx.code_editor_undo_index, -1);
    // The kinds are ordered, so an update stronger than Static passes too.
    EXPECT_GE(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    EXPECT_TRUE(compile_thread_synced());
    EXPECT_EQ(presenter_ctx.board.io_states.inputs.size(), 1u) << "the ordering is taken into the view";
}

TEST_F(SchematicLoad, ARacerLevelStartsANewQuestion) {
    // Both files are in place before start(), so the level exists when the game comes up.
    write_text(campaign_name + "/" + RACER_LEVEL + "/meta.txt", "kind = sequential\nsize = 16\n");
    write_text(campaign_name + "/" + RACER_LEVEL + "/test.si", test::NO_TEST);
    start();
    load_with_second_schematic(RACER_LEVEL);
    dirty_the_view();
    load("second");
    const BottomPanelLevel& panel = presenter_ctx.board.bottom_panel_level;
    EXPECT_EQ(panel.kind, BottomPanelLevelKind::RacerQuestion);
    EXPECT_GT(panel.racer_question.deadline, 0.0);
}

}  // namespace
}  // namespace korvella
