#include "presenter/board_ui/bottom_panel/bodies_standin.hpp"

#include "presenter/board_ui/bottom_panel/common.hpp"

namespace korvella {

void build_racer_question_panel(ModelContext&, PresenterContext&, RacerTrial&, double, ImVec2, double) {}

void build_introduction_level_panel(ModelContext&, PresenterContext&, double, ImVec2, double) {}

void build_nand_gate_panel(ModelContext&, PresenterContext&, double, ImVec2, double) {}

void build_circular_dependency_panel(ModelContext&, PresenterContext&, bool& collapsed, double H, ImVec2, double s) {
    build_toggle_button(collapsed, s, H / 30.0);
}

void build_foundry_panel(ModelContext&, PresenterContext&, bool& collapsed, bool&, double H, ImVec2, double s) {
    build_toggle_button(collapsed, s, H / 30.0);
}

std::optional<int64_t> build_solution_warning_panel(bool& collapsed, LevelUiSourceEditor&, std::optional<int64_t>,
                                                    double H, ImVec2, double s) {
    build_toggle_button(collapsed, s, H / 30.0);
    return std::nullopt;
}

}  // namespace korvella
