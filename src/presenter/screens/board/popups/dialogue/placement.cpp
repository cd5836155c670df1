/*
 * Works out size, position and flags for one frame of the dialogue window and returns them without
 * touching the GUI, so the caller has to apply the result. A change of screen size takes a path of
 * its own that only rescales the window's last rectangle. Otherwise the kind picks a sizing rule
 * first, and the position then comes from the centre of the screen or of the last window. Info
 * kinds call info_size and mentor kinds call mentor_width, so those callbacks must be set for
 * them.
 */
#include "presenter/screens/board/popups/dialogue/placement.hpp"

#include <cmath>
#include <limits>

#include "model/core/errors.hpp"
#include "presenter/gui/imgui_base.hpp"

namespace korvella::dialogue {

namespace {

bool is_info(DialogueKind kind) { return kind == dia_info_left || kind == dia_info_centered; }

// Fractions of the screen, taken in double precision.
ImVec2 of_screen(ImVec2 screen, double x, double y) {
    return {static_cast<float>(x * screen.x), static_cast<float>(y * screen.y)};
}

// Both fractions are of the width, so the screen's height has no influence: 0.5 by 0.25 on a 1920
// by 1080 screen gives 960 by 480.
ImVec2 of_width(ImVec2 screen, double x, double y) { return of_screen({screen.x, screen.x}, x, y); }

// The text of an info page is laid out without a limit first; a block much wider than the screen's
// proportions is wrapped narrower, a much taller one wider. An empty text has no proportions to change.
ImVec2 proportioned_text_size(ImVec2 unwrapped, ImVec2 screen,
                              const std::function<info_page::DesiredSize(double)>& measure) {
    if (unwrapped.x <= 0.0f || unwrapped.y <= 0.0f) return unwrapped;
    const double ratio_x = static_cast<double>(unwrapped.x) / screen.x;
    const double ratio_y = static_cast<double>(unwrapped.y) / screen.y;
    // On a 1000 by 1000 screen an 800 by 200 text has ratios 0.8 and 0.2, so it is measured again
    // at a wrap width of 800 / sqrt(2), about 566. With its area unchanged it would be about 283
    // high, which is just the 2 to 1 limit.
    if (ratio_x > 2.0 * ratio_y) return measure(unwrapped.x / std::sqrt(ratio_x / ratio_y / 2.0)).text;
    if (ratio_y > 2.0 * ratio_x) return measure(unwrapped.x * std::sqrt(ratio_y / ratio_x / 2.0)).text;
    return unwrapped;
}

WindowPlacement fit_info_window(const PlacementFrame& frame, const PageMeasures& measures) {
    const ImVec2 screen = frame.screen_size;
    const float s = static_cast<float>(frame.scale);
    const info_page::DesiredSize first = measures.info_size(std::numeric_limits<double>::infinity());
    const ImVec2 text = proportioned_text_size(first.text, screen, measures.info_size);
    const ImVec2 desired = text + first.room + ImVec2{30.0f * s, 30.0f * s};
    WindowPlacement placement{};
    // Setting the size only on appearing lets a resize by the player stand, within the
    // constraints. FIXED_WINDOW_FLAGS is left out here because it would forbid resizing and hide
    // the scroll bar.
    if (desired.x > 0.9f * screen.x || desired.y > 0.9f * screen.y) {
        placement.size = of_screen(screen, 0.7, 0.7);
        placement.size_cond = ImGuiCond_Appearing;
        placement.constraints = SizeConstraints{of_screen(screen, 0.33, 0.33), of_screen(screen, 0.9, 0.9)};
        return placement;
    }
    placement.size = desired;
    placement.flags |= FIXED_WINDOW_FLAGS;
    return placement;
}

WindowPlacement fixed_window(ImVec2 size) {
    return {.size = size, .flags = DIALOGUE_WINDOW_FLAGS | FIXED_WINDOW_FLAGS};
}

WindowPlacement size_page_window(DialogueKind kind, const PlacementFrame& frame, const PageMeasures& measures) {
    const ImVec2 screen = frame.screen_size;
    switch (kind) {
    case dia_info_left:
    case dia_info_centered: return fit_info_window(frame, measures);
    case dia_mentor_left:
    case dia_mentor_centered:
    case dia_mentor_smile: {
        ImVec2 size = of_width(screen, 0.59, 0.35);
        const double wanted = measures.mentor_width(size);
        if (wanted > size.x) size.x = static_cast<float>(wanted);
        return fixed_window(size);
    }
    case dia_unlocks: return fixed_window(of_width(screen, 0.5, 0.25));
    case dia_manual:
    case dia_overture:
    case dia_finalize: return fixed_window(of_width(screen, 0.33, 0.25));
    case dia_initialize: break;
    }
    internal_fault("no dialogue window for " + to_text(kind));
}

// Scaled with the UI from the window's last place and size, about its top-left corner. A previous scale of 0
// gives no ratio: the window stays as it is.
WindowPlacement place_after_resize(DialogueKind kind, const PlacementFrame& frame) {
    WindowPlacement placement{};
    if (!is_info(kind)) placement.flags |= FIXED_WINDOW_FLAGS;
    if (frame.previous_scale == 0.0) {
        placement.applies = false;
        return placement;
    }
    const double ratio = frame.scale / frame.previous_scale;
    auto scaled = [ratio](ImVec2 v) {
        return ImVec2{static_cast<float>(v.x * ratio), static_cast<float>(v.y * ratio)};
    };
    // The position is scaled along with the size: going from scale 1.0 to 1.5 moves a corner at
    // (100, 80) to (150, 120). The pivot stays (0, 0), so the position names the top-left corner.
    placement.position = scaled(frame.last_window_pos);
    placement.size = scaled(frame.last_window_size);
    return placement;
}

}  // namespace

WindowPlacement place_dialogue_window(DialogueKind kind, const PlacementFrame& frame, const PageMeasures& measures) {
    if (frame.screen_size != frame.previous_screen_size) return place_after_resize(kind, frame);
    WindowPlacement placement = size_page_window(kind, frame, measures);
    placement.pivot = {0.5f, 0.5f};
    if (!frame.has_changed_page) {
        placement.position = frame.screen_size * 0.5f;
        placement.position_cond = ImGuiCond_Appearing;
        return placement;
    }
    // The next page is centred where the finished one was.
    placement.position = frame.last_window_pos + frame.last_window_size * 0.5f;
    // Appearing has no effect on a window that is already open. Always also replaces the Appearing
    // that fit_info_window sets for an oversized page, so the new page's size takes hold at once.
    placement.position_cond = ImGuiCond_Always;
    placement.size_cond = ImGuiCond_Always;
    return placement;
}

}  // namespace korvella::dialogue
