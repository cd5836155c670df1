// The program editor popup through the game's own hook table in the headless GUI: its window's place, the
// close button, a memory that goes away, focus, the banner, the current-line marks and a signal link. The
// editor widgets are recording fakes, except where a memory's edit button opens the real editor.
#include "presenter/screens/board/popups/ide/ide.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/core/simulator_types.hpp"
#include "popup_fixture.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/input/board_io/action/memory_buttons.hpp"

namespace korvella {
namespace {

// Each test starts with a loaded level, one 256-sized program memory on the board and one program
// file on disk. The memory is kept as an index, and memory() looks it up anew on every call,
// because tests add and remove components and a kept reference could dangle.
class IdePopup : public test::PopupSoundTest {
protected:
    void SetUp() override {
        PopupSoundTest::SetUp();
        campaign_name = scratch.path("campaign");
        load("introduction");
        memory_id = add_memory(256, ini_assembler);
        write(global_save_arch_path + "new_program.asm", "put 5\n");
        // This state lives at namespace level and so outlives a test. Without the reset, what one
        // test left in it would carry over into the next.
        ide::state = {};
    }

    Component& memory() { return model_ctx.schematic.components[size_t(memory_id)]; }
    Popup<IdeState>& editor() { return popups().ide; }
    static FakePlatform& fake() { return fake_platform(); }
    static void write(const std::string& path, const std::string& text) {
        // An ofstream does not create missing folders, it just fails to open, so the parent
        // folders are made first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Opened as the memory's edit button opens it, then two frames: a new tab bar draws from its second.
    void open_editor() {
        // The reference and the index passed here must name the same component, so memory_id has
        // to be current before this is called.
        open_program_editor(model_ctx, presenter_ctx, memory(), memory_id);
        frame();
        frame();
    }
    std::optional<test::WindowRect> ide_rect() { return test::window_rect(ide::WINDOW_ID); }
    // A click on the text the window drew (spaces left out).
    void click_text(const std::string& text) {
        // The position found is relative to the window, so the window's own position is added
        // below, plus a few pixels to land inside the first letter. Text is given without spaces,
        // as in "Line4:". A failed ASSERT leaves only this helper; the calling test runs on.
        const std::optional<ImVec2> at = test::text_pos(ide::WINDOW_ID, text);
        ASSERT_TRUE(at.has_value()) << text << " in " << test::drawn_text(ide::WINDOW_ID);
        click(ide_rect()->pos + *at + ImVec2{2.0f, 4.0f});
    }
    // Compares the whole recorded call, arguments included. Calls pile up from the opening
    // onwards, so a test that cares when a call was made clears the list first.
    bool recorded(const std::string& call) {
        const std::vector<std::string>& calls = fake().calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // As a member it exists before SetUp runs and until after TearDown, which covers every frame a
    // test draws.
    FakeTextEditorScope gui{};
    int64_t memory_id = 0;
};

// On a 1920 by 1080 screen 0.8 gives 1536 by 864, and half of what is left over gives the corner:
// (1920 - 1536) / 2 = 192 and (1080 - 864) / 2 = 108.
TEST_F(IdePopup, TheWindowOpensCentredAt08OfTheScreenAndIsPlacedAgainOnlyAfterAResize) {
    open_editor();
    ASSERT_TRUE(test::window_drawn(ide::WINDOW_ID));
    EXPECT_EQ(ide_rect()->pos, (ImVec2{192.0f, 108.0f}));
    EXPECT_EQ(ide_rect()->size, (ImVec2{1536.0f, 864.0f}));

    test::move_window(ide::WINDOW_ID, {40.0f, 30.0f});
    // 100 by 100 is far below the minimum, so the next frame raises it to half of 1920 by 1080,
    // while the moved position is left alone.
    test::resize_window(ide::WINDOW_ID, {100.0f, 100.0f});
    frame();
    EXPECT_EQ(ide_rect()->pos, (ImVec2{40.0f, 30.0f})) << "the player's place stays";
    EXPECT_EQ(ide_rect()->size, (ImVec2{960.0f, 540.0f})) << "never below half the screen";

    // The new size places the window afresh: 1280 * 0.8 = 1024 and 1024 * 0.8 = 819.2, cut to 819.
    // The corner is at (1280 - 1024) / 2 = 128 and (1024 - 819.2) / 2 = 102.4, cut to 102.
    screen = {1280.0f, 1024.0f};
    frame();
    // The GUI keeps windows on whole pixels.
    EXPECT_EQ(ide_rect()->pos, (ImVec2{128.0f, 102.0f}));
    EXPECT_EQ(ide_rect()->size, (ImVec2{1024.0f, 819.0f}));
    // A second move at an unchanged screen size has to stick, which shows that the resize placed
    // the window once and not on every frame after it.
    test::move_window(ide::WINDOW_ID, {10.0f, 20.0f});
    frame();
    EXPECT_EQ(ide_rect()->pos, (ImVec2{10.0f, 20.0f}));
}

TEST_F(IdePopup, TheCloseButtonClosesThePopupAndPlaysButtonTwice) {
    open_editor();
    // Opening may already have played sounds, so only the difference from here on is counted.
    const long before = sounds_played();
    const test::WindowRect rect = *ide_rect();
    // Aims at the middle of the button, which sits one margin in from the window's top right
    // corner; half the button's size is added to reach its centre.
    click({rect.pos.x + rect.size.x - CLOSE_BUTTON_MARGIN - CLOSE_BUTTON_SIZE / 2.0f,
           rect.pos.y + CLOSE_BUTTON_MARGIN + CLOSE_BUTTON_SIZE / 2.0f});
    EXPECT_FALSE(editor().is_open);
    EXPECT_EQ(sounds_played() - before, 2);
    // Closing takes two steps: the click clears is_open, and the next frame notices that was_open
    // is still set, runs the closing hook and clears it.
    frame();
    EXPECT_FALSE(editor().was_open) << "on_close ran";
    EXPECT_FALSE(test::window_drawn(ide::WINDOW_ID));
}

TEST_F(IdePopup, AMemoryThatGoesAwayOrStopsBeingAProgramClosesThePopupUnwritten) {
    // Each case changes the model behind the open popup's back. The lambdas capture nothing, so
    // they convert to plain function pointers. The last case relies on the memory being the last
    // component, so that its index then points past the end.
    const std::pair<const char*, void (*)(ModelContext&, int64_t)> cases[] = {
        {"another kind of contents",
         [](ModelContext& m, int64_t id) {
             m.schematic.components[size_t(id)].buffer_info.init_data = ini_hex_editor;
         }},
        {"deleted", [](ModelContext& m, int64_t id) { m.schematic.components[size_t(id)].kind = com_none; }},
        {"gone from the board", [](ModelContext& m, int64_t) { m.schematic.components.pop_back(); }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        // The change of the round before has spoiled its memory, so each round works on a new one.
        memory_id = add_memory(256, ini_assembler);
        open_editor();
        ASSERT_TRUE(editor().is_open);
        // Reading the requests also empties the list, so the check after the change sees only what
        // was sent from here on.
        sent();
        change(model_ctx, memory_id);
        // An edit arrives in the very frame in which the memory is lost. It must be neither sent
        // for assembly nor saved, since there is no program memory left that it belongs to.
        fake().code_text_changed = true;
        fake().code_text = "lost\n";
        frame();
        EXPECT_FALSE(editor().is_open);
        EXPECT_FALSE(test::window_drawn(ide::WINDOW_ID));
        EXPECT_TRUE(sent().empty());
        frame();
        EXPECT_FALSE(editor().was_open);
        // The fake keeps its flags between rounds. Left set, this one would report an edit as soon
        // as the next round opens the editor.
        fake().code_text_changed = false;
    }
    // Checked once after all rounds: the file still holds the text from SetUp, so none of the
    // three closings wrote "lost".
    std::ifstream file(global_save_arch_path + "new_program.asm");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "put 5\n");
}

TEST_F(IdePopup, FocusFollowsTheEditorThatIsShown) {
    open_editor();
    fake().code_active = true;
    EXPECT_TRUE(frame());
    EXPECT_TRUE(editor().is_focused);
    // The code editor is still active here, but its flag must stop counting as soon as the other
    // view is selected, in the same frame.
    editor().data.spec_tab_selected = true;
    EXPECT_FALSE(frame()) << "the instruction-set view asks the instruction-set editor";
    fake().isa_active = true;
    EXPECT_TRUE(frame());
    fake().code_active = false;
    fake().isa_active = false;
    EXPECT_FALSE(frame());
}

TEST_F(IdePopup, AnInstructionSetErrorFromTheProgramViewLeadsToTheInstructionSetEditor) {
    open_editor();
    editor().data.spec_error = LineMessage{4, "a field needs at least one bit"};
    frame();
    const std::string text = test::drawn_text(ide::WINDOW_ID);
    EXPECT_NE(text.find("Instructionseterror!Opentheinstructionseteditortofixit"), std::string::npos) << text;
    click_text("Instructionseterror!");
    EXPECT_TRUE(editor().data.spec_tab_selected);
    // The click only selects the tab; spec_tab_shown, which decides what the banner says, follows
    // when the next frame is drawn.
    frame();
    EXPECT_TRUE(editor().data.spec_tab_shown);
    EXPECT_NE(test::drawn_text(ide::WINDOW_ID).find("Line4:afieldneedsatleastonebit"), std::string::npos);
    fake().calls.clear();
    click_text("Line4:");
    EXPECT_TRUE(recorded("igIsaEditorScrollToLine(3)"));
}

TEST_F(IdePopup, AProgramErrorScrollsTheCodeEditorToItsLine) {
    open_editor();
    const std::pair<int, const char*> cases[] = {{7, "igCodeEditorScrollToLine(6)"},
                                                 {0, "igCodeEditorScrollToLine(0)"}};
    for (const auto& [line, scroll] : cases) {
        editor().data.program_error = LineMessage{line, "unknown instruction"};
        frame();
        fake().calls.clear();
        click_text("Line" + std::to_string(line) + ":unknowninstruction");
        EXPECT_TRUE(recorded(scroll)) << scroll;
        EXPECT_FALSE(recorded("igIsaEditorScrollToLine(" + std::to_string(std::max(line - 1, 0)) + ")"));
    }
}

TEST_F(IdePopup, TheHoverHelpShowsOnlyInTheProgramView) {
    open_editor();
    model_ctx.last_assembly_result.top_file_descriptions = {{1, "Moves a value"}};
    fake().hovered_line = 0;
    frame();
    EXPECT_TRUE(test::window_drawn("##Tooltip_00"));
    // Hovered line and description stay as they were, so the tooltip can vanish only because of
    // the view.
    editor().data.spec_tab_selected = true;
    frame();
    frame();
    EXPECT_FALSE(test::window_drawn("##Tooltip_00"));
}

// Cases fill in just the fields they are about and leave the others at their defaults; an expected
// nullopt means that no banner is drawn.
struct BannerCase {
    const char* what;
    IdeState editor;
    std::optional<ide::Banner> expected;
};

// The program view puts an instruction-set error before its own program error, while the
// instruction-set view ignores program errors and program read failures altogether. Only a failed
// save shows whichever view is open, so it is checked first.
TEST(ChooseBanner, SaveFailuresFirstThenReadFailuresThenTheErrorsOfTheShownView) {
    const LineMessage spec{4, "bad field"};
    const LineMessage spec_at_0{0, "no instructions"};
    const LineMessage program{2, "unknown"};
    const BannerCase cases[] = {
        {"nothing", {}, std::nullopt},
        {"a spec error from the program view",
         {.spec_error = spec, .program_error = program},
         ide::Banner{"Instruction set error! Open the instruction set editor to fix it", ide::ba_switch_view, 4}},
        {"line 0 keeps the line text",
         {.spec_error = spec_at_0},
         ide::Banner{"Line 0: no instructions", ide::ba_switch_view, 0}},
        {"the instruction-set view",
         {.spec_tab_shown = true, .spec_error = spec},
         ide::Banner{"Line 4: bad field", ide::ba_scroll_isa, 4}},
        {"a program error", {.program_error = program}, ide::Banner{"Line 2: unknown", ide::ba_scroll_code, 2}},
        {"a program error is not the instruction-set view's",
         {.spec_tab_shown = true, .program_error = program},
         std::nullopt},
        {"the shown file could not be read",
         {.program_error = program, .program_load_error = "unreadable"},
         ide::Banner{"unreadable", ide::ba_none, 0}},
        {"the other view's read failure", {.spec_tab_shown = true, .program_load_error = "unreadable"}, std::nullopt},
        {"a failed save before all else",
         {.spec_error = spec, .program_load_error = "unreadable", .save_error = "asm/main.asm"},
         ide::Banner{"Could not save asm/main.asm", ide::ba_none, 0}},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ide::choose_banner(c.editor), c.expected);
    }
}

// Lines 1 to 3 of the program start at bytes 0, 2 and 4; it ends at byte 6.
const FileLineInformation PROGRAM_LINES{
    .start_byte = 0, .end_byte = 6, .file_name = "new_program.asm", .l2b = {0, 2, 4}};

constexpr int64_t ENABLE = 100;  // the z flag is the byte before
constexpr int64_t ADDRESS = 200;

// The defaults describe a port that does mark a line, so each case below spoils exactly one
// property of it.
PortData load_port(int64_t enable = ENABLE, int64_t address = ADDRESS) {
    return {.enable_pointer = enable, .data_pointer = address, .address_size = Bits{8}, .is_load = true};
}

TEST_F(IdePopup, ACurrentLineIsMarkedOnlyForAnEnabledLoadPortInsideTheStateAndTheProgram) {
    // Address 2 lies inside the program, while the 6 stored at ADDRESS + 8 equals its end byte,
    // which is exclusive. The byte at ENABLE + 16 is 0 and gives a disabled port.
    put_state(ENABLE, 1);
    put_state(ADDRESS, 2);
    put_state(ADDRESS + 8, 6);
    put_state(ENABLE + 16, 0);
    PortData store = load_port();
    store.is_load = false;
    PortData floating = load_port();
    floating.can_enable_be_z = true;  // its z flag at ENABLE - 1 reads 0
    const std::pair<const char*, PortData> cases[] = {
        {"a store port", store},
        {"a disabled port", load_port(ENABLE + 16)},
        {"a floating enable", floating},
        {"an enable past the state", load_port(SIMULATION_STATE_SIZE)},
        {"an address pointer before the state", load_port(ENABLE, -8)},
        {"an address pointer past the state", load_port(ENABLE, SIMULATION_STATE_SIZE)},
        {"an address at the program's end", load_port(ENABLE, ADDRESS + 8)},
    };
    for (const auto& [what, port] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(ide::current_line(port, PROGRAM_LINES), -1);
    }
    // Address 2 is where the second line starts, so the result is 2: lines count from 1, and -1
    // stands for no line.
    EXPECT_EQ(ide::current_line(load_port(), PROGRAM_LINES), 2);
    FileLineInformation later = PROGRAM_LINES;
    // With the start moved to byte 4, the same address 2 lies before the program and marks
    // nothing.
    later.start_byte = 4;
    EXPECT_EQ(ide::current_line(load_port(), later), -1) << "an address before the program's start";
}

TEST_F(IdePopup, TwoEnabledLoadPortsMarkTwoLinesInEitherView) {
    put_state(ENABLE, 1);
    put_state(ADDRESS, 1);
    put_state(ADDRESS + 8, 5);
    memory().connected_port_data = {load_port(), load_port(ENABLE, ADDRESS + 8), load_port(ENABLE + 16)};
    open_editor();
    model_ctx.last_assembly_result.top_file_line_info = PROGRAM_LINES;
    // The marks go to the code editor even while the instruction-set view is selected.
    editor().data.spec_tab_selected = true;
    fake().calls.clear();
    frame();
    EXPECT_TRUE(recorded("igCodeEditorSetHighlightedLines(1 3 -1, 3)"));
}

TEST_F(IdePopup, ASignalLinkHidesTheWindowAndTheWatchersOpenAgainAfterIt) {
    memory().linked_components = {{.name = "pc"}, {.name = "sp"}};
    open_editor();
    editor().data.watcher_edit_state = WATCHERS_EDITING;
    // While a link is pending the window is not drawn, but the popup counts as open, and the
    // watchers' edit mode is parked in pending_watcher_mode.
    presenter_ctx.board.watcher_link.pending_link = WatcheeId{memory_id, 2};
    frame();
    EXPECT_FALSE(test::window_drawn(ide::WINDOW_ID));
    EXPECT_TRUE(editor().is_open);
    EXPECT_EQ(editor().data.pending_watcher_mode, std::optional<uint8_t>{WATCHERS_EDITING});
    // Renamed while the window is hidden: the name buffers have to be filled again from the
    // component on return, or the old "sp" would show.
    memory().linked_components[1].name = "stack";
    presenter_ctx.board.watcher_link.pending_link.reset();
    frame();
    EXPECT_TRUE(test::window_drawn(ide::WINDOW_ID));
    EXPECT_EQ(editor().data.pending_watcher_mode, std::nullopt);
    ASSERT_EQ(editor().data.watcher_name_buffers.size(), 2u);
    EXPECT_EQ(text_of(editor().data.watcher_name_buffers[1]), "stack");
}

// The real editor widgets, as the game draws them.
class IdeGame : public test::PopupTest {};

TEST_F(IdeGame, AProgramMemorysEditButtonOpensTheEditorWithItsProgram) {
    campaign_name = scratch.path("campaign");
    load("introduction");
    std::filesystem::create_directories(global_save_arch_path);
    std::ofstream(global_save_arch_path + "new_program.asm") << "put 5\n";
    const int64_t memory = add_memory(256, ini_assembler);
    frame();
    // The button's area starts at the origin and the mouse is released at (5, 5), inside it, which
    // counts as a click on the edit button.
    handle_edit_buffer(EditBufferAction{memory, {0.0f, 0.0f}, {10.0f, 10.0f}}, model_ctx, presenter_ctx,
                       BoardMouse{.position = {5.0f, 5.0f}, .left_released = true});
    frame();
    frame();
    ASSERT_TRUE(test::window_drawn(ide::WINDOW_ID));
    EXPECT_STREQ(widget::igCodeEditorGetText(), "put 5\n");
    const std::string text = test::drawn_text(ide::WINDOW_ID);
    for (const char* shown : {"spec.isa", "new_program.asm", "put5", "Files", "Registers"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    }
    const std::vector<CompileThreadInput> requests = sent();
    // Opening may send other requests too, so it is enough that one of them is an assembly of this
    // text.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const CompileThreadInput& request) {
        return request.kind == tm_asm && request.assembly.assembly.source == "put 5\n";
    })) << "linked and sent for assembly";
}

}  // namespace
}  // namespace korvella
