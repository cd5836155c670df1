// A headless GUI frame with one test window at the screen's origin (so window and screen positions agree),
// stub pictures for image tags, and readers of what the window's draw list holds. At scale UNIT the built-in
// font draws every glyph 7 pixels wide and 13 high.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/gui.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"

namespace korvella {

inline constexpr double UNIT = 1.6666666269302368;
inline constexpr float GLYPH = HEADLESS_GLYPH_WIDTH;
inline constexpr float LINE = HEADLESS_FONT_SIZE;
inline constexpr ImVec2 DISPLAY{1000.0f, 800.0f};

// Stub pictures: "img/WxH.png" is W by H pixels with the handle W * 1000 + H; anything else is missing.
inline int stub_lookups = 0;

inline std::optional<Texture> stub_texture(const std::string& path, FilterMode, WrapMode) {
    ++stub_lookups;
    unsigned width = 0;
    unsigned height = 0;
    if (std::sscanf(path.c_str(), "img/%ux%u.png", &width, &height) != 2) return std::nullopt;
    return Texture{.id = width * 1000 + height, .raw_size = {width, height}};
}

// The extent of a set of vertices.
struct Drawn {
    ImVec2 min{FLT_MAX, FLT_MAX};
    ImVec2 max{-FLT_MAX, -FLT_MAX};
    int vertices = 0;
};

inline void add_vertex(Drawn& drawn, const ImDrawVert& v) {
    drawn.min = {std::min(drawn.min.x, v.pos.x), std::min(drawn.min.y, v.pos.y)};
    drawn.max = {std::max(drawn.max.x, v.pos.x), std::max(drawn.max.y, v.pos.y)};
    ++drawn.vertices;
}

// Vertices of the current window in one packed colour whose y lies in [y0, y1).
inline Drawn drawn_in_color(uint32_t packed, float y0 = -FLT_MAX, float y1 = FLT_MAX) {
    Drawn drawn;
    for (const ImDrawVert& v : ImGui::GetWindowDrawList()->VtxBuffer) {
        if (v.col == packed && v.pos.y >= y0 && v.pos.y < y1) add_vertex(drawn, v);
    }
    return drawn;
}

// Quads (glyphs, plain rectangles) of the current window in one packed colour whose top lies in [y0, y1).
inline int quads_in_color(uint32_t packed, float y0 = -FLT_MAX, float y1 = FLT_MAX) {
    const ImVector<ImDrawVert>& vertices = ImGui::GetWindowDrawList()->VtxBuffer;
    int count = 0;
    for (int i = 0; i + 3 < vertices.Size;) {
        if (vertices[i].col != packed) {
            ++i;
            continue;
        }
        if (vertices[i].pos.y >= y0 && vertices[i].pos.y < y1) ++count;
        i += 4;
    }
    return count;
}

// Vertices drawn with a texture (an image's quad).
inline Drawn drawn_with_texture(uint32_t texture) {
    Drawn drawn;
    const ImDrawList* list = ImGui::GetWindowDrawList();
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.TextureId != reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture))) continue;
        for (unsigned k = 0; k < cmd.ElemCount; ++k) {
            add_vertex(drawn, list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + k]]);
        }
    }
    drawn.vertices /= 6;  // two triangles a quad: count quads
    return drawn;
}

// How far the rounded top-left and top-right corners of a filled shape reach in along its top edge.
inline std::pair<float, float> top_corner_radii(uint32_t packed, float y0 = -FLT_MAX, float y1 = FLT_MAX) {
    Drawn all = drawn_in_color(packed, y0, y1);
    float left = FLT_MAX;
    float right = -FLT_MAX;
    for (const ImDrawVert& v : ImGui::GetWindowDrawList()->VtxBuffer) {
        if (v.col != packed || v.pos.y != all.min.y || v.pos.y < y0 || v.pos.y >= y1) continue;
        left = std::min(left, v.pos.x);
        right = std::max(right, v.pos.x);
    }
    return {left - all.min.x, all.max.x - right};
}

// Sizes of the GUI's stacks that a markup call must leave as it found them.
struct GuiStacks {
    int windows = 0;
    int style_variables = 0;
    int colours = 0;
    int fonts = 0;
    int ids = 0;
    size_t font_scales = 0;
    bool operator==(const GuiStacks&) const = default;
};

inline GuiStacks gui_stacks() {
    ImGuiContext& g = *GImGui;
    return {g.CurrentWindowStack.Size, g.StyleVarStack.Size,          g.ColorStack.Size,
            g.FontStack.Size,          g.CurrentWindow->IDStack.Size, font_size_stack().size()};
}

inline void PrintTo(const GuiStacks& s, std::ostream* out) {
    *out << "windows " << s.windows << ", style variables " << s.style_variables << ", colours " << s.colours
         << ", fonts " << s.fonts << ", ids " << s.ids << ", font scales " << s.font_scales;
}

struct MarkupGuiTest : testing::Test {
    void SetUp() override {
        start_headless_gui(DISPLAY);
        ImGui::GetStyle().AntiAliasedFill = false;  // filled shapes keep their exact outline
        set_markup_texture_lookup(stub_texture);
        stub_lookups = 0;
        begin_frame();
    }

    void TearDown() override {
        EXPECT_EQ(end_frame(), "");
        set_markup_texture_lookup(nullptr);
        stop_headless_gui();
    }

    void begin_frame(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize(DISPLAY);
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
        igBegin("##Test", nullptr,
                ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        igPopStyleVar();
    }

    std::string end_frame() {
        igEnd();
        return end_headless_frame();
    }

    void next_frame(const HeadlessInput& input = {}) {
        EXPECT_EQ(end_frame(), "");
        begin_frame(input);
    }
};

// A context of the given mode at scale UNIT.
inline MarkupRenderContext unit_context(RenderMode mode, double wrap_width, const MarkupStyle& style = {}) {
    return make_render_context(style, wrap_width, UNIT, mode);
}

// Runs markup through the pipeline of a context.
inline void run_markup(std::string_view markup, MarkupRenderContext& ctx) {
    render_bbcode(collect_bbcode_tokens(markup, "img/"), ctx);
}

}  // namespace korvella
