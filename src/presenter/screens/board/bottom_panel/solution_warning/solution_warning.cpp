/*
 * Draws the warning page and turns button presses into a page number for the caller, who does the
 * actual turning. The buttons are handled in drawing order and a later press replaces an earlier
 * choice. An open source editor is refilled last, when the final choice is known.
 */
#include "presenter/screens/board/bottom_panel/solution_warning/solution_warning.hpp"

#include <string>

#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/level_ui_files.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_source_editor.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

// The new page goes after the last hint page, before the solution.
std::optional<int64_t> add_hint_page() {
    const auto level = campaign.levels.find(loaded_level);
    // Pages count from zero, so the number of pages is the new page's index: with pages 0 and 1
    // present it is 2. A level missing from the campaign counts as having none.
    const int64_t n = level == campaign.levels.end() ? 0 : int64_t(level->second.hint_uis.size());
    if (!add_hint_ui(n, loaded_level)) return std::nullopt;
    return n;
}

bool build_view_solution_button(double H, float W, double s) {
    const float fs = float(s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {20.0f * fs, 10.0f * fs});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * fs);
    push_guide_button_colors();
    push_font_at(font_regular, 1.4 * s);
    draw_centred_text(translate(TEXT_SOLUTION_WARNING), W, float(0.3 * H));
    const std::string label = translate(TEXT_VIEW_SOLUTION);
    // The text is centred first, then moved left by the frame padding of 20, so the button around
    // it is centred as well.
    igSetCursorPos({0.5f * (W - igCalcTextSize(label.c_str()).x) - 20.0f * fs, float(0.5 * H)});
    const bool pressed = igButton(label.c_str());
    pop_font_at();
    igPopStyleColor(3);
    igPopStyleVar(2);
    return pressed;
}

}  // namespace

std::optional<int64_t> build_solution_warning_panel(bool& collapsed, LevelUiSourceEditor& editor,
                                                    std::optional<int64_t> previous, double H, ImVec2 D, double s) {
    std::optional<int64_t> page{};
    build_toggle_button(collapsed, s, H / 30.0);
    if (previous.has_value() && build_prev_button(s, H)) page = previous;
    if (dev_mode && build_add_prev_button(s, H)) {
        // If adding fails, an earlier choice stands.
        if (std::optional<int64_t> added = add_hint_page()) page = added;
    }
    if (build_view_solution_button(H, D.x, s)) page = -1;
    // Without a choice the editor is left untouched, so its text is not replaced on every frame.
    if (page.has_value() && is_ui_source_editor_open(editor)) fill_ui_source_editor(editor, page);
    return page;
}

}  // namespace korvella
