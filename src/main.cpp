// The entry point: reads the command line, finds the save folder, runs the
// model's start-up and, unless told not to, opens the game window; stops the
// worker threads before it ends.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/game/initialize.hpp"
#include "model/networking/client.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/settings_file.hpp"
#include "model/store/token_store.hpp"
#include "native/memory_retention.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/engine/store_standin.hpp"
#include "presenter/audio/openal/openal.hpp"
#include "presenter/context/presenter_context.hpp"
#include "presenter/renderer/renderer/frame.hpp"
#include "presenter/renderer/renderer/renderer.hpp"
#include "presenter/renderer/services/steam.hpp"
#include "presenter/renderer/texture/texture.hpp"

namespace korvella {

namespace {

struct CommandLine {
    bool no_draw = false;  // skip the view's update passes and preview rendering
    bool no_ui = false;    // skip building the main menu
};

CommandLine read_command_line(int argc, char** argv) {
    CommandLine command_line;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--no-draw") {
            command_line.no_draw = true;
        } else if (argument == "--no-ui") {
            command_line.no_ui = true;
        } else {
            log("Ignoring unknown option", argument);
        }
    }
    return command_line;
}

int count_menu_kinds() {
    int count = 0;
    for (const Prototype& prototype : PROTOTYPES) count += prototype.category_path.empty() ? 0 : 1;
    return count;
}

// The score server's web endpoint is the server client's setting; until it exists no token is asked for.
constexpr std::string_view SCORE_SERVER_ENDPOINT = "";

// The store stand-in answers with the language stored in the settings, read before they are loaded (the
// store's language decides how they load). A failure of start-up ends the program with its line.
bool start_model(ModelContext& model_ctx, const std::string& save_path) {
    configure_store({read_stored_language(save_path), [] { return active_token_store().load(); }, save_path});
    try {
        game_initialize(model_ctx, save_path, steam_get_language());
    } catch (const GameStartupError& error) {
        std::fprintf(stderr, "Korvella cannot start: %s\n", error.what());
        return false;
    }
    log("Campaign loaded:", campaign.levels.size(), "levels");
    return true;
}

void run_frames() {
    FrameHooks hooks;
    hooks.store_account_token = [](const std::string& token) { set_progress_string(setting_server_token, token); };
    hooks.build_scene = [] { return false; };  // the main menu comes with the scenes
    hooks.is_window_mode = [] { return get_progress_bool(setting_window_mode); };
    hooks.store_window = [](std::array<int32_t, 2> position, std::array<uint32_t, 2> size) {
        set_progress_int(setting_window_position, pack_window_position(position[0], position[1]));
        set_progress_int(setting_window_size, pack_window_size(size[0], size[1]));
    };
    while (run_frame(hooks) != fo_quit) {
    }
}

void shut_down_renderer() {
    deallocate_textures();
    if (int32_t status = renderer_destroy(); status != SUCCESS) {
        log("Failed to destroy game engine properly", status);
    }
    if (int32_t status = platform_destroy(); status != SUCCESS) log("Failed to destroy platform properly", status);
}

// Start-up failures of the platform, the model or the renderer end the program with exit code 1.
int run_window(ModelContext& model_ctx, const std::string& save_path) {
    try {
        platform_initialize();
        if (!start_model(model_ctx, save_path)) return 1;
        WindowSettings window =
            window_settings(get_progress_bool(setting_window_mode), get_progress_int(setting_window_position),
                            get_progress_int(setting_window_size));
        renderer_initialize(window, get_progress_string(setting_language),
                            get_progress_string(setting_server_token).empty(), SCORE_SERVER_ENDPOINT);
    } catch (const StartupError&) {
        return 1;
    }
    run_frames();
    shut_down_renderer();
    return 0;
}

int run(int argc, char** argv) {
    // OpenAL comes first: without it the program ends before any start-up step.
    load_openal();
    log_startup_line();
    CommandLine command_line = read_command_line(argc, argv);
    std::string save_path;
    try {
        save_path = get_game_save_path();
    } catch (const KeyError& error) {
        std::fprintf(stderr, "Korvella cannot start: %s\n", error.what());
        return 1;
    }
    log("Save folder:", save_path);
    // The simulation's areas come before any thread; without them, or the compiler, nothing can run.
    keep_freed_memory();
    if (!init_shared_areas()) return 1;
    load_compiler(compiler_library_path());
    log("Simulation compiler loaded:", compiler_library_path());
    log("Component catalogue checked:", count_menu_kinds(), "kinds in the menu");
    // The model context lives for the whole run; start-up starts the build worker and the network thread.
    ModelContext model_ctx{};
    int exit_code = 0;
    if (!command_line.no_ui) {
        exit_code = run_window(model_ctx, save_path);
    } else if (start_model(model_ctx, save_path)) {
        log("Start-up done");
    } else {
        exit_code = 1;
    }
    // Both stop before the process ends, so the simulation is quit and the memory buffers are released in order.
    compile_thread_stop();
    stop_networking_thread();
    return exit_code;
}

}  // namespace

}  // namespace korvella

int main(int argc, char** argv) { return korvella::run(argc, argv); }
