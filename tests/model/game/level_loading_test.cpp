/*
 * Drives load_level against a campaign and a save folder on disk, then checks the path globals,
 * the level records, the board in model_ctx and the files left behind. The fixture adds two
 * campaign levels before it starts the game model, and its helpers gather the globals into values
 * that one EXPECT can compare. Boards with a single part act as markers: the kind of that part
 * tells which circuit file was opened. Several tests load twice and change files or records in
 * between, because what the second load keeps, replaces or reports is the point.
 */
#include "model/game/utilities/level_loading.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/board/board_data_fixture.hpp"
#include "model/game/game_fixture.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;
using namespace game_test;

// Each id is both the folder name below the campaign and the name handed to load_level.
constexpr const char* STORY = "story";
constexpr const char* CPU = "cpu";

// Besides the test campaign: a read-only level and an architecture level.
class LevelLoading : public GameTest {
protected:
    // The level files have to be on disk before start_without_threads: no test reads the campaign
    // again later, yet the tests expect load_level to find both levels.
    void SetUp() override {
        GameTest::SetUp();
        write_text(campaign_name + "/" + STORY + "/meta.txt", "kind = misc\nsize = 16\n");
        write_circuit(campaign_name + "/" + STORY + "/circuit.data", story_board(com_not_bit));
        write_text(campaign_name + "/" + CPU + "/meta.txt",
                   "kind = architecture\nsize = 16\ndefault_architecture = `MyCpu`\n");
        write_text(campaign_name + "/" + CPU + "/default.isa", "[instructions]\n");
        start_without_threads();
    }

    // A board with one part at {1, 1}. Files that differ only in this kind can be told apart after
    // a load with first_kind.
    static Schematic story_board(ComponentKind kind) {
        return board_test::schematic_of({board_test::part(kind, {1, 1})});
    }
    // Entries of kind com_none are passed over, so an empty slot ahead of the part does not hide
    // it. com_none as the result means the board has no parts.
    ComponentKind first_kind() const {
        for (const Component& component : model_ctx.schematic.components) {
            if (component.kind != com_none) return component.kind;
        }
        return com_none;
    }
    // Looks a fixed part up by its permanent id. The kind is tested too, so an empty slot that
    // still carries the id does not count.
    bool on_board(PermanentId permanent_id) const {
        for (const Component& component : model_ctx.schematic.components) {
            if (component.kind != com_none && component.permanent_id == permanent_id) return true;
        }
        return false;
    }
    // Gathers the three path globals in the field order of LevelSavePaths (level, architecture,
    // schematic), so one comparison covers them all.
    LevelSavePaths paths() const { return {global_save_level_path, global_save_arch_path, global_save_schematic_path}; }
    std::string level_folder(const std::string& level_id) const { return saved("schematics/" + level_id + "/"); }
};

// A fresh level gets its record and "Default", a copy of the level's own circuit with its fixed parts.
TEST_F(LevelLoading, AFreshLevelOpensACopyOfItsCircuit) {
    load_level(model_ctx, INVERTER);
    EXPECT_EQ(loaded_level, INVERTER);
    // The three -1 values stand for "no score yet"; the score list is empty as well.
    EXPECT_EQ(level_progress.at(INVERTER), (LevelProgress{false, "Default", -1, -1, -1, {}, false}));
    // The test never saves, so finding the line in levels.txt shows that load_level itself wrote
    // the new record.
    EXPECT_NE(read_text(saved("levels.txt")).find("\"inverter\",false,\"Default\","), std::string::npos);
    const std::string folder = level_folder(INVERTER) + "Default/";
    // For an ordinary level the architecture path and the schematic path are the same folder; they
    // only part for architecture levels.
    EXPECT_EQ(paths(), (LevelSavePaths{level_folder(INVERTER), folder, folder}));
    EXPECT_TRUE(fs::exists(folder + "circuit.data"));
    EXPECT_TRUE(on_board(INVERTER_INPUT));
    EXPECT_TRUE(on_board(INVERTER_OUTPUT));
    EXPECT_EQ(model_ctx.schematic.level_size, 16);
    EXPECT_EQ(get_progress_string(setting_current_level), INVERTER);
    EXPECT_EQ(get_command_setting(ctl_cycle_speed_ms), -1);  // the circuit's own speed
}

// The default program and instruction set come once; the player's edits stay.
TEST_F(LevelLoading, ShippedFilesAreCopiedOnce) {
    load_level(model_ctx, ADDER_ISA);
    const std::string folder = level_folder(ADDER_ISA) + "Default/";
    EXPECT_EQ(read_text(folder + "new_program.asm"), DEFAULT_PROGRAM);
    EXPECT_EQ(read_text(folder + "spec.isa"), ADDER_ISA_SPEC);
    // Both files get contents that differ from the shipped ones, so a second copy during the next
    // load would show at once.
    write_text(folder + "new_program.asm", "edited");
    write_text(folder + "spec.isa", "edited spec");
    load_level(model_ctx, ADDER_ISA);
    EXPECT_EQ(read_text(folder + "new_program.asm"), "edited");
    EXPECT_EQ(read_text(folder + "spec.isa"), "edited spec");
}

// Read-only levels show the campaign's circuit, whatever the save folder holds; not in developer mode.
TEST_F(LevelLoading, AReadOnlyLevelReadsTheCampaignsCircuit) {
    load_level(model_ctx, STORY);
    EXPECT_EQ(first_kind(), com_not_bit);
    // The save folder now holds an AND where the campaign has a NOT. The next load must still show
    // the NOT, which proves that the saved file is not consulted.
    write_circuit(level_folder(STORY) + "Default/circuit.data", story_board(com_and_bit));
    load_level(model_ctx, STORY);
    EXPECT_EQ(first_kind(), com_not_bit);
    // Nothing on disk changes between the last two loads, so the switch to the AND comes from
    // dev_mode alone.
    dev_mode = true;
    load_level(model_ctx, STORY);
    EXPECT_EQ(first_kind(), com_and_bit);
}

// All architecture levels share one folder per architecture; the level's own files go below it.
TEST_F(LevelLoading, AnArchitectureLevelKeepsItsFilesBelowTheArchitecture) {
    // The architecture exists before the level is first opened, under the name given as
    // default_architecture in the level's meta.txt. Its board and spec therefore count as the
    // player's own.
    write_circuit(saved("schematics/architecture/MyCpu/circuit.data"), story_board(com_and_bit));
    write_text(saved("schematics/architecture/MyCpu/spec.isa"), "player's spec");
    load_level(model_ctx, CPU);
    const std::string architectures = saved("schematics/architecture/");
    EXPECT_EQ(level_progress.at(CPU).selected_schematic, "MyCpu");
    EXPECT_EQ(loaded_architecture, "MyCpu");
    // The level id is the last folder of the schematic path: architecture/MyCpu/ belongs to all
    // architecture levels, architecture/MyCpu/cpu/ to this one.
    EXPECT_EQ(paths(), (LevelSavePaths{architectures, architectures + "MyCpu/", architectures + "MyCpu/cpu/"}));
    EXPECT_TRUE(fs::is_directory(architectures + "MyCpu/cpu"));
    EXPECT_EQ(first_kind(), com_and_bit);
    // The level ships a default.isa, but an existing spec.isa wins over it.
    EXPECT_EQ(read_text(architectures + "MyCpu/spec.isa"), "player's spec");
    EXPECT_EQ(get_progress_string(setting_current_level), CPU);
}

// A selection that is gone opens the first listed schematic, which becomes the selection.
TEST_F(LevelLoading, AVanishedSelectionOpensTheFirstListedSchematic) {
    load_level(model_ctx, INVERTER);
    // "Second" has an empty board while "Default" has the fixed parts, so finding INVERTER_INPUT
    // below shows which of the two was opened.
    write_circuit(level_folder(INVERTER) + "Second/circuit.data", board_test::schematic_of({}));
    // Only the record in memory is changed; no folder "Gone" is ever made, and the last check
    // makes sure the load does not create one.
    level_progress.at(INVERTER).selected_schematic = "Gone";
    load_level(model_ctx, INVERTER);
    EXPECT_EQ(level_progress.at(INVERTER).selected_schematic, "Default");
    EXPECT_EQ(global_save_arch_path, level_folder(INVERTER) + "Default/");
    EXPECT_TRUE(on_board(INVERTER_INPUT));
    EXPECT_FALSE(fs::exists(level_folder(INVERTER) + "Gone"));
}

// With no architecture chosen yet (as in the sandbox on a fresh save) the first one is made and opened; the
// architectures' folder gets no stray level folder or instruction set beside it.
TEST_F(LevelLoading, AFreshArchitectureLevelLeavesNoStrayFiles) {
    // Clears both sources of a name, the level's own default and the architecture loaded last.
    // With either one left, that name would be used in place of "Overture".
    campaign.levels.at(CPU).default_architecture.clear();
    loaded_architecture.clear();
    load_level(model_ctx, CPU);
    const std::string architectures = saved("schematics/architecture/");
    EXPECT_EQ(level_progress.at(CPU).selected_schematic, "Overture");
    EXPECT_EQ(global_save_schematic_path, architectures + "Overture/cpu/");
    EXPECT_TRUE(fs::is_directory(architectures + "Overture/cpu"));
    EXPECT_TRUE(fs::exists(architectures + "Overture/spec.isa"));
    // Comparing the whole set of names catches any extra entry, such as a "cpu" folder or a
    // spec.isa directly below architecture/.
    std::set<std::string> entries{};
    for (const fs::directory_entry& entry : fs::directory_iterator(architectures)) {
        entries.insert(entry.path().filename().string());
    }
    EXPECT_EQ(entries, std::set<std::string>{"Overture"});
}

// An unknown id is reported on stdout and leaves the open level as it was, without sending a
// request.
TEST_F(LevelLoading, AnUnknownLevelChangesNothing) {
    load_level(model_ctx, INVERTER);
    // Empties the channel first. Requests left over from loading the inverter would otherwise make
    // the has_message check at the end fail.
    while (try_receive(request_channel())) {
    }
    testing::internal::CaptureStdout();
    load_level(model_ctx, "nope");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Level 'nope' not found\n");
    EXPECT_EQ(loaded_level, INVERTER);
    EXPECT_FALSE(has_message(request_channel()));
}

// "main" does become the loaded level, but the stored setting keeps the last level opened before
// it, so the two values differ on purpose after this load.
TEST_F(LevelLoading, TheCampaignMapIsNotTheLevelToOpenNextTime) {
    load_level(model_ctx, INVERTER);
    load_level(model_ctx, "main");
    EXPECT_EQ(loaded_level, "main");
    EXPECT_EQ(get_progress_string(setting_current_level), INVERTER);
}

// A file of a newer version is never saved over; a damaged one is set aside first.
TEST_F(LevelLoading, ACircuitThatCannotBeReadWholeIsKept) {
    // The first load creates the "Default" folder and its circuit.data, which the test then
    // overwrites.
    load_level(model_ctx, INVERTER);
    const std::string file = level_folder(INVERTER) + "Default/circuit.data";
    const ByteString newer = board_test::newer_version_file();
    write_text(file, std::string(newer.begin(), newer.end()));
    testing::internal::CaptureStdout();
    load_level(model_ctx, INVERTER);
    // no_save is what protects the newer file: the load succeeds as a call, but the board must not
    // be written back over contents it could not read in full.
    EXPECT_TRUE(model_ctx.no_save);
    EXPECT_EQ(read_text(file), std::string(newer.begin(), newer.end()));

    const ByteString damaged = board_test::damaged_file();
    write_text(file, std::string(damaged.begin(), damaged.end()));
    // Here no_save goes back to false, since the damaged bytes already have a copy under the name
    // ending in _broken and saving can lose nothing.
    load_level(model_ctx, INVERTER);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(model_ctx.no_save);
    EXPECT_EQ(read_text(file + "_broken"), std::string(damaged.begin(), damaged.end()));
}

// The newest backup that reads whole stands in for a damaged circuit, and the player is told which, naming the
// kept file; without one the notice says so. A good file read next has no notice.
TEST_F(LevelLoading, ADamagedCircuitGivesWayToItsNewestReadableBackup) {
    load_level(model_ctx, INVERTER);
    const std::string folder = level_folder(INVERTER) + "Default/";
    const ByteString damaged = board_test::damaged_file();
    const std::string damaged_text(damaged.begin(), damaged.end());
    // The lower number is the newer backup. Number 0 is damaged, 1 and 2 are readable with
    // different parts, so an AND on the board means that 0 was skipped and 1 was taken before 2.
    write_text(folder + "circuit_backup_0.data", damaged_text);
    write_circuit(folder + "circuit_backup_1.data", story_board(com_and_bit));
    write_circuit(folder + "circuit_backup_2.data", story_board(com_or_bit));
    write_text(folder + "circuit.data", damaged_text);
    testing::internal::CaptureStdout();
    load_level(model_ctx, INVERTER);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(first_kind(), com_and_bit);
    EXPECT_EQ(model_ctx.load_notice,
              "Your circuit's file could not be read, so its newest readable backup "
              "\"circuit_backup_1.data\" was loaded. The damaged file was kept as \"" +
                  folder + "circuit.data_broken\".");
    EXPECT_NE(log.find("Loading the backup circuit_backup_1.data in place of " + folder + "circuit.data"),
              std::string::npos)
        << log;
    EXPECT_FALSE(model_ctx.no_save);
    EXPECT_EQ(read_text(folder + "circuit.data_broken"), damaged_text);
    EXPECT_EQ(read_text(folder + "circuit_backup_0.data"), damaged_text);  // backups are left as they are

    // Second round, with no backups. The name circuit.data_broken is still taken from the first
    // round, so the damaged file now goes to circuit.data_broken_1.
    for (int i = 0; i < 3; ++i) fs::remove(folder + "circuit_backup_" + std::to_string(i) + ".data");
    write_text(folder + "circuit.data", damaged_text);
    testing::internal::CaptureStdout();
    load_level(model_ctx, INVERTER);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(model_ctx.load_notice,
              "Your circuit's file could not be read and no readable backup was found. The "
              "damaged file was kept as \"" +
                  folder + "circuit.data_broken_1\".");

    // A readable file clears the notice of the load before it; a stale notice would otherwise be
    // shown for a good circuit.
    write_circuit(folder + "circuit.data", story_board(com_or_bit));
    load_level(model_ctx, INVERTER);
    EXPECT_EQ(model_ctx.load_notice, "");
    EXPECT_FALSE(model_ctx.no_save);

    // Every name to set it aside under is taken: the file stays, and nothing is saved over it.
    write_text(folder + "circuit.data", damaged_text);
    // The earlier rounds left _broken and _broken_1 behind, so filling 2 to 999 uses up the
    // remaining names.
    for (int n = 2; n < 1000; ++n) write_text(folder + "circuit.data_broken_" + std::to_string(n), "");
    testing::internal::CaptureStdout();
    load_level(model_ctx, INVERTER);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(model_ctx.no_save);
    // With no free name the notice gives the path of circuit.data itself as the place where the
    // damaged file is kept.
    EXPECT_NE(model_ctx.load_notice.find("kept as \"" + folder + "circuit.data\""), std::string::npos);
}

// An architecture whose file is damaged, with no backup, is set aside by the listing and another one opens in
// its place: the player is told which, and where the damaged file was kept.
TEST_F(LevelLoading, ADamagedArchitectureLeftOutOfTheListingIsNamedInTheNotice) {
    const std::string architectures = saved("schematics/architecture/");
    const ByteString damaged = board_test::damaged_file();
    const std::string damaged_text(damaged.begin(), damaged.end());
    // MyCpu is the level's default architecture, so it is the one the load would open if its file
    // could be read.
    write_text(architectures + "MyCpu/circuit.data", damaged_text);
    write_circuit(architectures + "Other/circuit.data", story_board(com_and_bit));
    testing::internal::CaptureStdout();
    load_level(model_ctx, CPU);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(level_progress.at(CPU).selected_schematic, "Other");
    EXPECT_EQ(first_kind(), com_and_bit);
    EXPECT_EQ(read_text(architectures + "MyCpu/circuit.data_broken"), damaged_text);
    EXPECT_EQ(model_ctx.load_notice, "The file of your schematic \"MyCpu\" could not be read and no readable backup "
                                     "was found, so \"Other\" was opened. The damaged file was kept as \"" +
                                         architectures + "MyCpu/circuit.data_broken\".");
    // The selection is "Other" by now and its file is good, so the second load has nothing to
    // report.
    load_level(model_ctx, CPU);
    EXPECT_EQ(model_ctx.load_notice, "");
}

// One row for new_level_progress: the level's properties that matter and the record expected from
// them.
struct NewRecordCase {
    const char* name;
    LevelKind kind;
    bool no_score;
    const char* default_architecture;
    LevelProgress expected;
};

// The architecture loaded last is "Last" in every row. It is ignored for ordinary levels, loses to
// the level's own default "Mine" and is used only when that default is empty. A level without
// score starts at 0, not at -1.
const NewRecordCase NEW_RECORD_CASES[] = {
    {"an ordinary level", LevelKind::sequential, false, "", {false, "Default", -1, -1, -1, {}, false}},
    {"a level without score", LevelKind::misc, true, "", {false, "Default", 0, 0, 0, {}, false}},
    {"an architecture with its own default",
     LevelKind::architecture,
     false,
     "Mine",
     {false, "Mine", -1, -1, -1, {}, false}},
    {"an architecture takes the one loaded last",
     LevelKind::architecture,
     false,
     "",
     {false, "Last", -1, -1, -1, {}, false}},
};

TEST(NewLevelProgress, FirstSchematicAndNoScore) {
    // Set before the loop because new_level_progress reads this global in addition to the level it
    // is given.
    loaded_architecture = "Last";
    for (const NewRecordCase& c : NEW_RECORD_CASES) {
        SCOPED_TRACE(c.name);
        Level level{};
        level.kind = c.kind;
        level.no_score = c.no_score;
        level.default_architecture = c.default_architecture;
        EXPECT_EQ(new_level_progress(level), c.expected);
    }
    // The global outlives the test, so it is emptied again for the tests that follow.
    loaded_architecture.clear();
}

TEST(LevelSavePaths, ByKind) {
    // One level goes through three kinds with the same id and schematic name, so only the kind can
    // change the paths.
    Level level{};
    level.level_id = "lvl";
    level.kind = LevelKind::sequential;
    EXPECT_EQ(level_save_paths("/s", level, "A"),
              (LevelSavePaths{"/s/schematics/lvl/", "/s/schematics/lvl/A/", "/s/schematics/lvl/A/"}));
    // A preview keeps its own level folder, but its schematic path goes one step deeper, into a
    // fixed folder "sandbox" below the architecture.
    level.kind = LevelKind::preview_architecture;
    EXPECT_EQ(level_save_paths("/s", level, "A"),
              (LevelSavePaths{"/s/schematics/lvl/", "/s/schematics/lvl/A/", "/s/schematics/lvl/A/sandbox/"}));
    // Here the shared folder "architecture" takes the place of the level id, and the id moves to
    // the end of the schematic path.
    level.kind = LevelKind::architecture;
    EXPECT_EQ(level_save_paths("/s", level, "A"),
              (LevelSavePaths{"/s/schematics/architecture/", "/s/schematics/architecture/A/",
                              "/s/schematics/architecture/A/lvl/"}));
}

}  // namespace
}  // namespace korvella
