/*
 * Types into the number popups for run to cycle, clock speed and word size in a headless GUI and
 * checks what confirming or dismissing them does. The helpers open a popup with a text, replace
 * that text and press Enter. The tests then compare the simulation commands, stored settings, save
 * count or selected tool with what the typed text should give.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/store/progress_store.hpp"
#include "popup_fixture.hpp"

namespace korvella {
namespace {

using Commands = std::vector<std::pair<SimCommand, int64_t>>;

class NumberEditors : public test::PopupTest {
protected:
    // Opened by the toolbar with the value's text, a while after an earlier opening closed.
    void open_editor(Popup<std::string>& popup, const std::string& text) {
        idle();
        open(popup, text);
        // Draws the popup before the first key arrives, since a modal that has not been drawn has
        // no field to type into.
        idle();
    }
    // Opens with the text, types over it when there is something to type, and presses Enter.
    void enter(Popup<std::string>& popup, const std::string& text, const char* typed) {
        open_editor(popup, text);
        if (typed != nullptr) retype(typed);
        press(ImGuiKey::Enter);
        EXPECT_FALSE(popup.is_open);
    }
    static Commands commands_sent() {
        Commands commands{};
        // A list is expected to hold just what was sent since the previous call: once the run to
        // 50 has been checked, the next list starts at mode_reset.
        for (const CompileThreadInput& request : sent()) commands.emplace_back(request.command, request.target_cycle);
        return commands;
    }
};

TEST_F(NumberEditors, RunToCycleRunsForwardAndResetsFirstToGoBack) {
    set_simulation_setting(sim_cycle, 42);
    enter(popups().cycle_editor, "42", nullptr);
    EXPECT_EQ(commands_sent(), Commands{}) << "the current cycle";
    enter(popups().cycle_editor, "42", "50");
    EXPECT_EQ(commands_sent(), (Commands{{SimCommand::run, 50}}));
    // The dot does not end the number, so 1.0 counts as 10. Cycle 10 lies before the current 42,
    // hence the reset (target -1) ahead of the run.
    enter(popups().cycle_editor, "42", "1.0");
    EXPECT_EQ(commands_sent(), (Commands{{SimCommand::mode_reset, -1}, {SimCommand::run, 10}}));
}

TEST_F(NumberEditors, RunToCycleIgnoresANegativeCycleAndATextWithoutDigits) {
    set_simulation_setting(sim_cycle, 42);
    // "/7" does have a digit, but behind a sign that ends the number, so it counts as empty. "-5"
    // is dropped, not raised to cycle 0.
    for (const char* typed : {"-5", "*", "-", "/7"}) {
        SCOPED_TRACE(typed);
        enter(popups().cycle_editor, "42", typed);
        EXPECT_EQ(commands_sent(), Commands{});
    }
    set_simulation_setting(sim_cycle, -1);  // no cycle yet: the field starts empty
    open_editor(popups().cycle_editor, "");
    click_ok(cycle_editor::POPUP_ID);
    EXPECT_FALSE(popups().cycle_editor.is_open);
    EXPECT_EQ(commands_sent(), Commands{});
}

struct SpeedCase {
    const char* opened;  // the text the toolbar opens the editor with
    const char* typed;   // nullptr: confirmed as opened
    int64_t speed;
};

// A dot is skipped (1.5 gives 15) while a star ends the number (2*3 gives 2). Zero, negative and
// unreadable texts all end at 1.
const SpeedCase SPEED_CASES[] = {
    {"25", nullptr, 25}, {"25", "0", 1}, {"25", "-30", 1}, {"abc", nullptr, 1}, {"25", "1.5", 15}, {"25", "2*3", 2},
};

TEST_F(NumberEditors, ClockSpeedIsAtLeastOneAndSavesTheCircuit) {
    for (const SpeedCase& c : SPEED_CASES) {
        SCOPED_TRACE(std::string(c.opened) + " " + (c.typed != nullptr ? c.typed : "(as opened)"));
        // 99 is none of the expected speeds, so a confirmation that stores nothing fails the case.
        set_clock_speed(99);
        saves = 0;
        enter(popups().cycle_speed_editor, c.opened, c.typed);
        EXPECT_EQ(get_clock_speed(), c.speed);
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(NumberEditors, OpeningTheClockSpeedEditorRecordsThatThePlayerFoundIt) {
    EXPECT_FALSE(get_progress_bool(setting_ever_changed_cycle_speed));
    open(popups().cycle_speed_editor, std::string("25"));
    // One built frame is enough to set the flag; no confirmation is needed.
    frame();
    EXPECT_TRUE(get_progress_bool(setting_ever_changed_cycle_speed));
    hide_all_modals(popups());
    idle();
    EXPECT_EQ(get_clock_speed(), 0) << "dismissed: nothing stored";
    EXPECT_EQ(saves, 0);
}

struct WordSizeCase {
    const char* typed;
    int64_t word_size;
};

const WordSizeCase WORD_SIZE_CASES[] = {{"16", 16}, {"0", 1}, {"-4", 1}, {"500", 64}, {"8", 8}};

TEST_F(NumberEditors, WordSizeIsClampedToAWireAndSelectsTheBitSizeTool) {
    for (const WordSizeCase& c : WORD_SIZE_CASES) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case, or the tool chosen by the previous one would satisfy the check
        // below.
        presenter_ctx.board.board_input.selected_tool.reset();
        enter(popups().word_size_editor, "8", c.typed);
        EXPECT_EQ(get_word_size(), Bits{c.word_size});
        EXPECT_EQ(presenter_ctx.board.board_input.selected_tool, tool_bit_size) << "even for the same size";
    }
}

TEST_F(NumberEditors, FieldsTakeTheirNumberOfCharacters) {
    open_editor(popups().word_size_editor, "8");
    // Thirteen characters exceed both limits: the word size field keeps the first 9, the cycle
    // field the first 12.
    retype("1234567890123");
    EXPECT_EQ(text_of(word_size_editor::state.buffer), "123456789");
    hide_all_modals(popups());
    open_editor(popups().cycle_editor, "8");
    retype("1234567890123");
    EXPECT_EQ(text_of(cycle_editor::state.buffer), "123456789012");
}

}  // namespace
}  // namespace korvella
