// flat_list: the picker for a short plain list of built-in components, in one row from the anchor leftwards.
// In the level "not_gate" it also darkens the screen around the gate and says to click it, until a component
// is held, a popup opens or the board has three components. Main thread, inside the menu's window.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella::flat_list {

inline constexpr ImVec2 PADDING{10.0f, 5.0f};
inline const TranslatableText TEXT_TUTORIAL{3133770994998239232, "Click on the NAND gate to select"};
// The focus this list places; a focus of any other owner is left alone.
inline constexpr int32_t MENU_FOCUS_OWNER = 0;
inline constexpr double FOCUS_IN_SECONDS = 1.5;
inline constexpr double FOCUS_OUT_SECONDS = 0.5;
inline constexpr int TUTORIAL_MAX_COMPONENTS = 3;

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, Vector2 screen_size,
           double scale, const ViewModel& camera);

// The tutorial tooltip's size at this scale.
ImVec2 tooltip_size(double scale);
// Places the tutorial focus while its conditions hold, and fades out our own focus once they fail.
void focus_dark_overlay(const ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, double scale);

}  // namespace korvella::flat_list
