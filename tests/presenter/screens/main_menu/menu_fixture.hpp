// menu_fixture: the main menu in the headless GUI harness: a fresh settings store in a scratch folder, the
// fake engine for textures and the window-mode switch, recording stand-ins for sounds, volumes, the browser
// opener, level loads, the hub requests, the long-path switch and the console, and readers of where the GUI
// put things. `frame` runs one main menu frame with a scripted input and checks that the GUI's stacks came
// out balanced.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/model_state.hpp"
#include "model/store/language_files.hpp"
#include "model/store/settings_fixture.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/main_menu_ui.hpp"
#include "presenter/screens/main_menu/options/control_tab.hpp"
#include "presenter/screens/main_menu/options/general_tab.hpp"
#include "presenter/screens/main_menu/options/page.hpp"
#include "presenter/screens/main_menu/services.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/fake_platform.hpp"

namespace korvella::test {

inline constexpr ImVec2 SCREEN{1920.0f, 1080.0f};

// What the stand-ins were asked to do.
struct MenuCalls {
    std::vector<Sound> sounds{};
    std::vector<double> music_volumes{};
    std::vector<double> sfx_volumes{};
    std::vector<std::vector<std::string>> programs{};
    std::vector<std::string> level_loads{};  // every id asked for, known or not
    std::set<std::string> known_levels{"main", "sandbox", "nand_gate"};
    int hub_lists = 0;
    std::vector<std::pair<uint32_t, int8_t>> hub_votes{};
    std::vector<uint32_t> hub_loads{};
    std::vector<uint32_t> hub_deletes{};
    bool long_path_enabled = true;
    bool long_path_answer = true;  // what asking to enable long paths answers
    int long_path_requests = 0;
    int consoles = 0;
};

inline MenuCalls& menu_calls() {
    static MenuCalls calls;
    return calls;
}

inline MainMenuServices recording_services() {
    MainMenuServices services;
    services.play_sound = [](Sound sound) { menu_calls().sounds.push_back(sound); };
    services.set_music_volume = [](double volume) { menu_calls().music_volumes.push_back(volume); };
    services.set_sfx_volume = [](double volume) { menu_calls().sfx_volumes.push_back(volume); };
    services.start_program = [](const std::vector<std::string>& arguments) {
        menu_calls().programs.push_back(arguments);
        return true;
    };
    services.load_level_frontend = [](ModelContext&, PresenterContext& presenter_ctx, const std::string& level_id,
                                      const SanitizedFolder&, bool) {
        menu_calls().level_loads.push_back(level_id);
        if (!menu_calls().known_levels.contains(level_id)) return false;
        loaded_level = level_id;
        change_scene(presenter_ctx, game_scene_of(level_id));
        return true;
    };
    services.hub_get_list = [](PresenterContext&) { ++menu_calls().hub_lists; };
    services.hub_vote = [](uint32_t id, int8_t vote) { menu_calls().hub_votes.emplace_back(id, vote); };
    services.hub_load = [](uint32_t id) { menu_calls().hub_loads.push_back(id); };
    services.hub_delete = [](uint32_t id) { menu_calls().hub_deletes.push_back(id); };
    services.is_long_path_enabled = [] { return menu_calls().long_path_enabled; };
    services.enable_long_path = [] {
        ++menu_calls().long_path_requests;
        return menu_calls().long_path_answer;
    };
    services.build_console = [](ModelContext&, PresenterContext&, bool&, bool, Vector2, Vector2, double) {
        ++menu_calls().consoles;
    };
    return services;
}

// Vertices of one packed colour in a window (the main menu window or one of its children): their extent.
struct Drawn {
    ImVec2 min{FLT_MAX, FLT_MAX};
    ImVec2 max{-FLT_MAX, -FLT_MAX};
    int vertices = 0;
    ImVec2 centre() const { return {(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f}; }
};

// Windows whose name starts with the prefix ("Main menu", "Main menu/Options_"), drawn in the last frame.
inline std::vector<ImGuiWindow*> windows_named(const std::string& prefix) {
    std::vector<ImGuiWindow*> found{};
    for (ImGuiWindow* window : GImGui->Windows) {
        if (std::string(window->Name).starts_with(prefix) && window->Active) found.push_back(window);
    }
    return found;
}

// The shapes drawn in a colour, each the extent of vertices that its triangles join, top to bottom and then
// left to right; in the windows of that name, not in their children.
inline std::vector<Drawn> runs_in_color(const std::string& window_prefix, ImVec4 color) {
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32({color.x, color.y, color.z, color.w});
    std::vector<Drawn> groups{};
    for (ImGuiWindow* window : windows_named(window_prefix)) {
        if (std::string(window->Name).find('/', window_prefix.size()) != std::string::npos) continue;
        const ImDrawList* list = window->DrawList;
        std::vector<int> parent(static_cast<size_t>(list->VtxBuffer.Size));
        for (size_t i = 0; i < parent.size(); ++i) parent[i] = int(i);
        auto root = [&](int v) {
            while (parent[size_t(v)] != v) v = parent[size_t(v)] = parent[size_t(parent[size_t(v)])];
            return v;
        };
        auto colored = [&](int v) { return list->VtxBuffer[v].col == packed; };
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            for (unsigned t = 0; t + 2 < cmd.ElemCount; t += 3) {
                int v[3];
                for (int k = 0; k < 3; ++k) v[k] = int(list->IdxBuffer[int(cmd.IdxOffset + t) + k] + cmd.VtxOffset);
                for (int k = 1; k < 3; ++k) {
                    if (colored(v[0]) && colored(v[k])) parent[size_t(root(v[k]))] = root(v[0]);
                }
                if (colored(v[1]) && colored(v[2])) parent[size_t(root(v[2]))] = root(v[1]);
            }
        }
        std::map<int, Drawn> by_root{};
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            if (!colored(i)) continue;
            const ImDrawVert& v = list->VtxBuffer[i];
            auto [entry, fresh] = by_root.try_emplace(root(i));
            Drawn& group = entry->second;
            group.min = {std::min(group.min.x, v.pos.x), std::min(group.min.y, v.pos.y)};
            group.max = {std::max(group.max.x, v.pos.x), std::max(group.max.y, v.pos.y)};
            ++group.vertices;
        }
        for (auto& [key, group] : by_root) groups.push_back(group);
    }
    std::sort(groups.begin(), groups.end(), [](const Drawn& a, const Drawn& b) {
        return a.min.y != b.min.y ? a.min.y < b.min.y : a.min.x < b.min.x;
    });
    return groups;
}

// Draw commands that sample a texture, with the extent of their vertices.
inline std::vector<std::pair<uint32_t, Drawn>> images_drawn(const std::string& window_prefix) {
    std::vector<std::pair<uint32_t, Drawn>> images{};
    for (ImGuiWindow* window : windows_named(window_prefix)) {
        const ImDrawList* list = window->DrawList;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            const auto texture = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cmd.TextureId));
            if (texture == 0 || cmd.TextureId == ImGui::GetIO().Fonts->TexID) continue;
            Drawn drawn{};
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const ImDrawVert& v = list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset];
                drawn.min = {std::min(drawn.min.x, v.pos.x), std::min(drawn.min.y, v.pos.y)};
                drawn.max = {std::max(drawn.max.x, v.pos.x), std::max(drawn.max.y, v.pos.y)};
                ++drawn.vertices;
            }
            images.emplace_back(texture, drawn);
        }
    }
    return images;
}

// The full name of the child window of that name inside the named window ("Main menu/Options_1A2B3C4D").
inline std::string child_name(const std::string& window, const std::string& child) {
    std::string shortest{};
    for (ImGuiWindow* found : windows_named(window + "/" + child + "_")) {
        if (shortest.empty() || std::string(found->Name).size() < shortest.size()) shortest = found->Name;
    }
    return shortest;
}

// The outer rectangle of a child window of the main menu ("Options", "Credits").
inline std::optional<ImRect> child_rect(const std::string& name) {
    std::vector<ImGuiWindow*> found = windows_named("Main menu/" + name + "_");
    if (found.empty()) return std::nullopt;
    return found.front()->Rect();
}

class MainMenuTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        start_headless_gui(SCREEN);
        fake_platform() = {};
        set_game_engine(&engine);
        texture_store() = {};
        menu_calls() = {};
        main_menu_services() = recording_services();
        presenter_ctx = {};
        options_page = {};
        general_options = {};
        control_options = {};
        all_language_translation_entries().folder = scratch.path() + "/translations/";
        all_language_translation_entries().texts.clear();
        level_progress.clear();
        loaded_level = "main";
    }

    void TearDown() override {
        all_language_translation_entries().folder = default_translations_folder();
        all_language_translation_entries().texts.clear();
        replace_translation_entries({});
        level_progress.clear();
        main_menu_services() = default_main_menu_services();
        texture_store() = {};
        set_game_engine(nullptr);
        stop_headless_gui();
        SettingsTest::TearDown();
    }

    // The options as at start-up, from the settings as they are now.
    void start_up() { initialize_main_menu_ui(scratch.path()); }

    // A picture the fake engine can load, by its path below the asset folder.
    static void add_image(const std::string& asset_path, uint32_t width, uint32_t height) {
        fake_platform().images[get_asset_path(asset_path)] = {width, height};
    }

    void frame(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        build_main_menu_ui(model_ctx, presenter_ctx);
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
    }
    void idle(int frames = 2) {
        for (int f = 0; f < frames; ++f) frame();
    }
    void hover(ImVec2 point) {
        HeadlessInput input;
        input.mouse_pos = point;
        frame(input);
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
    // The panel's close button sits 7 pixels inside its top-right corner; clicked, it should go home.
    void click_close_button(const std::string& panel) {
        const std::vector<Drawn> close = runs_in_color(child_name("Main menu", panel), COLOR_BUTTON_NORMAL);
        ASSERT_EQ(close.size(), 1u);
        const ImRect rect = *child_rect(panel);
        EXPECT_NEAR(close[0].max.x, rect.Max.x - 7.0f, 1.0f);
        EXPECT_NEAR(close[0].min.y, rect.Min.y + 7.0f, 1.0f);
        click(close[0].centre());
    }
    void hold(std::vector<ImGuiKey> keys) {
        HeadlessInput input;
        input.keys_down = std::move(keys);
        frame(input);
    }

    GameEngine engine = fake_game_engine();
    ModelContext model_ctx{};
    PresenterContext presenter_ctx{};
};

}  // namespace korvella::test
