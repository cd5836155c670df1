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
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/headless_window.hpp"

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
        if (window_.in_frame) window_.end_frame();
        stop_headless_gui();
        dev_mode = false;
        campaign = {};
        loaded_level = saved_level_;
        HelperTest::TearDown();
    }

    void frame(const HeadlessInput& input, const std::function<void()>& body) { window_.frame(input, body); }
    static HeadlessInput mouse(ImVec2 at, bool down = false) { return test::mouse_input(at, down); }
    static ImGuiWindow* child(const std::string& name) { return test::drawn_child(name); }

private:
    std::string saved_level_{};
    test::HeadlessWindow window_{"Board", DISPLAY, ImVec2{0.0f, 0.0f}};
};

}  // namespace korvella::panel_test
