/*
 * Runs typed lines through the console and compares the log, the history and the effects on the
 * game with exact expectations. A line is split into lower-cased words to find its command, while
 * the log and the history keep it as typed. Loads, completions and requests are recorded in
 * console_calls(), which can also be told to make a load or a save fail. The flag open tells
 * whether the console stays on screen after the line.
 */
#include "presenter/screens/console/console_commands.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console_fixture.hpp"
#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/component_menu/menu_budget.hpp"

namespace korvella::test {
namespace {

struct LineCase {
    const char* line;
    const char* reply;
    ConsoleLogKind kind;
};

// Surplus words are ignored by reload_ui, as the last row shows, but are a usage error for
// load_level and dev_mode.
const LineCase LINE_CASES[] = {
    {"reload_ui", "Level UI reloaded.", clk_success},
    {"reload_ide", "IDE color palette reloaded.", clk_success},
    {"load_level", "Usage: load_level [level_id]", clk_error},
    {"load_level one two", "Usage: load_level [level_id]", clk_error},
    {"load_level adder", "Level loaded.", clk_success},
    {"complete_level", "Level completed.", clk_success},
    {"complete_all_levels", "All levels completed.", clk_success},
    {"dev_mode on", "Developer mode enabled.", clk_success},
    {"dev_mode off", "Developer mode disabled.", clk_success},
    {"dev_mode", "Usage: dev_mode [on|off].", clk_error},
    {"dev_mode on x", "Usage: dev_mode [on|off].", clk_error},
    {"dev_mode maybe", "Usage: dev_mode [on|off].", clk_error},
    {"language", "Usage: language [language]", clk_error},
    {"save_level", "Level saved.", clk_success},
    {"save_update", "All design changes saved.", clk_success},
    {"check_translation", "Translators must be logged in.", clk_error},
    {"update_translation", "Translators must be logged in.", clk_error},
    {"fetch_translation", "Translators must be logged in.", clk_error},
    {"frobnicate", "Command not recognized.", clk_error},
    {"  Reload_UI   extra words  ", "Level UI reloaded.", clk_success},
};

TEST_F(ConsoleTest, EveryCommandEchoesItsLineAndRepliesVerbatim) {
    for (const LineCase& c : LINE_CASES) {
        SCOPED_TRACE(c.line);
        // Clears the console's own state only, so each row starts with an empty log and history
        // while effects such as the developer mode carry over to the next row.
        console() = {};
        run_line(c.line);
        EXPECT_EQ(console().logs, (std::vector<ConsoleLog>{{c.line, clk_command}, {c.reply, c.kind}}));
        EXPECT_EQ(console().history, std::vector<std::string>{c.line}) << "as typed";
        // The index points one past the newest entry, so with one line recorded it is 1.
        EXPECT_EQ(console().history_index, 1);
        EXPECT_TRUE(console().input_buffer.empty());
        EXPECT_TRUE(open);
    }
}

TEST_F(ConsoleTest, CommandsAreCaseInsensitiveAndLevelIdsLowerCased) {
    run_line("LOAD_LEVEL Foo");
    EXPECT_EQ(console_calls().loads, std::vector<std::string>{"foo cleared"});
    console_calls().load_succeeds = false;
    // Only the S changes; the bytes of ß pass through lower-casing intact, and the reply quotes
    // the lower-cased id.
    run_line("load_level Straße");
    EXPECT_EQ(console().logs.back(), (ConsoleLog{"Level \"straße\" not found.", clk_error}));
}

TEST_F(ConsoleTest, CompleteLevelSaysWhetherItIsTheFirstCompletion) {
    run_line("complete_level");
    // The test marks the level completed itself between the two runs, so the recorded flags differ
    // only because of the stored progress.
    complete(loaded_level);
    run_line("complete_level");
    EXPECT_EQ(console_calls().completions, (std::vector<bool>{true, false}));
}

TEST_F(ConsoleTest, ALevelThatCannotBeSavedSaysSo) {
    console_calls().save_fails = true;
    run_line("save_level");
    EXPECT_EQ(console().logs.back(), (ConsoleLog{"Failed to write circuit.data: Permission denied", clk_error}));
}

TEST_F(ConsoleTest, DevModeSwitchesOnlyOnOneOnOrOff) {
    run_line("dev_mode on x");
    EXPECT_FALSE(dev_mode);
    // Taking the request also empties it, so the Static below can only come from the line that
    // switches the mode on.
    EXPECT_EQ(take(presenter_ctx.update_state).kind, UpdateStateKind::Stream) << "nothing asked for";
    run_line("DEV_MODE ON");
    EXPECT_TRUE(dev_mode);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    run_line("dev_mode off");
    EXPECT_FALSE(dev_mode);
}

TEST_F(ConsoleTest, CompleteAllLevelsShowsTheKindsItUnlocksInTheComponentMenu) {
    is_campaign = true;
    add_campaign_level("adder").unlocks_components = {com_xor_bit};
    add_campaign_level("cpu", LevelKind::architecture);
    load("cpu");
    // Builds the menu while the kind is still locked. Otherwise its absence below could simply
    // mean that no menu had been built yet.
    reload_component_menu(model_ctx, presenter_ctx, true);
    // A reference, because the command has to change this very menu; a copy would go on showing
    // the state before it.
    const auto& lookup = presenter_ctx.board.component_menu.menu.lookup;
    ASSERT_FALSE(lookup.contains({com_xor_bit, 0}));
    run_line("complete_all_levels");
    EXPECT_TRUE(lookup.contains({com_xor_bit, 0})) << "in the menu before the next level load";
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Preorder);
    EXPECT_TRUE(level_progress["adder"].completed);
}

TEST_F(ConsoleTest, TheLanguageKeepsItsCaseAndIsJoinedBySingleSpaces) {
    // The argument is read apart from the lower-cased words, since the language's name needs its
    // capitals. Runs of blanks and tabs shrink to one space and those at the end are dropped.
    EXPECT_EQ(language_argument("language Chinese \t  (Simplified)  "), "Chinese (Simplified)");
    EXPECT_EQ(read_console_line("LANGUAGE  Chinese (Simplified)").words,
              (std::vector<std::string>{"language", "chinese", "(simplified)"}));

    exe.write("translations/French.txt", "");
    // The name matches whatever its case, and the setting gets the spelling "French", not the
    // typed one. The file is empty but present, so nothing is fetched.
    run_line("language FRENCH");
    EXPECT_EQ(console().logs.back(), (ConsoleLog{"Language loaded.", clk_success}));
    EXPECT_EQ(get_progress_string(setting_language), "French");
    EXPECT_TRUE(console_calls().requests.empty());

    run_line("language Klingon");
    EXPECT_EQ(console().logs.back(),
              (ConsoleLog{"Language file \"" + exe.path("translations/klingon.txt") + "\" not found.", clk_error}));
    EXPECT_EQ(get_progress_string(setting_language), "French") << "unchanged";

    // A known language without a file gets an empty one and its entries are fetched.
    run_line("language Chinese   (Simplified)");
    EXPECT_EQ(console().logs.back(), (ConsoleLog{"Language loaded.\nFetching translation", clk_success}));
    EXPECT_TRUE(exe.exists("translations/Chinese (Simplified).txt"));
    ASSERT_EQ(console_calls().requests.size(), 1u);
    EXPECT_EQ(console_calls().requests[0].kind, req_fetch_translation);
    // The three blanks typed have become one, in the request as in the file's name.
    EXPECT_EQ(console_calls().requests[0].fetch_lang_name, "Chinese (Simplified)");
    EXPECT_TRUE(console().waiting);
}

TEST_F(ConsoleTest, ABlankLineShowsTheUsageOnceAndIsNotRecorded) {
    // Pins the length and the ending of the usage text, so any edit that changes its length has to
    // update the number here.
    EXPECT_EQ(CONSOLE_USAGE.size(), 1107u);
    EXPECT_TRUE(CONSOLE_USAGE.ends_with("current language\n\n"));
    run_line("");
    run_line("   \t ");
    // The second blank line adds nothing, because the usage is already the newest entry.
    EXPECT_EQ(console().logs, (std::vector<ConsoleLog>{{std::string(CONSOLE_USAGE), clk_info}}));
    EXPECT_TRUE(console().history.empty());
    run_line("frobnicate");
    run_line("");
    // The four entries are the first usage, the echoed line, its error reply and the usage again.
    ASSERT_EQ(console().logs.size(), 4u);
    EXPECT_EQ(console().logs.back().kind, clk_info) << "shown again after another entry";
    EXPECT_EQ(console().history_index, 1);
}

TEST_F(ConsoleTest, ClearEmptiesTheLogAndQuitClosesWithoutAnEntry) {
    run_line("frobnicate");
    run_line("clear");
    // The command's own echo goes too, but the history keeps both lines.
    EXPECT_TRUE(console().logs.empty());
    EXPECT_EQ(console().history, (std::vector<std::string>{"frobnicate", "clear"}));
    for (const char* line : {"q", "QUIT"}) {
        SCOPED_TRACE(line);
        // The previous quit line has cleared the flag, so it is set again to let the next one
        // prove that it closes the console.
        open = true;
        run_line(line);
        EXPECT_FALSE(open);
        EXPECT_TRUE(console().logs.empty());
    }
    // The lines that quit are recorded as well: frobnicate, clear, q and QUIT.
    EXPECT_EQ(console().history.size(), 4u);
}

}  // namespace
}  // namespace korvella::test
