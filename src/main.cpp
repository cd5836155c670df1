// The entry point: reads the command line, finds the save folder and runs the
// start-up that exists so far, saying what it did.
#include <cstdio>
#include <string>
#include <string_view>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "presenter/audio/openal/openal.hpp"
#include "presenter/context/presenter_context.hpp"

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
    if (!init_shared_areas()) return 1;
    load_compiler(compiler_library_path());
    log("Simulation compiler loaded:", compiler_library_path());
    // The build worker uses both; it stops before the process ends so the simulation is quit and the
    // memory buffers are released in order.
    compile_thread_start();
    log("Component catalogue checked:", count_menu_kinds(), "kinds in the menu");
    if (!command_line.no_ui) log("No window yet: this build runs its start-up headless and stops");
    log("Start-up done");
    compile_thread_stop();
    return 0;
}

}  // namespace

}  // namespace korvella

int main(int argc, char** argv) { return korvella::run(argc, argv); }
