// The program editor popup in the real window under an X server (scripts/test starts Xvfb), built by the game's
// own hook table: a memory's program coloured by its assembly answer, a breakpoint, the line the running
// program is at, and the banner with the program's error. The screenshot is left in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/popups/ide/ide.hpp"
#include "presenter/screens/board/popups/popup.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const WindowSettings IDE_POPUP_WINDOW{false, 40, 30, 1280, 720};
constexpr ImVec2 IDE_POPUP_SCREEN{1280.0f, 720.0f};
constexpr double IDE_POPUP_SCALE = 720.0 / 1080.0;
constexpr const char* IDE_POPUP_PROGRAM = "loop:\n    add r1, 1\n    jmp loop\n    halt now\n";
constexpr int64_t PORT_ENABLE = 64;
constexpr int64_t PORT_ADDRESS = 128;

class IdePopupWindow : public test::HelperTest {
protected:
    static void SetUpTestSuite() { open_window_session(IDE_POPUP_WINDOW, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        HelperTest::SetUp();
        widget::reset_editor_widgets();
        igEditorSetPalette(default_editor_palette());
        ide::state = {};
        campaign_name = scratch.path("campaign");
        load("introduction");
        const std::filesystem::path program = global_save_arch_path + "asm/main.asm";
        std::filesystem::create_directories(program.parent_path());
        std::ofstream(program, std::ios::binary) << IDE_POPUP_PROGRAM;
        Component memory{.kind = com_ram, .settings = {0, 0, 1}};
        memory.buffer_info = {.size = Bytes{256}, .init_data = ini_assembler};
        memory.selected_programs[selected_program_key()] = AsmRelativePath{"asm/main.asm"};
        // One load port, enabled, whose address is byte 0: line 2, the first with code.
        memory.connected_port_data = {
            {.enable_pointer = PORT_ENABLE, .data_pointer = PORT_ADDRESS, .address_size = Bits{8}, .is_load = true}};
        put_state(PORT_ENABLE, 1);
        put_state(PORT_ADDRESS, 0);
        memory_id = add(memory);
        presenter_ctx.breakpoints[AsmRelativePath{"asm/main.asm"}] = {3};
    }

    void TearDown() override {
        if (!has_display()) return;
        widget::reset_editor_widgets();
        HelperTest::TearDown();
    }

    Pixels shoot(const std::string& name, int frames) {
        const std::string screenshot = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/" + name;
        std::filesystem::remove(screenshot);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == frames - 1) request_window_screenshot(screenshot);
            EXPECT_EQ(pre_render(), SUCCESS);
            build_popups(model_ctx, presenter_ctx, presenter_ctx.board.popups, IDE_POPUP_SCREEN, IDE_POPUP_SCALE);
            EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);
            presenter_ctx.window_size = {IDE_POPUP_SCREEN.x, IDE_POPUP_SCREEN.y};
        }
        return read_png(screenshot);
    }

    // The assembler's answer to the text the editor sent: its tokens, its lines and an error on line 4.
    void answer_assembly() {
        AssemblyResult assembled{};
        const auto token = [&](const char* text, TokenKind kind) { assembled.tokens.push_back({text, kind}); };
        token("loop", tk_label), token(":\n    ", tk_whitespace), token("add", tk_mnenomic), token(" ", tk_whitespace);
        token("r1", tk_field_name), token(", ", tk_separator), token("1", tk_number), token("\n    ", tk_whitespace);
        token("jmp", tk_mnenomic), token(" ", tk_whitespace), token("loop", tk_label);
        token("\n    halt now\n", tk_whitespace);
        assembled.line_info.segments = {
            {.start_byte = 0, .end_byte = 4, .file_name = "asm/main.asm", .l2b = {0, 0, 2, 4}}};
        assembled.top_file_line_info = assembled.line_info.segments.front();
        assembled.top_file_errors = {{4, "Unknown instruction \"halt\""}};
        CompileThreadResult result{.build_id = int64_t(uint32_t(model_ctx.code_editor_undo_id) + 1u), .kind = tr_asm};
        result.assembly.parse_info = assembled;
        answer(result);
        try_update_preorder_result(model_ctx, board_lookups, build_result_services);
        ASSERT_FALSE(model_ctx.assembly_pending);
    }

    int64_t memory_id = 0;
};

bool is_ide_banner_red(Rgb c) { return c[0] > 160 && c[1] < 90 && c[2] < 90; }
bool is_ide_light(Rgb c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
bool is_ide_mnemonic_blue(Rgb c) { return c[2] > c[0] + 60 && c[2] > 150; }
bool is_ide_line_mark_green(Rgb c) { return c[1] > c[0] + 12 && c[1] > c[2] + 12; }

TEST_F(IdePopupWindow, AColouredProgramWithABreakpointTheCurrentLineAndTheErrorBanner) {
    open_program_editor(model_ctx, presenter_ctx, model_ctx.schematic.components[size_t(memory_id)], memory_id);
    shoot("ide_popup_opening.png", 3);
    sent();
    answer_assembly();
    const Pixels pixels = shoot("ide_popup.png", 4);
    ASSERT_EQ(pixels.width, 1280);
    ASSERT_EQ(pixels.height, 720);
    // The window at 0.8 of the screen: 1024 x 576 from (128, 72).
    EXPECT_GT(pixels_near(pixels, 140, 90, 1140, 640, rgb_of(0x303036FF)), 20000) << "the window's body";
    EXPECT_EQ(pixels_near(pixels, 0, 0, 120, 700, rgb_of(0x303036FF)), 0) << "nothing left of it";
    // The banner: 40 high above the window's lower padding, with its text.
    EXPECT_GT(count_pixels(pixels, 140, 600, 1140, 636, is_ide_banner_red), 20000);
    EXPECT_GT(count_pixels(pixels, 300, 600, 980, 636, is_ide_light), 100) << "Line 4: Unknown instruction";
    // The code editor's column: colours, the current line's fill and the breakpoint in the gutter.
    EXPECT_GT(count_pixels(pixels, 140, 120, 820, 560, is_ide_mnemonic_blue), 40) << "add and jmp";
    EXPECT_GT(count_pixels(pixels, 140, 120, 820, 560, is_ide_line_mark_green), 2000) << "the line the program is at";
    EXPECT_GT(count_pixels(pixels, 140, 120, 200, 560, [](Rgb c) { return c[0] > 150 && c[1] < 70 && c[2] < 70; }), 20)
        << "the breakpoint";
}

}  // namespace
}  // namespace korvella
