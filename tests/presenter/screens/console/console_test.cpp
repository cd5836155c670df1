/*
 * Drives the console through headless GUI frames and checks both its stored state and the text
 * drawn into its log window. Input reaches the field by typed text and keys, and the results are
 * read back from the logs, the history and the input buffer of the console state. Some tests fill
 * the logs or the history directly, so that drawing and recall can be checked with texts that were
 * never typed. Timing matters throughout: Enter and the arrow keys take effect in one frame, while
 * the field is made again and takes the keyboard in the frames after it.
 */
#include "presenter/screens/console/console.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.hpp"
#include "gui_probe.hpp"

namespace korvella::test {
namespace {

// The lines the frame drew into the console's log, top to bottom, with where each starts.
std::string history_name() { return child_name(child_name(CONSOLE_HOST, "##Console").c_str(), "##History"); }
std::vector<test::DrawnText> console_lines() { return texts_drawn(history_name().c_str()); }

// Drops the positions, for tests that compare wording and order alone. It reads what was drawn, so
// a frame must have run since the logs were changed.
std::vector<std::string> console_texts() {
    std::vector<std::string> texts{};
    for (const test::DrawnText& line : console_lines()) texts.push_back(line.text);
    return texts;
}

TEST_F(ConsoleTest, ALineTypedIntoTheFieldIsEchoedWithItsReply) {
    show();  // the input is made and takes the keyboard
    type("frobnicate");
    EXPECT_TRUE(console().input_active);
    EXPECT_EQ(input_text(), "frobnicate");
    // Pressed without the frames that enter() adds, so the checks below see the state at the end
    // of the Enter frame, with the input buffer still empty.
    press({ImGuiKey::Enter});
    EXPECT_EQ(console().logs,
              (std::vector<ConsoleLog>{{"frobnicate", clk_command}, {"Command not recognized.", clk_error}}));
    EXPECT_EQ(console().history, std::vector<std::string>{"frobnicate"});
    EXPECT_EQ(console().input_buffer, "") << "made again in the next frame";
    frame();
    EXPECT_EQ(console().input_buffer.size(), CONSOLE_INPUT_BYTES);
    // The frame before this one makes the field and this one lets it take the keyboard. Text typed
    // any earlier would not reach it.
    frame();
    type("x");
    EXPECT_EQ(input_text(), "x") << "the new input has the keyboard again";
}

TEST_F(ConsoleTest, TheLogKeepsFiftyEntriesFromTheFrameAfterTheLine) {
    show();
    // An unrecognized line adds two entries, its echo and the error, so 25 lines fill the log to
    // exactly 50 and nothing has been dropped yet.
    for (int i = 0; i < 25; ++i) enter("line " + std::to_string(i));
    ASSERT_EQ(console().logs.size(), 50u);
    type("line 25");
    press({ImGuiKey::Enter});
    EXPECT_EQ(console().logs.size(), 52u) << "at the end of the frame of the 26th line";
    frame();
    ASSERT_EQ(console().logs.size(), 50u);
    EXPECT_EQ(console().logs.front().text, "line 1");
    EXPECT_EQ(console().logs.back().text, "Command not recognized.");
    EXPECT_EQ(console().history.size(), 26u) << "the history is not bounded";
}

// Walks the places 0 "first", 1 "second" and 2, the new line. Text changed at a place is kept in
// history_edits while the walk goes on, apart from the recorded history, and Enter clears those
// copies.
TEST_F(ConsoleTest, UpAndDownWalkTheHistoryAndKeepWhatWasTypedAtEachPlace) {
    show();
    enter("first");
    enter("second");
    type("unfin");
    const auto up = [&] {
        press({ImGuiKey::UpArrow});
        show();  // the recalled line shows in a new field from the frame after the key
    };
    const auto down = [&] {
        press({ImGuiKey::DownArrow});
        show();
    };
    up();
    EXPECT_EQ(input_text(), "second");
    up();
    EXPECT_EQ(input_text(), "first");
    up();
    EXPECT_EQ(input_text(), "first") << "Up at the oldest line does nothing";
    // Puts the cursor behind the recalled text, so that the typing appends to it wherever the
    // cursor stood after the recall.
    press({ImGuiKey::End});
    type(" edited");
    EXPECT_EQ(input_text(), "first edited");
    down();
    EXPECT_EQ(input_text(), "second");
    up();
    EXPECT_EQ(input_text(), "first edited") << "the edit stays at its place";
    // Two steps are needed from the oldest line: the first reaches "second", the next the new line
    // with its unfinished text.
    down();
    down();
    EXPECT_EQ(input_text(), "unfin") << "the unfinished new line is back";
    down();
    EXPECT_EQ(input_text(), "unfin") << "Down at the new line does nothing";
    EXPECT_EQ(console().history, (std::vector<std::string>{"first", "second"})) << "recorded lines are never edited";

    // Enters the restored "unfin" as a command of its own, which makes it the newest history line
    // and the first one that Up recalls.
    press({ImGuiKey::Enter});
    show();
    EXPECT_EQ(console().history.back(), "unfin");
    EXPECT_TRUE(console().history_edits.empty()) << "Enter drops the edit copies";
    up();
    EXPECT_EQ(input_text(), "unfin");
}

TEST_F(ConsoleTest, ARecalledLineLongerThanTheFieldIsCutAtAWholeCharacter) {
    // 198 bytes of "a", then a two-byte character that does not fit before the closing NUL.
    console().history = {std::string(198, 'a') + "\xC3\xA9" + "b"};
    // One past the single history entry is the place of the new line, so the first Up goes to
    // entry 0.
    console().history_index = 1;
    show();
    press({ImGuiKey::UpArrow});
    frame();
    // A cut by bytes alone could keep the lead byte \xC3 without its second byte and leave invalid
    // UTF-8 in the field, so the whole character is dropped.
    EXPECT_EQ(input_text(), std::string(198, 'a'));
}

// Log text must never serve as a format string: "%s" and "%n" would then read or write through
// arguments that were not passed. The other entries cover "\r\n", a lone "\r" and a trailing "\n"
// as line breaks.
TEST_F(ConsoleTest, LogTextsAreDrawnAsWrittenLineByLine) {
    console().logs = {{"%s%n%n", clk_command}, {"a\r\nb", clk_info}, {"c\rd\n", clk_success}, {"next", clk_command}};
    console().input_buffer.assign(CONSOLE_INPUT_BYTES, '\0');
    show();
    const std::vector<test::DrawnText> lines = console_lines();
    ASSERT_EQ(console_texts(), (std::vector<std::string>{"%s%n%n", "a", "b", "c", "d", "next"}));
    // "a" and "b" come from one entry, so their distance is the height of one line and the unit
    // for the checks below.
    const float line = lines[2].pos.y - lines[1].pos.y;
    EXPECT_GT(line, 0.0f);
    EXPECT_FLOAT_EQ(lines[3].pos.y - lines[2].pos.y, line) << "\"\\r\\n\" breaks once";
    // "d\n" ends in an empty line; every echo but the first has two empty lines above it.
    EXPECT_FLOAT_EQ(lines[5].pos.y - lines[4].pos.y, 4.0f * line);
}

TEST_F(ConsoleTest, AFormatLineTypedInComesBackAsTyped) {
    show();
    enter("%s%n%n");
    EXPECT_EQ(console().logs.front(), (ConsoleLog{"%s%n%n", clk_command}));
    ASSERT_FALSE(console_texts().empty());
    EXPECT_EQ(console_texts().front(), "%s%n%n");
}

// The only blank sits between two runs of 150 letters, so the text has one place to break between
// words.
TEST_F(ConsoleTest, ALongLineWrapsWithinTheLog) {
    console().logs = {{std::string(150, 'w') + " " + std::string(150, 'w'), clk_info}};
    console().input_buffer.assign(CONSOLE_INPUT_BYTES, '\0');
    show();
    const std::vector<test::DrawnText> lines = console_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_GT(lines[1].pos.y, lines[0].pos.y);
    const std::optional<WindowRect> history = window_rect(history_name().c_str());
    ASSERT_TRUE(history.has_value());
    // The right edge of the first line is its byte count times the glyph width at the log's text
    // scale of 0.6. This holds because the text is plain ASCII, with one glyph to a byte.
    EXPECT_LE(lines[0].pos.x + float(lines[0].text.size()) * 0.6f * HEADLESS_GLYPH_WIDTH,
              history->pos.x + history->size.x);
}

TEST_F(ConsoleTest, TheConsoleSitsInItsSizeAndGrowsToItsLogAndInput) {
    show();  // the auto-sized child takes the height its content reached
    const std::optional<test::WindowRect> outer = test::child_rect(test::CONSOLE_HOST, "##Console");
    ASSERT_TRUE(outer.has_value());
    const std::string outer_name = test::child_name(test::CONSOLE_HOST, "##Console");
    const std::optional<test::WindowRect> history = test::child_rect(outer_name.c_str(), "##History");
    ASSERT_TRUE(history.has_value());
    EXPECT_FLOAT_EQ(outer->size.x, CONSOLE_SIZE.x);
    EXPECT_LT(history->size.y, CONSOLE_SIZE.y) << "the log leaves one line for the input";
    EXPECT_GT(outer->size.y, history->size.y) << "the input below the log";
    // The height may pass the asked 400 by at most one pixel, which leaves room for rounding.
    EXPECT_LE(outer->size.y, CONSOLE_SIZE.y + 1.0f);
}

}  // namespace
}  // namespace korvella::test
