/*
 * Checks which pages are queued when a level is entered, and what the statistic sent to the server
 * holds. A test loads a level with two pages of its own, adjusts it through the returned
 * reference, and only then opens the dialogue, which reads the level as it stands at that moment.
 * The entries are stored in reverse, so the expected lists read from the bottom up.
 */
#include "presenter/flows/levels/opening_dialogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_flow_fixture.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/store/progress_store.hpp"

namespace korvella {
namespace {

class OpeningDialogue : public test::LevelFlowTest {
protected:
    Level& enter(const std::string& level_id, LevelKind kind = LevelKind::combinational) {
        Level& level = load_level_of(level_id, kind);
        // Two pages that differ in both kind and text, so that a wrong order shows up in the
        // comparison.
        level.dialogue = {{dia_mentor_left, "hello"}, {dia_info_left, "build it"}};
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
        return level;
    }
    void open_for(const std::string& level_id) { open_opening_dialogue(model_ctx, presenter_ctx, level_id); }
};

// Shown last first: the initialize page, then the level's dialogue in order.
TEST_F(OpeningDialogue, TheLevelsDialogueAfterTheInitializePage) {
    enter("adder");
    open_for("adder");
    ASSERT_TRUE(dialogue_open());
    EXPECT_FALSE(dialogue().completed);
    EXPECT_EQ(dialogue().entries, (std::vector<DialogueEntry>{
                                      {dia_info_left, "build it"}, {dia_mentor_left, "hello"}, {dia_initialize, ""}}));
    EXPECT_FALSE(is_complete("adder"));
}

TEST_F(OpeningDialogue, NothingOpensWithoutEntriesOrOnAJump) {
    // Without pages of its own the level would have only the initialize page, and that page alone
    // opens nothing.
    enter("adder").dialogue.clear();
    open_for("adder");
    EXPECT_FALSE(dialogue_open());
    enter("latch");
    // An entry on the return stack means the level was reached by a jump from another one. This
    // level does have pages, so the stack alone keeps them from opening.
    level_return_stack.push_back({});
    open_for("latch");
    EXPECT_FALSE(dialogue_open());
}

// A level complete on load is completed here and adds its closing pages.
TEST_F(OpeningDialogue, ALevelCompleteOnLoadCompletesAndClosesItsDialogue) {
    Level& story = enter("story", LevelKind::misc);
    story.complete_on_load = true;
    story.no_score = true;
    story.post_mortem = {{dia_overture, "well done"}};
    // From the bottom of the expected list up, the player reads the initialize page, "hello",
    // "build it", the closing "well done", the unlocks and the finalize page. The closing pages
    // are there because the level is completed within this same call.
    open_for("story");
    EXPECT_TRUE(is_complete("story"));
    ASSERT_TRUE(dialogue_open());
    EXPECT_TRUE(dialogue().completed);
    EXPECT_EQ(dialogue().entries, (std::vector<DialogueEntry>{{dia_finalize, ""},
                                                              {dia_unlocks, ""},
                                                              {dia_overture, "well done"},
                                                              {dia_info_left, "build it"},
                                                              {dia_mentor_left, "hello"},
                                                              {dia_initialize, ""}}));
}

// The description is another player's text: its page says so, for the dialogue to draw it with care.
TEST_F(OpeningDialogue, AHubPreviewOpensWithTheDownloadedDescription) {
    for (LevelKind kind : {LevelKind::preview_architecture, LevelKind::preview_foundry}) {
        SCOPED_TRACE(to_text(kind));
        // Clears the dialogue left open by the kind before, which would otherwise make the check
        // for a closed dialogue fail.
        presenter_ctx.board.popups.dialogue = {};
        enter("preview", kind);
        open_for("preview");
        // The level has two pages of its own, but a preview waits for its description before
        // showing any of them.
        EXPECT_FALSE(dialogue_open()) << "no description yet";
        presenter_ctx.board.hub_description = "[url=x]my CPU[/url]";
        open_for("preview");
        ASSERT_TRUE(dialogue_open());
        // The true marks the downloaded page; the level's own pages keep the default. In reading
        // order it comes right after the initialize page, before "hello".
        EXPECT_EQ(dialogue().entries, (std::vector<DialogueEntry>{{dia_info_left, "build it"},
                                                                  {dia_mentor_left, "hello"},
                                                                  {dia_info_left, "[url=x]my CPU[/url]", true},
                                                                  {dia_initialize, ""}}));
        // The next kind starts by checking that nothing opens without a description.
        presenter_ctx.board.hub_description.clear();
    }
}

TEST_F(OpeningDialogue, TheStatisticCarriesTheTokenAndTheLevel) {
    set_progress_string(setting_server_token, "token");
    send_stat_to_server(stat_level_enter, "adder");
    // The whole request is compared, so the fields not set here must keep their defaults: any
    // further data filled in by the sender would fail the test.
    ServerRequest expected{};
    expected.account_token = "token";
    expected.kind = req_register_stat;
    expected.stat_id = stat_level_enter;
    expected.stat_arg_s = "adder";
    EXPECT_EQ(outputs.requests, std::vector<ServerRequest>{expected});
}

}  // namespace
}  // namespace korvella
