// The program editor's pieces in the real window under an X server (scripts/test starts Xvfb): a small host
// draws the two tab bars, the real code editor and the program-file browser, as opened for a memory whose
// program lies in a scratch save folder; then the build worker's assembly answer is taken and the program
// recoloured, or the only open program is deleted. The screenshots are left in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/simulation/worker/build_results.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/file_explorer/file_explorer.hpp"
#include "presenter/screens/board/popups/gui_probe.hpp"
#include "presenter/screens/board/popups/ide/editor.hpp"
#include "presenter/screens/board/popups/ide/file_browser.hpp"
#include "presenter/screens/board/popups/ide/loading.hpp"
#include "presenter/screens/board/popups/ide/main_table.hpp"
#include "presenter/screens/board/popups/ide/tab_list.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const WindowSettings IDE_WINDOW{false, 40, 30, 1280, 720};
constexpr ImVec2 IDE_SCREEN{1280.0f, 720.0f};
constexpr double IDE_SCALE = 720.0 / 1080.0;
constexpr float EDITOR_WIDTH = 820.0f;
constexpr const char* PROGRAM = "start:\n    li r1, 10\nloop:\n    sub r1, r1, 1\n    jnz r1, loop\n";

// Mnemonics in the default palette's blue.
bool is_mnemonic_blue(Rgb c) { return c[2] > c[0] + 60 && c[2] > 150; }

class IdeWindow : public test::HelperTest {
protected:
    static void SetUpTestSuite() { open_window_session(IDE_WINDOW, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        HelperTest::SetUp();
        widget::reset_editor_widgets();
        igEditorSetPalette(default_editor_palette());
        load("introduction");
        write("asm/main.asm", PROGRAM);
        write("asm/lib/util.asm", "");
        write("asm/notes.txt", "not a program");
        write("spec.isa", "[fields]\nr1 r 0\n");
        state.component_id = add(Component{.kind = com_ram, .permanent_id = PermanentId{7}, .settings = {0, 0, 0}});
        model_ctx.schematic.components[size_t(state.component_id)].selected_programs[selected_program_key()] =
            AsmRelativePath{"asm/main.asm"};
        state.secondary_tab_selected = SECONDARY_TAB_FILES;
        loading::on_open(model_ctx, presenter_ctx, state);
    }

    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = global_save_arch_path + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // One frame of the host: the main bar over the code editor on the left, the secondary bar over the
    // browser on the right, as the program editor window lays them out.
    void draw_host() {
        const float s = float(IDE_SCALE);
        state.spec_tab_shown = state.spec_tab_selected;
        state.secondary_tab_shown = state.secondary_tab_selected;
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize(IDE_SCREEN);
        igBegin("##IdeHost", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        igPushFont(font_regular);  // the editor window's text font, which the browser's rows take
        igBeginChild_Str("##Programs", {EDITOR_WIDTH, 0.0f}, 0, 0);
        if (std::optional<AsmRelativePath> load = tab_list::build_isa_asm_tab_list(model_ctx, state, IDE_SCALE)) {
            loading::load_asm_program(model_ctx, presenter_ctx, *load, state);
        }
        igCodeEditor("#Ide", {0.0f, 0.0f}, s);
        igEndChild();
        igSameLine(0.0f, -1.0f);
        igBeginChild_Str("##Side", {0.0f, 0.0f}, 0, 0);
        tab_list::build_secondary_tab_list(model_ctx, state, IDE_SCALE);
        if (reported) {
            file_browser::apply_change(state, *reported);
            reported.reset();
        }
        file_browser::build(state, IDE_SCREEN, s);
        igEndChild();
        igPopFont();
        igEnd();
    }

    Pixels shoot(const std::string& name) {
        const std::string screenshot = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/" + name;
        std::filesystem::remove(screenshot);
        // A new tab bar lays its tabs out in its first frame; the explorer lists in its first.
        constexpr int FRAMES = 4;
        for (int frame = 0; frame < FRAMES; ++frame) {
            if (frame == FRAMES - 1) request_window_screenshot(screenshot);
            EXPECT_EQ(pre_render(), SUCCESS);
            draw_host();
            EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);
        }
        return read_png(screenshot);
    }

    // The assembler's tokens of PROGRAM, answered for the text version the editor sent.
    void answer_assembly() {
        AssemblyResult assembled{};
        const auto token = [&](const char* text, TokenKind kind) { assembled.tokens.push_back({text, kind}); };
        token("start", tk_label), token(":\n    ", tk_whitespace), token("li", tk_mnenomic);
        token(" ", tk_whitespace), token("r1", tk_field_name), token(", ", tk_separator), token("10", tk_number);
        token("\n", tk_whitespace), token("loop", tk_label), token(":\n    ", tk_whitespace);
        token("sub", tk_mnenomic), token(" r1, r1, 1\n    ", tk_whitespace), token("jnz", tk_mnenomic);
        token(" r1, loop\n", tk_whitespace);
        CompileThreadResult result{};
        result.kind = tr_asm;
        result.build_id = int64_t(uint32_t(model_ctx.code_editor_undo_id) + 1u);
        result.assembly.parse_info = assembled;
        answer(result);
        BoardLookups lookups{};
        try_update_preorder_result(model_ctx, lookups, build_result_services);
        ASSERT_FALSE(model_ctx.assembly_pending);
        highlight_asm_editor(model_ctx, state);
    }

    // The code editor's text, left of the side column and below the tab bar.
    static int mnemonic_pixels(const Pixels& pixels) {
        return count_pixels(pixels, 0, 60, int(EDITOR_WIDTH), 400, is_mnemonic_blue);
    }

    IdeState state{};
    std::optional<file_browser::ProgramChange> reported{};  // as if the explorer reported it in the next frame
};

TEST_F(IdeWindow, TabBarsCodeEditorAndBrowserAndTheProgramRecolouredByItsAssembly) {
    const Pixels plain = shoot("ide_host_plain.png");
    ASSERT_EQ(plain.width, 1280);
    ASSERT_EQ(plain.height, 720);
    EXPECT_GT(pixels_near(plain, 0, 0, int(EDITOR_WIDTH), 40, rgb_of(tab_list::COLOR_TAB_SELECTED)), 200)
        << "the shown program's tab";
    EXPECT_GT(pixels_near(plain, int(EDITOR_WIDTH), 60, 1280, 700, rgb_of(EXPLORER_BACKGROUND)), 20000)
        << "the browser fills the side column";
    EXPECT_EQ(mnemonic_pixels(plain), 0) << "no colours before the assembly is in";
    EXPECT_EQ(state.open_tabs, std::vector<AsmRelativePath>{AsmRelativePath{"asm/main.asm"}});

    answer_assembly();
    const Pixels coloured = shoot("ide_host_coloured.png");
    EXPECT_GT(mnemonic_pixels(coloured), 60) << "li, sub and jnz in the mnemonic colour";
}

// The only open program deleted in the browser: the editor shows the default program, empty, rather than
// the deleted text, which the next keystroke would write back.
TEST_F(IdeWindow, DeletingTheOnlyOpenProgramEmptiesTheEditor) {
    answer_assembly();
    ASSERT_GT(mnemonic_pixels(shoot("ide_before_delete.png")), 60);
    // As the browser's "Yes" does: the file goes, the browser lists its folder again and hands on the delete.
    std::filesystem::remove(global_save_arch_path + "asm/main.asm");
    file_browser::on_open(model_ctx, state, SanitizedFolder{"asm"});
    ide::apply_program_change(model_ctx, presenter_ctx, state,
                              {.kind = ExistedFileChangeKind::DeleteLeafNode, .path = AsmRelativePath{"asm/main.asm"}});
    const Pixels pixels = shoot("ide_only_program_deleted.png");
    EXPECT_EQ(mnemonic_pixels(pixels), 0) << "the deleted program's text is gone";
    EXPECT_EQ(count_pixels(pixels, 60, 60, int(EDITOR_WIDTH), 300, [](Rgb c) { return c[0] > 150 && c[1] > 150; }), 0)
        << "no text in the editor";
    EXPECT_EQ(state.open_tabs, std::vector<AsmRelativePath>{AsmRelativePath{"asm/new_program.asm"}});
    EXPECT_FALSE(std::filesystem::exists(global_save_arch_path + "asm/main.asm"));
}

TEST_F(IdeWindow, TheFolderDeleteQuestionOverTheEditor) {
    write("asm/lib/notes.txt", "");
    reported = delete_folder_change<AsmRelativePath>(SanitizedFolder{"asm/lib"});
    const Pixels pixels = shoot("ide_delete_folder.png");
    ASSERT_EQ(pixels.width, 1280);
    EXPECT_EQ(state.delete_folder_counts, (ProgramFolderCounts{0, 1, 1}));
    // The question's dark body a third of the screen wide around its centre, with light text on it.
    EXPECT_GT(pixels_near(pixels, 520, 330, 760, 390, rgb_of(0x303036FF)), 2000);
    EXPECT_GT(count_pixels(pixels, 430, 250, 850, 470, [](Rgb c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }),
              200);
    EXPECT_TRUE(std::filesystem::exists(global_save_arch_path + "asm/lib")) << "nothing removed before Yes";
}

}  // namespace
}  // namespace korvella
