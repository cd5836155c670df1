/*
 * Checks the commands that change a saved schematic's header and those that export the board. For
 * header changes a test writes a circuit file, runs the command, reads the file back and also
 * looks at the custom prototype map and model_ctx, which may change only when the named schematic
 * is the loaded one, "Default". For exports it builds a board in model_ctx and inspects the
 * returned error text, empty on success, and the files produced.
 */
#include "model/game/utilities/schematic_commands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "model/board/board_data_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/memory_manager.hpp"
#include "model/board/schematics.hpp"
#include "model/game/test_campaign.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

constexpr const char* COMMANDS_LEVEL = "lvl";

// Saved schematics lie in the fixture's "level/" folder.
class SchematicCommands : public test::BuildRequestsTest {
protected:
    void SetUp() override {
        BuildRequestsTest::SetUp();
        add_level(COMMANDS_LEVEL, LevelKind::sequential);
        loaded_level = COMMANDS_LEVEL;
        // Together with loaded_level this makes "Default" the loaded schematic; other names stand
        // for files that are merely saved.
        level_progress[COMMANDS_LEVEL].selected_schematic = "Default";
        // Starts as true so that a false applied to the wrong schematic shows up in the context.
        model_ctx.menu_visible = true;
    }
    // The prototype map is global and outlives the fixture, so each id a test registered is taken
    // out again.
    void TearDown() override {
        for (int64_t custom_id : registered) custom_prototypes_del(custom_id);
        BuildRequestsTest::TearDown();
    }

    // The name is appended directly, so global_save_level_path has to end with a separator.
    std::string file(const std::string& name) const { return global_save_level_path + name + "/circuit.data"; }
    // The header gets recognisable values, such as hub id 77 and the description "old", so that a
    // command which rewrites the file and loses one of them is noticed.
    void write_schematic(const std::string& name, int64_t custom_id) const {
        const ByteString bytes =
            state_to_binary(custom_id, board_test::schematic_of({board_test::part(com_not_bit, {0, 0})}), Design{}, 4,
                            5, true, 1000, "old", 77, "hub text", ss_uploaded, {});
        game_test::write_text(file(name), std::string(bytes.begin(), bytes.end()));
    }
    SchematicState read(const std::string& name) const { return get_schematic_safe(file(name), false).second; }
    // The menu flag starts set, so a test can see it being cleared. The id is remembered for
    // TearDown().
    int64_t register_prototype() {
        const int64_t custom_id = board_test::unique_custom_id();
        Prototype prototype{};
        prototype.custom_flags[CUSTOM_FLAG_IN_MENU] = true;
        EXPECT_EQ(custom_prototypes_set(custom_id, prototype), "");
        registered.push_back(custom_id);
        return custom_id;
    }

    ModelContext model_ctx{};
    std::vector<int64_t> registered{};
};

// Every other header value of the file stays as it was.
TEST_F(SchematicCommands, MenuVisibilityChangesTheFileThePrototypeAndTheLoadedSchematic) {
    const int64_t other = register_prototype();
    const int64_t loaded = register_prototype();
    write_schematic("Other", other);
    write_schematic("Default", loaded);
    model_ctx.custom_id = loaded;
    const SchematicState before = read("Other");

    set_menu_visible(model_ctx, "Other", false);
    SchematicState after = read("Other");
    EXPECT_FALSE(after.menu_visible);
    // Putting the one changed field back lets a comparison of the whole state prove that nothing
    // else in the file moved.
    after.menu_visible = true;
    EXPECT_EQ(after, before);
    EXPECT_FALSE(get_custom_prototype(other).custom_flags[CUSTOM_FLAG_IN_MENU]);
    EXPECT_TRUE(model_ctx.menu_visible);

    set_menu_visible(model_ctx, "Default", false);
    EXPECT_FALSE(model_ctx.menu_visible);
    EXPECT_FALSE(get_custom_prototype(loaded).custom_flags[CUSTOM_FLAG_IN_MENU]);
}

// An id the prototype map does not hold changes the file only; a file of id 0 reads with a fresh id.
TEST_F(SchematicCommands, ASchematicThatIsNoCustomComponentHasNoPrototypeToChange) {
    const int64_t unregistered = board_test::unique_custom_id();
    write_schematic("Plain", unregistered);
    set_menu_visible(model_ctx, "Plain", false);
    EXPECT_FALSE(read("Plain").menu_visible);
    EXPECT_FALSE(in_custom_prototypes(unregistered));

    write_schematic("Zero", 0);
    set_menu_visible(model_ctx, "Zero", false);
    const SchematicState zero = read("Zero");
    EXPECT_FALSE(zero.menu_visible);
    EXPECT_NE(zero.custom_id, 0);
    EXPECT_FALSE(in_custom_prototypes(zero.custom_id));
    // Neither "Plain" nor "Zero" is the loaded schematic, so the context keeps its own value.
    EXPECT_TRUE(model_ctx.menu_visible);
}

TEST_F(SchematicCommands, TheDescriptionOfTheLoadedSchematicReachesTheContext) {
    write_schematic("Default", 5);
    write_schematic("Other", 6);
    set_description(model_ctx, "Other", "sorts numbers");
    EXPECT_EQ(read("Other").description, "sorts numbers");
    // The hub id written by write_schematic() survives the rewrite of the file.
    EXPECT_EQ(read("Other").hub_id, 77u);
    // "Other" is not loaded, so its new description stays out of the context until "Default" is
    // changed below.
    EXPECT_EQ(model_ctx.description, "");
    set_description(model_ctx, "Default", "adds numbers");
    EXPECT_EQ(model_ctx.description, "adds numbers");
}

// A damaged file is set aside and nothing is written; a name cannot leave the level's folder, and a
// schematic that is not there is not made.
TEST_F(SchematicCommands, NothingIsWrittenForAFileThatCannotBeRead) {
    const ByteString damaged = board_test::damaged_file();
    game_test::write_text(file("Broken"), std::string(damaged.begin(), damaged.end()));
    // The output is captured only to keep it out of the test log; its text is not compared.
    testing::internal::CaptureStdout();
    set_description(model_ctx, "Broken", "new");
    // Two commands in a row: once the damaged file has been set aside, neither may leave a new
    // file in its place.
    set_menu_visible(model_ctx, "Broken", false);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(file("Broken")));
    EXPECT_TRUE(fs::exists(file("Broken") + "_broken"));
    EXPECT_EQ(model_ctx.description, "");
    EXPECT_TRUE(model_ctx.menu_visible);

    set_description(model_ctx, "../../escape", "new");
    EXPECT_FALSE(fs::exists(scratch.path("escape")));
    EXPECT_FALSE(fs::exists(file("escape")));
    // The climbing parts of the name are dropped, so "../../escape" gives the same path as a
    // schematic simply called "escape".
    EXPECT_EQ(schematic_file_path("../../escape"), fs::absolute(file("escape")).string());
}

TEST_F(SchematicCommands, ALevelWithNowhereToCopyItsSolutionSavesNothing) {
    // The folder does not exist yet, so its absence afterwards shows that nothing was saved. The
    // path is a global and is cleared again at the end.
    global_save_base_path = scratch.path("save");
    EXPECT_EQ(handle_potential_save(model_ctx, 0), PotentialSave{});
    EXPECT_FALSE(fs::exists(scratch.path("save")));
    global_save_base_path.clear();
}

// The board is ordered on the spot and exported; the board itself does not change.
TEST_F(SchematicCommands, TheBoardIsExportedAsHardwareDescription) {
    Schematic& board = model_ctx.schematic;
    board = board_test::empty_schematic(64);
    const int64_t input = board_add_component(
        board, {.kind = com_verilog_input, .position = {-10, 0}, .user_label = "a", .word_size = bits(1)});
    const int64_t gate = board_add_component(board, {.kind = com_not_bit, .position = {0, 6}});
    const int64_t output = board_add_component(
        board, {.kind = com_verilog_output, .position = {10, 12}, .user_label = "b", .word_size = bits(1)});
    // The chain is input "a", NOT gate, output "b", linked by the indices that
    // board_add_component() returned.
    game_test::connect(board, input, 0, gate, 0);
    game_test::connect(board, gate, 0, output, 0);
    const Schematic before = board;

    const std::string folder = scratch.path("export");
    EXPECT_EQ(export_verilog(model_ctx, {folder, "Inverter", false}), "");
    // The name given for the export becomes both the file name and the module name, and the labels
    // of the input and output become the ports.
    EXPECT_TRUE(game_test::read_text(folder + "/Inverter.v").starts_with("module Inverter (a, b);\n"));
    EXPECT_EQ(board, before);
}

// The short ordering run creates no memory: each takes the buffer the latest build gave it, as long as that
// still fits; one edited since (a new size) is refused rather than exported with the old contents.
TEST_F(SchematicCommands, AMemoryIsExportedWithTheBufferOfTheLatestBuild) {
    Schematic& board = model_ctx.schematic;
    board = board_test::empty_schematic(64);
    const BufferInitializeInfo info{bytes(300), false, ini_hex_editor, 0};
    const int64_t memory = board_add_component(
        board,
        {.kind = com_ram, .buffer_info = info, .position = {0, 10}, .word_size = bits(8), .settings = {0, 0, 0}});
    // Stops the test before the index is used below if the component could not be placed.
    ASSERT_GT(memory, 0);
    const PermanentId id = board.components[size_t(memory)].permanent_id;
    const std::string folder = scratch.path("export");
    // No build has supplied a buffer yet, so the export is refused with a message that names the
    // memory by its permanent id.
    EXPECT_EQ(export_verilog(model_ctx, {folder, "Memory", false}),
              "Memory " + to_text(id) + " has no contents to export");

    const Buffer built = buf_alloc(info);
    // Only the first two of the 300 bytes are given, which lets the image show what the rest
    // holds.
    set_component_reset_data(built, {0xab, 0x01});
    model_ctx.memory_buffers[id] = built;
    EXPECT_EQ(export_verilog(model_ctx, {folder, "Memory", false}), "");
    const std::string image = game_test::read_text(folder + "/" + to_text(id) + ".hex");
    // Each 8-bit word becomes one line of upper-case hex: 0xab gives AB, 0x01 gives 01, and the
    // third byte, which was not given, gives 00. 300 bytes therefore make 300 lines.
    EXPECT_TRUE(image.starts_with("AB\n01\n00\n")) << image;
    EXPECT_EQ(std::count(image.begin(), image.end(), '\n'), 300);

    // The component now asks for 512 bytes while the built buffer still holds 300, so the same
    // export that worked above is refused.
    board.components[size_t(memory)].buffer_info.size = bytes(512);
    EXPECT_EQ(export_verilog(model_ctx, {folder, "Memory", false}),
              "Memory " + to_text(id) + " has no contents to export");
    // The test allocated the buffer and frees it itself, after the last export that could read it.
    dealloc(built);
}

}  // namespace
}  // namespace korvella
