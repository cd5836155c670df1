// popup_fixture: a board at its start values (see helper_fixture) with a headless GUI of 1920 x 1080 at UI
// scale 1, the fake engine for textures, every popup module's state as at start-up, and the circuit saves
// counted. `frame` runs one frame of the board's popups with a scripted input and checks that the GUI's
// stacks came out balanced. `PopupSoundTest` runs in a folder of its own whose assets hold the button sound,
// played through OpenAL's fake, and `add_memory` puts a RAM over bytes the test owns.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "model/game/utilities/build_services.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/screens/board/popups/address_jumper.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/cycle_editor.hpp"
#include "presenter/screens/board/popups/cycle_speed_editor.hpp"
#include "presenter/screens/board/popups/gui_probe.hpp"
#include "presenter/screens/board/popups/hex_editor.hpp"
#include "presenter/screens/board/popups/popup.hpp"
#include "presenter/screens/board/popups/punch_card.hpp"
#include "presenter/screens/board/popups/static_value_editor.hpp"
#include "presenter/screens/board/popups/wire_comment_editor.hpp"
#include "presenter/screens/board/popups/word_size_editor.hpp"
#include "presenter/services/sound/fake_openal.hpp"
#include "presenter/services/sound/wav_bytes.hpp"
#include "support/fake_platform.hpp"
#include "support/scratch_folder.hpp"

namespace korvella::test {

inline constexpr ImVec2 SCREEN{1920.0f, 1080.0f};
inline constexpr double SCALE = 1.0;

class PopupTest : public HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        start_headless_gui(SCREEN);
        fake_platform() = {};
        set_game_engine(&engine);
        texture_store() = {};
        reset_popup_modules();
        build_result_services.save_circuit = [this](ModelContext&) { ++saves; };
    }

    void TearDown() override {
        build_result_services = {};
        reset_popup_modules();
        texture_store() = {};
        set_game_engine(nullptr);
        stop_headless_gui();
        HelperTest::TearDown();
    }

    static void reset_popup_modules() {
        wire_comment_editor::state = {};
        static_value_editor::state = {};
        cycle_editor::state = {};
        cycle_speed_editor::state = {};
        word_size_editor::state = {};
        address_jumper::state = {};
        hex_editor::state = {};
        punch_card::state = punch_card::default_state();
        widget::reset_editor_widgets();
    }

    BoardPopups& popups() { return presenter_ctx.board.popups; }

    // One frame of the board's popups on a screen of `screen`, whose size the scene records after them; what
    // build_popups said.
    bool frame(const HeadlessInput& input = {}, const BoardPopupHooks& hooks = board_popup_hooks()) {
        begin_headless_frame(input);
        const bool focused = build_popups(model_ctx, presenter_ctx, popups(), screen, SCALE, hooks);
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        presenter_ctx.window_size = {screen.x, screen.y};
        return focused;
    }

    // Frames in which the player does nothing; two of them let the GUI drop a modal that was closed.
    void idle(int frames = 2) {
        for (int f = 0; f < frames; ++f) frame();
    }
    void type(const std::string& text) {
        HeadlessInput input;
        input.typed = text;
        frame(input);
    }
    void press(ImGuiKey key) {
        HeadlessInput input;
        input.keys_down = {key};
        frame(input);
    }
    // Replaces the text of the field that has the keyboard (a field focused again keeps its caret).
    void retype(const std::string& text) {
        HeadlessInput select_all;
        select_all.keys_down = {ImGuiKey::LeftCtrl, ImGuiKey::A};
        frame(select_all);
        type(text);
    }
    // Hover, press and release at a point.
    void click(ImVec2 point) {
        HeadlessInput over;
        over.mouse_pos = point;
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        frame(over);
        frame(down);
        frame(over);
    }
    // The "Ok" button sits centred on the modal's last line, above the window padding of 10.
    void click_ok(const char* popup_id) {
        std::optional<WindowRect> modal = window_rect(popup_id);
        ASSERT_TRUE(modal.has_value()) << popup_id;
        click({modal->pos.x + modal->size.x * 0.5f, modal->pos.y + modal->size.y - 10.0f * float(SCALE) - 2.0f});
    }

    // A RAM of that many bytes whose live bytes and reset image each lie in an area of exactly that size, so
    // that the sanitizers catch a byte touched outside the memory. The areas live as long as the test.
    int64_t add_memory(int64_t size, InitialDataKind kind, bool little_endian = true) {
        uint8_t* live = areas.emplace_back(static_cast<size_t>(size)).data();
        uint8_t* reset = areas.emplace_back(static_cast<size_t>(size)).data();
        const auto address = [](uint8_t* bytes) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(bytes)); };
        Component memory{.kind = com_ram, .settings = {0, 0, 1}};
        memory.buffer = {.size = Bytes{size},
                         .is_little_endian = little_endian,
                         .data = address(live),
                         .reset_data = address(reset),
                         .init_data = kind};
        memory.buffer_info = {.size = Bytes{size}, .is_little_endian = little_endian, .init_data = kind};
        return add(memory);
    }
    // The bytes of a memory added above, as stored.
    std::vector<uint8_t>& live_bytes(int64_t memory) {
        return area_at(model_ctx.schematic.components[size_t(memory)].buffer.data);
    }
    std::vector<uint8_t>& reset_bytes(int64_t memory) {
        return area_at(model_ctx.schematic.components[size_t(memory)].buffer.reset_data);
    }

    GameEngine engine = fake_game_engine();
    ImVec2 screen = SCREEN;
    int saves = 0;  // circuit saves asked for

private:
    std::vector<uint8_t>& area_at(int64_t address) {
        return *std::find_if(areas.begin(), areas.end(), [&](std::vector<uint8_t>& area) {
            return reinterpret_cast<uintptr_t>(area.data()) == static_cast<uintptr_t>(address);
        });
    }
    std::list<std::vector<uint8_t>> areas{};
};

class PopupSoundTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        folder.write("asset/audio/sound/button.wav", wav_bytes::mono16_file({0, 900, -900, 0}));
        saved_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.root);
        install_fake_openal();
        ASSERT_TRUE(audio_initialize());
    }
    void TearDown() override {
        audio_destroy();
        std::filesystem::current_path(saved_folder);
        PopupTest::TearDown();
    }

    static long sounds_played() {
        const std::vector<std::string>& calls = fake_openal().calls;
        return std::count(calls.begin(), calls.end(), "alSourcePlay");
    }

    ScratchFolder folder;
    std::filesystem::path saved_folder{};
};

}  // namespace korvella::test
