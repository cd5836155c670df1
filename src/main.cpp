// The entry point: enters the game's data folder, reads the command line, finds the save folder, starts the platform,
// the model, the window, the audio and the main menu in that order, loads the starting level behind the menu,
// runs the frame loop and shuts down without losing the player's circuit. Whatever ends the run, the simulation is
// stopped, every thread joined and the audio, renderer and platform taken down.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/game/initialize.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/hub_requests.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/networking/client.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/ordering/build_input.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/saver.hpp"
#include "model/store/settings_file.hpp"
#include "model/store/token_store.hpp"
#include "native/memory_retention.hpp"
#include "native/thread_census.hpp"
#include "native/threads.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/engine/store_standin.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/programs/ide_palette_file.hpp"
#include "presenter/frame/frame_loop.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/screens/main_menu/hub/hub_pictures.hpp"
#include "presenter/screens/main_menu/main_menu_ui.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/services/sound/openal/openal.hpp"
#include "presenter/services/steam.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

namespace {

struct CommandLine {
    // Together the window shows only its clear colour while the model, the input and the network run on.
    bool no_draw = false;    // skip the view's update passes
    bool no_ui = false;      // skip the main menu, the level map's background and the game scene's GUI
    int64_t max_frames = 0;  // "--frames N": end after N frames (tests and measurements); 0 runs until quit
};

CommandLine read_command_line(int argc, char** argv) {
    CommandLine command_line;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--no-draw") {
            command_line.no_draw = true;
        } else if (argument == "--no-ui") {
            command_line.no_ui = true;
        } else if (argument == "--frames" && i + 1 < argc) {
            command_line.max_frames = std::max<int64_t>(0, std::strtoll(argv[++i], nullptr, 10));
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

// The store stand-in answers with the language stored in the settings, read before they are loaded (the
// store's language decides how they load). A failed step throws GameStartupError naming the step and path.
void start_model(ModelContext& model_ctx, const std::string& save_path) {
    configure_store({read_stored_language(save_path), [] { return active_token_store().load(); }, save_path});
    game_initialize(model_ctx, save_path, steam_get_language());
    log("Campaign loaded:", campaign.levels.size(), "levels");
}

void request_level_sync_states() { send_network_request(level_sync_request(level_progress, shared_server_token())); }

bool has_stored_account_token() {
    std::optional<std::string> token = active_token_store().load();
    return token && !token->empty();
}

// A palette file that cannot be read has been logged; the widgets still need a palette.
void load_ide_palette(PresenterContext& presenter_ctx) {
    if (reload_ide_color_palette(presenter_ctx)) return;
    log("The editors use the default palette");
    apply_ide_palette(presenter_ctx, default_editor_palette());
}

// What has been started, so that every way out takes down exactly that, in reverse order.
struct RunGuard {
    ModelContext* model_ctx = nullptr;
    HubState* hub = nullptr;  // its picture folder goes at exit
    bool model_started = false;
    bool platform_started = false;
    bool renderer_started = false;
    bool audio_started = false;
    bool circuit_kept = false;  // the final empty build has run
};

// The build worker finishes what it was given first, so an edit whose build was in flight is saved; only
// then is the board emptied, without saving, and the empty build sent, which stops the simulation.
void keep_circuit_and_stop_simulation(ModelContext& model_ctx) {
    await_build_result(model_ctx);
    model_ctx.no_save = true;
    model_ctx.schematic = Schematic{};
    auto level_map = campaign.levels.find(std::string(LEVEL_MAP_LEVEL_ID));
    const Level empty_level{};
    const Level& level = level_map == campaign.levels.end() ? empty_level : level_map->second;
    compile_thread_send(get_preorder_input(model_ctx, board_lookups, level, "", "", false), model_ctx.schematic);
    await_build_result(model_ctx);
}

void log_status(int32_t status, const char* failure) {
    if (status != SUCCESS) log(failure, status);
}

void shut_down(RunGuard& guard) {
    if (guard.model_started && !guard.circuit_kept) {
        guard.circuit_kept = true;
        try {
            keep_circuit_and_stop_simulation(*guard.model_ctx);
        } catch (const std::exception& error) {
            log("Failed to stop the simulation:", error.what());
        }
    }
    // The circuit's last saves are on disk before anything else goes.
    stop_saver();
    if (guard.audio_started) audio_destroy();
    guard.audio_started = false;
    if (guard.renderer_started) {
        deallocate_textures();
        log_status(renderer_destroy(), "Failed to destroy game engine properly");
    }
    guard.renderer_started = false;
    if (guard.platform_started) log_status(platform_destroy(), "Failed to destroy platform properly");
    guard.platform_started = false;
    compile_thread_stop();
    stop_networking_thread();
    if (guard.hub != nullptr) remove_hub_picture_folder(*guard.hub);
}

// Every thread of the run, the graphics and audio libraries' included, has been joined by now; the build's
// pool threads wait until the process ends, as they should.
void log_threads_left() {
    std::vector<std::string> names = running_thread_names();
    std::erase(names, std::string(POOL_THREAD_NAME));
    if (names.size() <= 1) return;
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    log("Threads still running at exit:", list);
}

struct ScopeGuard {
    RunGuard& guard;
    ~ScopeGuard() { shut_down(guard); }
};

void open_starting_level(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    load_level_frontend(model_ctx, presenter_ctx, get_starting_level(), SanitizedFolder{}, false);
    change_scene(presenter_ctx, Scene::SceneMainMenu);
}

// Start-up, the frame loop and the orderly end. A failed step throws; the guard takes down what had started.
int run_window(const CommandLine& command_line, const std::string& save_path) {
    PresenterContext presenter_ctx{};
    ModelContext model_ctx{};
    RunGuard guard{&model_ctx, &presenter_ctx.hub};
    ScopeGuard scope{guard};
    platform_initialize();
    guard.platform_started = true;
    start_model(model_ctx, save_path);
    guard.model_started = true;
    WindowSettings window =
        window_settings(get_progress_bool(setting_window_mode), get_progress_int(setting_window_position),
                        get_progress_int(setting_window_size));
    // Without a stored token the store is asked to prepare one for the score server the settings name.
    Renderer renderer = renderer_initialize(window, get_progress_string(setting_language), !has_stored_account_token(),
                                            get_progress_string(setting_server_address));
    guard.renderer_started = true;
    load_ide_palette(presenter_ctx);
    guard.audio_started = audio_initialize();
    audio_load_music();
    initialize_main_menu_ui(save_path);
    hub_request_hooks.component_picture_png = &component_preview_png;
    open_starting_level(model_ctx, presenter_ctx);
    request_level_sync_states();
    run_frame_loop(model_ctx, presenter_ctx, renderer, {command_line.no_draw, command_line.no_ui},
                   command_line.max_frames);
    return 0;
}

// The asset and campaign folders are read from the current folder, so it becomes the data folder first (beside
// the executable in a build, share/korvella/ in an installed prefix): a desktop launcher or a shell elsewhere
// starts the game the same. Without the data nothing can start.
bool enter_data_folder() {
    const std::string exe_dir = get_exe_dir();
    std::optional<GameFolders> folders = find_game_folders(exe_dir);
    if (!folders) {
        std::fprintf(stderr, "%s\n", missing_game_data_text(exe_dir).c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::current_path(folders->data, error);
    if (error) log("Failed to enter the game's data folder", folders->data, error.message());
    return true;
}

// Whatever ends the program early, a failed start-up step or an error of a frame, says so on one line and
// exits with 1, after the guards have stopped every thread and taken the window down.
int run(int argc, char** argv) {
    if (!enter_data_folder()) return 1;
    // OpenAL comes next: without it the program ends before any start-up step.
    load_openal();
    log_startup_line();
    CommandLine command_line = read_command_line(argc, argv);
    int exit_code = 1;
    try {
        const std::string save_path = get_game_save_path();
        log("Save folder:", save_path);
        // The simulation's areas come before any thread; without them, or the compiler, nothing can run.
        keep_freed_memory();
        if (!init_shared_areas()) throw std::runtime_error("the simulation's memory could not be reserved");
        load_compiler(compiler_library_path());
        log("Simulation compiler loaded:", compiler_library_path());
        log("Component catalogue checked:", count_menu_kinds(), "kinds in the menu");
        exit_code = run_window(command_line, save_path);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Korvella stopped: %s\n", error.what());
    }
    log_threads_left();
    return exit_code;
}

}  // namespace

}  // namespace korvella

int main(int argc, char** argv) { return korvella::run(argc, argv); }
