// home_actions: what the home page's buttons do, apart from drawing them: which buttons are shown, and each
// button's action, "play campaign" with its choice between the loaded level and the stored campaign level.
// Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

struct ModelContext;

enum HomeButton : uint8_t {
    hb_play_campaign = 0,
    hb_sandbox = 1,
    hb_schematic_hub = 2,
    hb_profile = 3,
    hb_options = 4,
    hb_credits = 5,
    hb_exit = 6,
};
inline constexpr size_t HOME_BUTTON_COUNT = 7;

// By HomeButton.
inline const std::array<TranslatableText, HOME_BUTTON_COUNT> HOME_BUTTON_TEXTS{{
    {3133766967233942803, "play campaign"},
    {3133716857608955464, "sandbox"},
    {3133713921098180953, "schematic hub"},
    {3133732835651830157, "profile"},
    {3133749251062339706, "options"},
    {3133715234594767991, "credits"},
    {3133712639868461113, "exit"},
}};

// The level whose completion opens the hub and profile buttons (with an account token).
inline constexpr std::string_view HUB_UNLOCK_LEVEL = "xor_gate";
// Loaded levels that are no part of the campaign: "play campaign" loads the stored current level instead.
inline constexpr std::array<std::string_view, 3> NON_CAMPAIGN_LEVELS{"sandbox", "preview_architecture",
                                                                     "preview_foundry"};

// The buttons shown, top to bottom.
std::vector<HomeButton> shown_home_buttons();

// A click's action (after its sound).
void press_home_button(ModelContext& model_ctx, PresenterContext& presenter_ctx, HomeButton button);
void play_campaign(ModelContext& model_ctx, PresenterContext& presenter_ctx);

}  // namespace korvella
