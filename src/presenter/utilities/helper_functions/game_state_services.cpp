/*
 * Keeps one function-local record, built on the first call: start-up fills it through the mutable
 * reference, and callers use it through the checked one.
 */
#include "presenter/utilities/helper_functions/game_state_services.hpp"

#include "model/core/errors.hpp"

namespace korvella {

GameStateServices& game_state_services() {
    static GameStateServices services{};
    return services;
}

const GameStateServices& installed_game_state_services() {
    // Checks all four whichever one the caller wants, so a partial installation shows at the first
    // use.
    const GameStateServices& services = game_state_services();
    KV_CHECK(services.reset_cycle, "reset_cycle is installed at start-up");
    KV_CHECK(services.clear_last_win_state, "clear_last_win_state is installed at start-up");
    KV_CHECK(services.set_menu_visible, "set_menu_visible is installed at start-up");
    KV_CHECK(services.set_description, "set_description is installed at start-up");
    return services;
}

}  // namespace korvella
