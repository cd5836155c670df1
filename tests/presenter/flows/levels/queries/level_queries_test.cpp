/*
 * Checks the read-only questions the interface asks about levels: what they unlock, which scores
 * and buttons they show, and what is said after completion. The answers come from shared state,
 * namely the campaign's level records, the progress by level id, the loaded level and the campaign
 * and developer flags. Tests therefore set that state up first and change one part at a time to
 * see which condition decides. Unknown level ids are treated unevenly: some queries throw
 * KeyError, others answer with an empty or default value.
 */
#include "presenter/flows/levels/queries/level_queries.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/board/scores.hpp"
#include "model/core/errors.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

class LevelQueries : public test::HelperTest {
protected:
    // Puts a racer question on the bottom panel with the given stage. Stages count from 0 while
    // the message to the player counts from 1, so stage 2 reads as "level 3".
    void show_racer_trial(int64_t stage) {
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::RacerQuestion;
        presenter_ctx.board.bottom_panel_level.racer_question.stage = stage;
    }
};

TEST_F(LevelQueries, IsLevelIsExact) {
    EXPECT_TRUE(is_level(bl_hex_racer, "hex_racer"));
    EXPECT_FALSE(is_level(bl_hex_racer, "Hex_racer"));
    EXPECT_FALSE(is_level(bl_hex_racer, "hex_racer "));
    EXPECT_TRUE(is_level(bl_tower, "tower"));
    EXPECT_TRUE(is_level(bl_main, "main"));
}

TEST_F(LevelQueries, CompleteOnLoadAndLookups) {
    add_campaign_level("intro").complete_on_load = true;
    Level& adder = add_campaign_level("adder");
    adder.next_level = "multiply";
    // Given out of alphabetical order, as are the pages, to show that the lookups return the lists
    // as stored, without sorting.
    adder.unlocks_components = {com_xor_bit, com_and_bit};
    adder.unlocks_pages = {"page_b", "page_a"};
    adder.unlocks_special = {"hub"};
    EXPECT_TRUE(is_level_complete_on_load("intro"));
    EXPECT_FALSE(is_level_complete_on_load("adder"));
    // An unknown level is simply not complete on load, whereas the lookups at the end of this test
    // throw for it.
    EXPECT_FALSE(is_level_complete_on_load("nowhere"));
    EXPECT_EQ(get_level_next("adder"), "multiply");
    EXPECT_EQ(get_level_unlockable_components("adder"), (std::vector<ComponentKind>{com_xor_bit, com_and_bit}));
    EXPECT_EQ(get_level_unlockable_pages("adder"), (std::vector<std::string>{"page_b", "page_a"}));
    EXPECT_EQ(get_level_unlockable_specials("adder"), (std::vector<std::string>{"hub"}));
    EXPECT_THROW(get_level_next("nowhere"), KeyError);
    EXPECT_THROW(is_button_solution_available("nowhere"), KeyError);
}

TEST_F(LevelQueries, PostMortemOfTheRacersReportsTheLevelReached) {
    for (const char* id : {"binary_racer", "hex_racer", "negative_numbers"}) {
        // A page that must not appear in the results: with a trial on the panel and the level
        // complete, the racer's message replaces the level's own pages.
        add_campaign_level(id).post_mortem = {{dia_info_centered, "own"}};
        complete(id);
    }
    // The trial belongs to the board, not to a level, so this one stage serves all three queries
    // below. The hex racer gets the message alone; the other two get a summary page after it.
    show_racer_trial(2);
    const std::vector<DialogueEntry> hex = get_level_post_mortem_dialogues(presenter_ctx, "hex_racer");
    ASSERT_EQ(hex.size(), 1u);
    EXPECT_EQ(hex[0], (DialogueEntry{dia_mentor_left, "Good job, you reached level 3."}));

    const std::vector<DialogueEntry> binary = get_level_post_mortem_dialogues(presenter_ctx, "binary_racer");
    ASSERT_EQ(binary.size(), 2u);
    EXPECT_EQ(binary[0], (DialogueEntry{dia_mentor_left, "Good job, you reached level 3."}));
    EXPECT_EQ(binary[1].kind, dia_info_left);
    EXPECT_EQ(binary[1].text,
              "[b]RECAP[/b]\n\nHopefully you noticed:\n1. There is exactly 1 way to write each number in binary.\n"
              "2. The value of each digit is always double of the previous digit.");

    const std::vector<DialogueEntry> negative = get_level_post_mortem_dialogues(presenter_ctx, "negative_numbers");
    ASSERT_EQ(negative.size(), 2u);
    EXPECT_EQ(negative[1].text,
              "[b]KEY TAKEAWAYS[/b]\n\n"
              "1. To go between the negative and positive, you flip all the bits and add\u00a01.\n"
              "2. If the highest bit is [T], the value is always negative.\n"
              "3. The byte adder you built also works with signed numbers.\n"
              "4. There is still only 1 way to write each number.");
}

TEST_F(LevelQueries, PostMortemIsTheLevelsOwnWithoutATrialOrCompletion) {
    add_campaign_level("hex_racer").post_mortem = {{dia_info_centered, "own"}};
    const std::vector<DialogueEntry> own = {{dia_info_centered, "own"}};
    // The racer's message needs both a trial on the panel and a completed level. The first check
    // lacks the completion, the second the trial.
    show_racer_trial(2);
    EXPECT_EQ(get_level_post_mortem_dialogues(presenter_ctx, "hex_racer"), own) << "not complete";
    complete("hex_racer");
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
    EXPECT_EQ(get_level_post_mortem_dialogues(presenter_ctx, "hex_racer"), own) << "no trial shown";
}

TEST_F(LevelQueries, ScoreAvailability) {
    // The conditions take effect in turn. Outside the campaign this flag is ignored; inside it,
    // levels other than the score level wait for that level's progress, and then the flag hides
    // the score, except for a foundry.
    add_campaign_level("adder").no_score = true;
    add_campaign_level("foundry", LevelKind::foundry).no_score = true;
    add_campaign_level("xor");
    EXPECT_TRUE(is_score_available("adder")) << "outside the campaign every level";
    is_campaign = true;
    EXPECT_TRUE(is_score_available("score"));
    EXPECT_FALSE(is_score_available("xor")) << "until the score level has progress";
    // An empty record is enough: the score level needs to have progress, not to be completed.
    level_progress["score"] = {};
    EXPECT_TRUE(is_score_available("xor"));
    EXPECT_FALSE(is_score_available("adder"));
    EXPECT_TRUE(is_score_available("foundry"));
    EXPECT_THROW(is_score_available("nowhere"), KeyError);
}

TEST_F(LevelQueries, ScoreTypes) {
    const std::pair<LevelKind, LevelScoreType> cases[] = {
        {LevelKind::misc, lst_none},
        {LevelKind::combinational, lst_component},
        {LevelKind::sequential, lst_component},
        {LevelKind::architecture, lst_architecture},
        {LevelKind::isa_test, lst_programming},
        {LevelKind::foundry, lst_none},
        {LevelKind::preview_architecture, lst_none},
        {LevelKind::preview_foundry, lst_none},
    };
    for (const auto& [kind, type] : cases) {
        SCOPED_TRACE(to_text(kind));
        add_campaign_level("level", kind);
        level_progress["level"] = {};
        EXPECT_EQ(level_score_types("level"), type);
    }
    level_progress.clear();
    EXPECT_EQ(level_score_types("level"), lst_none) << "no progress";
    EXPECT_EQ(level_score_types("nowhere"), lst_none);
    level_progress["level"] = {};
    campaign.levels["level"].no_score = true;
    is_campaign = true;
    level_progress["score"] = {};
    EXPECT_EQ(level_score_types("level"), lst_none) << "scores not available";
}

TEST_F(LevelQueries, DisplayedScores) {
    add_campaign_level("adder");
    level_progress["adder"] = {};  // gate, delay and cycle -1: nothing recorded
    // Missing gate and delay values are shown as 10000 each, while cycle and time stay at -1. The
    // score is computed with a cycle of 1, so that the missing cycle does not enter it as a
    // negative factor.
    EXPECT_EQ(get_displayed_level_scores("adder"),
              (DisplayedLevelScores{10000, 10000, -1, -1, get_level_score(10000, 10000, 1)}));

    add_campaign_level("cpu", LevelKind::architecture);
    level_progress["cpu"] = LevelProgress{.best_gate = 120, .best_delay = 30, .best_cycle = 400};
    // The time is delay times cycle, 30 * 400 = 12000, and the score multiplies in the gates as
    // well: 120 * 12000 = 1440000.
    EXPECT_EQ(get_displayed_level_scores("cpu"), (DisplayedLevelScores{120, 30, 400, 12000, 120 * 30 * 400}));

    add_campaign_level("slow", LevelKind::isa_test);
    // Delay times cycle is 2^40 * 2^40 = 2^80, far past the largest int64_t of 2^63 - 1. Signed
    // overflow is undefined in C++, so the product has to be capped instead of wrapping.
    const int64_t big = int64_t(1) << 40;
    level_progress["slow"] = LevelProgress{.best_gate = 1, .best_delay = big, .best_cycle = big};
    const DisplayedLevelScores slow = get_displayed_level_scores("slow");
    EXPECT_EQ(slow.time, std::numeric_limits<int64_t>::max()) << "delay × cycle saturates";
    EXPECT_EQ(slow.score, std::numeric_limits<int64_t>::max());

    add_campaign_level("map", LevelKind::misc);
    level_progress["map"] = {};
    // Progress exists, but a level of this kind has no score type, so the result is the default
    // one, the same as for an unknown level.
    EXPECT_EQ(get_displayed_level_scores("map"), DisplayedLevelScores{});
    EXPECT_EQ(get_displayed_level_scores("nowhere"), DisplayedLevelScores{});
}

TEST_F(LevelQueries, FoundryAndSandboxButtons) {
    struct ButtonCase {
        const char* loaded;
        bool foundry;
        bool sandbox;
    };
    // The foundry and the sandbox each hide the button that leads to themselves. The introduction
    // and the logic-gate racer show neither, and an ordinary level shows both.
    const ButtonCase cases[] = {
        {"foundry", false, true},           {"sandbox", true, false}, {"introduction", false, false},
        {"logic_gate_racer", false, false}, {"adder", true, true},
    };
    // Both buttons depend on this completion: once the progress is cleared at the end, the
    // ordinary level loses the two it had.
    complete("foundry");
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.loaded);
        load(c.loaded);
        EXPECT_EQ(is_button_foundry_available(), c.foundry);
        EXPECT_EQ(is_button_sandbox_available(), c.sandbox);
    }
    level_progress.clear();
    load("adder");
    EXPECT_FALSE(is_button_foundry_available()) << "until the foundry is complete";
    EXPECT_FALSE(is_button_sandbox_available());
}

TEST_F(LevelQueries, SolutionButtonReadoutsAndTools) {
    // The reference is used again after more levels have been added, which needs a level container
    // whose references stay valid as it grows.
    Level& plain = add_campaign_level("plain");
    add_campaign_level("hinted").hint_uis = {LevelUi{}};
    add_campaign_level("solved").solution_ui = LevelUi{};
    EXPECT_FALSE(is_button_solution_available("plain"));
    EXPECT_TRUE(is_button_solution_available("hinted"));
    EXPECT_TRUE(is_button_solution_available("solved"));
    // Developer mode shows the button even for a level with neither hint pages nor a solution.
    dev_mode = true;
    EXPECT_TRUE(is_button_solution_available("plain"));

    EXPECT_FALSE(is_state_fps_available("plain"));
    EXPECT_FALSE(is_state_mouse_pos_available("plain"));
    EXPECT_TRUE(is_state_sim_speed_available("plain"));
    // A nonzero value here hides the simulation speed. A level of kind misc hides it as well,
    // without needing this setting.
    plain.cycle_past_fail = 3;
    EXPECT_FALSE(is_state_sim_speed_available("plain"));
    add_campaign_level("map", LevelKind::misc);
    EXPECT_FALSE(is_state_sim_speed_available("map"));

    load("plain");
    EXPECT_TRUE(is_tools_allowed());
    plain.no_controls = true;
    EXPECT_FALSE(is_tools_allowed());
    // The query takes no level id and looks at the loaded level, so each case loads first. This
    // one has no_controls unset and is refused for its kind.
    load("map");
    EXPECT_FALSE(is_tools_allowed());
}

TEST_F(LevelQueries, InstructionExplainerModes) {
    // Three false modes and no value are different answers: the first offers the button with no
    // extra mode, the second offers no button. The modes add up along the overture levels and stay
    // on for the two programming levels. Ids are matched exactly, so a capital letter gives no
    // value.
    const std::pair<const char*, std::optional<InstructionModes>> cases[] = {
        {"overture_1_registers", InstructionModes{false, false, false}},
        {"overture_2_alu", InstructionModes{true, false, false}},
        {"overture_3_immediates", InstructionModes{true, true, false}},
        {"overture_4_program", InstructionModes{true, true, false}},
        {"overture_5_conditionals", InstructionModes{true, true, true}},
        {"binary_programming", InstructionModes{true, true, true}},
        {"assembly_programming", InstructionModes{true, true, true}},
        {"overture_conditions", std::nullopt},
        {"Overture_2_alu", std::nullopt},
    };
    for (const auto& [level_id, modes] : cases) {
        SCOPED_TRACE(level_id);
        EXPECT_EQ(is_button_instruction_available(level_id), modes);
    }
}

TEST_F(LevelQueries, LevelUiElements) {
    UiElement element{};
    element.id = "title";
    add_campaign_level("with_ui").level_ui.ui_elements = {element};
    // Has no elements of its own, exactly like "bare", yet counts as having some: its id alone
    // decides.
    add_campaign_level("dependency");
    add_campaign_level("bare");
    add_campaign_level("solved").solution_ui = LevelUi{"", {element, element}};
    EXPECT_TRUE(has_level_ui_elements("with_ui"));
    EXPECT_TRUE(has_level_ui_elements("dependency"));
    EXPECT_FALSE(has_level_ui_elements("bare"));
    EXPECT_EQ(get_solution_ui_elements("solved").size(), 2u);
    // A level without a solution gives an empty list, so a caller can loop over the result without
    // asking first whether a solution exists.
    EXPECT_TRUE(get_solution_ui_elements("bare").empty());
}

}  // namespace
}  // namespace korvella
