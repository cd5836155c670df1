/*
 * Checks how the schematics of a level are found in the save folder and how a built-in one is made
 * when none is there. Most tests lay out files below the scratch folder, call
 * architecture_get_all() through listed() and compare the names returned with what is then on
 * disk. Listing is not read-only: it can create a schematic from the level's template in the
 * campaign folder, and it can set a damaged architecture aside. Creating a schematic under a
 * chosen name is tested directly.
 */
#include "model/game/utilities/schematic_folders.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/board/board_data_fixture.hpp"
#include "model/board/schematics.hpp"
#include "model/core/model_state.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class SchematicFolders : public testing::Test {
protected:
    void SetUp() override {
        campaign_name = scratch.path("campaign");
        level.level_id = "adder";
        level.kind = LevelKind::sequential;
        // The id "cpu" names only the template folder of this level; its saved schematics go to
        // the shared "architecture" folder.
        architecture.level_id = "cpu";
        architecture.kind = LevelKind::architecture;
    }
    void TearDown() override {
        // Both are globals that outlive the fixture, so they are put back for the tests that
        // follow.
        campaign_name = "campaign";
        level_progress.clear();
    }

    std::string root() const { return scratch.path("save"); }
    std::string level_folder() const { return root() + "/schematics/adder"; }
    // Relative to the scratch folder, as its read and write helpers take it, whereas
    // level_folder() gives the full path of the same place.
    std::string in_level(const std::string& name) const { return "save/schematics/adder/" + name; }
    // The level's template circuit: one NOT gate.
    void write_template(const std::string& level_id) const {
        fs::create_directories(campaign_name + "/" + level_id);
        save_state(campaign_name + "/" + level_id + "/circuit.data",
                   board_test::schematic_of({board_test::part(com_not_bit, {2, 3})}), 5, 0, "", 0, ss_never_uploaded);
    }
    // The count tells the sources apart: 1 means the template's NOT gate, 0 means the empty
    // schematic.
    size_t parts_in(const std::string& circuit) const {
        return get_schematic_safe(scratch.path(circuit), false).second.schematic.components.size();
    }
    // Each call replaces log_text, so a test that lists twice sees only the log of the second
    // listing.
    Names listed(const Level& which, bool is_sandbox = false, bool binary_programming_complete = false) {
        testing::internal::CaptureStdout();
        Names names = architecture_get_all(root(), which, is_sandbox, binary_programming_complete);
        log_text = testing::internal::GetCapturedStdout();
        return names;
    }

    ScratchFolder scratch{};
    Level level{};
    Level architecture{};
    std::string log_text{};
};

TEST_F(SchematicFolders, FolderOfALevel) {
    EXPECT_EQ(architecture_get_dir("/save", level).value, "/save/schematics/adder");
    EXPECT_EQ(architecture_get_dir("/save", architecture).value, "/save/schematics/architecture");
    Level odd{};
    // The id is reduced to a plain folder name: from "../a:b" the dots, the slash and the colon go
    // and "ab" stays, so the folder cannot lie outside schematics.
    odd.level_id = "../a:b";
    EXPECT_EQ(architecture_get_dir("/save", odd).value, "/save/schematics/ab");
}

TEST_F(SchematicFolders, ALevelWithoutSchematicsGetsTheBuiltInOneFromItsTemplate) {
    write_template("adder");
    EXPECT_EQ(listed(level), Names{"Default"});
    EXPECT_EQ(parts_in(in_level("Default/circuit.data")), 1u);  // the NOT gate
    EXPECT_EQ(listed(level), Names{"Default"});                 // found, not made again
    EXPECT_EQ(log_text, "");
}

TEST_F(SchematicFolders, TheBuiltInName) {
    struct NameCase {
        const char* name;
        LevelKind kind;
        bool is_sandbox;
        bool binary_programming_complete;
        std::string builtin;
    };
    // "Overture" needs all three at once: an architecture, not the sandbox, and binary programming
    // not yet complete. Changing one of them gives "Default".
    const NameCase cases[] = {
        {"architecture", LevelKind::architecture, false, false, "Overture"},
        {"architecture after binary programming", LevelKind::architecture, false, true, "Default"},
        {"the sandbox as an architecture", LevelKind::architecture, true, false, "Default"},
        {"any other kind", LevelKind::isa_test, false, false, "Default"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The architecture cases share one save folder, so without this the second case would find
        // the first one's "Overture" instead of making its own.
        fs::remove_all(root());
        Level which{};
        which.level_id = "some_level";
        which.kind = c.kind;
        EXPECT_EQ(listed(which, c.is_sandbox, c.binary_programming_complete), Names{c.builtin});
    }
}

// No template is written here. The level still gets its "Default", with 0 components.
TEST_F(SchematicFolders, AMissingTemplateGivesTheEmptySchematic) {
    EXPECT_EQ(listed(level), Names{"Default"});
    EXPECT_EQ(parts_in(in_level("Default/circuit.data")), 0u);
}

// Group folders nest; a schematic inside a schematic, a circuit file or a plain file in the level folder and
// a name confinement would change are not listed.
TEST_F(SchematicFolders, TheWalkListsSchematicFoldersOnly) {
    for (const char* circuit :
         {"b/circuit.data", "group/z/circuit.data", "group/a/circuit.data", "group/a/inner/circuit.data",
          "circuit.data", "deep/er/est/circuit.data", "bad:name/circuit.data", "A/circuit.data"}) {
        // The files are empty: for this kind of level the presence of circuit.data is enough to
        // make a folder a schematic.
        scratch.write(in_level(circuit), "");
    }
    scratch.write(in_level("notes.txt"), "");
    fs::create_directories(level_folder() + "/empty_group");
    // The link points at a real schematic, yet "link" is missing from the names expected below:
    // links are not listed.
    fs::create_directory_symlink(level_folder() + "/b", level_folder() + "/link");
    // Names come back sorted, with upper case before lower case, whatever order the folders were
    // made in. "group/a/inner" is missing because the walk stops at "group/a", which is itself a
    // schematic.
    EXPECT_EQ(listed(level), (Names{"A", "b", "deep/er/est", "group/a", "group/z"}));
    EXPECT_EQ(log_text, "Schematic folder skipped, its name is not allowed: " + level_folder() + "/bad:name\n");
}

// A "Default" (in any case) holding no circuit, only the player's programs, gets the template beside them.
TEST_F(SchematicFolders, AFolderOfTheNameKeepsWhatItHolds) {
    write_template("adder");
    scratch.write(in_level("default/prog.asm"), "mine");
    scratch.write(in_level("default/sub/notes.txt"), "mine too");
    // The existing folder keeps its own spelling, and that spelling is what the list returns.
    EXPECT_EQ(listed(level), Names{"default"});
    EXPECT_EQ(parts_in(in_level("default/circuit.data")), 1u);
    EXPECT_EQ(scratch.read(in_level("default/prog.asm")), "mine");
    EXPECT_EQ(scratch.read(in_level("default/sub/notes.txt")), "mine too");
    // No second folder spelled "Default" may appear beside the player's.
    EXPECT_EQ(board_test::file_names(level_folder()), Names{"default"});
}

// A damaged architecture schematic is set aside; its folder then takes the template and keeps the damaged file.
TEST_F(SchematicFolders, ADamagedArchitectureIsSetAsideAndItsFolderReused) {
    // The template lies under the level id "cpu", while the schematic it replaces lies in the
    // "architecture" folder.
    write_template("cpu");
    fs::create_directories(root() + "/schematics/architecture/Overture");
    {
        // The inner block closes the stream, so the damaged bytes are on disk before the listing
        // reads them.
        std::ofstream file(root() + "/schematics/architecture/Overture/circuit.data", std::ios::binary);
        ByteString damaged = board_test::damaged_file();
        file.write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    }
    EXPECT_EQ(listed(architecture), Names{"Overture"});
    EXPECT_EQ(board_test::file_names(root() + "/schematics/architecture/Overture"),
              (Names{"circuit.data", "circuit.data_broken"}));
    // One component means that circuit.data now comes from the template; the damaged bytes live on
    // under the "_broken" name.
    EXPECT_EQ(parts_in("save/schematics/architecture/Overture/circuit.data"), 1u);
}

// A damaged architecture with a readable backup beside it stays listed and untouched, so that loading it can
// offer the backup; the listing itself reads no backup when the circuit reads.
TEST_F(SchematicFolders, ADamagedArchitectureWithABackupStaysListedForTheLoad) {
    // The template is there on purpose: if the listing replaced the damaged circuit after all, it
    // would have something to write.
    write_template("cpu");
    const std::string folder = root() + "/schematics/architecture/Overture";
    const auto write_bytes = [&](const std::string& name, const ByteString& bytes) {
        std::ofstream file(folder + "/" + name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    // An output stream does not create folders, so this has to come before the first write_bytes()
    // call.
    fs::create_directories(folder);
    write_bytes("circuit.data", board_test::damaged_file());
    // The first backup is damaged as well, so the search has to go on to circuit_backup_1.data.
    write_bytes("circuit_backup_0.data", board_test::damaged_file());
    save_state(folder + "/circuit_backup_1.data", board_test::schematic_of({board_test::part(com_on, {0, 0})}), 5, 0,
               "", 0, ss_never_uploaded);
    EXPECT_EQ(listed(architecture), Names{"Overture"});
    // The same three files as before: nothing renamed, nothing added.
    EXPECT_EQ(board_test::file_names(folder),
              (Names{"circuit.data", "circuit_backup_0.data", "circuit_backup_1.data"}));
    const auto backup = find_readable_backup(folder + "/circuit.data");
    ASSERT_TRUE(backup.has_value());
    EXPECT_EQ(backup->first, "circuit_backup_1.data");
}

// A plain file of the name stays; the schematic is made under the next free name, which is listed.
TEST_F(SchematicFolders, AFileOfTheNameGivesTheNextFreeName) {
    scratch.write(in_level("DEFAULT"), "a file");
    // Plain files block a name in any case: "DEFAULT" takes "Default" and "default_2" takes
    // "Default_2", which leaves "Default_3".
    scratch.write(in_level("default_2"), "another");
    EXPECT_EQ(listed(level), Names{"Default_3"});
    EXPECT_EQ(scratch.read(in_level("DEFAULT")), "a file");
    EXPECT_TRUE(scratch.exists(in_level("Default_3/circuit.data")));
}

TEST_F(SchematicFolders, WithoutReplaceANameInAnyCaseBlocks) {
    scratch.write(in_level("MyCPU/prog.asm"), "mine");
    scratch.write(in_level("Notes"), "a file");
    fs::create_directories(level_folder());
    // The last argument is the replace flag. Without it an existing folder or file with the same
    // letters in any case refuses the creation, which shows as an empty name in the result.
    const NewSchematic blocked = create_schematic(root(), level, "mycpu", false);
    EXPECT_EQ(blocked.name, "");
    EXPECT_FALSE(scratch.exists(in_level("MyCPU/circuit.data")));
    EXPECT_EQ(create_schematic(root(), level, "notes", false).name, "");
    EXPECT_EQ(create_schematic(root(), level, "group/New", false).name, "group/New");
    EXPECT_TRUE(scratch.exists(in_level("group/New/circuit.data")));
    // Replacing is allowed here, and ".." is still refused with a logged reason.
    EXPECT_EQ(board_test::captured_log([&] { EXPECT_EQ(create_schematic(root(), level, "..", true).name, ""); }),
              "Failed to create the schematic \"..\": the name is not allowed\n");
    EXPECT_GE(schematic_new(root(), level, "Other", false), 0);
}

TEST_F(SchematicFolders, CompletedLevelsInIdOrder) {
    level_progress["zeta"].completed = true;
    level_progress["alpha"].completed = true;
    // "mid" has a record but is not completed, so having a record alone does not put a level in
    // the list.
    level_progress["mid"].completed = false;
    EXPECT_EQ(get_completed_levels(), (Names{"alpha", "zeta"}));
}

}  // namespace
}  // namespace korvella
