/*
 * Links assembly files to a memory component and checks the build request sent, the choice stored
 * on the component and the folders touched. Linking reads the file's text, sends it for assembly
 * and records the path under the current campaign and level. The fixture loads the level "cpu"
 * with one assembler memory at index 0, and the tests switch the loaded level to see which key or
 * folder is used.
 */
#include "presenter/flows/programs/program_linking.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"
#include "model/simulation/worker/program_requests.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

class ProgramLinking : public test::BuildRequestsTest {
protected:
    void SetUp() override {
        BuildRequestsTest::SetUp();
        add_level("cpu", LevelKind::architecture);
        add_level("adder", LevelKind::combinational);
        add_level("sandbox", LevelKind::misc);
        add_level("preview_architecture", LevelKind::preview_architecture);
        // Must name one of the levels added above; the expected folders and map keys follow from
        // it.
        loaded_level = "cpu";
        Component memory{.kind = com_ram, .permanent_id = PermanentId{42}, .settings = {0, 0, 0}};
        memory.buffer_info.init_data = ini_assembler;
        model_ctx.schematic.components.push_back(memory);
    }

    // Looked up anew on each call, so it stays right if the component list has grown.
    Component& memory() { return model_ctx.schematic.components[0]; }

    // The one request the link sent.
    ProgramAsmInput sent_assembly() {
        std::vector<CompileThreadInput> requests = sent();
        EXPECT_EQ(requests.size(), 1u);
        // The size check above does not stop the test, so this keeps an empty list from being
        // indexed.
        if (requests.empty()) return {};
        EXPECT_EQ(requests[0].kind, tm_asm);
        return requests[0].assembly;
    }

    ModelContext model_ctx{};
};

TEST_F(ProgramLinking, RootsAreTheLevelsCampaignFolderAndTheSaveFolder) {
    EXPECT_EQ(get_asm_immutable_root(), SanitizedFolder{"campaign/cpu"});
    EXPECT_EQ(get_asm_save_root(), SanitizedFolder{scratch.path("arch")});
    EXPECT_EQ(get_isa_spec_path(), IsaSpecPath{scratch.path("arch") + "/spec.isa"});
}

TEST_F(ProgramLinking, ANewProgramMakesItsFolderIsSentEmptyAndIsRememberedForTheLevel) {
    // The id and the index differ, so the request's index of 3 shows that the undo index is sent
    // and not the id.
    model_ctx.code_editor_undo_id = 12;
    model_ctx.code_editor_undo_index = 3;
    // The missing file is read as empty text. Its parent folder is created, but the file itself is
    // not.
    link_asm_file(model_ctx, 0, AsmRelativePath{"asm/new_program.asm"});
    EXPECT_TRUE(fs::is_directory(scratch.path("arch/asm")));
    EXPECT_FALSE(fs::exists(scratch.path("arch/asm/new_program.asm"))) << "reading makes no file";
    EXPECT_EQ(sent_assembly(), (ProgramAsmInput{.index = 3,
                                                .permanent_id = PermanentId{42},
                                                .assembly = {"", global_save_arch_path, "asm/new_program.asm"},
                                                .need_reset = true}));
    EXPECT_TRUE(model_ctx.assembly_pending);
    EXPECT_EQ(memory().selected_programs,
              (std::map<std::string, AsmRelativePath>{{"campaign/cpu", AsmRelativePath{"asm/new_program.asm"}}}));
}

TEST_F(ProgramLinking, EachLevelKeepsItsOwnChoiceAndTheFilesTextIsSent) {
    scratch.write("arch/fib.asm", "add r1, r2\n");
    link_asm_file(model_ctx, 0, AsmRelativePath{"fib.asm"});
    EXPECT_EQ(sent_assembly().assembly.source, "add r1, r2\n");
    // The same component now gets a second entry beside the one for cpu, and the lookup follows
    // the loaded level.
    loaded_level = "adder";
    link_asm_file(model_ctx, 0, AsmRelativePath{"other.asm"});
    sent();
    EXPECT_EQ(memory().selected_programs,
              (std::map<std::string, AsmRelativePath>{{"campaign/adder", AsmRelativePath{"other.asm"}},
                                                      {"campaign/cpu", AsmRelativePath{"fib.asm"}}}));
    EXPECT_EQ(get_program_path(memory()), "other.asm");
}

TEST_F(ProgramLinking, LevelSuppliedDataIsReadBelowTheLevelsFolder) {
    // The campaign folder is moved into the scratch folder so that the test can put a program
    // there.
    campaign_name = scratch.path("campaign");
    scratch.write("campaign/cpu/boot.asm", "nop\n");
    // This flag turns the read from the save folder to the level's campaign folder, which also
    // becomes the request's base path.
    memory().is_immutable = true;
    link_asm_file(model_ctx, 0, AsmRelativePath{"boot.asm"});
    const ProgramAsmInput assembly = sent_assembly();
    EXPECT_EQ(assembly.assembly.base_path, campaign_name + "/cpu/");
    EXPECT_EQ(assembly.assembly.path, "boot.asm");
    EXPECT_EQ(assembly.assembly.source, "nop\n");
}

// The choice is stored under the level the preview stands for, where the program path is looked up.
TEST_F(ProgramLinking, APreviewStoresItsChoiceUnderTheLevelItPreviews) {
    loaded_level = "preview_architecture";
    link_asm_file(model_ctx, 0, AsmRelativePath{"mine.asm"});
    sent();
    EXPECT_EQ(memory().selected_programs.count("campaign/sandbox"), 1u);
    EXPECT_EQ(get_program_path(memory()), "mine.asm");
}

TEST_F(ProgramLinking, AFileThatCannotBeReadChangesNothingAndSendsNothing) {
    // A folder with the program's name makes the read fail, whereas a missing file would be linked
    // as a new, empty program.
    fs::create_directories(scratch.path("arch/folder.asm"));
    EXPECT_THROW(link_asm_file(model_ctx, 0, AsmRelativePath{"folder.asm"}), FileError);
    // The fixture has a single component, so index 1 is the first one out of range.
    EXPECT_THROW(link_asm_file(model_ctx, 1, AsmRelativePath{"fib.asm"}), IndexError);
    // Both failures come before the choice is stored, the request sent or the pending flag set.
    EXPECT_TRUE(memory().selected_programs.empty());
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(model_ctx.assembly_pending);
}

}  // namespace
}  // namespace korvella
