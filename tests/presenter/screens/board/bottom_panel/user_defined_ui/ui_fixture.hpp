// ui_fixture: a level-defined panel in the headless GUI frame of the bottom panel's tests, with a scratch
// campaign folder holding one loaded level, and fakes of what the running simulation shows: words and texts of
// the UI buffer, the current cycle, entries of the output history.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/campaigns/level_ui.hpp"
#include "model/game/utilities/level_ui_reset.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/screens/board/bottom_panel/panel_fixture.hpp"

namespace korvella::panel_test {

inline constexpr const char* UI_LEVEL = "designed";
// The middle of a 300-high panel across the display: where position (0, 0) lies.
inline constexpr float CENTRE_X = 960.0f;
inline constexpr float CENTRE_Y = 150.0f;
// Text colours the cases pick, to find their glyphs.
inline constexpr uint32_t RED = 0xFF0000FF;
inline constexpr uint32_t BLUE = 0x0000FFFF;

class UiPanelTest : public PanelGuiTest {
protected:
    void SetUp() override {
        PanelGuiTest::SetUp();
        campaign_name = scratch.path("campaign");
        std::filesystem::create_directories(folder());
        add_campaign_level(UI_LEVEL);
        load(UI_LEVEL);
        set_cycle(-1);
    }

    static std::string folder() { return campaign_name + "/" + UI_LEVEL; }
    void put(const std::string& name, const std::string& text) const {
        scratch.write(std::string("campaign/") + UI_LEVEL + "/" + name, text);
    }
    std::string text_of(const std::string& name) const {
        return scratch.read(std::string("campaign/") + UI_LEVEL + "/" + name);
    }
    static Level& level() { return campaign.levels.at(UI_LEVEL); }
    // The level's own UI from a file text, its values written into the UI buffer as a level load does.
    static std::vector<UiElement> level_ui(const std::string& text) {
        level().level_ui = parse_level_ui(text);
        EXPECT_EQ(level().level_ui.error, "");
        reset_ui();
        return level().level_ui.ui_elements;
    }

    static void put_text(int64_t offset, const std::string& text) { set_string(UiShared<std::string>{text, offset}); }
    static void set_cycle(int64_t cycle) { set_simulation_setting(sim_cycle, cycle); }
    static void set_history(int64_t entry, uint64_t value, bool is_z = false) {
        uint8_t* at = shared_areas().simulation_output_history_pins + entry * OUTPUT_HISTORY_ENTRY_BYTES;
        at[0] = is_z ? 1 : 0;
        for (int k = 0; k < 8; ++k) at[1 + k] = static_cast<uint8_t>(value >> (8 * k));
    }

    // Children of this frame whose own name is `name`.
    static std::vector<ImGuiWindow*> children(const std::string& name) {
        std::vector<ImGuiWindow*> found{};
        for (ImGuiWindow* window : GImGui->Windows) {
            const std::string full = window->Name;
            if (window->LastFrameActive == GImGui->FrameCount && full.find("/" + name + "_") != std::string::npos) {
                found.push_back(window);
            }
        }
        return found;
    }
    // The child `name` drawn under the id scopes `path` of the current window; null when none.
    static ImGuiWindow* child_in_scope(const std::vector<int>& path, const char* name) {
        for (int id : path) ImGui::PushID(id);
        const ImGuiID id = ImGui::GetID(name);
        for (size_t k = 0; k < path.size(); ++k) ImGui::PopID();
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "/%s_%08X", name, id);
        for (ImGuiWindow* window : children(name)) {
            if (std::string(window->Name).ends_with(suffix)) return window;
        }
        return nullptr;
    }
    // Glyph quads drawn into a window in a colour (0xRRGGBBAA).
    static int glyphs_in(const ImGuiWindow* window, uint32_t rrggbbaa) {
        const uint32_t packed = igPackedColor32(rrggbbaa);
        int vertices = 0;
        for (const ImDrawVert& v : window->DrawList->VtxBuffer) vertices += v.col == packed;
        return vertices / 4;
    }
    // The extent of what a window drew in a colour.
    static ImRect drawn_extent(const ImGuiWindow* window, uint32_t rrggbbaa) {
        const uint32_t packed = igPackedColor32(rrggbbaa);
        ImRect extent{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
        for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
            if (v.col == packed) extent.Add(v.pos);
        }
        return extent;
    }
    // Quads a window drew with a texture, and their extent.
    struct TexturedQuads {
        int quads = 0;
        ImRect extent{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    };
    static TexturedQuads drawn_with(const ImGuiWindow* window, uint32_t texture) {
        TexturedQuads drawn{};
        const ImDrawList& list = *window->DrawList;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.TextureId != reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture))) continue;
            for (unsigned k = 0; k < cmd.ElemCount; ++k) {
                drawn.extent.Add(list.VtxBuffer[int(cmd.VtxOffset + list.IdxBuffer[int(cmd.IdxOffset + k)])].pos);
            }
            drawn.quads += int(cmd.ElemCount / 6);
        }
        return drawn;
    }
    static ImGuiWindow* board() { return GImGui->CurrentWindow; }
};

}  // namespace korvella::panel_test
