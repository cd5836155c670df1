/*
 * Binds the main menu's outside calls to the real functions and keeps them in one record that
 * callers share.
 */
#include "presenter/screens/main_menu/services.hpp"

#include "model/board/game_state.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/hub_requests.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/player/profile_page.hpp"
#include "presenter/screens/console/console.hpp"
#include "presenter/services/file_explorer.hpp"

namespace korvella {

// A field added to MainMenuServices stays null, and must not be called, until it is set here.
MainMenuServices default_main_menu_services() {
    MainMenuServices services;
    services.play_sound = &play_sound;
    services.set_music_volume = &set_music_volume;
    services.set_sfx_volume = &set_sfx_volume;
    services.start_program = &start_program;
    services.load_level_frontend = &load_level_frontend;
    // Drops the context, which hub_get_list does not take; without captures the lambda converts to
    // a plain function pointer.
    services.hub_get_list = [](PresenterContext&) { hub_get_list(); };
    services.hub_vote = &hub_vote;
    services.hub_load = &hub_load;
    services.hub_delete = &hub_delete;
    services.is_long_path_enabled = &file_explorer_is_long_path_enabled;
    services.enable_long_path = &file_explorer_enable_long_path;
    services.build_console = &build_console;
    return services;
}

// Built on the first call and kept for the run. The reference is mutable, so a replaced field
// reaches later callers.
MainMenuServices& main_menu_services() {
    static MainMenuServices services = default_main_menu_services();
    return services;
}

}  // namespace korvella
