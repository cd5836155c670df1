#include "model/game/utilities/run_control.hpp"

#include <filesystem>
#include <string>
#include <thread>

#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/simulator_types.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/level_ui_reset.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_channels.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "model/simulation/worker/program_requests.hpp"

namespace korvella {

namespace {

constexpr const char* TEST_PROGRAM_EXTENSION = ".asm";

// The level's program memory: the first fixed, assembler-filled component with the level's label.
Component* find_test_component(ModelContext& model_ctx, const std::string& label) {
    for (Component& component : model_ctx.schematic.components) {
        if (component.is_immutable && initial_data(component) == ini_assembler && component.user_label == label) {
            return &component;
        }
    }
    return nullptr;
}

// "12.asm" from the level's folder when it ships one, else the component's own program, read confined
// below that folder; the request goes out under the test's file name either way.
void assemble_test_program(ModelContext& model_ctx, uint64_t test_index) {
    const std::string& label = get_loaded_level().test_assembly_component;
    if (label.empty()) return;
    Component* component = find_test_component(model_ctx, label);
    if (component == nullptr) return;
    const std::string level_folder = campaign_name + "/" + loaded_level;
    const std::string test_file = std::to_string(test_index) + TEST_PROGRAM_EXTENSION;
    const bool shipped = std::filesystem::is_regular_file(level_folder + "/" + test_file);
    const std::string program = shipped ? test_file : component->custom_string;
    component->selected_programs[level_folder] = AsmRelativePath{program};
    note_component(model_ctx.schematic.journal, component - model_ctx.schematic.components.data());
    const std::string text = read_program_text(level_folder + "/", program);
    asm_assemble(model_ctx, get_base_program_path(*component), test_file, text, component->permanent_id, false);
}

}  // namespace

bool simulation_ever_ran() { return get_simulation_setting(sim_last_command_id) != 0; }

bool wait_for_simulation(const std::function<bool()>& condition, const char* failure, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (!simulation_ever_ran()) return false;
        if (std::chrono::steady_clock::now() > deadline) {
            log(failure);
            return false;
        }
        std::this_thread::sleep_for(SIM_POLL_STEP);
    }
    return true;
}

void reset_cycle(ModelContext& model_ctx) {
    reset_ui();
    reset_simulation();
    sim_do(model_ctx, SimCommand::mode_reset, NO_TARGET_CYCLE);
    // The cycle reads -1 before the reset is taken when it was reset already; only the worker's answer, sent
    // once the simulation took the command, says the reset is done (a run decided before it would stop at once).
    const int64_t reset_id = waiting_for_sim_version;
    wait_for_simulation(
        [reset_id] {
            const bool answered = sim_current_version >= reset_id || has_answer_to(response_channel(), reset_id) ||
                                  !is_compile_thread_running();
            return answered && sim_get_cycle() == -1;
        },
        RESET_FAILED_TEXT);
    for (size_t wire_id = 0; wire_id < model_ctx.schematic.wires.size(); ++wire_id) {
        set_wire_runtime_kind(model_ctx.schematic, static_cast<int64_t>(wire_id), r_normal);
    }
}

void clear_last_win_state(ModelContext& model_ctx) {
    model_ctx.last_win_state = TestState::none;
    model_ctx.last_win_state_time = 0.0;
}

bool run_fast_cycle(ModelContext& model_ctx) {
    clear_last_win_state(model_ctx);
    if (!model_ctx.messages.static_error.text.empty()) return false;
    const int64_t target = sim_halted() ? ENDLESS_RUN_TARGET : sim_get_cycle() + 1;
    sim_do(model_ctx, SimCommand::run, target);
    return true;
}

void set_sim_test(ModelContext& model_ctx, uint64_t test_index, bool set_test) {
    const bool was_running = model_ctx.is_running;
    if (set_test) {
        model_ctx.current_test = static_cast<int64_t>(test_index);
        model_ctx.awaiting_next_test = false;
    }
    set_command_setting(ctl_test, static_cast<int64_t>(test_index));
    assemble_test_program(model_ctx, test_index);
    if (!set_test) return;
    reset_cycle(model_ctx);
    // The new test's verdict counts even when it repeats the last one reported: a test that won before the
    // next look would otherwise read as no change, and the run would stall.
    clear_last_win_state(model_ctx);
    clear_messages(model_ctx.messages);
    if (was_running) run_fast_cycle(model_ctx);
}

std::optional<PreorderResult> await_build_result(ModelContext& model_ctx) {
    std::optional<PreorderResult> answer{};
    const auto said_after = std::chrono::steady_clock::now() + SIM_WAIT_LIMIT;
    bool said = false;
    while (!compile_thread_synced()) {
        if (!said && std::chrono::steady_clock::now() > said_after) {
            log(BUILD_WAIT_TEXT);
            said = true;
        }
        // Without the worker, nothing but what is already waiting would ever answer.
        if (!is_compile_thread_running() && !has_message(response_channel())) break;
        std::this_thread::sleep_for(SIM_POLL_STEP);
        CompileThreadResult result = try_update_preorder_result(model_ctx, board_lookups, build_result_services);
        if (result.kind != tr_preordered) continue;
        answer = std::move(result.preorder_result);
        if (result.build_id == waiting_for_build_result) reset_cycle(model_ctx);
    }
    return answer;
}

void wait_for_sim_sync(ModelContext& model_ctx) {
    await_build_result(model_ctx);
    wait_for_simulation([] { return sim_is_synced(); }, SYNC_FAILED_TEXT);
}

}  // namespace korvella
