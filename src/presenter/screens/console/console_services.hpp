// console_services: what the console reaches outside itself and tests replace: the level loads and the
// level designer's save (which need a running build worker and a level folder), the console's completion,
// the network thread's request channel and the game's data folder, below which the translator files lie.
// The record in use holds the game's calls. Main thread.
#pragma once

#include <string>

#include "model/board/game_state.hpp"
#include "model/core/globals.hpp"
#include "model/networking/client.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/flows/levels/current_level_completion.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

struct ConsoleServices {
    bool (*load_level_frontend)(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id,
                                const SanitizedFolder& schematic,
                                bool clear_return_stack) = &korvella::load_level_frontend;
    void (*complete_current_level)(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                   bool first_completion) = &complete_current_level_from_console;
    // FileError when the circuit cannot be written.
    void (*save_level_design)(ModelContext& model_ctx,
                              const PresenterContext& presenter_ctx) = &korvella::save_level_design;
    void (*send_request)(const ServerRequest& request) = &send_network_request;
    std::string (*data_dir)() = [] { return get_game_folders().data; };  // ends in "/"
};

inline ConsoleServices console_services{};

// The data folder's "translations/" folder, ending in "/".
inline std::string console_translations_folder() { return console_services.data_dir() + "translations/"; }

}  // namespace korvella
