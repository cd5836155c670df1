/*
 * Checks board commands that focus the camera on a faulty component, give a memory its initial
 * contents, and change the menu visibility and description of saved schematics. The camera command
 * reads the faulty component from a shared simulation setting and leaves its result in the
 * presenter context. The others work on files below the scratch folder, so the tests write files
 * first and read them back afterwards. A memory's generation counter tells whether its file was
 * replaced.
 */
#include "presenter/flows/board/commands/small_board_commands.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/board/board_state.hpp"
#include "model/core/errors.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

class SmallBoardCommands : public test::HelperTest {
protected:
    // The permanent id 1234 gives the memory its file name, schematic/1234.bin, which the tests
    // below write and read directly.
    int64_t add_memory() {
        Component ram{.kind = com_ram, .position = {6, -2}, .permanent_id = PermanentId{1234}};
        ram.buffer_info.init_data = ini_file;
        return add(ram);
    }
    int64_t generation(int64_t id) const { return model_ctx.schematic.components[size_t(id)].buffer_info.generation; }
};

TEST_F(SmallBoardCommands, TheCameraGoesToTheFaultyComponentAndSelectsIt) {
    add(Component{.kind = com_and_bit, .position = {1, 1}});
    const int64_t faulty = add(Component{.kind = com_or_bit, .position = {8, -3}});
    // Stands for an older selection: it must survive the calls that find no component and be
    // replaced by the one that does.
    selected_components[1] = {};

    focus_error_component(model_ctx, presenter_ctx, {0.0f, 0.0f});
    EXPECT_EQ(presenter_ctx.board.camera_target, std::nullopt) << "no error";

    // 99 lies past the component list and -4 before it, so the id needs a check at both ends
    // before it is used as an index.
    for (int64_t stray : {int64_t(99), int64_t(-4)}) {
        set_simulation_setting(sim_error_component, stray);
        focus_error_component(model_ctx, presenter_ctx, {0.0f, 0.0f});
        EXPECT_EQ(presenter_ctx.board.camera_target, std::nullopt) << "an id off the board";
    }
    EXPECT_EQ(selected_components.size(), 1u);

    set_simulation_setting(sim_error_component, faulty);
    focus_error_component(model_ctx, presenter_ctx, {1.0f, 1.0f});
    ASSERT_TRUE(presenter_ctx.board.camera_target.has_value());
    const CameraTarget& camera = *presenter_ctx.board.camera_target;
    EXPECT_EQ(camera.source, CAMERA_SOURCE_BOARD_FOCUS);
    EXPECT_EQ(camera.duration, 0.5);
    // Checks the sum alone: whatever the start, the delta has to end at the component's position
    // (8, -3).
    EXPECT_EQ(camera.start + camera.delta, (Vector2{8.0f, -3.0f}));
    EXPECT_EQ(selected_components.size(), 1u);
    EXPECT_TRUE(selected_components.contains(faulty));
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Dynamic);
    EXPECT_TRUE(get_dynamic(presenter_ctx.update_state).to_update_selection_content);
}

TEST_F(SmallBoardCommands, AnInitFileIsCopiedOverTheMemorysOwnFile) {
    const int64_t ram = add_memory();
    const std::string own = scratch.path("schematic/1234.bin");
    // 40,000 characters plus a different three-character tail make 40,003 bytes, so a copy that
    // stops early shows in both length and ending.
    const std::string chosen = scratch.write("downloads/data.bin", std::string(40'000, 'x') + "end");
    scratch.write("schematic/1234.bin", "old contents");

    set_component_init_file(model_ctx, presenter_ctx, ram, chosen);
    EXPECT_EQ(scratch.read("schematic/1234.bin"), std::string(40'000, 'x') + "end");
    EXPECT_EQ(generation(ram), 1);
    EXPECT_EQ(scratch.read("downloads/data.bin").size(), 40'003u);

    // The source is missing, so the copy fails before the memory's file is touched and before the
    // generation goes up.
    EXPECT_THROW(set_component_init_file(model_ctx, presenter_ctx, ram, scratch.path("downloads/none.bin")), FileError);
    EXPECT_EQ(generation(ram), 1);
    EXPECT_EQ(scratch.read("schematic/1234.bin").size(), 40'003u) << "a failed copy leaves the file";
    EXPECT_THROW(set_component_init_file(model_ctx, presenter_ctx, 9, chosen), IndexError);
}

TEST_F(SmallBoardCommands, ChoosingTheMemorysOwnFileByAnySpellingChangesNothing) {
    const int64_t ram = add_memory();
    const std::string own = scratch.write("schematic/1234.bin", "mine");
    fs::create_symlink(own, scratch.path("link.bin"));
    // Each spelling leads to the same file, the last through a symlink, so comparing path text is
    // not enough. Copying a file onto itself could empty it when the target is opened for writing,
    // hence "mine" must survive and the generation stay 0.
    for (const std::string& spelling : {own, scratch.path("schematic/./1234.bin"), scratch.path("schematic//1234.bin"),
                                        scratch.path("level/../schematic/1234.bin"), scratch.path("link.bin")}) {
        SCOPED_TRACE(spelling);
        set_component_init_file(model_ctx, presenter_ctx, ram, spelling);
        EXPECT_EQ(scratch.read("schematic/1234.bin"), "mine");
        EXPECT_EQ(generation(ram), 0);
    }
}

TEST_F(SmallBoardCommands, TheMemorysFileStaysInsideTheSaveFolder) {
    const int64_t ram = add_memory();
    // The memory's own custom path takes part in choosing the target, and climbing out of the
    // folder with it ends in a FileError.
    model_ctx.schematic.components[size_t(ram)].inlined_ram_custom_path = "../../outside.bin";
    const std::string chosen = scratch.write("downloads/data.bin", "data");
    EXPECT_THROW(set_component_init_file(model_ctx, presenter_ctx, ram, chosen), FileError);
    EXPECT_EQ(generation(ram), 0);
}

TEST_F(SmallBoardCommands, SchematicMenuVisibilityAndDescriptionReachTheSavedFiles) {
    // Both schematics share the last name "alu", so a command that ignored the folder would change
    // the wrong one.
    for (const char* name : {"alu", "group/alu"}) {
        const ByteString bytes = state_to_binary(SchematicState{.custom_id = 5, .menu_visible = true});
        scratch.write(std::string("level/") + name + "/circuit.data", std::string(bytes.begin(), bytes.end()));
    }
    // Each command is used on a different schematic, so the checks below also show that the field
    // it does not set keeps its value.
    set_schematic_menu_visible(model_ctx, SanitizedFolder{"group/alu"}, false);
    set_schematic_description(model_ctx, SanitizedFolder{"alu"}, "Adds and subtracts.");
    // Reads and parses the file again on each call, so the checks see what was written to disk.
    const auto saved = [this](const std::string& name) {
        const std::string text = scratch.read("level/" + name + "/circuit.data");
        return parse_state(ByteString(text.begin(), text.end()), false);
    };
    EXPECT_FALSE(saved("group/alu").menu_visible);
    EXPECT_EQ(saved("group/alu").description, "");
    EXPECT_TRUE(saved("alu").menu_visible);
    EXPECT_EQ(saved("alu").description, "Adds and subtracts.");
}

}  // namespace
}  // namespace korvella
