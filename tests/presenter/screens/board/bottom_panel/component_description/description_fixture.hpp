// description_fixture: the component description panel's parts in the bottom panel's headless frame at
// 1920 x 1080, s = 1, with stub pictures for the markup's symbols, saves counted, sounds recorded, and readers
// of what a frame drew. A panel of height 300 is drawn straight into the full-screen window, so its window and
// screen positions agree.
#pragma once

#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "model/game/utilities/build_services.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/bottom_panel/component_description/component_description.hpp"
#include "presenter/screens/board/bottom_panel/component_description/setting_rows.hpp"
#include "presenter/screens/board/bottom_panel/panel_fixture.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"

namespace korvella::panel_test {

inline constexpr double H = 300.0;
inline constexpr double W = 1920.0;

// The symbols "[F]", "[T]" and "[Z]" as pictures 20 pixels square.
inline std::optional<Texture> symbol_picture(const std::string& path, FilterMode, WrapMode) {
    if (path.find("/bbcode/") == std::string::npos) return std::nullopt;
    return Texture{.id = 900, .size = {1.0f, 1.0f}, .raw_size = {20, 20}};
}

// Where something of one packed colour was drawn in the current window.
struct DrawnBox {
    ImVec2 min{FLT_MAX, FLT_MAX};
    ImVec2 max{-FLT_MAX, -FLT_MAX};
    int vertices = 0;
};

inline DrawnBox drawn_in(uint32_t rrggbbaa, const ImGuiWindow* window = nullptr) {
    const ImGuiWindow* in = window != nullptr ? window : GImGui->CurrentWindow;
    DrawnBox box{};
    for (const ImDrawVert& v : in->DrawList->VtxBuffer) {
        if (v.col != igPackedColor32(rrggbbaa)) continue;
        box.min = {std::min(box.min.x, v.pos.x), std::min(box.min.y, v.pos.y)};
        box.max = {std::max(box.max.x, v.pos.x), std::max(box.max.y, v.pos.y)};
        ++box.vertices;
    }
    return box;
}

// The child windows drawn this frame whose own name is `name`, in creation order.
inline std::vector<ImGuiWindow*> drawn_children(const std::string& name) {
    std::vector<ImGuiWindow*> found{};
    for (ImGuiWindow* window : GImGui->Windows) {
        const std::string full = window->Name;
        if (window->LastFrameActive == GImGui->FrameCount && full.find("/" + name + "_") != std::string::npos) {
            found.push_back(window);
        }
    }
    return found;
}

// Ctrl+A then the text: the field's whole text replaced in one frame.
inline std::vector<HeadlessInput> typing(const std::string& text) {
    HeadlessInput select_all{};
    select_all.keys_down = {ImGuiKey::LeftCtrl, ImGuiKey::A};
    HeadlessInput typed{};
    typed.typed = text;
    return {select_all, typed};
}

class DescriptionTest : public PanelGuiTest {
public:
    using HelperTest::add;
    using HelperTest::model_ctx;
    using HelperTest::presenter_ctx;

protected:
    void SetUp() override {
        PanelGuiTest::SetUp();
        ImGui::GetStyle().AntiAliasedFill = false;  // filled shapes keep their exact outline
        load("plain");
        set_markup_texture_lookup(symbol_picture);
        build_result_services.save_circuit = [this](ModelContext&) { ++saves; };
        level_flow_outputs.play_sound = [this](Sound sound) { sounds.push_back(sound); };
        reset_board_picture_log();
    }
    void TearDown() override {
        PanelGuiTest::TearDown();
        texture_store() = {};
        set_markup_texture_lookup(nullptr);
        build_result_services = {};
        level_flow_outputs = {};
    }

    // A component of the kind on the board, selected for its description; its index.
    int64_t select(Component component) {
        if (component.permanent_id == PermanentId{}) component.permanent_id = PermanentId{41};
        const int64_t index = add(component);
        presenter_ctx.board.selected_component_panel = ComponentPanel{index, component.kind, component.permanent_id};
        return index;
    }
    ComponentPanel& state() { return *presenter_ctx.board.selected_component_panel; }
    Component& board(int64_t index) { return model_ctx.schematic.components[size_t(index)]; }
    // The frame copy of the selected component as the panel takes it.
    PanelFrame panel_frame() { return make_panel_frame(board(state().index), W, H, DISPLAY, 1.0); }

    // The pending update request, taken.
    UpdateState taken() { return take(presenter_ctx.update_state); }

    // The whole description panel drawn straight into the full-screen window, as if it were the bottom panel's
    // child; clicked: the mouse rests, presses and lets go over three frames.
    void panel(const HeadlessInput& input = {}) {
        frame(input, [&] {
            BoardContext& b = presenter_ctx.board;
            build_component_description_panel(model_ctx, presenter_ctx, presenter_ctx.bottom_panel_collapsed,
                                              *b.selected_component_panel, b.hover_text, b.next_hover_text, H, DISPLAY,
                                              1.0);
        });
    }
    void panel_click(ImVec2 at) {
        for (bool down : {false, true, false}) panel(mouse(at, down));
    }
    void panel_typing(ImVec2 field, const std::string& text) {
        panel_click(field);
        for (const HeadlessInput& input : typing(text)) panel(input);
    }

    int saves = 0;
    std::vector<Sound> sounds{};
};

}  // namespace korvella::panel_test
