// placement: where the dialogue window of a page goes, how large it is and its window flags. A page takes
// its kind's size: an info page fits its text, brought towards the screen's proportions, and one too large
// for the screen opens at 0.7 of it, resizable and scrolling; a mentor page is 0.59 by 0.35 of the screen
// width, wider when its text asks. The first page is centred on the screen, each later page on the centre of
// the page before. In the frame the game window was resized the window keeps its place and size, scaled
// with the UI. Pure: the page's measures come in as functions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "model/core/level_types.hpp"
#include "platform/gui/gui_flags.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/screens/board/popups/dialogue/info_page.hpp"

namespace korvella::dialogue {

// No title bar, no collapsing, nothing saved: 289; a window of fixed size adds no resize and no scroll bar.
inline constexpr int32_t DIALOGUE_WINDOW_FLAGS =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
inline constexpr int32_t FIXED_WINDOW_FLAGS = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar;

struct SizeConstraints {
    ImVec2 min{};
    ImVec2 max{};
    bool operator==(const SizeConstraints&) const = default;
};

struct WindowPlacement {
    bool applies = true;  // false: the window keeps the size and place the GUI gave it
    ImVec2 position{};
    int32_t position_cond = ImGuiCond_Always;
    ImVec2 pivot{};  // (0.5, 0.5): the position names the window's centre
    ImVec2 size{};
    int32_t size_cond = ImGuiCond_Always;
    std::optional<SizeConstraints> constraints{};  // a resizable info page
    int32_t flags = DIALOGUE_WINDOW_FLAGS;
    bool operator==(const WindowPlacement&) const = default;
};

// This frame and what the frames before left.
struct PlacementFrame {
    ImVec2 screen_size{};
    double scale = 1.0;
    ImVec2 previous_screen_size{};  // recorded at the end of the previous frame
    double previous_scale = 1.0;
    ImVec2 last_window_pos{};  // the window as the previous frame left it
    ImVec2 last_window_size{};
    bool has_changed_page = false;  // the previous frame finished a page
};

// What the page wants; each is asked only for its own kinds.
struct PageMeasures {
    std::function<info_page::DesiredSize(double wrap_width)> info_size{};
    std::function<double(ImVec2 proposed_size)> mentor_width{};
};

// Every kind but dia_initialize, which draws no window.
WindowPlacement place_dialogue_window(DialogueKind kind, const PlacementFrame& frame, const PageMeasures& measures);

}  // namespace korvella::dialogue
