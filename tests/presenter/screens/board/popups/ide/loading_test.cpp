// The program editor's file loading in a scratch save folder and campaign: the instruction set (fixed by the
// level, missing, empty, unreadable), the player's and the level's programs, breakpoints, the path the editor
// opens on, and the whole opening with the requests it sends. The widgets are the real ones, typed into in a
// host window of the headless GUI.
#include "presenter/screens/board/popups/ide/loading.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/simulation/worker/program_requests.hpp"
#include "popup_fixture.hpp"
#include "presenter/flows/programs/program_linking.hpp"
#include "presenter/gui/imgui.hpp"

namespace korvella {
namespace {

// Names the level and also its folder below the campaign, so level_file() and the expected base
// paths are built from it.
constexpr const char* LOADING_LEVEL = "introduction";

// The tests call the loading functions directly on an IdeState of their own, without the popup
// around them. What on_open would set up has to be set by hand in tests that skip it.
class Loading : public test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        campaign_name = scratch.path("campaign");
        // Tests change the level through this pointer after it was loaded, so the expectations
        // hold only if the loading functions look at the level when they are called.
        level = &add_campaign_level(LOADING_LEVEL);
        load(LOADING_LEVEL);
        state.component_id = add(Component{.kind = com_ram, .permanent_id = PermanentId{7}, .settings = {0, 0, 0}});
    }

    Component& memory() { return model_ctx.schematic.components[size_t(state.component_id)]; }
    // The component and the editor state each carry a flag for this. Tests that call
    // load_asm_program without on_open need both set, or the two would disagree.
    void make_level_memory() {
        memory().is_immutable = true;
        state.immutable_component = true;
    }
    std::string spec_file() { return global_save_arch_path + "spec.isa"; }
    std::string save_file(const std::string& name) { return global_save_arch_path + name; }
    std::string level_file(const std::string& name) {
        return scratch.path("campaign") + "/" + LOADING_LEVEL + "/" + name;
    }
    static void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A missing file also reads as an empty string, so tests that mean "not created" ask for the
    // file's existence instead.
    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // The assembly requests sent since the last look.
    static std::vector<ProgramAsmInput> assemblies() {
        // Taking the requests empties the list, including those of other kinds that are dropped
        // here. A test that looks at the result more than once has to keep it.
        std::vector<ProgramAsmInput> result{};
        for (const CompileThreadInput& request : sent()) {
            if (request.kind == tm_asm) result.push_back(request.assembly);
        }
        return result;
    }

    // Whether a click into the widget and a typed letter change its text.
    bool takes_typing(void (*draw)()) {
        // Draws one whole frame with the given input. The host window is pinned to the corner at a
        // fixed size, so that the pointer at (200, 60) always lands inside the 500 by 300 widget.
        const auto frame_with = [&](const HeadlessInput& input) {
            begin_headless_frame(input);
            igSetNextWindowPos({0.0f, 0.0f}, ImGuiCond_Always, {0.0f, 0.0f});
            igSetNextWindowSize({600.0f, 400.0f}, ImGuiCond_Always);
            igBegin("##host", nullptr, ImGuiWindowFlags_NoTitleBar);
            draw();
            igEnd();
            EXPECT_EQ(end_headless_frame(), "");
        };
        HeadlessInput over{};
        over.mouse_pos = {200.0f, 60.0f};
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        HeadlessInput typed = over;
        typed.typed = "X";
        // The order makes up a click followed by typing: the pointer rests over the widget,
        // presses, releases, then the letter arrives, and a last frame lets it settle. Without the
        // click the widget would have no focus and the letter would be lost.
        for (const HeadlessInput& input : {over, down, over, typed, over}) frame_with(input);
        // Only one of the two widgets is drawn, so either flag answers for the one passed in.
        return widget::igCodeEditorIsTextChanged() || widget::igIsaEditorIsTextChanged();
    }
    static void draw_isa_editor() { igIsaEditor("##Isa", {500.0f, 300.0f}, 1.0f); }
    static void draw_code_editor() { igCodeEditor("##Code", {500.0f, 300.0f}, 1.0f); }

    IdeState state{};
    Level* level = nullptr;
};

TEST_F(Loading, AFixedInstructionSetIsWrittenOverTheFileAndShownReadOnly) {
    level->immutable_isa = true;
    level->default_isa_spec = "[fields]\nfixed\n";
    // Different text is put on disk first, so the test can tell that the level's version replaces
    // the file and is not merely shown instead of it.
    write(spec_file(), "the player's own text");
    loading::load_isa_spec(state);
    EXPECT_EQ(read(spec_file()), "[fields]\nfixed\n");
    EXPECT_STREQ(widget::igIsaEditorGetText(), "[fields]\nfixed\n");
    EXPECT_EQ(state.isa_spec_path, IsaSpecPath{spec_file()});
    EXPECT_EQ(state.spec_load_error, "");
    // An editable text would let the player depart from an instruction set that the level fixes.
    EXPECT_FALSE(takes_typing(draw_isa_editor));
}

TEST_F(Loading, AWritableInstructionSetShowsItsFileOrTheDefaultAndWritesNothing) {
    level->default_isa_spec = "[fields]\nlevel default\n";
    loading::load_isa_spec(state);
    // With no file on disk the level's default is shown, but only in the editor.
    EXPECT_STREQ(widget::igIsaEditorGetText(), "[fields]\nlevel default\n");
    EXPECT_FALSE(std::filesystem::exists(spec_file())) << "created only when the player edits it";

    // Now the file exists and is empty. The level's default must not step in, as it would bring
    // back text that the player has removed.
    write(spec_file(), "");
    loading::load_isa_spec(state);
    EXPECT_STREQ(widget::igIsaEditorGetText(), "") << "an empty file is a text, not a missing one";
    EXPECT_TRUE(takes_typing(draw_isa_editor));
}

TEST_F(Loading, AnUnreadableInstructionSetStaysOnDiskAndIsShownReadOnlyWithWhy) {
    std::filesystem::create_directories(spec_file());  // there, but no file that can be read
    // The entry inside serves as a witness: if loading had removed or replaced the folder, it
    // would be gone at the end.
    std::filesystem::create_directories(spec_file() + "/inside");
    loading::load_isa_spec(state);
    EXPECT_STREQ(widget::igIsaEditorGetText(), "");
    EXPECT_NE(state.spec_load_error.find("This file could not be read"), std::string::npos) << state.spec_load_error;
    EXPECT_NE(state.spec_load_error.find(spec_file()), std::string::npos) << "the file layer's reason";
    // Read-only matters here because a keystroke into the empty editor would otherwise count as an
    // edit of a file whose contents were never seen.
    EXPECT_FALSE(takes_typing(draw_isa_editor));
    EXPECT_TRUE(std::filesystem::is_directory(spec_file() + "/inside"));
}

TEST_F(Loading, APlayersProgramIsShownLinkedAndGetsItsTabAndBreakpoints) {
    write(save_file("asm/main.asm"), "mov a, b\n");
    // Breakpoints are kept per program path, outside the editor, and handed to the widget when
    // that program is loaded.
    presenter_ctx.breakpoints[AsmRelativePath{"asm/main.asm"}] = {1, 3};
    loading::load_asm_program(model_ctx, presenter_ctx, AsmRelativePath{"asm/main.asm"}, state);
    EXPECT_STREQ(widget::igCodeEditorGetText(), "mov a, b\n");
    EXPECT_EQ(state.loaded_path, AsmRelativePath{"asm/main.asm"});
    EXPECT_EQ(state.open_tabs, std::vector<AsmRelativePath>{AsmRelativePath{"asm/main.asm"}});
    EXPECT_TRUE(state.program_highlight_pending);
    EXPECT_EQ(igCodeEditorGetBreakpoints(), (std::vector<int64_t>{1, 3}));
    // The model remembers the undo id of the text just loaded, which ties the request below to
    // this version of the text.
    EXPECT_EQ(model_ctx.code_editor_undo_id, widget::igCodeEditorGetUndoId());
    const std::vector<ProgramAsmInput> sent_now = assemblies();
    ASSERT_EQ(sent_now.size(), 1u);
    EXPECT_EQ(sent_now[0].assembly.source, "mov a, b\n");
    // Loading also links: the memory's selected program is now the one shown.
    EXPECT_EQ(get_program_path(memory()), "asm/main.asm");
    EXPECT_FALSE(loading::is_program_read_only(model_ctx, state));

    // A path without a file: empty, its own tab first, no breakpoints of the file before, nothing created.
    loading::load_asm_program(model_ctx, presenter_ctx, AsmRelativePath{"asm/new.asm"}, state);
    EXPECT_STREQ(widget::igCodeEditorGetText(), "");
    EXPECT_EQ(state.open_tabs,
              (std::vector<AsmRelativePath>{AsmRelativePath{"asm/new.asm"}, AsmRelativePath{"asm/main.asm"}}));
    // The new tab goes in front of the existing one, so the selection is index 0.
    EXPECT_EQ(state.selected_tab, 0);
    // The breakpoints 1 and 3 belong to asm/main.asm and must not stay in the widget for another
    // program.
    EXPECT_TRUE(igCodeEditorGetBreakpoints().empty());
    EXPECT_FALSE(std::filesystem::exists(save_file("asm/new.asm")));
    // Even an empty program without a file is linked and sent once.
    EXPECT_EQ(assemblies().size(), 1u);
}

TEST_F(Loading, AnUnreadableProgramIsNeitherChangedNorLinked) {
    // A folder with the program's name is there but cannot be read as a file, which sets this case
    // apart from a missing path that just opens empty.
    std::filesystem::create_directories(save_file("asm/held.asm/inside"));
    // Gives the memory a program beforehand, so the test can see that a failed load does not
    // replace it.
    memory().selected_programs[selected_program_key()] = AsmRelativePath{"asm/main.asm"};
    loading::load_asm_program(model_ctx, presenter_ctx, AsmRelativePath{"asm/held.asm"}, state);
    EXPECT_STREQ(widget::igCodeEditorGetText(), "");
    EXPECT_NE(state.program_load_error.find("This file could not be read"), std::string::npos);
    EXPECT_TRUE(loading::is_program_read_only(model_ctx, state));
    EXPECT_EQ(state.open_tabs, std::vector<AsmRelativePath>{AsmRelativePath{"asm/held.asm"}}) << "its tab opens";
    EXPECT_TRUE(assemblies().empty());
    EXPECT_EQ(get_program_path(memory()), "asm/main.asm") << "the memory keeps its program";
    EXPECT_TRUE(std::filesystem::is_directory(save_file("asm/held.asm/inside")));

    write(save_file("asm/main.asm"), "nop\n");
    // The error belongs to the load and not to the editor session, so the next readable program
    // lifts both the message and the write lock.
    loading::load_asm_program(model_ctx, presenter_ctx, AsmRelativePath{"asm/main.asm"}, state);
    EXPECT_EQ(state.program_load_error, "") << "a readable file clears the mark";
    EXPECT_FALSE(loading::is_program_read_only(model_ctx, state));
}

TEST_F(Loading, ALevelProgramIsReadFromTheGivenPathBelowTheLevelFolder) {
    make_level_memory();
    // The level's default program gets different text, so loading it in place of the requested
    // path would be noticed.
    write(level_file("new_program.asm"), "own program\n");
    write(level_file("other/alt.asm"), "alternative\n");
    loading::load_asm_program(model_ctx, presenter_ctx, AsmRelativePath{"other/alt.asm"}, state);
    EXPECT_STREQ(widget::igCodeEditorGetText(), "alternative\n") << "the file the tab names";
    const std::vector<ProgramAsmInput> sent_now = assemblies();
    ASSERT_EQ(sent_now.size(), 1u);
    EXPECT_EQ(sent_now[0].assembly.source, "alternative\n");
    // The base path ends in a slash, while the root folder checked below is the same place without
    // one.
    EXPECT_EQ(sent_now[0].assembly.base_path, campaign_name + "/" + LOADING_LEVEL + "/");
    EXPECT_TRUE(loading::is_program_read_only(model_ctx, state)) << "the level supplies it";
    EXPECT_EQ(loading::program_root(model_ctx, state), SanitizedFolder{campaign_name + "/" + LOADING_LEVEL});
    // This is a global that other tests share, so it is set back right after the check.
    dev_mode = true;
    EXPECT_FALSE(loading::is_program_read_only(model_ctx, state)) << "a developer edits the level's program";
    dev_mode = false;

    // A level program that does not exist opens as empty text and replaces the one shown before.
    loading::load_asm_program(model_ctx, presenter_ctx, AsmRelativePath{"missing.asm"}, state);
    EXPECT_STREQ(widget::igCodeEditorGetText(), "");
}

TEST_F(Loading, TheEditorOpensOnTheStoredProgramOrTheDefaultForARefusedOne) {
    // The memory has no stored program yet, so the default name is used.
    EXPECT_EQ(loading::opening_program_path(model_ctx, state.component_id), AsmRelativePath{"new_program.asm"});
    memory().selected_programs[selected_program_key()] = AsmRelativePath{"asm/main.asm"};
    EXPECT_EQ(loading::opening_program_path(model_ctx, state.component_id), AsmRelativePath{"asm/main.asm"});
    // This path climbs out of the save folder. It is refused, and the default opens in its place.
    memory().selected_programs[selected_program_key()] = AsmRelativePath{"../../outside.asm"};
    EXPECT_EQ(loading::opening_program_path(model_ctx, state.component_id), AsmRelativePath{"new_program.asm"});
    // The refused path is still stored, so the default is used again, but for this kind of level
    // it lies in a folder named after the level: introduction/new_program.asm.
    level->kind = LevelKind::architecture;
    EXPECT_EQ(loading::opening_program_path(model_ctx, state.component_id),
              AsmRelativePath{std::string(LOADING_LEVEL) + "/new_program.asm"});
    // The board has no component 99; a bad index throws instead of falling back to the default.
    EXPECT_THROW(loading::opening_program_path(model_ctx, 99), IndexError);
}

TEST_F(Loading, OpeningLoadsEverythingForTheMemoryAndClosingKeepsTheFile) {
    write(save_file("asm/main.asm"), "add\n");
    write(spec_file(), "[fields]\n");
    memory().selected_programs[selected_program_key()] = AsmRelativePath{"asm/main.asm"};
    // A tab left from an earlier opening, which must be gone afterwards and not merely pushed
    // behind the new one.
    state.open_tabs = {AsmRelativePath{"old/tab.asm"}};
    loading::on_open(model_ctx, presenter_ctx, state);
    EXPECT_EQ(state.loaded_path, AsmRelativePath{"asm/main.asm"});
    EXPECT_EQ(state.open_tabs, std::vector<AsmRelativePath>{AsmRelativePath{"asm/main.asm"}}) << "fresh tabs";
    EXPECT_STREQ(widget::igIsaEditorGetText(), "[fields]\n");
    EXPECT_STREQ(widget::igCodeEditorGetText(), "add\n");
    EXPECT_EQ(state.program_browser.root, get_asm_save_root());
    // The browser starts in the folder of the opened program, "asm" for asm/main.asm, with that
    // file highlighted.
    EXPECT_EQ(state.program_browser.current_folder, SanitizedFolder{"asm"});
    EXPECT_EQ(state.program_browser.highlighted, AsmRelativePath{"asm/main.asm"});
    // Loading the instruction set and the program together leads to a single assembly request.
    EXPECT_EQ(assemblies().size(), 1u);

    // Closing gets only the presenter context, so the editor's state and text stay as they were;
    // what it does reset is the update state.
    loading::on_close(presenter_ctx);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    EXPECT_EQ(state.loaded_path, AsmRelativePath{"asm/main.asm"});
    EXPECT_STREQ(widget::igCodeEditorGetText(), "add\n");
}

}  // namespace
}  // namespace korvella
