// menu_bar: the band along the top of the board screen: the loaded level's title in the middle, the icon
// buttons on the left (main menu, level objectives, switch schematic, manual, level map, foundry, back, number
// format, hints) and, on a scored level, the score display on the right. Buttons explain themselves through
// the hint box. Keeps nothing between frames. Main thread, inside the board screen's root window.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella::menu_bar {

inline constexpr float ICON_SIZE = 60.0f;
inline constexpr float BAR_HEIGHT = 80.0f;
inline constexpr uint32_t COLOR_EXIT_HINTS = 0xB85A6DFF;

enum MenuButton : uint8_t {
    mb_main_menu,
    mb_level_objectives,
    mb_switch_schematic,
    mb_manual,
    mb_level_map,
    mb_foundry,
    mb_back,
    mb_number_format,
    mb_exit_hints,
    mb_view_hints,
};
inline constexpr int MENU_BUTTON_COUNT = 10;

inline const TranslatableText MENU_BUTTON_TOOLTIPS[MENU_BUTTON_COUNT] = {
    {3133756916384895438, "Main menu"},       {3133738557550573896, "Level objectives"},
    {3133779554853897000, "Switch schematic"}, {3133791515053618360, "Manual"},
    {3133771951682957395, "Level map"},       {3133711731996208080, "Foundry"},
    {3133798930461722118, "Back"},            {3133750924073287410, "Toggle number format"},
    {3133785248932172256, "Exit hints"},      {3133733761197388580, "View hints"},
};

void build_menu_bar(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera, Vector2 screen_size,
                    double scale);
void build_title(Vector2 screen_size, double scale);
void build_buttons(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera, Vector2 screen_size,
                   double scale);

// Which buttons the loaded level shows this frame, and their order.
bool is_menu_button_shown(MenuButton button, const PresenterContext& presenter_ctx);
// The title's colour (0xRRGGBBAA) and text (upper-cased) for the loaded level.
ImVec4 title_color();
std::string title_text();
// The number-format button's face: "+255", "-1" or "FF".
std::string number_format_sample();

}  // namespace korvella::menu_bar
