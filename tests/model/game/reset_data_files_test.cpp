/*
 * Checks which files clone_buffer_reset_data_files copies from the level's campaign folder into
 * the player's save folders, and which it leaves alone. A test ships files into the level folder,
 * adds memories to the schematic, calls clone and looks at the save paths. Repeated calls stand
 * for later loads, where the player's own files must survive.
 */
#include "model/game/utilities/reset_data_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/board/board_fixture.hpp"
#include "model/game/test_campaign.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

constexpr const char* RESET_LEVEL = "lvl";

// The save paths of the fixture: "level/", "arch/" and "schematic/" in the scratch folder.
class ResetDataFiles : public test::BuildRequestsTest {
protected:
    // campaign_name and loaded_level together name the folder that ship writes to. The schematic
    // starts empty, so the only memories are those a test adds.
    void SetUp() override {
        BuildRequestsTest::SetUp();
        campaign_name = scratch.path("campaign");
        loaded_level = RESET_LEVEL;
        model_ctx.schematic = board_test::empty_schematic();
    }

    void ship(const std::string& name, const std::string& text) const {
        game_test::write_text(campaign_name + "/" + RESET_LEVEL + "/" + name, text);
    }
    std::string in_level_folder() const { return campaign_name + "/" + RESET_LEVEL; }

    // The reference points into the components vector, and the next call may reallocate it, so use
    // it before adding another memory.
    Component& add_memory(InitialDataKind init, int64_t id) {
        Component memory{};
        memory.kind = com_ram;
        memory.permanent_id = PermanentId{id};
        memory.buffer_info.init_data = init;
        model_ctx.schematic.components.push_back(memory);
        return model_ctx.schematic.components.back();
    }

    void clone() { clone_buffer_reset_data_files(model_ctx); }

    ModelContext model_ctx{};
};

// Translation marks are resolved and left bare; the player's edited copy is never replaced.
TEST_F(ResetDataFiles, TheDefaultProgramIsCopiedOnce) {
    clone();
    EXPECT_FALSE(fs::exists(global_save_schematic_path + "new_program.asm"));

    ship("new_program.asm", "; (31337_1, `adds two numbers`)\nadd\n");
    clone();
    EXPECT_EQ(game_test::read_text(global_save_schematic_path + "new_program.asm"), "; adds two numbers\nadd\n");
    game_test::write_text(global_save_schematic_path + "new_program.asm", "edited");
    clone();
    EXPECT_EQ(game_test::read_text(global_save_schematic_path + "new_program.asm"), "edited");
}

// The default program goes to the circuit's own folder, a memory's selected program to the selected
// schematic's folder (for an architecture, the architecture itself), confined below it.
TEST_F(ResetDataFiles, AMemorysSelectedProgramGoesToTheSchematicsFolder) {
    ship("new_program.asm", "nop\n");
    ship("sort.asm", "sort\n");
    ship("other.asm", "other\n");
    // The leading "../" steps are dropped and the extension is added, so "../../sort" ends up as
    // sort.asm directly in the architecture folder.
    add_memory(ini_assembler, 5).selected_programs[in_level_folder()] = AsmRelativePath{"../../sort"};
    // This selection is filed under another level's folder, so other.asm stays uncopied although
    // the level ships it.
    add_memory(ini_assembler, 6).selected_programs["campaign/elsewhere"] = AsmRelativePath{"other.asm"};
    clone();
    EXPECT_EQ(game_test::read_text(global_save_arch_path + "sort.asm"), "sort\n");
    EXPECT_TRUE(fs::exists(global_save_schematic_path + "new_program.asm"));
    EXPECT_FALSE(fs::exists(global_save_arch_path + "new_program.asm"));
    EXPECT_FALSE(fs::exists(global_save_arch_path + "other.asm"));
}

TEST_F(ResetDataFiles, AFilledMemoryGetsItsResetData) {
    // The file is named after the memory's permanent id. The explicit length keeps all three
    // bytes, since a plain C string would end at the zero byte after the first.
    ship("7.bin", std::string("\x01\x00\x02", 3));
    add_memory(ini_hex_editor, 7);
    add_memory(ini_punch_card, 8);  // the level ships none for it
    add_memory(ini_zeroes, 9);
    // Shipped to show that the memory's kind decides: one that starts as zeroes gets no file even
    // when a matching one exists.
    ship("9.bin", "never read");
    // With the folder gone, the copy succeeds only if the call creates it.
    fs::remove_all(global_save_schematic_path);
    clone();
    EXPECT_EQ(game_test::read_text(global_save_schematic_path + "7.bin"), std::string("\x01\x00\x02", 3));
    EXPECT_FALSE(fs::exists(global_save_schematic_path + "8.bin"));
    EXPECT_FALSE(fs::exists(global_save_schematic_path + "9.bin"));

    game_test::write_text(global_save_schematic_path + "7.bin", "player's");
    clone();
    EXPECT_EQ(game_test::read_text(global_save_schematic_path + "7.bin"), "player's");
}

TEST_F(ResetDataFiles, NothingShippedMeansNoFolderIsMade) {
    // This kind of memory would take 7.bin, but the level ships nothing, so the removed folder
    // must not reappear.
    add_memory(ini_file, 7);
    fs::remove_all(global_save_schematic_path);
    clone();
    EXPECT_FALSE(fs::exists(global_save_schematic_path));
}

}  // namespace
}  // namespace korvella
