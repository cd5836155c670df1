// services: what the main menu calls outside the GUI, as one record of function fields: sounds and volumes,
// starting the browser, loading a level, the hub's requests and the long-path switch, and the developer
// console. The record in use holds the real calls; tests install recording ones.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/store/sanitized_path.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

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
    // The hub's requests, queued for the network thread.
    void (*hub_get_list)(PresenterContext& presenter_ctx) = nullptr;
    void (*hub_vote)(uint32_t hub_id, int8_t vote) = nullptr;
    void (*hub_load)(uint32_t hub_id) = nullptr;
    void (*hub_delete)(uint32_t hub_id) = nullptr;
    // Whether downloads may write long paths, and the request to allow them; false when refused.
    bool (*is_long_path_enabled)() = nullptr;
    bool (*enable_long_path)() = nullptr;
    // Draws the developer console at the cursor in the given size; may clear `open`.
    void (*build_console)(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& open, bool has_just_opened,
                          Vector2 size, Vector2 display, double scale) = nullptr;
};

// The real calls.
MainMenuServices default_main_menu_services();
MainMenuServices& main_menu_services();

}  // namespace korvella
