// Renaming, moving and deleting schematics and folders in a scratch save folder: what is refused, the level's
// selection and save folders following a move, the foundry's prototypes and board instances, and failures of
// the file system (put in through the folder operations) changing nothing.
#include "presenter/flows/schematics/schematic_moves.hpp"

#include <gtest/gtest.h>

#include "model/store/progress_store.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "schematic_files_fixture.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

using namespace test;

// Renames and deletes real folders in the scratch save folder, then checks the disk together with
// the state that must agree with it: the level's selection, the global save paths, the custom
// prototypes and the board. Tests that depend on the kind of level call use_level first, since the
// same move or deletion does more in the foundry than elsewhere. Failures are made by replacing
// one function of schematic_folder_ops, so the code above it runs unchanged.
class SchematicMoves : public SchematicFilesTest {
protected:
    static bool move(const std::string& from, const std::string& to) {
        return rename_schematic_or_dir(SanitizedFolder{from}, SanitizedFolder{to});
    }
    // Needs the model context, unlike move, because a deletion in the foundry also takes
    // components off the board's schematic.
    bool remove(const std::string& path) { return delete_schematic_or_dir(model_ctx, SanitizedFolder{path}); }
    static std::string selection() { return level_progress[loaded_level].selected_schematic; }

    // Log lines of the call.
    template <typename F>
    static std::string logged(F&& call) {
        // gtest allows one stdout capture at a time, so these calls must not be nested. An
        // expectation that fails inside the call prints its message into the returned text.
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(SchematicMoves, NamesAreRefusedWhenTakenInAnyCaseButTheItemsOwn) {
    write_schematic("adder", 1);
    write_schematic("Other", 2);
    make_folder("sub");
    EXPECT_FALSE(move("adder", "adder")) << "the same text";
    EXPECT_FALSE(move("adder", "OTHER")) << "taken in another case";
    EXPECT_FALSE(move("sub", "sub/inner")) << "into itself";
    EXPECT_FALSE(move("sub", "SUB/inner")) << "into itself, in another case";
    EXPECT_FALSE(move("", "moved")) << "the root";
    // Checked once after all the refusals: none of them may have touched the disk.
    EXPECT_TRUE(exists("adder/circuit.data") && exists("Other/circuit.data") && exists("sub"));

    // Compared without case, the new name matches the folder being renamed, so the item itself
    // must not count as taking the name.
    EXPECT_TRUE(move("adder", "Adder")) << "only the letter case";
    EXPECT_TRUE(exists("Adder/circuit.data"));
    EXPECT_FALSE(exists("adder"));
    EXPECT_TRUE(move("Adder", "sub/Adder"));
    EXPECT_TRUE(exists("sub/Adder/circuit.data"));
}

// The save paths expected for one kind of level once "cpu/alu" has become "archive/cpu/alu".
struct SelectionCase {
    const char* name;
    LevelKind kind;
    const char* level_path;  // below the save folder
    const char* arch_path;
    const char* schematic_path;
};

// The kinds differ in where the schematic lies: an ordinary level uses the architecture's own
// folder, an architecture level adds the level's name below the shared "architecture" folder, and
// a hub preview adds "sandbox".
const SelectionCase SELECTION_CASES[] = {
    {"an ordinary level", LevelKind::combinational, "schematics/cpu_level/", "schematics/cpu_level/archive/cpu/alu/",
     "schematics/cpu_level/archive/cpu/alu/"},
    {"an architecture level", LevelKind::architecture, "schematics/architecture/",
     "schematics/architecture/archive/cpu/alu/", "schematics/architecture/archive/cpu/alu/cpu_level/"},
    {"a hub preview", LevelKind::preview_architecture, "schematics/cpu_level/", "schematics/cpu_level/archive/cpu/alu/",
     "schematics/cpu_level/archive/cpu/alu/sandbox/"},
};

TEST_F(SchematicMoves, TheSelectionAndTheSaveFoldersFollowAMoveOfTheSchematicOrAFolderAboveIt) {
    for (const SelectionCase& c : SELECTION_CASES) {
        SCOPED_TRACE(c.name);
        use_level("cpu_level", c.kind, "cpu/alu");
        // Removed in every round so that the check after the first move sees only what this round
        // wrote.
        std::filesystem::remove_all(scratch.path("levels.txt"));
        write_schematic("cpu/alu", 1);
        write_schematic("cpu2/alu", 2);
        make_folder("archive");

        // "cpu2" is neither the selected schematic nor a folder above it, so its move may not
        // change the selection or write the level records.
        EXPECT_TRUE(move("cpu2", "archive/cpu2"));
        EXPECT_EQ(selection(), "cpu/alu") << "a name that only begins alike";
        EXPECT_FALSE(scratch.exists("levels.txt"));

        ASSERT_TRUE(move("cpu", "archive/cpu"));
        // Only the moved part of the path is replaced: "cpu" becomes "archive/cpu" and the rest,
        // "/alu", is kept.
        EXPECT_EQ(selection(), "archive/cpu/alu");
        const std::string base = global_save_base_path + "/";
        EXPECT_EQ(global_save_level_path, base + c.level_path);
        EXPECT_EQ(global_save_arch_path, base + c.arch_path);
        EXPECT_EQ(global_save_schematic_path, base + c.schematic_path);
        EXPECT_EQ(get_progress_string(setting_loaded_architecture), "archive/cpu/alu");
        EXPECT_NE(level_records().find("archive/cpu/alu"), std::string::npos);
        if (c.kind == LevelKind::architecture) {
            EXPECT_EQ(loaded_architecture, "archive/cpu/alu");
        }
        // The first and third cases share "schematics/cpu_level/". An "archive/cpu" left by the
        // first would make the third case's move fail as taken.
        std::filesystem::remove_all(global_save_level_path);
    }
}

TEST_F(SchematicMoves, AFailedMoveChangesNothing) {
    use_level("cpu_level", LevelKind::combinational, "cpu/alu");
    write_schematic("cpu/alu", 1);
    const std::string level_path = global_save_level_path;
    const std::string setting = get_progress_string(setting_loaded_architecture);
    // Fails without touching the disk. Unlike cross_device_link in the next test, io_error must
    // not lead to a copy.
    schematic_folder_ops.rename = [](const std::string&, const std::string&) {
        return std::make_error_code(std::errc::io_error);
    };
    std::string log;
    // "archive" does not exist, so the name is free and the refusal comes from the failed rename.
    log = logged([] { EXPECT_FALSE(move("cpu", "archive")); });
    EXPECT_NE(log.find("Failed to move "), std::string::npos);
    EXPECT_TRUE(exists("cpu/alu/circuit.data"));
    EXPECT_EQ(selection(), "cpu/alu");
    EXPECT_EQ(global_save_level_path, level_path);
    EXPECT_EQ(get_progress_string(setting_loaded_architecture), setting);
    EXPECT_FALSE(scratch.exists("levels.txt"));
}

TEST_F(SchematicMoves, ARenameRefusedAcrossFileSystemsBecomesACopy) {
    write_schematic("cpu/alu", 1);
    // A second file beside the circuit shows that the whole folder is copied.
    game_test::write_text(at("cpu/alu/program.asm"), "put 5\n");
    int renames = 0;
    // Never renames anything, so the folder can reach its new place only by the copy.
    schematic_folder_ops.rename = [&renames](const std::string&, const std::string&) {
        ++renames;
        return std::make_error_code(std::errc::cross_device_link);
    };
    EXPECT_TRUE(move("cpu", "moved"));
    // One attempt for the whole folder, not one for each entry below it.
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(game_test::read_text(at("moved/alu/program.asm")), "put 5\n");
    EXPECT_TRUE(exists("moved/alu/circuit.data"));
    EXPECT_FALSE(exists("cpu"));

    // A copy that fails keeps the source and leaves no half copy.
    schematic_folder_ops.copy_tree = [](const std::string&, const std::string& to) {
        // Leaves a started target behind, as a disk that fills up midway would, so the check on
        // "again" proves the clean-up.
        std::filesystem::create_directories(to);
        return std::make_error_code(std::errc::no_space_on_device);
    };
    // The rename replaced above is still in force, so this move goes to the failing copy as well.
    logged([] { EXPECT_FALSE(move("moved", "again")); });
    EXPECT_TRUE(exists("moved/alu/circuit.data"));
    EXPECT_FALSE(exists("again"));
}

TEST_F(SchematicMoves, MovingInTheFoundryRenamesTheComponentsBelow) {
    use_level(FOUNDRY, LevelKind::foundry, "main");
    const int64_t xor_id = register_component("gates/xor", 11);
    const int64_t and_id = register_component("gates/deep/and", 12);
    const int64_t other_id = register_component("other", 13);

    ASSERT_TRUE(move("gates", "logic"));
    EXPECT_EQ(get_custom_prototype(xor_id).name, (TranslatableText{0, "logic/xor"}));
    EXPECT_EQ(get_custom_prototype(and_id).name, (TranslatableText{0, "logic/deep/and"}));
    // The prototype's custom_text holds its folder with a closing slash, and must follow the move
    // along with the name.
    EXPECT_EQ(get_custom_prototype(xor_id).custom_text, at("logic/xor") + "/");
    EXPECT_EQ(get_custom_prototype(other_id).name, (TranslatableText{0, "other"}));

    use_level("elsewhere", LevelKind::combinational);
    // The folder carries the id of a registered prototype on purpose: outside the foundry, moving
    // it must not rename that prototype.
    write_schematic("gates/xor", xor_id, component_circuit());
    ASSERT_TRUE(move("gates", "renamed"));
    EXPECT_EQ(get_custom_prototype(xor_id).name, (TranslatableText{0, "logic/xor"})) << "untouched outside";
}

TEST_F(SchematicMoves, DeletingIsRefusedOnlyInsideTheSelectedSchematic) {
    use_level("cpu_level", LevelKind::combinational, "cpu");
    write_schematic("cpu", 1);
    write_schematic("cpu/inner", 2);
    EXPECT_FALSE(remove("cpu/inner"));
    // The refusal ignores letter case, as the one for names does.
    EXPECT_FALSE(remove("CPU/inner"));
    EXPECT_FALSE(remove("")) << "the root";
    EXPECT_TRUE(exists("cpu/inner/circuit.data"));

    EXPECT_TRUE(remove("cpu")) << "the selected schematic itself";
    EXPECT_FALSE(exists("cpu"));
    std::string log;
    // Deleting what is not there counts as done: true, and nothing logged.
    log = logged([this] { EXPECT_TRUE(remove("never/there")); });
    EXPECT_EQ(log, "");
}

TEST_F(SchematicMoves, AFailedRemovalAnswersFalseWithOneLine) {
    write_schematic("group/adder", 1);
    schematic_folder_ops.remove_tree = [](const std::string&) {
        return std::make_error_code(std::errc::device_or_resource_busy);
    };
    std::string log;
    log = logged([this] { EXPECT_FALSE(remove("group")); });
    // Position 0 means the log begins with this message; the next check finds the first line break
    // at the very end, so there is exactly one line.
    EXPECT_EQ(log.find("Failed to delete " + at("group")), 0u);
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
    EXPECT_TRUE(exists("group/adder/circuit.data"));
}

TEST_F(SchematicMoves, DeletingInTheFoundryTakesTheComponentsOffTheBoardFirst) {
    FakePlatformScope platform{};
    use_level(FOUNDRY, LevelKind::foundry, "main");
    const int64_t and_id = register_component("gates/and", 21);
    const int64_t or_id = register_component("gates/deep/or", 22);
    const int64_t kept_id = register_component("kept", 23);
    const int64_t and_index = board_test::place_custom(model_ctx.schematic, and_id, {0, 0});
    const int64_t or_index = board_test::place_custom(model_ctx.schematic, or_id, {0, 6});
    const int64_t kept_index = board_test::place_custom(model_ctx.schematic, kept_id, {0, 12});
    // A second instance of the same component: every instance must go, not just the first one
    // found.
    const int64_t second_and = board_test::place_custom(model_ctx.schematic, and_id, {6, 0});
    ASSERT_TRUE(and_index > 0 && or_index > 0 && kept_index > 0 && second_and > 0);
    for (int64_t id : {and_id, or_id, kept_id}) texture_store().cache[get_captured_path(id)] = Texture{.id = 40};

    ASSERT_TRUE(remove("gates"));
    EXPECT_FALSE(exists("gates"));
    const std::vector<Component>& components = model_ctx.schematic.components;
    // Deleted components turn into com_none in their slots and the list is not closed up, so the
    // indexes taken before the deletion still hold.
    for (int64_t index : {and_index, or_index, second_and}) EXPECT_EQ(components[size_t(index)].kind, com_none);
    EXPECT_EQ(components[size_t(kept_index)].kind, com_custom);
    EXPECT_EQ(live_custom_ids(), std::vector<int64_t>{kept_id});
    EXPECT_FALSE(texture_store().cache.contains(get_captured_path(and_id)));
    EXPECT_FALSE(texture_store().cache.contains(get_captured_path(or_id)));
    EXPECT_TRUE(texture_store().cache.contains(get_captured_path(kept_id)));
}

TEST_F(SchematicMoves, DeletingOutsideTheFoundryRemovesOnlyFolders) {
    const int64_t id = 31;
    write_schematic("gates/and", id, component_circuit());
    // Registers the prototype from its folder by hand, so there is one that the deletion could
    // wrongly remove.
    ASSERT_TRUE(update_custom_prototype(at("gates/and") + "/", "gates/and").ok);
    ASSERT_TRUE(remove("gates"));
    EXPECT_FALSE(exists("gates"));
    // The prototype outlives its folder here, whereas in the foundry it goes with it.
    EXPECT_TRUE(in_custom_prototypes(id));
}

}  // namespace
}  // namespace korvella
