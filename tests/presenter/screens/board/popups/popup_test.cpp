/*
 * Checks how build_popups runs the hooks of the board's popups: when on_open, build and on_close
 * are called, in which order, what happens when one throws, and whether a popup holds the
 * keyboard. Tests set the popups' flags, run frames through the fixture and, for the most part,
 * compare the lines that recording hooks append to a shared list. Those lines name a popup by the
 * address of its slot, so the pointer to the current board's popups has to be set while such hooks
 * run. The last tests use the game's own hooks instead.
 */
#include "presenter/screens/board/popups/popup.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/core/errors.hpp"
#include "popup_fixture.hpp"
#include "presenter/input/board_io/action/memory_buttons.hpp"

namespace korvella {
namespace {

// What the recording hooks saw, in call order.
std::vector<std::string> events;
// The popups that slot_name searches. SetUp points it at the current test's board and TearDown
// clears it, so hooks that call slot_name may run only in between.
const BoardPopups* watched = nullptr;

// Finds a slot by address, as untyped pointers because the slots hold different data types. A hook
// handed a copy of its popup would be recorded as "?", so the expected names also prove that hooks
// receive the board's own slot.
std::string slot_name(const void* popup) {
    const BoardPopups& p = *watched;
    const std::pair<const void*, const char*> slots[] = {
        {&p.manual, "manual"},
        {&p.instruction_overture, "instruction_overture"},
        {&p.wire_comment_editor, "wire_comment_editor"},
        {&p.cycle_editor, "cycle_editor"},
        {&p.cycle_speed_editor, "cycle_speed_editor"},
        {&p.word_size_editor, "word_size_editor"},
        {&p.static_value_editor, "static_value_editor"},
        {&p.address_jumper, "address_jumper"},
        {&p.ide, "ide"},
        {&p.assembler_watchee_linker, "assembler_watchee_linker"},
        {&p.punch_card, "punch_card"},
        {&p.hex_editor, "hex_editor"},
        {&p.file_browser, "file_browser"},
        {&p.dialogue, "dialogue"},
        {&p.schematic_browser, "schematic_browser"},
        {&p.console, "console"},
    };
    for (const auto& [slot, name] : slots) {
        if (slot == popup) return name;
    }
    return "?";
}

// A hook's view of its arguments: the popup's slot, screen size and scale.
std::string args_text(const void* popup, ImVec2 screen_size, double scale) {
    // The size is cut to whole pixels and std::to_string gives a double six decimals, so the hex
    // editor at the fixture's size and scale reads "hex_editor 1920x1080 1.000000".
    return slot_name(popup) + " " + std::to_string(int(screen_size.x)) + "x" + std::to_string(int(screen_size.y)) +
           " " + std::to_string(scale);
}

// A template because PopupArgs differs with the slot's data type; one instance serves the slots
// that share a type, and the address tells them apart.
template <typename T>
void record_open(ModelContext&, PresenterContext&, PopupArgs<T>& args) {
    events.push_back("on_open " + args_text(&args.popup, args.screen_size, args.scale));
}
template <typename T>
void record_build(ModelContext&, PresenterContext&, PopupArgs<T>& args) {
    events.push_back("build " + args_text(&args.popup, args.screen_size, args.scale));
}
// on_close gets no PopupArgs, so its line cannot say which popup closed. Tests that expect it
// close one popup at a time.
void record_close(PresenterContext&) { events.push_back("on_close"); }

// The cycle editor's slot holds a text: its builds say which.
void record_build_text(ModelContext&, PresenterContext&, PopupArgs<std::string>& args) {
    // Records the data at the time of the build, which shows whether a text replaced between two
    // frames has reached the popup.
    events.push_back("build " + args.popup.data);
}
void record_open_text(ModelContext&, PresenterContext&, PopupArgs<std::string>& args) {
    events.push_back("on_open " + args.popup.data);
}

// The name given here does not show up in the events, which take theirs from the slot's address.
// It is what the manager prints when a hook throws.
template <typename T>
PopupHooks<T> recording(const char* name) {
    return {name, record_open<T>, record_build<T>, record_close};
}

// The entries are matched to the members of BoardPopupHooks by position. Swapping two of the same
// data type, such as the three std::string editors at the end, would still compile and record the
// same events; just the name in a failure message would be wrong.
BoardPopupHooks all_recording() {
    return {
        recording<int64_t>("address_jumper"),
        recording<AssemblerWatcheeLinkerData>("assembler_watchee_linker"),
        recording<Vector2>("console"),
        recording<DialogueData>("dialogue"),
        recording<int64_t>("file_browser"),
        recording<IdeState>("ide"),
        recording<InstructionOvertureData>("instruction_overture"),
        recording<int64_t>("punch_card"),
        recording<int64_t>("hex_editor"),
        recording<ManualPage>("manual"),
        recording<SchematicBrowserData>("schematic_browser"),
        recording<StaticValueData>("static_value_editor"),
        recording<WireCommentData>("wire_comment_editor"),
        recording<std::string>("cycle_editor"),
        recording<std::string>("cycle_speed_editor"),
        recording<std::string>("word_size_editor"),
    };
}

class PopupManager : public test::PopupTest {
protected:
    // The event list is global and would otherwise carry over from the previous test. Tests that
    // reset the popups assign to them in place, so the address taken here stays valid.
    void SetUp() override {
        PopupTest::SetUp();
        events.clear();
        watched = &popups();
    }
    void TearDown() override {
        watched = nullptr;
        PopupTest::TearDown();
    }

    // A frame of the main menu: the GUI runs, the popups do not.
    static void main_menu_frame() {
        // build_popups is not called, so a flag changed around such a frame is noticed at the next
        // board frame.
        begin_headless_frame();
        end_headless_frame();
    }
};

// Steps: o opens the cycle editor with "a", O with "b", c closes it, f is a board frame, m a main-menu frame.
struct LifecycleCase {
    const char* name;
    const char* steps;
    std::vector<std::string> events;
};

// The manager sees the flag as it stands when it runs, not the changes in between. In "ofcOf" the
// slot is open at both runs, so neither on_close nor a second on_open follows, and the second
// build simply finds the new text "b". In "ocf" the slot is closed again before the run and no
// hook is called.
const LifecycleCase LIFECYCLE_CASES[] = {
    {"opened and closed before the next run", "ocf", {}},
    {"first frame", "of", {"on_open a", "build a"}},
    {"open", "off", {"on_open a", "build a", "build a"}},
    {"closed", "ofcff", {"on_open a", "build a", "on_close"}},
    {"closed and opened again before the next run", "ofcOf", {"on_open a", "build a", "build b"}},
    {"closed while the main menu shows", "ofmcmmf", {"on_open a", "build a", "on_close"}},
    {"opened while the main menu shows", "mommf", {"on_open a", "build a"}},
};

TEST_F(PopupManager, RunsEachHookOnceForItsChangeOfState) {
    BoardPopupHooks hooks{};
    hooks.cycle_editor = {"cycle_editor", record_open_text, record_build_text, record_close};
    for (const LifecycleCase& c : LIFECYCLE_CASES) {
        SCOPED_TRACE(c.name);
        // Also clears was_open. A case that ends with its popup open, such as "of", would
        // otherwise make the next one start with a leftover on_close or without its on_open.
        popups() = {};
        events.clear();
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
            case 'o': open(popups().cycle_editor, std::string("a")); break;
            case 'O': open(popups().cycle_editor, std::string("b")); break;
            case 'c': popups().cycle_editor.is_open = false; break;
            case 'f': frame({}, hooks); break;
            case 'm': main_menu_frame(); break;
            }
        }
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(PopupManager, OnOpenAndTheFirstBuildGetArgumentsOfTheSameContents) {
    BoardPopupHooks hooks{};
    // The other hooks stay empty, so the two lines can come from this slot alone. They differ in
    // nothing but the hook's name: same slot, same screen size, same scale.
    hooks.hex_editor = recording<int64_t>("hex_editor");
    open(popups().hex_editor, int64_t{4});
    frame({}, hooks);
    EXPECT_EQ(events, (std::vector<std::string>{"on_open hex_editor 1920x1080 1.000000",
                                                "build hex_editor 1920x1080 1.000000"}));
}

TEST_F(PopupManager, APopupThatClosesItselfFinishesItsBuildAndGetsOnCloseNextFrame) {
    BoardPopupHooks hooks{};
    hooks.word_size_editor = {
        "word_size_editor", nullptr,
        [](ModelContext&, PresenterContext&, PopupArgs<std::string>& args) {
            // Clearing the flag does not cut the build short: the event pushed after it is still
            // expected.
            args.popup.is_open = false;
            events.push_back("build finished");
        },
        record_close};
    open(popups().word_size_editor, std::string("8"));
    frame({}, hooks);
    EXPECT_EQ(events, std::vector<std::string>{"build finished"});
    // was_open outlives is_open by a frame; that difference is what tells the next run that
    // on_close is due.
    EXPECT_TRUE(popups().word_size_editor.was_open);
    frame({}, hooks);
    // A further frame shows that on_close runs once and does not repeat while the popup stays
    // closed.
    frame({}, hooks);
    EXPECT_EQ(events, (std::vector<std::string>{"build finished", "on_close"}));
}

TEST_F(PopupManager, TheFileBrowserPlaceholderClosesItselfInItsFirstBuild) {
    // Runs with the game's own hooks, which frame takes by default. The slot closes within its
    // first build, so it must not count as holding the keyboard even in that frame.
    open(popups().file_browser, int64_t{0});
    EXPECT_FALSE(frame());
    EXPECT_FALSE(popups().file_browser.is_open);
    EXPECT_TRUE(popups().file_browser.was_open) << "on_open ran, on_close is due";
    EXPECT_FALSE(frame());
    EXPECT_FALSE(popups().file_browser.was_open);
}

TEST_F(PopupManager, BuildsTheSixteenInTheirFixedOrder) {
    BoardPopups& p = popups();
    // Sets the flags directly, in an order other than the expected one, so the result cannot come
    // from the order of opening. The slots keep their default data, which the recording hooks do
    // not read.
    for (bool* is_open : {&p.manual.is_open, &p.instruction_overture.is_open, &p.wire_comment_editor.is_open,
                          &p.cycle_editor.is_open, &p.cycle_speed_editor.is_open, &p.word_size_editor.is_open,
                          &p.static_value_editor.is_open, &p.address_jumper.is_open, &p.ide.is_open,
                          &p.assembler_watchee_linker.is_open, &p.punch_card.is_open, &p.hex_editor.is_open,
                          &p.file_browser.is_open, &p.dialogue.is_open, &p.schematic_browser.is_open,
                          &p.console.is_open}) {
        *is_open = true;
    }
    frame({}, all_recording());
    std::vector<std::string> builds{};
    for (const std::string& event : events) {
        // Drops the on_open lines and keeps the word after "build ", which is 6 characters long.
        // In "build console 1920x1080 1.000000" the next space is at 13, so 13 - 6 = 7 characters
        // remain: "console".
        if (event.starts_with("build ")) builds.push_back(event.substr(6, event.find(' ', 6) - 6));
    }
    EXPECT_EQ(builds, (std::vector<std::string>{
                          "address_jumper", "assembler_watchee_linker", "console", "dialogue", "file_browser", "ide",
                          "instruction_overture", "punch_card", "hex_editor", "manual", "schematic_browser",
                          "static_value_editor", "wire_comment_editor", "cycle_editor", "cycle_speed_editor",
                          "word_size_editor"}));
}

// A slot's open and focused flags.
using SlotFlags = std::function<std::pair<bool*, bool*>(BoardPopups&)>;

// Captures the member pointer, not an address, because the table of cases is built before any test
// has a board. The flags are looked up when the returned function is called with that board's
// popups, and std::function hides the slot's data type so that one table can hold them all.
template <typename T>
SlotFlags flags_of(Popup<T> BoardPopups::*slot) {
    return [slot](BoardPopups& popups) {
        Popup<T>& popup = popups.*slot;
        return std::pair{&popup.is_open, &popup.is_focused};
    };
}

struct FocusCase {
    const char* name;
    SlotFlags flags;
    bool when_open;          // the manager's answer with the slot open and not focused
    bool when_open_focused;  // with it open and focused
};

// Three groups: six editors hold the keyboard as soon as they are open, seven windows only while
// focused as well, and the console, dialogue and instruction overture not even then.
const FocusCase FOCUS_CASES[] = {
    {"address_jumper", flags_of(&BoardPopups::address_jumper), true, true},
    {"static_value_editor", flags_of(&BoardPopups::static_value_editor), true, true},
    {"wire_comment_editor", flags_of(&BoardPopups::wire_comment_editor), true, true},
    {"cycle_editor", flags_of(&BoardPopups::cycle_editor), true, true},
    {"cycle_speed_editor", flags_of(&BoardPopups::cycle_speed_editor), true, true},
    {"word_size_editor", flags_of(&BoardPopups::word_size_editor), true, true},
    {"assembler_watchee_linker", flags_of(&BoardPopups::assembler_watchee_linker), false, true},
    {"file_browser", flags_of(&BoardPopups::file_browser), false, true},
    {"ide", flags_of(&BoardPopups::ide), false, true},
    {"punch_card", flags_of(&BoardPopups::punch_card), false, true},
    {"hex_editor", flags_of(&BoardPopups::hex_editor), false, true},
    {"manual", flags_of(&BoardPopups::manual), false, true},
    {"schematic_browser", flags_of(&BoardPopups::schematic_browser), false, true},
    {"console", flags_of(&BoardPopups::console), false, false},
    {"dialogue", flags_of(&BoardPopups::dialogue), false, false},
    {"instruction_overture", flags_of(&BoardPopups::instruction_overture), false, false},
};

TEST_F(PopupManager, SaysWhetherAPopupHoldsTheKeyboard) {
    // Hooks that do nothing: no build can change the flags, so the answer depends on what the test
    // has set.
    const BoardPopupHooks silent{};
    EXPECT_FALSE(frame({}, silent)) << "nothing open";
    for (const FocusCase& c : FOCUS_CASES) {
        SCOPED_TRACE(c.name);
        popups() = {};
        auto [is_open, is_focused] = c.flags(popups());
        *is_open = true;
        EXPECT_EQ(frame({}, silent), c.when_open);
        *is_focused = true;
        EXPECT_EQ(frame({}, silent), c.when_open_focused);
        *is_open = false;
        EXPECT_FALSE(frame({}, silent)) << "a focused flag left behind counts only while open";
    }
}

// Opens its own modal and fails inside it with the modal's and its own pushes outstanding.
void failing_modal_build(ModelContext&, PresenterContext&, PopupArgs<int64_t>& args) {
    // Opened by the build itself, as the manager only calls hooks and knows nothing of GUI popups.
    if (!igIsPopupOpen_Str("##failing", 0)) igOpenPopup_Str("##failing", 0);
    build_modal(args, "##failing", [] {
        igPushStyleColor_Vec4(ImGuiCol_Text, {1.0f, 0.0f, 0.0f, 1.0f});
        auto pop = popping_style_colors(1);
        igBeginChild_Str("##inner", {50.0f, 50.0f});
        // The exception unwinds the locals in reverse order, so the child window ends before the
        // colour pushed outside it is popped. Ending the modal is left to build_modal, which has
        // to do so when its contents throw.
        ScopeExit end_child{[] { igEndChild(); }};
        throw RangeError("the memory went away");
    });
}

TEST_F(PopupManager, AFailingHookClosesItsPopupAloneAndLeavesTheStacksBalanced) {
    BoardPopupHooks hooks = all_recording();
    // The jumper is built before the console, so the console's lines below prove that the failure
    // did not stop the rest of the frame.
    hooks.address_jumper = {"address_jumper", record_open<int64_t>, failing_modal_build, record_close};
    open(popups().address_jumper, int64_t{3});
    open(popups().console, Vector2{});
    testing::internal::CaptureStdout();
    frame({}, hooks);  // checks the stacks
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to build the popup address_jumper: the memory went away\n");
    // The jumper has no build line because its build throws before recording anything. Its on_open
    // had completed, so on_close is still owed and comes in the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"on_open address_jumper 1920x1080 1.000000",
                                                "on_open console 1920x1080 1.000000",
                                                "build console 1920x1080 1.000000"}));
    EXPECT_FALSE(popups().address_jumper.is_open);
    events.clear();
    frame({}, hooks);
    EXPECT_EQ(events, (std::vector<std::string>{"on_close", "build console 1920x1080 1.000000"}));
}

TEST_F(PopupManager, AFailingOnOpenOrOnCloseIsNotRunAgain) {
    BoardPopupHooks hooks{};
    // on_open throws here. The popup then counts as never opened, so neither the recorded build
    // nor on_close may follow.
    hooks.cycle_editor = {
        "cycle_editor",
        [](ModelContext&, PresenterContext&, PopupArgs<std::string>&) { throw KeyError("no such text"); },
        record_build_text, record_close};
    // Here on_close throws. The null hooks are skipped, and the slot still counts as open after
    // the first frame, or on_close would not run at all.
    hooks.word_size_editor = {"word_size_editor", nullptr, nullptr,
                              [](PresenterContext&) { throw KeyError("no tool"); }};
    open(popups().cycle_editor, std::string("a"));
    open(popups().word_size_editor, std::string("8"));
    testing::internal::CaptureStdout();
    frame({}, hooks);
    popups().word_size_editor.is_open = false;
    frame({}, hooks);
    // By now both hooks have failed once. A retry would print a second line for its popup and
    // break the comparison of the output.
    frame({}, hooks);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to build the popup cycle_editor: no such text\n"
              "Failed to build the popup word_size_editor: no tool\n");
    EXPECT_TRUE(events.empty()) << "a popup whose opening failed was never open";
    EXPECT_FALSE(popups().cycle_editor.is_open);
    EXPECT_FALSE(popups().cycle_editor.was_open);
    EXPECT_FALSE(popups().word_size_editor.was_open);
}

TEST_F(PopupManager, AModalTheGuiClosedReleasesTheKeyboard) {
    // The jumper needs a memory to work on, because this test runs the game's own hooks with real
    // modals.
    const int64_t memory = add(Component{.kind = com_ram, .buffer = {.size = Bytes{1024}}});
    open(popups().address_jumper, memory);
    open(popups().word_size_editor, std::string("8"));
    EXPECT_TRUE(frame());  // opening the word size modal at the same level closes the jumper's in the GUI
    // The jumper is built before the word size editor, so it can find its modal gone in this frame
    // at the earliest. It then clears its flag, while the word size editor keeps the keyboard
    // held.
    EXPECT_TRUE(frame());
    EXPECT_FALSE(popups().address_jumper.is_open);
    EXPECT_TRUE(popups().word_size_editor.is_open);
    hide_all_modals(popups());
    // With both flags down the answer must turn false at once. A flag left set for a modal that
    // the GUI had closed would keep the keyboard from the board for good.
    EXPECT_FALSE(frame());
    EXPECT_FALSE(frame());
}

// The memory's edit button on the board opens the memory's editor, which the game's own hooks draw.
TEST_F(PopupManager, TheEditButtonOfAPunchCardOrHexEditorMemoryOpensAWindow) {
    // Persistent memories share the hex editor's window; punch cards have one of their own.
    const std::pair<InitialDataKind, const char*> cases[] = {
        {ini_punch_card, punch_card::WINDOW_ID},
        {ini_hex_editor, hex_editor::WINDOW_ID},
        {ini_persistent, hex_editor::WINDOW_ID},
    };
    for (const auto& [kind, window] : cases) {
        SCOPED_TRACE(window);
        popups() = {};
        // The last two cases expect the same window, so a frame with no popup open separates them.
        frame();
        const int64_t memory = add_memory(64, kind);
        // The mouse is released at (5, 5), inside the button's area, which is what makes
        // handle_edit_buffer open the editor. The window itself appears with the next frame, when
        // the popups are built.
        const EditBufferAction button{memory, {0.0f, 0.0f}, {10.0f, 10.0f}};
        handle_edit_buffer(button, model_ctx, presenter_ctx,
                           BoardMouse{.position = {5.0f, 5.0f}, .left_released = true});
        frame();
        EXPECT_TRUE(test::window_drawn(window));
        frame();
        EXPECT_TRUE(test::window_drawn(window)) << "and stays";
    }
}

}  // namespace
}  // namespace korvella
