// guidance_fixture: the bottom panel's level bodies drawn through `build_bottom_panel` in the headless frame at
// 1920 x 1080, s = 1, clock fixed and settable, the level flow's sounds and requests recorded, stub pictures
// for the icon sheet, and a mouse that hovers, presses and lets go over three frames. Bodies of the 300-high
// panel start at screen y 780.
#pragma once

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/levels/level_flow_recorder.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/screens/board/bottom_panel/bottom_panel.hpp"
#include "presenter/screens/board/bottom_panel/panel_fixture.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella::panel_test {

inline constexpr float PANEL_TOP = 780.0f;
inline constexpr uint32_t IO_STATE_STUB_ID = 901;

// The screen box over every vertex of one packed colour in the window; empty (min above max) when none.
struct ColorBox {
    ImVec2 min{FLT_MAX, FLT_MAX};
    ImVec2 max{-FLT_MAX, -FLT_MAX};
    bool empty() const { return min.x > max.x; }
    ImVec2 centre() const { return {(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f}; }
};

// The shapes of one colour in the window, one box each, ordered by their left edges: vertices joined by
// triangles of that colour belong to one shape (a glyph of text is a shape of its own).
inline std::vector<ColorBox> color_boxes(const ImGuiWindow* window, uint32_t rrggbbaa) {
    const ImDrawList& list = *window->DrawList;
    const ImU32 packed = igPackedColor32(rrggbbaa);
    std::vector<size_t> root(size_t(list.VtxBuffer.Size));
    for (size_t i = 0; i < root.size(); ++i) root[i] = i;
    auto find = [&](size_t i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        for (unsigned t = 0; t + 2 < cmd.ElemCount; t += 3) {
            size_t v[3];
            for (unsigned k = 0; k < 3; ++k) v[k] = cmd.VtxOffset + list.IdxBuffer[int(cmd.IdxOffset + t + k)];
            if (list.VtxBuffer[int(v[0])].col != packed) continue;
            root[find(v[1])] = find(v[0]);
            root[find(v[2])] = find(v[0]);
        }
    }
    std::vector<std::pair<size_t, ColorBox>> shapes{};
    for (size_t i = 0; i < root.size(); ++i) {
        const ImDrawVert& v = list.VtxBuffer[int(i)];
        if (v.col != packed) continue;
        const size_t r = find(i);
        auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) { return s.first == r; });
        if (shape == shapes.end()) shape = shapes.insert(shapes.end(), {r, ColorBox{}});
        ColorBox& box = shape->second;
        box.min = {std::min(box.min.x, v.pos.x), std::min(box.min.y, v.pos.y)};
        box.max = {std::max(box.max.x, v.pos.x), std::max(box.max.y, v.pos.y)};
    }
    std::vector<ColorBox> boxes{};
    for (const auto& shape : shapes) boxes.push_back(shape.second);
    std::sort(boxes.begin(), boxes.end(), [](const ColorBox& a, const ColorBox& b) { return a.min.x < b.min.x; });
    return boxes;
}

class GuidanceTest : public PanelGuiTest {
public:
    using HelperTest::add;
    using HelperTest::model_ctx;
    using HelperTest::presenter_ctx;

protected:
    void SetUp() override {
        PanelGuiTest::SetUp();
        ImGui::GetStyle().AntiAliasedFill = false;  // filled shapes keep their exact outline
        outputs.install(scratch.path());
        level_return_stack.clear();
        reset_board_picture_log();
        texture_store().cache[get_asset_path(IO_STATE_TEXTURE)] =
            Texture{.id = IO_STATE_STUB_ID, .size = {2.0f, 11.0f}, .raw_size = {40, 220}};
        presenter_ctx.now = [this] { return now; };
    }
    void TearDown() override {
        PanelGuiTest::TearDown();
        test::LevelFlowRecorder::uninstall();
        level_return_stack.clear();
        texture_store() = {};
    }

    // A story level of the campaign with its progress record, loaded.
    static void load_story_level(const std::string& level_id) {
        add_campaign_level(level_id, LevelKind::misc).no_score = true;
        level_progress[level_id] = {};
        load(level_id);
    }
    BottomPanelLevel& level() { return presenter_ctx.board.bottom_panel_level; }
    double panel(const HeadlessInput& input = {}) {
        double taken = -1.0;
        frame(input, [&] { taken = build_bottom_panel(model_ctx, presenter_ctx, camera, DISPLAY, 1.0); });
        return taken;
    }
    // Hover, press and let go at the point: three frames.
    void click(ImVec2 at) {
        panel(mouse(at));
        panel(mouse(at, true));
        panel(mouse(at));
    }
    static ImGuiWindow* body() { return child("##BotomPanel"); }
    // The item under the mouse this frame is the body's widget of that label (no id pushed around it).
    static bool is_hovered(const char* label) {
        return body() != nullptr && GImGui->HoveredId != 0 && GImGui->HoveredId == body()->GetID(label);
    }
    // The first box of the guidance panels' gold button, found in a frame without the mouse.
    ColorBox gold_button() {
        panel();
        const std::vector<ColorBox> boxes = boxes_of(0xC9982EFF);
        return boxes.empty() ? ColorBox{} : boxes.front();
    }
    static std::vector<ColorBox> boxes_of(uint32_t rrggbbaa) { return color_boxes(body(), rrggbbaa); }

    double now = test::FIXED_NOW;
    ViewModel camera{};
    test::LevelFlowRecorder outputs{};
};

}  // namespace korvella::panel_test
