// score_display: the right end of the menu bar on a scored level: the circuit's gate count and delay, each
// against the level's limit when it has one (red once over it) and followed by its icon, and the delay as a
// button that switches the board's delay display. Keeps nothing between frames. Main thread, inside the menu
// bar's child window.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella::score_display {

inline const TranslatableText TEXT_GATE{3133795192766583497, "Gate"};
inline const TranslatableText TEXT_DELAY{3133743118901497406, "Delay"};
inline const TranslatableText TEXT_SHOW_DELAY{3133785430022417382, "Show delay"};
inline constexpr ImVec4 LABEL_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr const char* UNKNOWN_DELAY = "???";

void build_scores(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 screen_size, double scale);

// The delay without the limit: "???" after a failed ordering.
std::string delay_value(const ModelContext& model_ctx);
// The delay value the button covers besides the icon: "???" after a failed ordering, the limit appended
// after "/".
std::string delay_text(const ModelContext& model_ctx, const Level& level);
// The delay's icon follows the value, a gap apart, unless the delay is unknown on a level without a limit.
bool has_delay_icon(const ModelContext& model_ctx, const Level& level);

}  // namespace korvella::score_display
