// panel_fixture: the bottom panel's code in a headless GUI frame at 1920 x 1080, drawn inside a full-screen
// "Board" window at the origin without padding (window and screen positions agree), over the helpers'
// fixture (editable board, scratch save folder, fixed clock). The frame stays open for the readers until
// the next one.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string>

#include "platform/gui/gui.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/imgui/imgui_base.hpp"
#include "presenter/utilities/helper_functions/helper_fixture.hpp"

namespace korvella::panel_test {

inline constexpr ImVec2 DISPLAY{1920.0f, 1080.0f};

class PanelGuiTest : public test::HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        start_headless_gui(DISPLAY);
        saved_level_ = loaded_level;
        dev_mode = false;
    }
    void TearDown() override {
        if (in_frame_) end_frame();
        stop_headless_gui();
        dev_mode = false;
        campaign = {};
        loaded_level = saved_level_;
        HelperTest::TearDown();
    }

    void frame(const HeadlessInput& input, const std::function<void()>& body) {
        if (in_frame_) end_frame();
        begin_headless_frame(input);
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize(DISPLAY);
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
        igBegin("Board", nullptr, 0x3D);
        igPopStyleVar();
        body();
        in_frame_ = true;
    }
    void end_frame() {
        igEnd();
        EXPECT_EQ(end_headless_frame(), "");
        in_frame_ = false;
    }

    static HeadlessInput mouse(ImVec2 at, bool down = false) {
        HeadlessInput input{};
        input.mouse_pos = at;
        input.mouse_down[0] = down;
        return input;
    }

    // The child window whose own name is `name`, drawn this frame; null when none.
    static ImGuiWindow* child(const std::string& name) {
        for (ImGuiWindow* window : GImGui->Windows) {
            const std::string full = window->Name;
            if (window->LastFrameActive == GImGui->FrameCount && full.find("/" + name + "_") != std::string::npos) {
                return window;
            }
        }
        return nullptr;
    }

private:
    std::string saved_level_{};
    bool in_frame_ = false;
};

}  // namespace korvella::panel_test
