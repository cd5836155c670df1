// component_description: the bottom panel's body while one component is selected: the component's name, the
// panel's collapse toggle, then a body chosen by the component's kind (a live truth table for the basic gates
// and the one-bit decoder, the description and picture of a custom component, the developer rows of level
// gates, the settings of constants, shifts, expressions, halts, custom pins and memories, the manual buttons,
// settings and notes of screen, keyboard and segment display, else the kind's picture with its pin labels),
// then the rows every kind shares (common_rows). Every frame reads a copy of the component taken when it
// starts; edits go to the board's component and are followed by an update request. Main thread, inside the
// bottom panel's child window, which calls it only while the component at the state's index is the one
// selected.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/screens/board/bottom_panel/component_description/setting_rows.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_LEVEL{3133792313038380926, "Level"};
inline const TranslatableText TEXT_LOAD{3133741294322771286, "Load"};

void build_component_description_panel(ModelContext& model_ctx, PresenterContext& presenter, bool& collapsed,
                                       ComponentPanel& state, std::string& hover_text, std::string& next_hover_text,
                                       double H, ImVec2 D, double s);

// The body of the frame copy's kind, drawn below the title.
PanelFlow build_kind_body(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                          const PanelFrame& frame);

}  // namespace korvella
