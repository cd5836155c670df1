/*
 * Draws the toggle, which gets `collapsed` by reference, and ignores the other inputs apart from H
 * and s.
 */
#include "presenter/board_ui/bottom_panel/bodies_standin.hpp"

#include "presenter/board_ui/bottom_panel/common.hpp"

namespace korvella {

std::optional<int64_t> build_ui_panel(UiPanelForm, bool& collapsed, LevelUiSourceEditor&, ModelContext&,
                                      const PageNavigation&, const std::vector<UiElement>&, double H, ImVec2,
                                      double s) {
    // H = 1080 passes 36.
    build_toggle_button(collapsed, s, H / 30.0);
    return std::nullopt;
}

}  // namespace korvella
