// console_fixture: the console on a board at its start values (see helper_fixture) in a headless GUI of
// 1920 x 1080, drawn inside a host window as the main menu does, with the level loads, the completion, the
// level designer's save and the server requests recorded, and an executable folder of the test's own that
// holds the translator files. `type` and `press` run one frame with that input; `enter` runs a line through
// the input field as the player does, `run_line` straight through the command side.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/files/save_monger/file_access.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/screens/console/console.hpp"
#include "presenter/screens/console/console_commands.hpp"
#include "presenter/screens/console/console_services.hpp"
#include "support/scratch_folder.hpp"

namespace korvella::test {

inline constexpr const char* CONSOLE_HOST = "ConsoleHost";
inline constexpr Vector2 CONSOLE_SIZE{800.0f, 400.0f};

// What the console asked of the outside world.
struct ConsoleCalls {
    std::vector<std::string> loads{};  // level ids, with " cleared" when the return stack was emptied
    std::vector<bool> completions{};   // first completion or not
    int level_saves = 0;
    std::vector<ServerRequest> requests{};
    bool load_succeeds = true;
    bool save_fails = false;
    std::string data_dir{};
};

inline ConsoleCalls& console_calls() {
    static ConsoleCalls calls;
    return calls;
}

class ConsoleTest : public HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        start_headless_gui({1920.0f, 1080.0f});
        console_calls() = {};
        console_calls().data_dir = exe.path() + "/";
        console_services.load_level_frontend = [](ModelContext&, PresenterContext&, const std::string& level_id,
                                                  const SanitizedFolder&, bool clear) {
            console_calls().loads.push_back(level_id + (clear ? " cleared" : ""));
            return console_calls().load_succeeds;
        };
        console_services.complete_current_level = [](ModelContext&, PresenterContext&, bool first) {
            console_calls().completions.push_back(first);
        };
        console_services.save_level_design = [](ModelContext&, const PresenterContext&) {
            if (console_calls().save_fails) throw FileError("Failed to write circuit.data: Permission denied");
            ++console_calls().level_saves;
        };
        console_services.send_request = [](const ServerRequest& request) {
            console_calls().requests.push_back(request);
        };
        console_services.data_dir = [] { return console_calls().data_dir; };
        saved_dev_mode = dev_mode;
        saved_language_entries = *translation_entries();
    }

    void TearDown() override {
        replace_translation_entries(saved_language_entries);
        dev_mode = saved_dev_mode;
        console_services = {};
        console_calls() = {};
        stop_headless_gui();
        HelperTest::TearDown();
    }

    ConsoleState& console() { return presenter_ctx.console; }

    // One frame of the console in its host window; the GUI's stacks come out balanced.
    void frame(const HeadlessInput& input = {}, bool has_just_opened = false) {
        begin_headless_frame(input);
        igSetNextWindowPos({0.0f, 0.0f}, ImGuiCond_Always);
        igSetNextWindowSize({CONSOLE_SIZE.x + 100.0f, CONSOLE_SIZE.y + 100.0f}, ImGuiCond_Always);
        igBegin(CONSOLE_HOST, nullptr, ImGuiWindowFlags_NoTitleBar);
        build_console(model_ctx, presenter_ctx, open, has_just_opened, CONSOLE_SIZE, {1920.0f, 1080.0f}, 1.0);
        igEnd();
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
    }
    void type(const std::string& text) { frame({.typed = text}); }
    void press(std::vector<ImGuiKey> keys) { frame({.keys_down = std::move(keys)}); }
    // The first frame asks for the keyboard, which the field takes while it is built in the next one.
    void show() {
        frame();
        frame();
    }
    // The line typed into the focused field and entered, then the frames that make the input again and give
    // it the keyboard.
    void enter(const std::string& line) {
        if (!line.empty()) type(line);
        press({ImGuiKey::Enter});
        show();
    }
    // The line put straight into the input buffer and entered, without the GUI.
    void run_line(const std::string& line) {
        console().input_buffer.assign(CONSOLE_INPUT_BYTES, '\0');
        console().input_buffer.replace(0, line.size(), line);
        enter_console_line(model_ctx, presenter_ctx, open);
    }
    std::string input_text() const {
        return buffer_to_string(std::span<const char>(presenter_ctx.console.input_buffer));
    }

    ScratchFolder exe;
    bool open = true;

private:
    bool saved_dev_mode = false;
    TranslationEntries saved_language_entries{};
};

}  // namespace korvella::test
