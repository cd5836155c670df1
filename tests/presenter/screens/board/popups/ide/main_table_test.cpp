// The program editor's main table in a host window of the headless GUI, with recording fakes of both editor
// widgets and the build requests read off the request channel: edits written and sent, recolouring held until
// the answers are in, breakpoints, a file that cannot be written; the browser's file events on the tabs; the
// columns.
#include "presenter/screens/board/popups/ide/main_table.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "model/simulation/worker/build_results.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "popup_fixture.hpp"
#include "presenter/flows/programs/program_linking.hpp"
#include "presenter/screens/board/popups/ide/loading.hpp"
#include "presenter/screens/board/popups/ide/tab_list.hpp"

namespace korvella {
namespace {

using Change = ExistedFileChange<AsmRelativePath>;
using enum ExistedFileChangeKind;

// A path relative to the program folder. It keys both the selected programs and the breakpoints,
// and save_file() puts global_save_arch_path in front of it to reach the file on disk.
const AsmRelativePath MAIN{"asm/main.asm"};

// Fixture with one memory component whose selected program is asm/main.asm, already opened in the
// editor. A test sets fields of the fakes, runs table_frame() and then reads the files, the
// requests and the recorded calls.
class MainTable : public test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The fakes are reached through a function and are no members of the fixture, so text and
        // change flags left by an earlier test have to be reset here.
        fake_platform() = {};
        campaign_name = scratch.path("campaign");
        load("introduction");
        state.component_id = add_memory(256, ini_assembler);
        // The memory's buffer setting holds the address of breakpoint_area as an integer, which is
        // how breakpoints sent for this memory land where breakpoint_words() reads them. The
        // vector must not be resized after this line, or the stored address goes stale.
        memory().buffer.settings = int64_t(reinterpret_cast<uintptr_t>(breakpoint_area.data()));
        // The file and the memory's selection of it are in place before on_open(), so the editor
        // opens on asm/main.asm with empty text.
        write(save_file(MAIN.value), "");
        memory().selected_programs[selected_program_key()] = MAIN;
        loading::on_open(model_ctx, presenter_ctx, state);
        // Opening sends requests and calls the widgets too. Both records are emptied so that a
        // test sees just what it caused itself.
        sent();
        fake_platform().calls.clear();
    }

    // Looked up by index on every call, so no reference is held across a change of the component
    // vector.
    Component& memory() { return model_ctx.schematic.components[size_t(state.component_id)]; }
    static FakePlatform& fake() { return fake_platform(); }
    static std::string save_file(const std::string& name) { return global_save_arch_path + name; }
    static void write(const std::string& path, const std::string& text) {
        // An output stream does not create missing folders, so the parents are made first. Binary
        // mode keeps "\n" as the single byte that the tests compare.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) {
        // A missing file reads as empty text, just like an empty one. Where the difference
        // matters, a test has to ask std::filesystem::exists().
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static ino_t inode(const std::string& path) {
        struct stat info {};
        // 0 stands for a path that stat() cannot find. A file rewritten in place keeps its inode,
        // while one replaced by a rename gets another.
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    // One frame of the table in a host window of 1600 x 900.
    void table_frame(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        // Position and size are forced in every frame, so a text position found in one frame still
        // holds for the mouse in the next.
        igSetNextWindowPos({0.0f, 0.0f}, ImGuiCond_Always, {0.0f, 0.0f});
        igSetNextWindowSize({1600.0f, 900.0f}, ImGuiCond_Always);
        igBegin("##host", nullptr, ImGuiWindowFlags_NoTitleBar);
        ide::build_main_table(model_ctx, presenter_ctx, state, test::SCREEN, test::SCALE);
        igEnd();
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
    }

    // The requests sent since the last look: "tm_asm 40/3 asm/main.asm: put 1", "tm_isa 8/2".
    static std::vector<std::string> requests() {
        std::vector<std::string> texts{};
        // sent() hands over the requests and forgets them, so a second call straight after the
        // first gives an empty list. Call requests() once per check.
        for (const CompileThreadInput& request : sent()) {
            if (request.kind == tm_asm) {
                texts.push_back("tm_asm " + std::to_string(request.build_id) + "/" +
                                std::to_string(request.assembly.index) + " " + request.assembly.assembly.path + ": " +
                                request.assembly.assembly.source);
            } else if (request.kind == tm_isa) {
                texts.push_back("tm_isa " + std::to_string(request.build_id) + "/" + std::to_string(request.isa.index));
            } else {
                // Other kinds get a text of their own instead of being skipped, so an unexpected
                // request makes a comparison with an exact list fail.
                texts.push_back("another request");
            }
        }
        return texts;
    }
    // The answer taken as the frame loop takes it, before the scene.
    void answer_and_take(CompileThreadResult result) {
        // The answer is queued and taken before the step's frame is drawn, so that same frame
        // already sees the cleared pending flags and may recolour.
        answer(std::move(result));
        try_update_preorder_result(model_ctx, board_lookups, build_result_services);
    }
    // The recolourings the fake widgets were handed since the last look.
    static std::vector<std::string> recolourings() {
        std::vector<std::string> found{};
        for (const std::string& call : fake_platform().calls) {
            // Matches by a part of the call's name, which covers the highlighting calls of both
            // editors.
            if (call.find("Highlighting") != std::string::npos) found.push_back(call);
        }
        // This drops the whole record, not just the recolourings. Look for other calls, such as
        // igCodeEditorSetReadOnly, before calling this.
        fake_platform().calls.clear();
        return found;
    }
    std::vector<uint16_t> breakpoint_words(size_t count) const {
        // The count must not exceed the 2048 words of the area, as the iterator is not checked
        // against its end.
        return {breakpoint_area.begin(), breakpoint_area.begin() + std::ptrdiff_t(count)};
    }

    FakeTextEditorScope gui{};
    IdeState state{};
    // Starts out as zeros, so a first word of 0 means that no breakpoints have arrived. Once sent,
    // the first word is the number of breakpoints and their byte addresses follow.
    std::vector<uint16_t> breakpoint_area = std::vector<uint16_t>(2048);
};

// An assembly of asm/main.asm whose lines 1 to 3 start at bytes 0, 2 and 4.
AssemblyResult three_line_assembly() {
    AssemblyResult result{};
    result.line_info.segments = {{.start_byte = 0, .end_byte = 6, .file_name = MAIN.value, .l2b = {0, 2, 4}}};
    // Copied from the segment, so it has to come after the segments are filled.
    result.top_file_line_info = result.line_info.segments.front();
    result.tokens = {{"put 1", tk_mnenomic}};
    return result;
}

// One step of a running story: `before` prepares the fakes or takes an answer, one frame is drawn,
// then `check` looks at the result. `what` names the step in a failure message.
struct TableStep {
    const char* what;
    std::function<void()> before;
    std::function<void()> check;
};

TEST_F(MainTable, EditsAreWrittenAndSentAndRecolouredOnceTheLatestAnswersAreIn) {
    const std::string program = save_file(MAIN.value);
    const ino_t first_inode = inode(program);
    // The steps share one fixture and build on each other, so their order matters. The undo id 40
    // sent in the first step, for example, is still the awaited one when the write fails near the
    // end.
    const TableStep steps[] = {
        {"a program edit writes the file through a temporary one and sends it once, with the undo id",
         [&] {
             fake().code_text_changed = true;
             fake().code_text = "put 1\n";
             fake().code_undo_index = 3;
             fake().code_undo_id = 40;
         },
         [&] {
             EXPECT_EQ(read(program), "put 1\n");
             EXPECT_NE(inode(program), first_inode) << "a new file renamed over the old one";
             // Counts the entries of the asm folder. main.asm is the single one expected, so a
             // leftover temporary file would make it 2.
             EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(program).parent_path()),
                                     std::filesystem::directory_iterator{}),
                       1)
                 << "no temporary file left";
             // The undo id serves as the build id and the undo index goes along as the text's
             // index: id 40 and index 3 give "40/3".
             EXPECT_EQ(requests(), std::vector<std::string>{"tm_asm 40/3 asm/main.asm: put 1\n"});
             EXPECT_EQ(model_ctx.code_editor_undo_id, 40);
             EXPECT_TRUE(model_ctx.assembly_pending);
             EXPECT_TRUE(state.program_highlight_pending);
             // The text has changed but its answer is still out, so the recolouring is noted in
             // program_highlight_pending and no widget call is made yet.
             EXPECT_EQ(recolourings(), std::vector<std::string>{});
         }},
        {"an instruction-set edit in the instruction-set view writes spec.isa and sends the instruction set",
         [&] {
             // The edit is made with the instruction-set view selected, the view in which its
             // editor takes part in the frame.
             state.spec_tab_selected = true;
             fake().isa_text_changed = true;
             fake().isa_text = "[fields]\nregister\n";
             fake().isa_undo_index = 2;
             fake().isa_undo_id = 8;
         },
         [&] {
             EXPECT_EQ(read(save_file("spec.isa")), "[fields]\nregister\n");
             EXPECT_EQ(requests(), std::vector<std::string>{"tm_isa 8/2"});
             EXPECT_TRUE(model_ctx.spec_pending);
             EXPECT_TRUE(state.spec_highlight_pending);
         }},
        {"back in the program view, the latest assembly answer alone does not recolour: the instruction set's parse is "
         "pending",
         [&] {
             state.spec_tab_selected = false;
             // Put straight into the stored breakpoints, past the editor, so no toggle sends them.
             // They reach the memory later, together with the recolouring.
             presenter_ctx.breakpoints[MAIN] = {3};
             // The awaited id is 40, and an answer numbered 41 is recent enough to clear
             // assembly_pending.
             CompileThreadResult result{.build_id = 41, .kind = tr_asm};
             result.assembly.parse_info = three_line_assembly();
             answer_and_take(result);
         },
         [&] {
             EXPECT_FALSE(model_ctx.assembly_pending);
             EXPECT_EQ(recolourings(), std::vector<std::string>{});
             EXPECT_EQ(breakpoint_words(1), std::vector<uint16_t>{0}) << "not sent yet";
         }},
        {"an answer for an older instruction set changes no colours and leaves the flag set",
         [&] { answer_and_take({.build_id = 5, .kind = tr_isa}); },
         [&] {
             // The instruction set was sent with id 8. An answer numbered 5 is older than that, so
             // the flag stays and the program's recolouring is still held back.
             EXPECT_TRUE(model_ctx.spec_pending);
             EXPECT_EQ(recolourings(), std::vector<std::string>{});
         }},
        {"with neither pending the breakpoints go again, through the new lines, and the program is recoloured",
         [&] { answer_and_take({.build_id = 9, .kind = tr_isa}); },
         [&] {
             EXPECT_EQ(breakpoint_words(2), (std::vector<uint16_t>{1, 4}));
             EXPECT_EQ(recolourings(), std::vector<std::string>{"igCodeEditorSetHighlighting(3, 3, 40)"});
             EXPECT_FALSE(state.program_highlight_pending);
             EXPECT_TRUE(state.spec_highlight_pending) << "the instruction-set editor recolours when it shows";
         }},
        {"a breakpoint toggle is stored under the shown file and sent for the memory at once",
         [&] {
             // -1 ends the widget's list. It is not stored, as the check for {2, 3} shows.
             fake().breakpoints = {2, 3, -1};
             fake().breakpoints_changed = true;
         },
         [&] {
             EXPECT_EQ(presenter_ctx.breakpoints.at(MAIN), (std::vector<int64_t>{2, 3}));
             EXPECT_EQ(breakpoint_words(3), (std::vector<uint16_t>{2, 2, 4}));
             // Breakpoints do not change the program, so no build is asked for. The list also
             // covers the two steps before, which took answers without looking at the requests.
             EXPECT_EQ(requests(), std::vector<std::string>{});
         }},
        {"a file that cannot be written keeps the text, names itself and sends nothing",
         [&] {
             std::filesystem::remove(program);
             // A folder with something in it now stands at the program's path, and a regular file
             // cannot be renamed over a folder.
             std::filesystem::create_directories(program + "/in_the_way");
             fake().code_text_changed = true;
             fake().code_text = "put 2\n";
             fake().code_undo_id = 41;
             // Capturing starts before the frame and ends in the check, so that it holds what the
             // frame logs. The two calls have to stay paired.
             testing::internal::CaptureStdout();
         },
         [&] {
             const std::string log_text = testing::internal::GetCapturedStdout();
             // rfind() from position 0 tests for a prefix. The reason after the colon comes last
             // and is left uncompared.
             EXPECT_EQ(log_text.rfind("Failed to write asm/main.asm: ", 0), 0u) << log_text;
             EXPECT_EQ(state.save_error, std::optional<std::string>{"asm/main.asm"});
             EXPECT_EQ(requests(), std::vector<std::string>{});
             // Id 41 never went out. Had it been taken over, the table would wait for an answer to
             // a request that was not sent.
             EXPECT_EQ(model_ctx.code_editor_undo_id, 40) << "the answer awaited stays the one sent";
             EXPECT_FALSE(state.program_highlight_pending);
         }},
        {"the next write that succeeds clears the name",
         [&] {
             // remove_all() is needed because the path is a folder that is not empty, which
             // remove() refuses.
             std::filesystem::remove_all(program);
             fake().code_text_changed = true;
             fake().code_text = "put 3\n";
             fake().code_undo_id = 42;
         },
         [&] {
             EXPECT_EQ(read(program), "put 3\n");
             EXPECT_EQ(state.save_error, std::nullopt);
             // The index is still the 3 set in the first step, as no later step changes
             // code_undo_index.
             EXPECT_EQ(requests(), std::vector<std::string>{"tm_asm 42/3 asm/main.asm: put 3\n"});
         }},
    };
    for (const TableStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        table_frame();
        step.check();
    }
}

TEST_F(MainTable, ALevelProgramIsReadOnlyOutsideDeveloperModeAndWrittenBelowTheLevelInIt) {
    memory().is_immutable = true;
    memory().settings = {0, 0, 0};
    table_frame();
    // SetUp() cleared the calls after opening, so this one was made by the frame just drawn.
    EXPECT_NE(std::find(fake().calls.begin(), fake().calls.end(), "igCodeEditorSetReadOnly(1)"), fake().calls.end());

    dev_mode = true;
    // The earlier frame's calls go first, so that the search below finds only what the
    // developer-mode frame did.
    fake().calls.clear();
    fake().code_text_changed = true;
    fake().code_text = "put 4\n";
    table_frame();
    // dev_mode lives outside the fixture, so it is put back before the checks and does not leak
    // into later tests.
    dev_mode = false;
    EXPECT_NE(std::find(fake().calls.begin(), fake().calls.end(), "igCodeEditorSetReadOnly(0)"), fake().calls.end());
    // The level's own copy sits under the campaign folder and the level's name, which here is the
    // "introduction" loaded in SetUp().
    EXPECT_EQ(read(campaign_name + "/introduction/" + MAIN.value), "put 4\n");
    EXPECT_EQ(read(save_file(MAIN.value)), "") << "the player's file is untouched";
}

// Every event saves the circuit and asks for a Static update; the tabs follow moves and deletions.
TEST_F(MainTable, FileEventsChangeTheTabsThenSaveAndRedraw) {
    // One event with the tabs and selection before it and what is expected after. selected_before
    // has to be a valid index into tabs_before, as the loop uses it unchecked.
    struct EventCase {
        const char* what;
        std::vector<const char*> tabs_before;
        int64_t selected_before;
        Change change;
        std::vector<const char*> tabs_after;
        const char* shown_after;
    };
    const EventCase cases[] = {
        {"select loads the file",
         {"asm/main.asm"},
         0,
         {.kind = SelectLeafNode, .path = AsmRelativePath{"asm/b.asm"}},
         {"asm/b.asm", "asm/main.asm"},
         "asm/b.asm"},
        {"create changes no tab",
         {"asm/main.asm"},
         0,
         {.kind = CreateLeafNode, .path = AsmRelativePath{"asm/n.asm"}},
         {"asm/main.asm"},
         "asm/main.asm"},
        {"renaming an unselected tab renames only the tab",
         {"asm/main.asm", "asm/b.asm"},
         0,
         {.kind = MoveLeafNode, .old_path = AsmRelativePath{"asm/b.asm"}, .new_path = AsmRelativePath{"asm/c.asm"}},
         {"asm/main.asm", "asm/c.asm"},
         "asm/main.asm"},
        {"renaming the selected tab reloads it",
         {"asm/main.asm", "asm/b.asm"},
         0,
         {.kind = MoveLeafNode, .old_path = MAIN, .new_path = AsmRelativePath{"asm/d.asm"}},
         {"asm/d.asm", "asm/b.asm"},
         "asm/d.asm"},
        {"clone changes no tab",
         {"asm/main.asm"},
         0,
         {.kind = CloneLeafNode, .path = MAIN},
         {"asm/main.asm"},
         "asm/main.asm"},
        {"deleting the selected file shows the first tab left",
         {"asm/b.asm", "asm/main.asm"},
         1,
         {.kind = DeleteLeafNode, .path = MAIN},
         {"asm/b.asm"},
         "asm/b.asm"},
        {"moving the folder of the selected tab reloads it",
         {"asm/main.asm"},
         0,
         {.kind = MoveFolder, .old_folder = SanitizedFolder{"asm"}, .new_folder = SanitizedFolder{"lib"}},
         {"lib/main.asm"},
         "lib/main.asm"},
        {"deleting the only open program opens the default program",
         {"asm/main.asm"},
         0,
         {.kind = DeleteLeafNode, .path = MAIN},
         {"asm/new_program.asm"},
         "asm/new_program.asm"},
        {"deleting the default program while it is the only tab opens it anew",
         {"asm/new_program.asm"},
         0,
         {.kind = DeleteLeafNode, .path = AsmRelativePath{"asm/new_program.asm"}},
         {"asm/new_program.asm"},
         "asm/new_program.asm"},
        {"deleting a folder that holds every tab opens the default program",
         {"asm/main.asm", "asm/b.asm"},
         1,
         {.kind = DeleteFolder, .folder = SanitizedFolder{"asm"}},
         {"asm/new_program.asm"},
         "asm/new_program.asm"},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Tabs, selection and loaded path are set anew for each case, so a case does not depend on
        // the tabs its predecessor left.
        state.open_tabs.clear();
        for (const char* tab : c.tabs_before) state.open_tabs.push_back(AsmRelativePath{tab});
        state.selected_tab = c.selected_before;
        state.loaded_path = state.open_tabs[size_t(c.selected_before)];
        // Both records are cleared so that the single save and the Static update checked below
        // come from this event.
        presenter_ctx.update_state = {};
        saves = 0;
        ide::apply_program_change(model_ctx, presenter_ctx, state, c.change);
        std::vector<std::string> tabs{};
        for (const AsmRelativePath& tab : state.open_tabs) tabs.push_back(tab.value);
        EXPECT_EQ(tabs, std::vector<std::string>(c.tabs_after.begin(), c.tabs_after.end()));
        // The loaded file and the selected tab are kept separately and have to agree. Otherwise
        // the editor would show one program under another's tab.
        EXPECT_EQ(state.loaded_path.value, c.shown_after);
        EXPECT_EQ(state.open_tabs[size_t(state.selected_tab)].value, c.shown_after);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    }
}

// The deleted file's text leaves the editor, the build assembles what the editor shows, and the next keystroke
// writes the default program rather than bringing the deleted file back.
TEST_F(MainTable, DeletingTheOnlyOpenProgramLeavesItDeleted) {
    const std::string deleted = save_file(MAIN.value);
    write(deleted, "put 1\n");
    loading::load_asm_program(model_ctx, presenter_ctx, MAIN, state);
    // The editor must hold the file's text first, or finding it empty after the deletion would
    // prove nothing.
    ASSERT_EQ(std::string(widget::igCodeEditorGetText()), "put 1\n");
    sent();
    // The file is removed from disk before the event, which then reports a deletion that has
    // already happened.
    std::filesystem::remove(deleted);

    ide::apply_program_change(model_ctx, presenter_ctx, state, {.kind = DeleteLeafNode, .path = MAIN});
    EXPECT_EQ(std::string(widget::igCodeEditorGetText()), "");
    EXPECT_EQ(get_program_path(memory()), "asm/new_program.asm");
    const std::vector<std::string> sent_now = requests();
    // An empty list would let the loop below pass without checking a request.
    ASSERT_FALSE(sent_now.empty());
    // A request's text ends with the path, ": " and the source. Ending right after ": " therefore
    // means that the assembled source is empty, as the editor is.
    for (const std::string& request : sent_now) EXPECT_TRUE(request.ends_with(" asm/new_program.asm: ")) << request;

    fake().code_text_changed = true;
    fake().code_text = "put 2\n";
    table_frame();
    EXPECT_FALSE(std::filesystem::exists(deleted));
    EXPECT_EQ(read(save_file("asm/new_program.asm")), "put 2\n");
}

TEST_F(MainTable, TheRegistersColumnIsAtLeast300AndFitsBothTitles) {
    begin_headless_frame({});
    // The titles in use here are short enough for the minimum to decide. It grows with the scale:
    // 300 at 1.0 and 600 at 2.0.
    EXPECT_FLOAT_EQ(ide::registers_column_width(1.0), 300.0f);
    EXPECT_FLOAT_EQ(ide::registers_column_width(2.0), 600.0f);
    EXPECT_EQ(end_headless_frame(), "");
    const std::string registers = "Registres du processeur central";
    const std::string files = "Fichiers du programme en cours";
    // The entries are keyed by their offset from TEXT_ID_BASE, hence the subtraction. Two long
    // titles push the column past its minimum.
    replace_translation_entries(
        {{ide::TEXT_REGISTERS_TITLE.id - TEXT_ID_BASE, registers}, {ide::TEXT_FILES_TITLE.id - TEXT_ID_BASE, files}});
    begin_headless_frame({});
    const float titles = text_size(font_regular, 0.9, 1.0, registers).x + text_size(font_regular, 0.9, 1.0, files).x;
    const float width = ide::registers_column_width(1.0);
    EXPECT_EQ(end_headless_frame(), "");
    // The replaced titles are taken back before the ASSERT below, which would leave the test at
    // once and let them reach later tests.
    replace_translation_entries({});
    // Makes sure that the titles decide the width: together they must be wider than 180, or the
    // minimum of 300 would win.
    ASSERT_GT(120.0f + titles, 300.0f);
    EXPECT_FLOAT_EQ(width, 120.0f + titles);
}

// The secondary tabs take no click while the instruction set has an error.
TEST_F(MainTable, TheRightColumnIsDisabledWhileTheInstructionSetHasAnError) {
    for (const bool spec_error : {true, false}) {
        SCOPED_TRACE(spec_error ? "with an error" : "without");
        // Both rounds start on the files tab, so a change to the registers tab can come only from
        // the click.
        state.secondary_tab_selected = SECONDARY_TAB_FILES;
        if (spec_error)
            state.spec_error = LineMessage{2, "a field needs at least one bit"};
        else
            state.spec_error.reset();
        table_frame();
        // A new tab bar lays out its tabs in the first frame and draws them from the second, so
        // the label can be found only after two.
        table_frame();
        const std::optional<ImVec2> registers = test::text_pos("##host", "Registers");
        ASSERT_TRUE(registers.has_value()) << test::drawn_text("##host");
        HeadlessInput over;
        // A few pixels inside the label's corner, so that the mouse is over the tab and not on its
        // edge.
        over.mouse_pos = *registers + ImVec2{4.0f, 4.0f};
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        // Hover, press and release take a frame each, because the GUI recognises a click by the
        // change of the button between frames.
        table_frame(over);
        table_frame(down);
        table_frame(over);
        EXPECT_EQ(state.secondary_tab_selected, spec_error ? SECONDARY_TAB_FILES : SECONDARY_TAB_REGISTERS);
    }
}

}  // namespace
}  // namespace korvella
