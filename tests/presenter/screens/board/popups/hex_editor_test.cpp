/*
 * Drives the hex editor popup with the real widget through headless frames and checks what comes
 * out: the reset commands sent, the byte range handed to the widget, the bytes changed in the
 * memory, and how the popup closes, is placed and takes the keyboard. The fixture installs a GUI
 * library that records the range before drawing, and a send_command that appends to a list. A test
 * adds a memory, opens the popup on its index, clicks the first byte so that typing reaches the
 * widget, and then compares the recordings.
 */
#include "presenter/screens/board/popups/hex_editor.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "platform/gui/gui_library.hpp"
#include "popup_fixture.hpp"

namespace korvella {
namespace {

// At file scope so that the lambdas, which capture nothing, can write to them. They outlive a
// test, so SetUp empties them.
std::vector<SimCommand> commands_sent;
std::vector<std::pair<uint64_t, uint64_t>> ranges_drawn;

// The real widget, with the ranges it is handed recorded.
GuiLibrary range_recording_gui() {
    GuiLibrary library = real_gui_library();
    library.igHexEditor = [](const char* label, uint64_t first, uint64_t second, ImVec2 size, float scale,
                             int32_t flags) {
        ranges_drawn.emplace_back(first, second);
        widget::igHexEditor(label, first, second, size, scale, flags);
    };
    return library;
}

class HexEditorPopup : public test::PopupSoundTest {
protected:
    void SetUp() override {
        PopupSoundTest::SetUp();
        commands_sent.clear();
        ranges_drawn.clear();
        // The library is handed over by address and gui is a member of the fixture, so TearDown
        // has to take it back before the fixture is destroyed.
        set_gui_library(&gui);
        hex_editor::state.send_command = [](SimCommand command) { commands_sent.push_back(command); };
    }
    void TearDown() override {
        set_gui_library(nullptr);
        // dev_mode outlives the fixture; without this a test that ends in developer mode would
        // pass it on to the next.
        dev_mode = false;
        PopupSoundTest::TearDown();
    }

    void press_with_ctrl(ImGuiKey key) {
        HeadlessInput input;
        input.keys_down = {ImGuiKey::LeftCtrl, key};
        frame(input);
    }
    void open_editor(int64_t memory) {
        open(popups().hex_editor, memory);
        frame();
    }
    // The player clicks into the widget's first row and goes to the first digit of its first byte.
    void click_first_byte() {
        std::optional<test::WindowRect> editor = test::child_rect(hex_editor::WINDOW_ID, hex_editor::EDITOR_ID);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on
        // without a click.
        ASSERT_TRUE(editor.has_value());
        click(editor->pos + ImVec2{4.0f, 8.0f});
        press(ImGuiKey::Home);
    }
    // What one frame with the typing sent.
    std::vector<SimCommand> type_in_frame(const std::string& text) {
        // Emptied first, so that the commands from opening and clicking are not counted with those
        // of the typing.
        commands_sent.clear();
        type(text);
        return commands_sent;
    }

    GuiLibrary gui = range_recording_gui();
};

using SentCommands = std::vector<SimCommand>;
const SentCommands ONE_RESET{SimCommand::mode_reset};

struct ReadOnlyCase {
    bool dev_mode;
    bool is_immutable;
    int64_t third_setting;
    bool editable;
};

// The first row is the read-only one. Each other row changes exactly one of its three inputs, so
// each condition is shown to lift the lock by itself.
const ReadOnlyCase READ_ONLY_CASES[] = {
    {false, true, 0, false},  // the level's fixed data
    {true, true, 0, true},    // developer mode lifts it
    {false, true, 1, true},   // a fixed memory whose data the player may set
    {false, false, 0, true},
};

TEST_F(HexEditorPopup, IsReadOnlyExactlyForTheLevelsFixedDataOutsideDeveloperMode) {
    for (const ReadOnlyCase& c : READ_ONLY_CASES) {
        SCOPED_TRACE(std::to_string(c.dev_mode) + std::to_string(c.is_immutable) + std::to_string(c.third_setting));
        dev_mode = c.dev_mode;
        const int64_t memory = add_memory(16, ini_hex_editor);
        // Taken after add_memory: a reference from before it could dangle once the vector grows. A
        // new memory in each round also means that its first byte starts at 0x00.
        Component& component = model_ctx.schematic.components[size_t(memory)];
        component.is_immutable = c.is_immutable;
        component.settings[2] = c.third_setting;
        open_editor(memory);
        click_first_byte();
        // Two digits typed within one frame make one command, not two.
        EXPECT_EQ(type_in_frame("A5"), c.editable ? ONE_RESET : SentCommands{});
        EXPECT_EQ(reset_bytes(memory)[0], c.editable ? 0xA5 : 0x00);
        popups().hex_editor.is_open = false;
        frame();
    }
}

TEST_F(HexEditorPopup, SendsOneResetInTheFrameOfEachEditAndNoneWithout) {
    const int64_t memory = add_memory(16, ini_hex_editor);
    open_editor(memory);
    click_first_byte();
    // A single digit is already an edit: the C sends a reset without waiting for the 3 that
    // completes 0xC3.
    EXPECT_EQ(type_in_frame("C"), ONE_RESET);
    EXPECT_EQ(type_in_frame(""), SentCommands{});
    EXPECT_EQ(type_in_frame("3"), ONE_RESET) << "the second digit of the same byte";
    EXPECT_EQ(reset_bytes(memory)[0], 0xC3);
    EXPECT_EQ(type_in_frame("g"), SentCommands{}) << "no hex digit, no change";
    // An edit right before an outside close (Escape) was already sent in its own frame.
    EXPECT_EQ(type_in_frame("7"), ONE_RESET);
    popups().hex_editor.is_open = false;
    // With the log emptied after the close, a reset sent late by either of the two following
    // frames would show up.
    commands_sent.clear();
    frame();
    frame();
    EXPECT_EQ(commands_sent, SentCommands{});
}

TEST_F(HexEditorPopup, HandsABigEndianMemoryItsRangeBackwardsAndEditsLandAtTheRightEnd) {
    const int64_t little = add_memory(16, ini_hex_editor, true);
    const int64_t big = add_memory(16, ini_hex_editor, false);
    const Buffer& buffer = model_ctx.schematic.components[size_t(big)].buffer;
    const auto base = static_cast<uint64_t>(buffer.reset_data);
    open_editor(big);
    // The end comes first and the start second, which tells the widget to run backwards. Address 0
    // is then the byte at base + 15, where the A5 typed at the first position lands.
    EXPECT_EQ(ranges_drawn.back(), std::pair(base + 16, base));
    click_first_byte();
    type("A5");
    press_with_ctrl(ImGuiKey::End);
    type("5A");
    std::vector<uint8_t> expected(16, 0);
    expected[15] = 0xA5;  // address 0 is stored last
    expected[0] = 0x5A;
    EXPECT_EQ(reset_bytes(big), expected);
    // Editing changes the reset data; the live bytes keep their zeroes.
    EXPECT_EQ(live_bytes(big), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(reset_bytes(little), std::vector<uint8_t>(16, 0));
    open(popups().hex_editor, little);
    frame();
    const auto little_base = static_cast<uint64_t>(model_ctx.schematic.components[size_t(little)].buffer.reset_data);
    EXPECT_EQ(ranges_drawn.back(), std::pair(little_base, little_base + 16));
}

TEST_F(HexEditorPopup, EditsThePersistentMemorysLiveBytes) {
    const int64_t memory = add_memory(16, ini_persistent);
    open_editor(memory);
    click_first_byte();
    // For this kind the edit goes to the live bytes and leaves the reset data alone, yet the same
    // reset command is sent.
    EXPECT_EQ(type_in_frame("A5"), ONE_RESET);
    EXPECT_EQ(live_bytes(memory)[0], 0xA5);
    EXPECT_EQ(reset_bytes(memory), std::vector<uint8_t>(16, 0));
}

// How the popup is closed, between two of its frames.
struct CloseCase {
    const char* name;
    std::function<void(int64_t memory)> close;
};

TEST_F(HexEditorPopup, ClosesWithOneButtonSound) {
    std::vector<Component>& components = model_ctx.schematic.components;
    const CloseCase cases[] = {
        {"its close button",
         [&](int64_t) {
             std::optional<test::WindowRect> window = test::window_rect(hex_editor::WINDOW_ID);
             click({window->pos.x + window->size.x - 20.0f, window->pos.y + 20.0f});
         }},
        {"the memory's kind changed",
         [&](int64_t memory) {
             components[size_t(memory)].buffer_info.init_data = ini_zeroes;
             frame();
         }},
        {"the memory deleted",
         [&](int64_t) {
             // add_memory has just appended this memory, so removing the last component leaves the
             // popup holding an index one past the end.
             components.pop_back();
             frame();
             EXPECT_FALSE(test::window_drawn(hex_editor::WINDOW_ID)) << "nothing drawn for a stale index";
         }},
        {"the memory not built",
         [&](int64_t memory) {
             components[size_t(memory)].buffer.reset_data = 0;
             frame();
             EXPECT_FALSE(test::window_drawn(hex_editor::WINDOW_ID));
         }},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t memory = add_memory(16, ini_hex_editor);
        open_editor(memory);
        frame();
        EXPECT_TRUE(test::window_drawn(hex_editor::WINDOW_ID));
        // The count runs on through the cases, so the difference is compared.
        const long before = sounds_played();
        c.close(memory);
        EXPECT_FALSE(popups().hex_editor.is_open);
        EXPECT_EQ(sounds_played() - before, 1);
        frame();
        EXPECT_FALSE(test::window_drawn(hex_editor::WINDOW_ID));
    }
}

TEST_F(HexEditorPopup, IsCentredAgainInTheFirstFrameWithANewScreenSize) {
    open_editor(add_memory(256, ini_hex_editor));
    std::optional<test::WindowRect> window = test::window_rect(hex_editor::WINDOW_ID);
    ASSERT_TRUE(window.has_value());
    // On a 1920 by 1080 screen the height is 0.6 * 1080 = 648, and centring gives (1920 - 960) / 2
    // = 480 and (1080 - 648) / 2 = 216. At 1600 by 900 below, the same sums give 540, 320 and 180.
    EXPECT_EQ(window->size, (ImVec2{960.0f, 0.6f * 1080.0f}));
    EXPECT_EQ(window->pos, (ImVec2{480.0f, 216.0f}));
    test::move_window(hex_editor::WINDOW_ID, {100.0f, 50.0f});
    frame();
    EXPECT_EQ(test::window_rect(hex_editor::WINDOW_ID)->pos, (ImVec2{100.0f, 50.0f})) << "where the player dragged it";
    screen = {1600.0f, 900.0f};
    frame();
    window = test::window_rect(hex_editor::WINDOW_ID);
    EXPECT_EQ(window->size, (ImVec2{960.0f, 540.0f}));
    EXPECT_EQ(window->pos, (ImVec2{320.0f, 180.0f}));
}

TEST_F(HexEditorPopup, HoldsTheKeyboardWhileTheWidgetIsActive) {
    open_editor(add_memory(16, ini_hex_editor));
    // frame() reports whether the popup holds the keyboard. Being open is not enough: the widget
    // must have been clicked, and a click outside gives the keyboard back.
    EXPECT_FALSE(frame());
    EXPECT_FALSE(popups().hex_editor.is_focused);
    click_first_byte();
    EXPECT_TRUE(frame());
    EXPECT_TRUE(popups().hex_editor.is_focused);
    click({10.0f, 10.0f});  // on the board beside the window
    EXPECT_FALSE(frame());
    EXPECT_FALSE(popups().hex_editor.is_focused);
}

}  // namespace
}  // namespace korvella
