// browser_fixture: the schematic browser in the headless GUI at 1920 x 1080 over a scratch level folder of
// schematics, with recording fakes of the loader, the hub calls, the pickers, the web browser opener, the
// export and the sounds (the explorer's too). The fake loader empties and closes the popup as a real load
// does. `host_frame` draws the file browser and the item description in a window of their own at a fixed
// place, so that tests can open the dialogs in the same identifier scope and read the frame's change.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/files/save_monger/save_monger.hpp"
#include "presenter/screens/board/file_explorer/explorer_state.hpp"
#include "presenter/screens/board/popups/popup_fixture.hpp"
#include "presenter/screens/board/popups/schematic_browser/file_browser.hpp"
#include "presenter/screens/board/popups/schematic_browser/item_description.hpp"
#include "presenter/screens/board/popups/schematic_browser/schematic_browser.hpp"
#include "presenter/screens/board/popups/schematic_browser/services.hpp"

namespace korvella::test {

inline constexpr const char* BROWSER_LEVEL = "adder_level";
inline constexpr ImVec2 HOST_POS{100.0f, 50.0f};
inline constexpr ImVec2 HOST_SIZE{1152.0f, 648.0f};

// An upload as the browser asked the hub client for it.
struct HubUploadRequest {
    uint32_t hub_id = 0;
    std::string path{};
    std::string name{};
    std::string description{};
    HubCategory category = hc_arch;
    bool operator==(const HubUploadRequest&) const = default;
};

class SchematicBrowserTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        use_level(BROWSER_LEVEL, LevelKind::combinational, "a/b/current");
        write_schematic("a/b/current");
        write_schematic("a/b/other");
        schematic_browser_services = SchematicBrowserServices{
            .load_schematic =
                [this](ModelContext&, PresenterContext& presenter_ctx, const SanitizedFolder& path) {
                    loads.push_back(path.value);
                    presenter_ctx.board = BoardContext{};
                },
            .play_sound = [this](Sound sound) { sounds.push_back(sound); },
            .hub_get_list = [this] { ++list_requests; },
            .hub_upload =
                [this](uint32_t hub_id, const std::string& path, const std::string& name,
                       const std::string& description, HubCategory category) {
                    uploads.push_back({hub_id, path, name, description, category});
                },
            .pick_file = [this](std::span<char> buffer, std::span<const char* const>,
                                const std::string&) { return answer_pick(buffer); },
            .pick_folder = [this](std::span<char> buffer, const std::string&) { return answer_pick(buffer); },
            .start_program =
                [this](const std::vector<std::string>& arguments) {
                    started.push_back(arguments);
                    return true;
                },
            .export_verilog =
                [this](ModelContext&, const verilog::verilog_export_settings& settings) {
                    exports.push_back(settings);
                    return export_error;
                },
        };
        explorer_services.play_sound = [this](Sound sound) { sounds.push_back(sound); };
        explorer_services.now = [this] { return clock; };
    }

    void TearDown() override {
        schematic_browser_services = default_schematic_browser_services();
        explorer_services = {};
        global_save_level_path.clear();
        PopupTest::TearDown();
    }

    // The level loaded with its progress record selecting `selected` and its folder of schematics made.
    void use_level(const std::string& level_id, LevelKind kind, const std::string& selected) {
        add_campaign_level(level_id, kind);
        loaded_level = level_id;
        level_progress[level_id].selected_schematic = selected;
        const std::string folder = kind == LevelKind::architecture ? "architecture" : level_id;
        global_save_level_path = global_save_base_path + "/schematics/" + folder + "/";
        std::filesystem::create_directories(global_save_level_path);
    }

    static std::string at(const std::string& relative) { return global_save_level_path + relative; }
    static void make_folder(const std::string& relative) { std::filesystem::create_directories(at(relative)); }
    static void write_schematic(const std::string& relative, const std::string& description = "") {
        std::filesystem::create_directories(at(relative));
        SchematicState state{.schematic = board_test::empty_schematic(16), .custom_id = 7};
        state.description = description;
        const ByteString bytes = state_to_binary(state);
        std::ofstream(at(relative) + "/circuit.data", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Popup<SchematicBrowserData>& browser() { return popups().schematic_browser; }
    SchematicFileBrowser& state() { return browser().data.file_browser; }

    // The browser opened as the menu bar opens it, and its first frames drawn.
    void open_browser() {
        toggle(browser(), SchematicBrowserData{});
        idle(2);
    }

    // One frame of the file browser and the item description in the host window; the file browser's change.
    // `before` runs inside the host window first, `inside_details` inside the details' child.
    std::optional<schematic_browser::SchematicChange> host_frame(const HeadlessInput& input = {},
                                                                 const std::function<void()>& before = {},
                                                                 const std::function<void()>& inside_details = {}) {
        begin_headless_frame(input);
        igSetNextWindowPos(HOST_POS, ImGuiCond_Always, {0.0f, 0.0f});
        igSetNextWindowSize(HOST_SIZE, ImGuiCond_Always);
        igBegin("##Host", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings);
        if (before) before();
        const std::optional<schematic_browser::SchematicChange> change =
            schematic_browser::build_file_browser(model_ctx, presenter_ctx, state(), {12.0f, 12.0f}, SCREEN, SCALE);
        igSameLine(0.0f, -1.0f);
        igSetCursorPosX(0.6f * igGetWindowWidth());
        if (inside_details) {
            igBeginChild_Str("##FileDescription", {0.4f * igGetWindowWidth(), 0.0f}, 0, 0);
            inside_details();
            igEndChild();
        }
        schematic_browser::build_item_description(model_ctx, presenter_ctx, state(), SCREEN, SCALE);
        igEnd();
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        clock += 1.0 / 60.0;
        return change;
    }
    // The host's state opened as the popup opens it, and two frames drawn.
    void open_host() {
        schematic_browser::file_browser_on_open(state());
        host_frame();
        host_frame();
    }
    // Hover, press and release in the host after a pause; the changes of the three frames, the last given.
    std::optional<schematic_browser::SchematicChange> host_click(ImVec2 point) {
        HeadlessInput over;
        over.mouse_pos = point;
        over.delta_time = 0.5f;
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        down.delta_time = 1.0f / 60.0f;
        std::optional<schematic_browser::SchematicChange> first = host_frame(over);
        std::optional<schematic_browser::SchematicChange> pressed = host_frame(down);
        over.delta_time = 1.0f / 60.0f;
        std::optional<schematic_browser::SchematicChange> released = host_frame(over);
        return released ? released : pressed ? pressed : first;
    }

    int32_t answer_pick(std::span<char> buffer) {
        if (!picked) return 1;
        copy_to_buffer(*picked, buffer);
        return 0;
    }

    std::vector<std::string> loads{};
    std::vector<Sound> sounds{};
    int list_requests = 0;
    std::vector<HubUploadRequest> uploads{};
    std::optional<std::string> picked{};
    std::vector<std::vector<std::string>> started{};
    std::vector<verilog::verilog_export_settings> exports{};
    std::string export_error{};
    double clock = 1000.0;
};

}  // namespace korvella::test
