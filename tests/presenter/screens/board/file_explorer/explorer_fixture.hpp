// explorer_fixture: a file explorer of either instance over a scratch folder, drawn frame by frame in the
// headless GUI with scripted mouse and keys. The owner's window lies at the screen's corner without padding,
// so the explorer's rows start at (0, 0); pictures come from the fake engine, the clock is the test's and the
// sounds are recorded; a second explorer may be drawn beside it. Every frame checks that the GUI's stacks and the
// font-scale stack came out balanced.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "explorer_probe.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/file_explorer/file_explorer.hpp"
#include "presenter/screens/board/file_explorer/row_drag_drop.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/fake_platform.hpp"
#include "support/scratch_folder.hpp"

namespace korvella::test {

inline constexpr ImVec2 OWNER_SIZE{400.0f, 300.0f};
// Rows at UI scale 1 in the headless font: a file or folder row (and the new-folder row) is as high as its
// 25 px icon, the parent row as its 30 px icon, the new-file row as its text; each plus the item spacing of 4.
inline constexpr float ROW = 29.0f;
inline constexpr float PARENT_ROW = 34.0f;
inline constexpr float NEW_FILE_ROW = 11.8f;
inline constexpr float LABEL_X = 60.0f;      // on the name, right of the icon column
inline constexpr float LABEL_DY = 3.0f;      // into the label from its row's top
inline constexpr float FILE_SLOT = 40.0f;    // a file row's button slot
inline constexpr float FOLDER_SLOT = 30.0f;  // a folder row's

// Colours as drawn, packed: the normal text (labels, glyph buttons) and the same at half opacity.
inline constexpr uint32_t NORMAL_TEXT = 0xFFF0F0F0;
inline constexpr uint32_t FADED_TEXT = 0x80787878;
inline constexpr float ICON_X = 17.0f;  // on a row's icon

inline const std::vector<std::string> EXPLORER_PICTURES = {
    "file_explorer/dir_up.png",
    "file_explorer/asm_file.png",
    "file_explorer/architecture.png",
    "file_explorer/component.png",
    "file_explorer/wire.png",
    "file_explorer/folder_expanded.png",
    "file_explorer/folder_unexpanded.png",
    "file_explorer/folder_new.png",
};

// What differs between the instances in the tests: how a leaf is named and made on disk, and the owner's filter
// (program files: ".asm" files; schematics: folders whose names begin with "s_").
template <SanitizedPath LeafPath>
struct Instance;

template <>
struct Instance<AsmRelativePath> {
    static std::string leaf(const std::string& base) { return base + ".asm"; }
    static void make(const ScratchFolder& scratch, const std::string& path) { scratch.write(path, ""); }
    static ListingFilter<AsmRelativePath> filter() {
        return [](const SanitizedFolder&, const FolderListing& listing, FilteredListing<AsmRelativePath>& shown) {
            shown.folders = listing.folders;
            for (const std::string& file : listing.files) {
                if (file.ends_with(".asm")) shown.leaves.push_back({file});
            }
        };
    }
};

template <>
struct Instance<SanitizedFolder> {
    static std::string leaf(const std::string& base) { return "s_" + base; }
    static void make(const ScratchFolder& scratch, const std::string& path) {
        std::filesystem::create_directories(scratch.path(path));
    }
    static ListingFilter<SanitizedFolder> filter() {
        return [](const SanitizedFolder&, const FolderListing& listing, FilteredListing<SanitizedFolder>& shown) {
            for (const SanitizedFolder& folder : listing.folders) {
                if (folder.value.starts_with("s_")) {
                    shown.leaves.push_back(folder);
                } else {
                    shown.folders.push_back(folder);
                }
            }
        };
    }
};

template <SanitizedPath LeafPath>
class ExplorerGui : public testing::Test {
protected:
    using Change = std::optional<ExistedFileChange<LeafPath>>;

    void SetUp() override {
        start_headless_gui({800.0f, 600.0f});
        fake_platform() = {};
        set_game_engine(&engine);
        texture_store() = {};
        reset_board_picture_log();
        for (const std::string& picture : EXPLORER_PICTURES) fake_platform().images[get_asset_path(picture)] = {32, 32};
        explorer_services.now = [this] { return now; };
        explorer_services.play_sound = [this](Sound sound) { sounds.push_back(sound); };
    }
    void TearDown() override {
        explorer_services = {};
        reset_board_picture_log();
        texture_store() = {};
        set_game_engine(nullptr);
        stop_headless_gui();
    }

    std::string leaf(const std::string& base) const { return Instance<LeafPath>::leaf(base); }
    void make_leaf(const std::string& path) const { Instance<LeafPath>::make(scratch, path); }
    void make_folder(const std::string& path) const { std::filesystem::create_directories(scratch.path(path)); }
    void open(const std::string& folder = "", bool root_editable = true) {
        open_explorer(state, root, SanitizedFolder{folder}, "", root_editable);
    }

    // One frame of the owner's window with the explorer in it; a failure of the explorer still closes the frame,
    // and every stack must come out as it went in.
    Change frame(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize(OWNER_SIZE);
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
        igBegin("##Owner", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
        const int ids = id_stack_depth();
        if (outside_drag) offer_outside_drag(*outside_drag, drag_owner(state));
        Change change;
        std::exception_ptr failure;
        try {
            change = build_explorer(state, filter, 1.0);
        } catch (...) {
            failure = std::current_exception();
        }
        EXPECT_EQ(id_stack_depth(), ids) << "the identifier stack";
        igEnd();
        if (beside) {
            igSetNextWindowPos({OWNER_SIZE.x, 0.0f});
            igSetNextWindowSize(OWNER_SIZE);
            igBegin("##Beside", nullptr,
                    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
            if (Change change = build_explorer(*beside, filter, 1.0)) beside_changes.push_back(*change);
            igEnd();
        }
        igPopStyleVar(1);
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        EXPECT_EQ(font_size_stack().size(), 1u) << "the font-scale stack";
        if (failure) std::rethrow_exception(failure);
        return change;
    }
    // Frames with the mouse resting at a point (or away); the last one's event.
    Change hover(ImVec2 point, int frames = 1) {
        Change change;
        for (int k = 0; k < frames; ++k) change = frame(at(point));
        return change;
    }
    Change idle(int frames = 1) { return hover({-1.0f, -1.0f}, frames); }
    // Press and release at a point, after a pause long enough that no earlier click makes it a double click;
    // the events of both frames, the release's last.
    Change click(ImVec2 point) {
        HeadlessInput pause = at(point);
        pause.delta_time = 0.5f;
        frame(pause);
        return press_and_release(point);
    }
    // Half a second with the mouse away, so that the next press starts afresh.
    void pause() {
        HeadlessInput away;
        away.delta_time = 0.5f;
        frame(away);
    }
    Change double_click(ImVec2 point) {
        Change first = click(point);
        Change second = press_and_release(point);
        return second ? second : first;
    }
    Change press_and_release(ImVec2 point) {
        HeadlessInput down = at(point);
        down.mouse_down[0] = true;
        Change pressed = frame(down);
        Change released = frame(at(point));
        return released ? released : pressed;
    }
    // Presses at `from`, drags through `over` (one frame each, the button held) and releases at the last
    // point; the events of the frames, the release's last.
    std::vector<Change> drag(ImVec2 from, const std::vector<ImVec2>& over) {
        std::vector<Change> changes;
        HeadlessInput down = at(from);
        down.mouse_down[0] = true;
        changes.push_back(frame(down));
        for (ImVec2 point : over) {
            HeadlessInput held = at(point);
            held.mouse_down[0] = true;
            changes.push_back(frame(held));
        }
        changes.push_back(frame(at(over.back())));
        return changes;
    }
    Change type(const std::string& text) {
        HeadlessInput input;
        input.typed = text;
        return frame(input);
    }
    Change press(ImGuiKey key) {
        HeadlessInput input;
        input.keys_down = {key};
        return frame(input);
    }
    static HeadlessInput at(ImVec2 point) {
        HeadlessInput input;
        input.mouse_pos = point;
        return input;
    }
    // A point on the label of the row whose top is at y.
    static ImVec2 label(float row_top) { return {LABEL_X, row_top + LABEL_DY}; }
    // The n-th button of a hovered row (0 the rightmost), by its row's top and slot width.
    static ImVec2 button(float row_top, int n, float slot) {
        return {OWNER_SIZE.x - slot * float(n) - slot / 2.0f, row_top + LABEL_DY};
    }
    // A frame with the left button held at a point: a drag in progress.
    Change hold(ImVec2 point) {
        HeadlessInput input = at(point);
        input.mouse_down[0] = true;
        return frame(input);
    }
    // Hovers a row's label for a frame, so that its buttons are drawn from the next frame on, then clicks one.
    Change click_button(float row_top, int n, float slot) {
        hover(label(row_top));
        hover(button(row_top, n, slot));
        return click(button(row_top, n, slot));
    }

    ScratchFolder scratch{};
    SanitizedFolder root = as_sanitized_folder_name(scratch.path(), true);
    FileBrowserState<LeafPath> state{};
    ListingFilter<LeafPath> filter = Instance<LeafPath>::filter();
    double now = 1000.0;
    std::vector<Sound> sounds{};
    std::optional<int64_t> outside_drag{};  // a drag from outside the explorer, offered every frame
    // A second explorer in a window right of the owner's, drawn in every frame once made, as the schematic
    // browser and the program editor can be open together; its events.
    std::optional<FileBrowserState<LeafPath>> beside{};
    std::vector<ExistedFileChange<LeafPath>> beside_changes{};
    GameEngine engine = fake_game_engine();
};

using ExplorerInstances = testing::Types<AsmRelativePath, SanitizedFolder>;

}  // namespace korvella::test
