/*
 * Takes one circuit from its component list to a running program and lets a test read what that
 * program left in shared memory. start orders the circuit, writes its source and hands over to
 * start_program, which compiles and launches it; run_to then sends one run command at a time. Both
 * block until the refresh counter, raised by a hook inside the program itself, shows that the
 * state has been written. Values are therefore meant to be read only after one of these calls has
 * returned.
 */
#include "component_code_runner.hpp"

#include <atomic>
#include <chrono>
#include <thread>

#include "model/board/memory_manager.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/program/program_text.hpp"

namespace korvella::test {

namespace {

constexpr auto WAIT_LIMIT = std::chrono::seconds(20);

// A big-endian buffer is stored back to front: in 256 bytes, address 0 lies at offset 255 and
// address 255 at offset 0.
int64_t memory_position(const Buffer& buffer, int64_t address) {
    return buffer.is_little_endian ? address : buffer.size.amount - 1 - address;
}

}  // namespace

Level runner_level() {
    Level level{};
    level.level_id = RUNNER_LEVEL_ID;
    return level;
}

void SimulationTest::SetUp() {
    AreasTest::SetUp();
    load_compiler(SIMLANG_LIBRARY_PATH);
    host.sync_limit = 5000;
}

void SimulationTest::TearDown() {
    end_simulation(host);
    // Freed only after the simulation has ended, because the program reads and writes these
    // buffers while it runs.
    for (const Buffer& buffer : buffers_) dealloc(buffer);
}

std::string SimulationTest::start(const ordering_test::Circuit& circuit, const Level& level,
                                  const std::string& script) {
    PreorderServices services{};
    services.state_base = int64_t(reinterpret_cast<uintptr_t>(shared_areas().simulation_state));
    services.create_missing_buffers = [this](std::vector<Component>& components, const std::string&, const std::string&,
                                             const std::string&, int64_t) {
        for (Component& component : components) {
            // A RAM without data gets a buffer here, of 256 bytes where its size is unset;
            // buffers_ records it so that TearDown can free it.
            if (component.kind != com_ram || component.buffer.data != 0) continue;
            if (component.buffer_info.size.amount <= UNSET_MEMORY_SIZE) component.buffer_info.size = bytes(256);
            component.buffer = buf_alloc(component.buffer_info);
            buffers_.push_back(component.buffer);
        }
    };
    order = PreorderResult{};
    preorder("test", circuit.components, circuit.wires, services, "", level.level_id, 1, order);
    if (!order.build_error.empty()) return order.build_error;
    if (order.compile_error != no_error) return to_text(order.compile_error);
    const GeneratedSource source =
        generate_source("test", level, order.components, order.solve_order, order.max_value_index, order.gates,
                        order.delay, script + REFRESH_COUNTER_HOOK);
    if (!source.error.empty()) return source.error;
    // Set only once ordering and writing have succeeded; after an error the earlier text stays.
    program = source.text;
    return start_program();
}

std::string SimulationTest::start_program() {
    // Both counts return to zero before the launch, or refreshes of an earlier program would
    // satisfy the wait below.
    refresh_counter().store(0);
    refreshes_seen_ = 0;
    set_command_setting(ctl_cycle_speed_ms, -1);
    std::string error{};
    if (optimized_start) {
        // This branch does not go through the request handler, so it ends the running simulation
        // itself before compiling.
        end_simulation(host);
        host.first_thread = false;
        const CompilerOutput optimized = compile_simulation_optimized(program, host.runtime->table, nullptr);
        error = optimized.error.empty() ? start_compiled_program(host, optimized) : optimized.error;
    } else {
        error = handle_request_compile_and_run(host, {SimulatorRequestKind::compile_and_run, program});
    }
    if (!error.empty()) return error;
    // One refresh when the program starts, one more for the refresh command the host sends.
    wait_for_refreshes(2);
    return "";
}

void SimulationTest::run_to(int64_t cycle) {
    ASSERT_EQ(handle_request_do(host, {SimulatorRequestKind::sim_do, "", SimCommand::run, cycle}), "");
    wait_for_refreshes(refreshes_seen_ + 1);
}

void SimulationTest::wait_for_refreshes(int64_t count) {
    const auto began = std::chrono::steady_clock::now();
    while (int64_t(refresh_counter().load()) < count) {
        // ASSERT_LT leaves the function on a timeout, so refreshes_seen_ then keeps its old value.
        ASSERT_LT(std::chrono::steady_clock::now() - began, WAIT_LIMIT) << "the simulation never refreshed";
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    refreshes_seen_ = int64_t(refresh_counter().load());
}

PinValue SimulationTest::output_value(int64_t index, size_t output) const {
    const ValueStructure& pin = ordered(index).outputs.at(output);
    const int64_t width = get_output_word_size(ordered(index).kind, uint16_t(output), ordered(index).word_size).amount;
    PinValue value{sim_state_read_bits(pin.index.index, width), false};
    // Only a bus has a separate driven state; zero there means that nothing drives the pin.
    if (pin.kind == wck_bus) value.is_z = sim_state_read_bits(get_z_state_index(pin.index), 8) == 0;
    return value;
}

std::vector<uint8_t> SimulationTest::memory_bytes(int64_t index) const {
    const Buffer& buffer = ordered(index).buffer;
    const auto* data = reinterpret_cast<const uint8_t*>(uintptr_t(buffer.data));
    std::vector<uint8_t> bytes_in_order(size_t(buffer.size.amount));
    for (int64_t address = 0; address < buffer.size.amount; ++address) {
        bytes_in_order[size_t(address)] = data[memory_position(buffer, address)];
    }
    return bytes_in_order;
}

void SimulationTest::write_memory_byte(int64_t index, int64_t address, uint8_t byte) const {
    const Buffer& buffer = ordered(index).buffer;
    reinterpret_cast<uint8_t*>(uintptr_t(buffer.data))[memory_position(buffer, address)] = byte;
}

void SimulationTest::set_replay_word(int64_t word, uint64_t value) {
    // Replay words are 8 bytes wide, so word 3 starts at byte 24.
    put_word(shared_areas().simulation_input_replay, word * 8, value);
}

}  // namespace korvella::test
