/*
 * Turns a home button click into its effect. The list of shown buttons is worked out afresh on
 * each call from stored progress, so the hub and profile entries follow the player's state with
 * nothing cached here. Options, credits and exit just write a page or a flag into the presenter
 * context; the hub also requests its list, and the sandbox and the stored campaign level go
 * through the services table, whose load result decides whether the campaign map is loaded
 * instead.
 */
#include "presenter/screens/main_menu/home_actions.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "model/board/game_state.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/player/profile_page.hpp"
#include "presenter/screens/main_menu/services.hpp"

namespace korvella {

namespace {

bool shows_hub_buttons() {
    return is_complete(std::string(HUB_UNLOCK_LEVEL)) && !get_progress_string(setting_server_token).empty();
}

bool is_non_campaign_level(const std::string& level_id) {
    return std::ranges::find(NON_CAMPAIGN_LEVELS, level_id) != NON_CAMPAIGN_LEVELS.end();
}

void open_hub_page(PresenterContext& presenter_ctx) {
    presenter_ctx.main_menu_page = MAIN_MENU_HUB_PAGE;
    std::vector<char>& search = presenter_ctx.hub.hub_search;
    // The buffer is filled only while it has no bytes, so a search typed earlier is still there
    // when the page is reopened. The list is requested on each opening.
    if (search.empty()) search.assign(HUB_SEARCH_BYTES, '\0');
    main_menu_services().hub_get_list(presenter_ctx);
}

}  // namespace

std::vector<HomeButton> shown_home_buttons() {
    if (shows_hub_buttons()) {
        return {hb_play_campaign, hb_sandbox, hb_schematic_hub, hb_profile, hb_options, hb_credits, hb_exit};
    }
    return {hb_play_campaign, hb_sandbox, hb_options, hb_credits, hb_exit};
}

void press_home_button(ModelContext& model_ctx, PresenterContext& presenter_ctx, HomeButton button) {
    switch (button) {
    case hb_play_campaign: play_campaign(model_ctx, presenter_ctx); return;
    case hb_sandbox:
        main_menu_services().load_level_frontend(model_ctx, presenter_ctx, "sandbox", SanitizedFolder{}, true);
        return;
    case hb_schematic_hub: open_hub_page(presenter_ctx); return;
    case hb_profile: open_profile_page(main_menu_services().start_program); return;
    case hb_options: presenter_ctx.main_menu_page = MAIN_MENU_OPTIONS_PAGE; return;
    case hb_credits: presenter_ctx.main_menu_page = MAIN_MENU_CREDITS_PAGE; return;
    case hb_exit: presenter_ctx.main_menu_flags.quit_requested = true; return;
    }
    // Reached only by a value outside the enum, since each case returns.
    internal_fault("unknown home button");
}

// With the sandbox or a hub preview on the board, the stored campaign level is loaded; when that one is
// missing or unknown, the campaign map is.
void play_campaign(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    // A campaign level already on the board needs no load, just a change to its scene.
    if (!is_non_campaign_level(loaded_level)) {
        change_scene(presenter_ctx, game_scene_of(loaded_level));
        return;
    }
    const MainMenuServices& services = main_menu_services();
    const std::string current = get_progress_string(setting_current_level);
    // An empty setting skips the load attempt, and a failed attempt falls through to the map.
    if (!current.empty() && services.load_level_frontend(model_ctx, presenter_ctx, current, SanitizedFolder{}, true)) {
        return;
    }
    services.load_level_frontend(model_ctx, presenter_ctx, std::string(LEVEL_MAP_LEVEL_ID), SanitizedFolder{}, true);
}

}  // namespace korvella
