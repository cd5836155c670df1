// services: what the main menu calls outside the GUI, as one record of function fields: sounds and volumes,
// starting the browser, loading a level, the hub's list request and the developer console. The record in
// use holds the real calls (stand-ins where the callee is not built yet); tests install recording ones.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "model/store/sanitized_path.hpp"
#include "presenter/audio/audio.hpp"
#include "presenter/context/presenter_context.hpp"
#include "presenter/renderer/vector2.hpp"

namespace korvella {

struct ModelContext;

struct MainMenuServices {
    void (*play_sound)(Sound sound) = nullptr;
    void (*set_music_volume)(double volume) = nullptr;  // 0 to 1
    void (*set_sfx_volume)(double volume) = nullptr;
    // Starts a program found on PATH with these arguments, without a shell; false when it could not start.
    bool (*start_program)(const std::vector<std::string>& arguments) = nullptr;
    // Loads a level and switches to its scene; false, with nothing changed, for a level the campaign lacks.
    // An empty schematic keeps the level's own choice.
    bool (*load_level_frontend)(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id,
                                const SanitizedFolder& schematic, bool clear_return_stack) = nullptr;
    // Queues the hub's list request for the network thread.
    void (*hub_get_list)(PresenterContext& presenter_ctx) = nullptr;
    // Draws the developer console at the cursor in the given size; may clear `open`.
    void (*build_console)(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& open, bool docked,
                          Vector2 size, Vector2 display, double scale) = nullptr;
};

// The real calls.
MainMenuServices default_main_menu_services();
MainMenuServices& main_menu_services();

// Stand-ins until the console and the hub page are built: the console draws an empty panel; the hub list
// request goes straight to the network thread.
void build_console_standin(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& open, bool docked,
                           Vector2 size, Vector2 display, double scale);
void hub_get_list_standin(PresenterContext& presenter_ctx);

}  // namespace korvella
