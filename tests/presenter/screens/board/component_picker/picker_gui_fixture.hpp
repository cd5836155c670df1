// picker_gui_fixture: the picker in a headless GUI frame inside a full-screen "Main menu" window at the
// origin (window and screen positions agree), with stub preview pictures, and readers of the tiles' windows.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/gui/gui.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/component_picker/common.hpp"
#include "presenter/screens/board/component_picker/component_menu.hpp"
#include "presenter/screens/board/component_picker/picker_fixture.hpp"
#include "presenter/screens/board/headless_window.hpp"

namespace korvella::picker_test {

inline constexpr ImVec2 DISPLAY{1000.0f, 800.0f};
inline constexpr Vector2 ANCHOR{1000.0f, 10.0f};
// The first tile left of the anchor at scale 1, and its centre.
inline constexpr float FIRST_TILE_X = 1000.0f - 5.0f - 60.0f;
inline constexpr ImVec2 FIRST_TILE_CENTRE{FIRST_TILE_X + 30.0f, 40.0f};

// Previews: every path is a 40 x 20 picture, except those of the kinds or ids listed as missing.
inline std::string missing_preview{};
inline std::optional<Texture> stub_preview(const std::string& path, FilterMode, WrapMode) {
    if (!missing_preview.empty() && path.find(missing_preview) != std::string::npos) return std::nullopt;
    return Texture{.id = 77, .raw_size = {40, 20}};
}

class PickerGuiTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        start_headless_gui(DISPLAY);
        set_preview_texture_lookup(stub_preview);
        missing_preview.clear();
    }

    void TearDown() override {
        if (window_.in_frame) window_.end_frame();
        set_preview_texture_lookup(nullptr);
        stop_headless_gui();
        PickerTest::TearDown();
    }

    // One frame with the body drawn inside the menu's window; the window stays open for the readers until
    // the next frame.
    void frame(const HeadlessInput& input, const std::function<void()>& body) { window_.frame(input, body); }

    void build_menu(const HeadlessInput& input = {}, double scale = 1.0) {
        frame(input, [&] { component_picker::build(model_ctx, presenter_ctx, ANCHOR, {1000, 800}, scale, camera); });
    }

    static HeadlessInput mouse(ImVec2 at, bool down = false) { return test::mouse_input(at, down); }
    static ImGuiWindow* child(const std::string& name) { return test::drawn_child(name); }

    // Vertices of one colour inside the window's rectangle, whichever draw list holds them.
    static int vertices_in(const ImGuiWindow* window, uint32_t rrggbbaa) {
        const ImRect rect = window->Rect();
        int count = 0;
        for (ImGuiWindow* any : GImGui->Windows) {
            if (any->LastFrameActive != GImGui->FrameCount) continue;
            for (const ImDrawVert& v : any->DrawList->VtxBuffer) {
                count += v.col == igPackedColor32(rrggbbaa) && rect.Contains(v.pos);
            }
        }
        return count;
    }

    // The mouse resting on a point: two frames, as a real pointer gets.
    void hover(ImVec2 at, double scale = 1.0) {
        build_menu(mouse(at), scale);
        build_menu(mouse(at), scale);
    }

    ViewModel camera{};

private:
    test::HeadlessWindow window_{"Main menu", DISPLAY};
};

}  // namespace korvella::picker_test
