/*
 * Answers the board screen's calls with bodies that neither read nor change their arguments.
 */
#include "presenter/board_ui/bottom_panel_standin.hpp"

namespace korvella {

double build_bottom_panel(ModelContext&, PresenterContext&, Vector2, double) { return 0.0; }

namespace hint_ui {

void build(PresenterContext&, Vector2, double) {}

}  // namespace hint_ui

}  // namespace korvella
