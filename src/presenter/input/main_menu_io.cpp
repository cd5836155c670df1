#include "presenter/input/main_menu_io.hpp"

#include "model/core/model_state.hpp"

namespace korvella {

void handle_io_on_main_menu(PresenterContext& presenter_ctx, const HeldKeyCombos& keys) {
    if (!keys.current) return;
    // Escape counts with any other keys and modifiers held, and wins over the console shortcut.
    const bool escape = is_key_clicked(keys, ImGuiKey::Escape);
    if (presenter_ctx.main_menu_page != MAIN_MENU_HOME_PAGE) {
        if (escape) presenter_ctx.main_menu_page = MAIN_MENU_HOME_PAGE;
        return;
    }
    if (escape) {
        change_scene(presenter_ctx, game_scene_of(loaded_level));
        return;
    }
    // Typing in the console never closes it.
    if (is_shortcut_clicked(SL_CONSOLE, keys) && !presenter_ctx.console.input_active) {
        bool& console_open = presenter_ctx.main_menu_flags.main_menu_console_open;
        console_open = !console_open;
    }
}

}  // namespace korvella
