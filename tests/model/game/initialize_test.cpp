/*
 * Runs the whole start-up against a scratch save folder and checks what it leaves on disk and in
 * the model's globals. A test first writes the files an earlier run would have left, then calls
 * start, which also captures the log, and restart where the next run matters. Whether settings.txt
 * exists decides between a first launch and a later start, so many tests write or remove it on
 * purpose. Files must be in place before start, because it reads them once; the failure tests
 * expect the GameStartupError to come through start.
 */
#include "model/game/initialize.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/board/board_data_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/game/game_fixture.hpp"
#include "model/store/language_files.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;
using game_test::GameTest;

class GameInitialize : public GameTest {
protected:
    void write_saved(const std::string& name, const std::string& text) const {
        game_test::write_text(saved(name), text);
    }
    bool has(const std::string& name) const { return fs::exists(saved(name)); }
};

TEST_F(GameInitialize, AFactoryResetMakesTheStartAFirstLaunch) {
    // The marker's presence is what asks for the reset; it is written empty.
    write_saved("factory_reset.tmp", "");
    // A stored German would win over the store's French if the settings survived, so French below
    // proves that they were deleted first.
    write_saved("settings.txt", "setting_language = German\n");
    write_saved("levels.txt", "inverter,true,Default,1&1&1\n");
    write_saved("schematics/inverter/Default/circuit.data", "x");
    // The translations folder lies outside the save folder, so the reset leaves this file alone
    // and the new first launch can load it.
    game_test::write_text(translations() + "French.txt", "$1 Bonjour\n");

    start("French");

    EXPECT_FALSE(has("factory_reset.tmp"));
    EXPECT_FALSE(has("levels.txt"));
    EXPECT_FALSE(has("schematics/inverter"));
    EXPECT_TRUE(fs::is_directory(saved("schematics/foundry")));
    EXPECT_TRUE(fs::is_directory(saved("schematics/architecture")));
    EXPECT_EQ(get_progress_string(setting_language), "French");
    EXPECT_EQ(translate(TEXT_ID_BASE + 1, "Hello"), "Bonjour");
    ASSERT_TRUE(level_progress.contains("foundry"));
    // The record a first launch gives the foundry: not completed, schematic "ALU", best values 0
    // and no scores.
    EXPECT_EQ(level_progress.at("foundry"), (LevelProgress{false, "ALU", 0, 0, 0, {}, false}));
    EXPECT_FALSE(level_progress.contains("inverter"));
    EXPECT_EQ(campaign.levels.at("inverter").kind, LevelKind::combinational);
    EXPECT_EQ(campaign.levels.at("latch").prerequisites, std::vector<std::string>{"inverter"});
    EXPECT_TRUE(is_compile_thread_running());
    EXPECT_TRUE(is_networking_thread_running());
}

TEST_F(GameInitialize, AFactoryResetMarkerAloneIsDeleted) {
    write_saved("factory_reset.tmp", "");
    start();
    EXPECT_FALSE(has("factory_reset.tmp"));
    // Nothing but the marker was there before, so this settings file was written by the start
    // itself.
    EXPECT_TRUE(has("settings.txt"));
}

struct StoreLanguageCase {
    // The name the store reports, then the language setting expected after a first launch; empty
    // means that it was not adopted.
    const char* store_language;
    const char* language;
    int64_t pan_up, pan_left, console;
};

// French (99 %) and German (95 %) are adopted, Polish (80 %) and a name the table lacks are not; only French
// moves the pan and console keys (Z, Q, A instead of W, A, Q).
const StoreLanguageCase STORE_LANGUAGE_CASES[] = {
    {"French", "French", 0x3c000000, 0x33000000, 0x23000000},
    {"German", "German", 0x39000000, 0x23000000, 0x33000000},
    {"Polish", "", 0x39000000, 0x23000000, 0x33000000},
    {"Klingon", "", 0x39000000, 0x23000000, 0x33000000},
};

TEST_F(GameInitialize, AFirstLaunchFollowsTheStoreLanguage) {
    // Polish gets a file too, so that its rejection comes from the table's percentage and not from
    // a missing file.
    for (const char* language : {"French", "German", "Polish"}) {
        game_test::write_text(translations() + language + ".txt", "$1 text\n");
    }
    for (const StoreLanguageCase& c : STORE_LANGUAGE_CASES) {
        SCOPED_TRACE(c.store_language);
        // Without the settings file of the previous round, each start is a first launch again.
        fs::remove_all(save_path());
        restart(c.store_language);
        EXPECT_EQ(get_progress_string(setting_language), c.language);
        EXPECT_EQ(get_progress_int(setting_shortcut_pan_up), c.pan_up);
        EXPECT_EQ(get_progress_int(setting_shortcut_pan_left), c.pan_left);
        EXPECT_EQ(get_progress_int(setting_shortcut_console), c.console);
    }
    // A later start keeps the language, whatever the store says.
    restart("French");
    // The last round, Klingon, left a settings file with an empty language. That counts as a
    // stored choice, so French is not adopted now.
    EXPECT_EQ(get_progress_string(setting_language), "");
    // With the save folder gone French is adopted, and the German start after it must leave both
    // the language and the French keys as they are.
    fs::remove_all(save_path());
    restart("French");
    restart("German");
    EXPECT_EQ(get_progress_string(setting_language), "French");
    EXPECT_EQ(get_progress_int(setting_shortcut_pan_up), 0x3c000000);
}

// Only a known language's name becomes a path, and only an existing file keeps the setting.
TEST_F(GameInitialize, AStoredLanguageWithoutItsFileIsCleared) {
    // This file exists, yet Klingon is not a known language. Of the names below, Russian is known
    // but has no file, and the last one would lead back to this very file if it were used as a
    // path.
    game_test::write_text(translations() + "Klingon.txt", "$1 nuqneH\n");
    for (const char* stored : {"Russian", "Klingon", "../translations/Klingon"}) {
        SCOPED_TRACE(stored);
        fs::remove_all(save_path());
        write_saved("settings.txt", std::string("setting_language = ") + stored + "\n");
        restart();
        EXPECT_EQ(get_progress_string(setting_language), "");
        EXPECT_EQ(translate(TEXT_ID_BASE + 1, "Hello"), "Hello");
        // The cleared value must reach the file too, or the next start would read the bad name
        // again.
        EXPECT_NE(game_test::read_text(saved("settings.txt")).find("setting_language = \n"), std::string::npos);
    }
}

TEST_F(GameInitialize, ALevelRecordReplacesTheFirstLaunchFoundryRecord) {
    // There is no settings.txt, so this is still a first launch and the "ALU" record is made as
    // well; the stored one has to win.
    write_saved("levels.txt", "foundry,true,CPU,\n");
    start();
    // The score field after the last comma is empty, so the three best values are -1, not the 0 of
    // the first-launch record.
    EXPECT_EQ(level_progress.at("foundry"), (LevelProgress{true, "CPU", -1, -1, -1, {}, false}));
}

// Three scores of a completed level that unlocks two kinds: six costs, kind by kind; a level not completed,
// one without a record and the sandbox and foundry earn none.
TEST_F(GameInitialize, SolvedLevelsEarnTheirComponentsCosts) {
    write_saved("levels.txt",
                "inverter,true,Default,2&7&1|3&5&1|4&4&2\n"
                "latch,false,Default,1&1&1\n");
    start();
    // A score is written gate&delay&cycle and a cost takes the first two: 2&7&1 becomes {2, 7}.
    // The latch has a score but is not completed, so it adds nothing.
    const std::vector<std::pair<ComponentKind, Cost>> expected = {
        {com_xor_bit, {2, 7}},  {com_xor_bit, {3, 5}},  {com_xor_bit, {4, 4}},
        {com_xnor_bit, {2, 7}}, {com_xnor_bit, {3, 5}}, {com_xnor_bit, {4, 4}},
    };
    EXPECT_EQ(earned_costs(), expected);
    const std::vector<Cost> frontier = get_frontier(*cost_store_snapshot(), com_xnor_bit);
    // None of the three beats another, as the gates rise 2, 3, 4 while the delays fall 7, 5, 4.
    // All must be on the frontier, in whatever order it keeps them.
    for (const Cost& cost : {Cost{2, 7}, Cost{3, 5}, Cost{4, 4}}) {
        EXPECT_NE(std::find(frontier.begin(), frontier.end(), cost), frontier.end());
    }

    // The utility levels are made completed, scored and unlocking, so that being a utility level
    // is the one reason left for earning nothing.
    for (const std::string& utility : UTILITY_LEVELS) {
        campaign.levels[utility].level_id = utility;
        campaign.levels[utility].unlocks_components = {com_not_bit};
        level_progress[utility] = {true, "Default", 1, 1, 1, {{1, 1, 1}}, false};
    }
    EXPECT_EQ(earned_costs(), expected);
}

TEST_F(GameInitialize, CustomComponentsLoadAfterTheOnesTheyUse) {
    const int64_t base = board_test::unique_custom_id();
    const int64_t user = board_test::unique_custom_id();
    const int64_t clash = board_test::unique_custom_id();
    // Writes a component's circuit where the foundry keeps it; the folder name is also the name
    // the log uses.
    auto write_custom = [&](const std::string& name, int64_t custom_id, std::vector<Component> parts) {
        const ByteString file = board_test::schematic_file(custom_id, board_test::schematic_of(parts));
        game_test::write_text(saved("schematics/foundry/" + name + "/circuit.data"),
                              std::string(file.begin(), file.end()));
    };
    // The folder names put the user before the component it is built from, so a single pass in
    // name order would not find the base yet.
    write_custom("a_user", user, {board_test::custom_part(base, {0, 40})});
    write_custom("b_base", base, {board_test::part(com_xor_bit, {0, 0})});
    // Two inputs on one cell of the component's face: it cannot be built.
    write_custom("c_clash", clash, {board_test::part(com_cc_input, {1, 0}), board_test::part(com_cc_input, {8, 0})});
    write_saved("settings.txt", "setting_language = \n");

    start();

    // The base's parts are counted through to its user: one xor gate, and no entry for the custom
    // component itself.
    EXPECT_EQ(get_custom_prototype(user).uses, (std::map<ComponentKind, int64_t>{{com_xor_bit, 1}}));
    EXPECT_TRUE(in_custom_prototypes(base));
    size_t failures = 0;
    // Each search begins one character after the last hit, so every message is counted once and
    // the loop ends at npos.
    for (size_t at = log_text.find("Failed to load custom prototype"); at != std::string::npos;
         at = log_text.find("Failed to load custom prototype", at + 1)) {
        ++failures;
    }
    // One message in all: the user waiting for its base must not be logged as a failure.
    EXPECT_EQ(failures, 1u);
    EXPECT_NE(log_text.find("Failed to load custom prototype c_clash\n"), std::string::npos);
    // The fixture's reset leaves the custom prototypes in place, so the test removes its own.
    for (int64_t custom_id : {user, base, clash}) custom_prototypes_del(custom_id);
}

// "latch" has a Default and no old_Default; "inverter" has both and keeps its circuit; the architecture
// folder and a folder that is no level are left alone.
TEST_F(GameInitialize, AnOldSaveIsConvertedOnce) {
    write_saved("settings.txt", "setting_language = \n");
    // This file marks the save as an old one. The conversion renames it to _progress.dat, so the
    // next start does not find it.
    write_saved("progress.dat", "old");
    write_saved("schematics/latch/Default/circuit.data", "player's latch");
    write_saved("schematics/latch/Default/program.asm", "nop");
    write_saved("schematics/inverter/Default/circuit.data", "player's inverter");
    write_saved("schematics/inverter/old_Default/circuit.data", "older inverter");
    write_saved("schematics/architecture/Default/circuit.data", "cpu");
    write_saved("schematics/unknown/Default/circuit.data", "other");

    start();

    const std::string latch = campaign_name + "/latch/circuit.data";
    EXPECT_FALSE(has("progress.dat"));
    EXPECT_EQ(game_test::read_text(saved("_progress.dat")), "old");
    EXPECT_EQ(game_test::read_text(saved("schematics/latch/old_Default/circuit.data")), "player's latch");
    EXPECT_TRUE(has("schematics/latch/old_Default/program.asm"));
    // The player's folder was moved aside as a whole, and the new Default starts from the
    // campaign's circuit.
    EXPECT_EQ(game_test::read_text(saved("schematics/latch/Default/circuit.data")), game_test::read_text(latch));
    EXPECT_EQ(board_test::file_names(saved("schematics/latch/Default")), std::vector<std::string>{"circuit.data"});
    EXPECT_EQ(game_test::read_text(saved("schematics/inverter/Default/circuit.data")), "player's inverter");
    EXPECT_EQ(game_test::read_text(saved("schematics/inverter/old_Default/circuit.data")), "older inverter");
    EXPECT_EQ(game_test::read_text(saved("schematics/architecture/Default/circuit.data")), "cpu");
    EXPECT_FALSE(has("schematics/architecture/old_Default"));
    EXPECT_FALSE(has("schematics/unknown/old_Default"));
    for (const std::string& folder : OLD_COMPONENT_FOLDERS) {
        EXPECT_TRUE(fs::is_directory(saved("schematics/foundry/old_components/" + folder)));
    }

    // A changed circuit shows whether the second start touches the folder: it must keep "edited",
    // and old_Default must still hold the circuit from before the conversion.
    write_saved("schematics/latch/Default/circuit.data", "edited");
    restart();
    EXPECT_EQ(game_test::read_text(saved("schematics/latch/Default/circuit.data")), "edited");
    EXPECT_EQ(game_test::read_text(saved("schematics/latch/old_Default/circuit.data")), "player's latch");
}

TEST_F(GameInitialize, PreviewFoldersDoNotSurviveARestart) {
    // The folders are written as an earlier run would have left them, so one start is enough to
    // show the clean-up.
    write_saved("schematics/preview_architecture/hub/circuit.data", "x");
    write_saved("schematics/preview_foundry/hub/circuit.data", "x");
    start();
    EXPECT_FALSE(has("schematics/preview_architecture"));
    EXPECT_FALSE(has("schematics/preview_foundry"));
}

TEST_F(GameInitialize, ACampaignWithoutLevelsStopsStartUp) {
    fs::remove_all(campaign_name);
    // The campaign folder is there but empty, so the error is about missing levels and not about a
    // missing folder.
    fs::create_directories(campaign_name);
    try {
        start();
        FAIL() << "start-up went on without levels";
    } catch (const GameStartupError& error) {
        EXPECT_STREQ(error.what(), "Level files not found");
    }
    // Start-up failed before it got to the worker thread, so none is left running.
    EXPECT_FALSE(is_compile_thread_running());
}

// A file-system failure names the step and the path, in one line.
TEST_F(GameInitialize, AFileSystemFailureStopsStartUpAtItsStep) {
    // A folder with the name of the records file exists but cannot be read as a file, which makes
    // step 8 fail without any change of permissions.
    fs::create_directories(saved("levels.txt"));
    try {
        start();
        FAIL() << "start-up read a folder as the level records";
    } catch (const GameStartupError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Start-up stopped at step 8 (level records): Not a file: " + saved("levels.txt"));
    }
    EXPECT_TRUE(has("settings.txt"));  // the steps before it stay done
}

}  // namespace
}  // namespace korvella
