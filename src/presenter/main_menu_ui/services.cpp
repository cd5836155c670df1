/*
 * Fills the main menu's table of function pointers and supplies two of its entries itself. The
 * table is built on first use and then shared, so menu code reaches sounds, level loading, the hub
 * and the console through one replaceable record.
 */
#include "presenter/main_menu_ui/services.hpp"

#include "model/board/game_state.hpp"
#include "model/core/model_state.hpp"
#include "model/networking/client.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/utilities/helper_functions/profile_page.hpp"
#include "presenter/utilities/level_flow/level_frontend.hpp"

namespace korvella {

MainMenuServices default_main_menu_services() {
    MainMenuServices services;
    services.play_sound = &play_sound;
    services.set_music_volume = &set_music_volume;
    services.set_sfx_volume = &set_sfx_volume;
    services.start_program = &start_program;
    services.load_level_frontend = &load_level_frontend;
    services.hub_get_list = &hub_get_list_standin;
    services.build_console = &build_console_standin;
    return services;
}

// Returned by reference to a function-local static: a field replaced by one caller stays replaced
// for later callers until it is set back.
MainMenuServices& main_menu_services() {
    static MainMenuServices services = default_main_menu_services();
    return services;
}

void build_console_standin(ModelContext&, PresenterContext&, bool&, bool, Vector2 size, Vector2, double) {
    // ImGui requires EndChild after BeginChild whatever BeginChild returns, so the result is not
    // tested. The open flag is left as it was.
    igBeginChild("##Console", {size.x, size.y}, ImGuiChildFlags_Borders, 0);
    igEndChild();
}

// The list request carries no filter: the hub page filters the answer.
void hub_get_list_standin(PresenterContext&) {
    ServerRequest request;
    // The token is read from the progress store for each request, so a changed token is picked up
    // by the next one.
    request.account_token = get_progress_string(setting_server_token);
    request.kind = req_list_schematics;
    send_network_request(request);
}

}  // namespace korvella
