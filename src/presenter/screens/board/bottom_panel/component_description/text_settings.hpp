// text_settings: the bodies of the four kinds whose setting the player types as text: the constant and the
// shift, whose text is read as an expression into their first setting (framed as wrong while it cannot be),
// the expression component (its picture first) and the halt component's message. Main thread, inside the
// panel's window.
#pragma once

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/screens/board/bottom_panel/component_description/panel_frame.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_CONSTANT{3133740353371905977, "Constant"};
inline const TranslatableText TEXT_SHIFT{3133730447216087962, "Shift"};
inline const TranslatableText TEXT_EXPRESSION{3133732721727081818, "Expression"};
inline const TranslatableText TEXT_HALT_MESSAGE{3133781678588906692, "Halt message"};
inline const TranslatableText TEXT_SHIFT_NOTE{3133758805963760936, "Positive shifts right, negative shifts left"};

// The constant's, shift's, expression's or halt's body; other kinds draw nothing.
void build_text_settings(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                         const PanelFrame& frame);

}  // namespace korvella
