// headless_window: a headless GUI frame around one full-screen window at the origin, left open after the body
// so tests can read what the frame drew until the next frame begins; and the readers they share.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/gui/gui.hpp"
#include "platform/gui/headless_gui.hpp"

namespace korvella::test {

struct HeadlessWindow {
    const char* name = "Window";
    ImVec2 size{};
    std::optional<ImVec2> padding{};  // none: the style's
    bool in_frame = false;

    void frame(const HeadlessInput& input, const std::function<void()>& body) {
        if (in_frame) end_frame();
        begin_headless_frame(input);
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize(size);
        if (padding) igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, *padding);
        igBegin(name, nullptr, 0x3D);
        if (padding) igPopStyleVar();
        body();
        in_frame = true;
    }
    void end_frame() {
        igEnd();
        EXPECT_EQ(end_headless_frame(), "");
        in_frame = false;
    }
};

inline HeadlessInput mouse_input(ImVec2 at, bool down = false) {
    HeadlessInput input{};
    input.mouse_pos = at;
    input.mouse_down[0] = down;
    return input;
}

// The child window whose own name is `name`, drawn this frame; null when none.
inline ImGuiWindow* drawn_child(const std::string& name) {
    for (ImGuiWindow* window : GImGui->Windows) {
        const std::string full = window->Name;
        if (window->LastFrameActive == GImGui->FrameCount && full.find("/" + name + "_") != std::string::npos) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace korvella::test
