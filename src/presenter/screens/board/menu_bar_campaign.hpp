// menu_bar_campaign: the level map's top bar: icon buttons that leave the map (main menu, foundry, sandbox)
// at the top left, and the level search at the top right, whose matches are listed below it: clicking an
// unlocked one opens its level, hovering one glides the camera to it and selects it. The search text lives in
// the presenter context and survives visits. Main thread, inside the level map's "Main menu" window.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella::menu_bar_campaign {

inline constexpr float ICON_SIZE = 60.0f;
inline constexpr int32_t SEARCH_BUFFER_BYTES = 13;  // 12 bytes of text and the terminating zero
inline constexpr uint32_t COLOR_BUTTON_HOVERED = 0x66627AFF;
inline constexpr uint32_t COLOR_BUTTON_PRESSED = 0x76728AFF;

inline const TranslatableText TEXT_MAIN_MENU{3133756916384895438, "Main menu"};
inline const TranslatableText TEXT_FOUNDRY{3133768227209887733, "Foundry"};
inline const TranslatableText TEXT_SANDBOX{3133730516879701896, "Sandbox"};
inline const TranslatableText TEXT_LEVEL_SEARCH{3133772813322690589, "Level search"};

void build_menu_bar(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                    Vector2 screen_size, double scale);
void build_buttons(ModelContext& model_ctx, PresenterContext& presenter_ctx, double scale);
void build_search_corner(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                         double scale);

// The search field's text with leading and trailing white space removed.
std::string search_query(const PresenterContext& presenter_ctx);

}  // namespace korvella::menu_bar_campaign
