/*
 * Takes a board through ordering, program text, start and single commands, then reads memories,
 * stored state and output pins back. The ordered component list is the common thread: the text is
 * generated from it, and the readers take its indexes or components. Host and program meet in the
 * process-wide shared areas, where a hook appended to the level script counts refreshes. Commands
 * wait on that count, so a text started here has to come from circuit_program or carry the same
 * hook. A circuit's buffers must outlive the program that uses them, so call end_program before
 * release_circuit.
 */
#include "support/sim_circuits/bare_simulation.hpp"

#include <atomic>
#include <chrono>
#include <thread>

#include "model/board/memory_manager.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/ordering/preorder.hpp"
#include "model/simulation/program/program_text.hpp"
#include "support/sim_circuits/observation_hash.hpp"

namespace korvella::sim_circuits {

namespace {

constexpr const char* BARE_LEVEL_ID = "bare_simulation";
// A liveness bound: a large circuit's optimizing compile takes a minute on a loaded machine, and a long
// benchmark run longer.
constexpr auto WAIT_LIMIT = std::chrono::minutes(20);
// Cycles in which a program takes the optimized code offered to it.
constexpr int64_t TAKE_CYCLES = 4;

// A setting word past the ones the game uses: how many refreshes the command loop has finished. Only those
// count, not the ones after each burst of a run, so that every command the simulation takes is followed by
// exactly one and the values are read while it waits for the next.
constexpr int64_t REFRESH_COUNT_OFFSET = 4008;
// The 4008 in this text has to stay equal to REFRESH_COUNT_OFFSET. If they differ, the hook counts
// in one word while wait_for_refreshes polls another, and the wait ends only with an error.
const char* const REFRESH_COUNTER_HOOK = R"(
def on_ui_update(input: Input, output: Output) {
    if get_setting(sim_running) == 0 {
        store(.settings + 4008, load(<U64>, .settings + 4008) + 1)
    }
}
)";

// The running program writes this word while the waiting thread polls it, hence the atomic view.
// atomic_ref needs an aligned word: 4008 is a multiple of 8, so the offset keeps the alignment of
// the settings area.
std::atomic_ref<uint64_t> refresh_counter() {
    return std::atomic_ref<uint64_t>(
        *reinterpret_cast<uint64_t*>(shared_areas().simulation_settings + REFRESH_COUNT_OFFSET));
}

// A big-endian buffer is stored back to front: with 256 bytes, address 0 is at position 255 and
// address 255 at position 0.
int64_t memory_position(const Buffer& buffer, int64_t address) {
    return buffer.is_little_endian ? address : buffer.size.amount - 1 - address;
}

// Polls until the count is reached. The count is tested before the host, so a program that
// refreshed and then ended still passes.
std::string wait_for_refreshes(BareRun& run, int64_t count) {
    const auto began = std::chrono::steady_clock::now();
    while (int64_t(refresh_counter().load()) < count) {
        if (!is_simulation_running(run.host)) return "the simulation ended: " + simulation_failure(run.host);
        if (std::chrono::steady_clock::now() - began > WAIT_LIMIT) return "the simulation never refreshed";
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Read again instead of set to count: refreshes beyond the expected one enter the baseline and
    // cannot satisfy the next command's wait.
    run.refreshes_seen = int64_t(refresh_counter().load());
    return "";
}

// The wait is relative to the last count seen: after a start that saw 2 refreshes, the reset waits
// for the third. A request that is refused returns its error without waiting.
std::string command(BareRun& run, SimCommand sim_command, int64_t target_cycle) {
    const std::string error =
        handle_request_do(run.host, {SimulatorRequestKind::sim_do, "", sim_command, target_cycle});
    if (!error.empty()) return error;
    return wait_for_refreshes(run, run.refreshes_seen + 1);
}

// The optimizing compile of a text is waited for; once its code is kept, a later start offers it at once.
std::string take_optimized_code(BareRun& run) {
    if (wait_for_optimizing(run.host.optimizing) != TierState::swapped) return "the optimized code was not swapped in";
    const std::string ran = command(run, SimCommand::run, TAKE_CYCLES);
    if (!ran.empty()) return ran;
    // Checked only after the run, because the swap merely offers the code and the program takes it
    // while it executes cycles.
    if (run.host.runtime->table.segments_taken == nullptr) return "the program did not take the optimized code";
    return "";
}

// Started as the host starts a compiled program, the code not kept: no other start shares its text.
std::string start_whole(BareRun& run, const std::string& text) {
    end_simulation(run.host);
    run.host.first_thread = false;
    const CompilerOutput whole = compile_simulation(text, run.host.runtime->table, SIMLANG_COMPILE_WHOLE);
    if (!whole.error.empty()) return whole.error;
    return start_compiled_program(run.host, whole);
}

}  // namespace

Level bare_level() {
    Level level{};
    level.level_id = BARE_LEVEL_ID;
    return level;
}

// Buffers made by the callback are recorded in the circuit as they are allocated, so a circuit
// whose ordering failed may still need release_circuit.
std::string order_circuit(const Schematic& board, OrderedCircuit& circuit) {
    PreorderServices services{};
    services.state_base = int64_t(reinterpret_cast<uintptr_t>(shared_areas().simulation_state));
    services.create_missing_buffers = [&circuit](std::vector<Component>& components, const std::string&,
                                                 const std::string&, const std::string&, int64_t) {
        for (Component& component : components) {
            // Placing gives a memory the shared placeholder, which a build replaces.
            const bool has_own = component.buffer.data != 0 && component.buffer != DEFAULT_BUFFER;
            if (component.kind != com_ram || has_own) continue;
            // The size has to be settled before buf_alloc, which allocates from buffer_info.
            if (component.buffer_info.size.amount <= UNSET_MEMORY_SIZE) component.buffer_info.size = bytes(256);
            component.buffer = buf_alloc(component.buffer_info);
            circuit.buffers.push_back(component.buffer);
        }
    };
    circuit.order = PreorderResult{};
    preorder("bare", board.components, board.wires, services, "", BARE_LEVEL_ID, 1, circuit.order);
    if (!circuit.order.build_error.empty()) return circuit.order.build_error;
    if (circuit.order.compile_error != no_error) return to_text(circuit.order.compile_error);
    return "";
}

// Clearing the list makes a second call harmless. The components in circuit.order are left as they
// are and still name the freed buffers, so memory_contents must not be called afterwards.
void release_circuit(OrderedCircuit& circuit) {
    for (const Buffer& buffer : circuit.buffers) dealloc(buffer);
    circuit.buffers.clear();
}

void set_memory_contents(const OrderedCircuit& circuit, int64_t component, const std::vector<uint8_t>& bytes) {
    set_component_reset_data(circuit.order.components.at(size_t(component)).buffer, bytes);
}

// Reads the buffer in place and undoes the byte order, so element 0 is address 0 for either
// endianness. An index outside the ordered list throws.
std::vector<uint8_t> memory_contents(const OrderedCircuit& circuit, int64_t component) {
    const Buffer& buffer = circuit.order.components.at(size_t(component)).buffer;
    const auto* data = reinterpret_cast<const uint8_t*>(uintptr_t(buffer.data));
    std::vector<uint8_t> contents(size_t(buffer.size.amount));
    for (int64_t address = 0; address < buffer.size.amount; ++address) {
        contents[size_t(address)] = data[memory_position(buffer, address)];
    }
    return contents;
}

GeneratedSource circuit_program(const OrderedCircuit& circuit, const std::string& script, RunPassForm run_pass) {
    const PreorderResult& order = circuit.order;
    return generate_source(shared_areas(), "bare", bare_level(), order.components, order.solve_order,
                           order.max_value_index, order.gates, order.delay, script + REFRESH_COUNTER_HOOK, 0, run_pass);
}

std::string start_program(BareRun& run, const std::string& text, SimTier tier) {
    // Zeroed before the start, or refreshes left from an earlier program would count towards the
    // two awaited below.
    refresh_counter().store(0);
    run.refreshes_seen = 0;
    set_command_setting(ctl_cycle_speed_ms, -1);
    run.host.optimize = tier == tier_optimizing;
    run.host.optimizing.settle = {};
    const std::string started = tier == tier_fast_whole ? start_whole(run, text)
                                                        : handle_request_compile_and_run(
                                                              run.host, {SimulatorRequestKind::compile_and_run, text});
    if (!started.empty()) return started;
    // One refresh when the program starts, one more for the refresh command the host sends.
    std::string error = wait_for_refreshes(run, 2);
    if (error.empty() && tier == tier_optimizing) error = take_optimized_code(run);
    // Taking the optimized code runs cycles, so the reset comes last and each tier hands over a
    // program that has not yet run a cycle.
    return error.empty() ? reset_program(run) : error;
}

std::string reset_program(BareRun& run) { return command(run, SimCommand::mode_reset, 0); }

// The cycle is an absolute target, not a number of cycles to add.
std::string run_to_cycle(BareRun& run, int64_t cycle) { return command(run, SimCommand::run, cycle); }

int64_t current_cycle() { return get_simulation_setting(sim_cycle); }

void end_program(BareRun& run) { end_simulation(run.host); }

bool is_state_kind(ComponentKind kind) {
    return kind == com_register_bit || kind == com_register_word || kind == com_counter || kind == com_delay_line_bit ||
           kind == com_delay_line_word;
}

uint64_t stored_word(const Component& component) { return get_memory(component); }

// Expects a freshly reset program, as the targets count up from cycle 0. The hash takes the
// position k in `state`, not the component index, so digests compare only between runs that list
// the state in the same order. After an error the digest holds the samples taken so far.
std::string run_sampling_state(BareRun& run, const OrderedCircuit& circuit, const std::vector<int64_t>& state,
                               int64_t cycles, uint64_t& digest) {
    for (int64_t cycle = 0; cycle < cycles; ++cycle) {
        if (!is_sampled_cycle(cycle, cycles)) continue;
        const std::string error = run_to_cycle(run, cycle);
        if (!error.empty()) return error;
        for (size_t k = 0; k < state.size(); ++k) {
            digest += state_hash(cycle, int64_t(k), stored_word(circuit.order.components.at(size_t(state[k]))));
        }
    }
    return "";
}

PinValue output_value(const Component& component, size_t output) {
    const ValueStructure& pin = component.outputs.at(output);
    const int64_t width = get_output_word_size(component.kind, uint16_t(output), component.word_size).amount;
    PinValue value{sim_state_read_bits(pin.index.index, width), false};
    // A zero in the pin's z-state byte means that nothing drives the bus, so the bits read above
    // are then no driven value.
    if (pin.kind == wck_bus) value.is_z = sim_state_read_bits(get_z_state_index(pin.index), 8) == 0;
    return value;
}

}  // namespace korvella::sim_circuits
