// The program editor as the game runs it: the instruction-set level of the test campaign (its "default.isa"
// reads "put" and a byte) loaded through the level flow, with the build worker, the assembler, the compiler and
// the simulation running, the popups built each frame from the game's own hook table in the headless GUI and
// the build worker's answers taken before each frame as the frame loop takes them. The real editor widgets
// are typed and clicked into; the code editor's current-line marks are recorded on their way to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_probe.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "platform/gui/gui_library.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/build_round_trip.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/level_flow_play_fixture.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/input/board_io/action/link_watcher.hpp"
#include "presenter/screens/board/popups/ide/ide.hpp"
#include "presenter/screens/board/popups/popup.hpp"
#include "presenter/services/sound/fake_openal.hpp"
#include "presenter/state/coordinates.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

constexpr ImVec2 IDE_PLAY_SCREEN{1920.0f, 1080.0f};

std::vector<int32_t>& marked_lines() {
    static std::vector<int32_t> lines{};
    return lines;
}

GuiLibrary line_recording_gui() {
    GuiLibrary library = real_gui_library();
    library.igCodeEditorSetHighlightedLines = [](const int32_t* lines, int32_t count) {
        marked_lines().assign(lines, lines + count);
        widget::igCodeEditorSetHighlightedLines(lines, count);
    };
    return library;
}

class IdePlay : public test::LevelFlowPlayTest {
protected:
    void SetUp() override {
        LevelFlowPlayTest::SetUp();
        start_headless_gui(IDE_PLAY_SCREEN);
        fake_platform() = {};
        set_game_engine(&engine);
        set_gui_library(&gui);
        texture_store() = {};
        install_fake_openal();
        fake_openal().has_device = false;
        widget::reset_editor_widgets();
        ide::state = {};
        marked_lines().clear();
    }

    void TearDown() override {
        widget::reset_editor_widgets();
        texture_store() = {};
        set_gui_library(nullptr);
        set_game_engine(nullptr);
        stop_headless_gui();
        LevelFlowPlayTest::TearDown();
    }

    // One frame of the game's popups after the answers waiting are taken.
    void frame(const HeadlessInput& input = {}) {
        while (try_update_preorder_result(model_ctx, board_lookups, build_result_services).build_id != 0) {
        }
        begin_headless_frame(input);
        build_popups(model_ctx, presenter_ctx, presenter_ctx.board.popups, IDE_PLAY_SCREEN, 1.0, board_popup_hooks());
        EXPECT_EQ(end_headless_frame(), "");
        presenter_ctx.window_size = {IDE_PLAY_SCREEN.x, IDE_PLAY_SCREEN.y};
        presenter_ctx.ui_scale = 1.0;
    }
    void frames(int count) {
        for (int k = 0; k < count; ++k) frame();
    }
    // The player's keys: a click into the code editor, then each line typed and ended with Enter.
    void type_program(const std::vector<std::string>& lines) {
        const std::optional<test::WindowRect> window = test::window_rect(ide::WINDOW_ID);
        ASSERT_TRUE(window.has_value());
        HeadlessInput over;
        over.mouse_pos = window->pos + ImVec2{window->size.x * 0.3f, window->size.y * 0.5f};
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        frame(over);
        frame(down);
        frame(over);
        HeadlessInput select_all = over;
        select_all.keys_down = {ImGuiKey::LeftCtrl, ImGuiKey::A};
        frame(select_all);
        frame(over);
        for (const std::string& line : lines) {
            HeadlessInput typed = over;
            typed.typed = line;
            frame(typed);
            HeadlessInput enter = over;
            enter.keys_down = {ImGuiKey::Enter};
            frame(enter);
            frame(over);
        }
    }
    // Frames until the window's text shows `text` (spaces left out); false after the flow's time limit.
    bool shows(const std::string& text) {
        return eventually([&] {
            frame();
            return test::drawn_text(ide::WINDOW_ID).find(text) != std::string::npos;
        });
    }
    // The program memory of the level, the player's own: its programs are saved below the save folder.
    int64_t open_program_memory() {
        const int64_t memory = index_of(game_test::PROGRAM_MEMORY);
        Component& component = model_ctx.schematic.components[size_t(memory)];
        component.is_immutable = false;
        open_program_editor(model_ctx, presenter_ctx, component, memory);
        frames(3);
        return memory;
    }

    GameEngine engine = fake_game_engine();
    GuiLibrary gui = line_recording_gui();
};

TEST_F(IdePlay, AFaultOnLineThreeShowsInTheBannerAndTheFixClearsIt) {
    start();
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, game_test::ADDER_ISA, SanitizedFolder{}, true));
    open_program_memory();
    ASSERT_TRUE(test::window_drawn(ide::WINDOW_ID));

    type_program({"put 1", "put 2", "take 3"});
    ASSERT_TRUE(shows("Line3:")) << test::drawn_text(ide::WINDOW_ID);
    EXPECT_EQ(test::drawn_text(ide::WINDOW_ID).find("Line1:"), std::string::npos);
    const AsmRelativePath& shown = presenter_ctx.board.popups.ide.data.loaded_path;
    EXPECT_EQ(game_test::read_text(global_save_arch_path + shown.value), "put 1\nput 2\ntake 3\n") << shown.value;

    type_program({"put 1", "put 2", "put 3"});
    ASSERT_TRUE(eventually([&] {
        frame();
        return !presenter_ctx.board.popups.ide.data.program_error && !model_ctx.assembly_pending;
    }));
    frame();
    EXPECT_EQ(test::drawn_text(ide::WINDOW_ID).find("Line3:"), std::string::npos);
    EXPECT_EQ(model_ctx.last_assembly_result.top_file_errors, std::vector<LineMessage>{});
}

// The memory's load port reads the address a counter gives, one byte a cycle; each "put" takes two bytes. The
// level's script passes every cycle, so the program runs on.
TEST_F(IdePlay, SteppingTheRunningProgramMovesTheLineMark) {
    game_test::write_text(campaign_name + "/" + game_test::ADDER_ISA + "/test.si", test::NO_TEST);
    start();
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, game_test::ADDER_ISA, SanitizedFolder{}, true));
    open_program_memory();
    type_program({"put 1", "put 2", "put 3"});
    ASSERT_TRUE(eventually([&] {
        frame();
        return !model_ctx.assembly_pending && model_ctx.last_assembly_result.top_file_line_info.end_byte == 6;
    }));

    std::vector<int32_t> seen{};
    reset_cycle(model_ctx);
    for (int64_t cycle = 0; cycle <= 6; ++cycle) {
        ASSERT_TRUE(next_cycle(model_ctx));
        ASSERT_TRUE(eventually([&] { return sim_get_cycle() == cycle && sim_halted(); })) << cycle;
        frame();
        ASSERT_EQ(marked_lines().size(), 1u) << "one load port";
        seen.push_back(marked_lines().front());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 1, 2, 2, 3, 3, -1})) << "past the program's end: no mark";
}

// A breakpoint set in the gutter stays through "Add register", the link the board makes to the counter and the
// ordering that follows it, and stops every run from a reset at the cycle whose address holds it. A run started
// at the breakpoint goes on: the next "run" starts afresh and the address is not read again.
TEST_F(IdePlay, ABreakpointStopsEveryRunAfterARegisterWatcherIsAdded) {
    game_test::write_text(campaign_name + "/" + game_test::ADDER_ISA + "/test.si", test::NO_TEST);
    start();
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, game_test::ADDER_ISA, SanitizedFolder{}, true));
    const int64_t memory = open_program_memory();
    type_program({"put 1", "put 2", "put 3"});
    ASSERT_TRUE(eventually([&] {
        frame();
        return !model_ctx.assembly_pending && model_ctx.last_assembly_result.top_file_line_info.end_byte == 6;
    }));
    const auto click_text = [&](const std::string& text, ImVec2 offset) {
        const std::optional<ImVec2> at = test::text_pos(ide::WINDOW_ID, text);
        ASSERT_TRUE(at.has_value()) << text << " in " << test::drawn_text(ide::WINDOW_ID);
        HeadlessInput over;
        over.mouse_pos = test::window_rect(ide::WINDOW_ID)->pos + *at + offset;
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        frame(over);
        frame(down);
        frame(over);
    };
    click_text("put2", {-8.0f, 2.0f});  // the gutter beside line 2, whose put starts at byte 2
    frames(2);
    const AsmRelativePath shown = presenter_ctx.board.popups.ide.data.loaded_path;
    ASSERT_EQ(presenter_ctx.breakpoints[shown], std::vector<int64_t>{2});

    click_text("Registers", {3.0f, 3.0f});
    frames(2);
    click_text("Addregister", {3.0f, 3.0f});
    ASSERT_TRUE(presenter_ctx.board.watcher_link.pending_link.has_value());
    frames(2);
    EXPECT_FALSE(test::window_drawn(ide::WINDOW_ID)) << "the editor steps aside while the link is made";
    // The board's link action: the press that armed it is let go, then a click on the counter links it.
    UserAction link = start_link_watcher_watchee({}, *presenter_ctx.board.watcher_link.pending_link);
    const Component& counter = model_ctx.schematic.components.at(size_t(index_of(game_test::PROGRAM_COUNTER)));
    const BoardMouse release{.position = vec2(counter.position), .left_released = true};
    handle_link_watcher_watchee(get_link_watcher_watchee(link), model_ctx, presenter_ctx, release);
    handle_link_watcher_watchee(get_link_watcher_watchee(link), model_ctx, presenter_ctx, release);
    ASSERT_EQ(model_ctx.schematic.components.at(size_t(memory)).linked_components.size(), 1u);
    ASSERT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Preorder);
    presenter_ctx.update_state = {};
    preorder_from_frontend(model_ctx, presenter_ctx);
    frames(5);
    ASSERT_TRUE(test::window_drawn(ide::WINDOW_ID));
    EXPECT_EQ(igCodeEditorGetBreakpoints(), std::vector<int64_t>{2}) << "the gutter keeps it";
    // Taken away and set again, it goes to the memory through the assembly the ordering left.
    click_text("put2", {-8.0f, 2.0f});
    frames(2);
    EXPECT_EQ(presenter_ctx.breakpoints[shown], std::vector<int64_t>{});
    click_text("put2", {-8.0f, 2.0f});
    frames(2);
    ASSERT_EQ(presenter_ctx.breakpoints[shown], std::vector<int64_t>{2});

    for (const char* run : {"first run", "second run"}) {
        SCOPED_TRACE(run);
        reset_cycle(model_ctx);
        wait_for_sim_sync(model_ctx);  // a run asked for before the reset is taken would stop after one cycle
        ASSERT_TRUE(run_fast_cycle(model_ctx));
        ASSERT_TRUE(eventually([&] { return sim_halted() && sim_get_cycle() >= 0; }));
        EXPECT_EQ(sim_get_cycle(), 2);
        frame();
    }
    ASSERT_TRUE(run_fast_cycle(model_ctx));
    ASSERT_TRUE(eventually([&] { return sim_get_cycle() > 100; })) << "on from the breakpoint";
}

}  // namespace
}  // namespace korvella
