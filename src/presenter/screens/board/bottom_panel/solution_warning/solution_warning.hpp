// solution_warning: the page of the solution pages that stands before the solution itself: the warning, "View
// solution", the way back to the last hint page and, in developer mode, a button that adds a hint page. Returns
// the page the player turned to; an open raw-text editor is filled with that page's file. Keeps nothing. Main
// thread, inside the panel's child window.
#pragma once

#include <cstdint>
#include <optional>

#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_SOLUTION_WARNING{
    3133765770257567603, "If you are sure you want to see the solution, press the button below."};
inline const TranslatableText TEXT_VIEW_SOLUTION{3133721618236951146, "View solution"};

// The page chosen this frame: -1 the solution, 0 up a hint page; none when nothing was pressed.
std::optional<int64_t> build_solution_warning_panel(bool& collapsed, LevelUiSourceEditor& editor,
                                                    std::optional<int64_t> previous, double H, ImVec2 D, double s);

}  // namespace korvella
