// The build worker end to end: the time from a compile-and-run request to a
// running simulation, and simulated cycles per second once it runs. Circuits:
// a schematic file given as the one argument, or, without one, a small counter
// and adder and a generated circuit of more than 10,000 bit components.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/board/board_files.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/memory_manager.hpp"
#include "model/board/schematics.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/worker/build_worker.hpp"

namespace korvella {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto ANSWER_LIMIT = std::chrono::seconds(60);

struct BenchCircuit {
    std::string name{};
    std::vector<Component> components{Component{}};  // slot 0 is the reserved component
    std::vector<Wire> wires{};
    int64_t run_cycles = 0;  // per measured run
};

int64_t next_build_id = 1;
std::string save_folder{};

// Components stand 8 cells apart on a grid 320 wide, so no two pins meet unless a wire joins them.
Point grid_position(int64_t slot) { return {int16_t(8 * (slot % 320)), int16_t(8 * (slot / 320))}; }

int64_t add(BenchCircuit& circuit, ComponentKind kind, Point position, Bits word_size) {
    Component component{};
    component.kind = kind;
    component.position = position;
    component.word_size = word_size;
    component.permanent_id = PermanentId{int64_t(circuit.components.size()) + 1};
    auto defaults = COMPONENT_DEFAULT_SETTING.find(kind);
    if (defaults != COMPONENT_DEFAULT_SETTING.end()) component.settings = defaults->second;
    circuit.components.push_back(component);
    return int64_t(circuit.components.size()) - 1;
}

Point pin_at(const BenchCircuit& circuit, int64_t index, const Pin& pin) {
    const Component& component = circuit.components[size_t(index)];
    return get_position(component.position, pin, component.rotation);
}

void add_wire(BenchCircuit& circuit, Point from, Point to) {
    Wire wire{};
    wire.path = teleport_path(from, to);
    circuit.wires.push_back(wire);
}

void link(BenchCircuit& circuit, int64_t from, size_t output, int64_t to, size_t input) {
    const Prototype& source = get_builtin_prototype(circuit.components[size_t(from)].kind);
    const Prototype& target = get_builtin_prototype(circuit.components[size_t(to)].kind);
    add_wire(circuit, pin_at(circuit, from, source.output_pins.at(output)),
             pin_at(circuit, to, target.early_input_pins.at(input)));
}

BenchCircuit small_circuit() {
    BenchCircuit circuit{};
    circuit.name = "small";
    circuit.run_cycles = 2'000'000;
    const int64_t counter = add(circuit, com_counter, grid_position(0), Bits{8});
    const int64_t adder = add(circuit, com_add, grid_position(1), Bits{8});
    const int64_t constant = add(circuit, com_constant, grid_position(2), Bits{8});
    circuit.components[size_t(constant)].settings = {27};
    link(circuit, counter, 0, adder, 0);
    link(circuit, constant, 0, adder, 1);
    return circuit;
}

// Bit logic with every tenth component a bit register; each input is wired to the output of a random
// earlier component, so there are long chains, fan-out and state.
BenchCircuit large_circuit(int64_t size) {
    constexpr ComponentKind KINDS[] = {com_and_bit, com_xor_bit, com_not_bit, com_or_bit, com_nand_bit};
    std::mt19937_64 random(42);
    BenchCircuit circuit{};
    circuit.name = "generated_" + std::to_string(size);
    circuit.run_cycles = 10'000;
    std::vector<Point> outputs{};
    for (int64_t slot = 0; slot < size; ++slot) {
        ComponentKind kind = slot == 0 ? com_on : KINDS[slot % 5];
        if (slot != 0 && slot % 10 == 0) kind = com_register_bit;
        const int64_t index = add(circuit, kind, grid_position(slot), Bits{1});
        const Prototype& entry = get_builtin_prototype(kind);
        for (const auto* pins : {&entry.early_input_pins, &entry.late_input_pins}) {
            for (const Pin& pin : *pins) {
                const Point source = outputs[std::uniform_int_distribution<size_t>(0, outputs.size() - 1)(random)];
                add_wire(circuit, source, pin_at(circuit, index, pin));
            }
        }
        for (const Pin& pin : entry.output_pins) outputs.push_back(pin_at(circuit, index, pin));
    }
    return circuit;
}

// A schematic file as the loader puts it on a board; nothing is set aside or written.
BenchCircuit file_circuit(const std::string& path) {
    SchematicReadStatus status{};
    const SchematicState state = parse_state(read_whole_file(path), false, status);
    if (status != srs_whole) std::fprintf(stderr, "%s: %s\n", path.c_str(), to_text(status).c_str());
    const Schematic schematic = load_schematic_raw(WIDE_LEVEL_SIZE, state.schematic, LevelKind::misc, std::nullopt);
    BenchCircuit circuit{};
    circuit.name = std::filesystem::path(path).filename().string();
    circuit.components = schematic.components;
    circuit.wires = schematic.wires;
    if (circuit.components.empty()) circuit.components.push_back(Component{});
    circuit.run_cycles = 20'000;
    return circuit;
}

CompileThreadResult wait_for_answer() {
    const auto began = Clock::now();
    while (Clock::now() - began < ANSWER_LIMIT) {
        if (auto answer = try_receive(response_channel())) return *answer;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::fprintf(stderr, "the build worker never answered\n");
    std::exit(1);
}

// Seconds from the request to the answer, which comes once the new simulation runs.
double build(const BenchCircuit& circuit, benchmark::State& state) {
    CompileThreadInput input{};
    input.kind = tm_compile_and_run;
    input.build_id = next_build_id++;
    input.campaign_name = "bench";
    input.level.level_id = "sandbox";
    input.components = circuit.components;
    input.wires = circuit.wires;
    input.save_path = save_folder;
    input.level_source = "\n";
    const auto began = Clock::now();
    send(request_channel(), std::move(input));
    const CompileThreadResult answer = wait_for_answer();
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    note_build_results_taken(answer.build_id);
    if (!answer.error_message.empty()) state.SkipWithError(answer.error_message.c_str());
    return seconds;
}

// Seconds to simulate `cycles` more cycles, up to the end of the run.
double run(int64_t cycles) {
    const int64_t target = int64_t(get_simulation_setting(sim_cycle)) + cycles;
    CompileThreadInput input{};
    input.kind = tm_do;
    input.build_id = next_build_id++;
    input.command = SimCommand::run;
    input.target_cycle = target;
    const auto began = Clock::now();
    send(request_channel(), std::move(input));
    wait_for_answer();
    while (get_simulation_setting(sim_cycle) < target || get_simulation_setting(sim_running) != 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return std::chrono::duration<double>(Clock::now() - began).count();
}

void bench_build(benchmark::State& state, const BenchCircuit& circuit) {
    for (auto _ : state) state.SetIterationTime(build(circuit, state));
    state.counters["components"] = double(circuit.components.size() - 1);
}

void bench_run(benchmark::State& state, const BenchCircuit& circuit) {
    build(circuit, state);
    int64_t cycles = 0;
    for (auto _ : state) {
        state.SetIterationTime(run(circuit.run_cycles));
        cycles += circuit.run_cycles;
    }
    state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
}

void register_circuit(const BenchCircuit& circuit) {
    benchmark::RegisterBenchmark(("build/" + circuit.name).c_str(), bench_build, circuit)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("run/" + circuit.name).c_str(), bench_run, circuit)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace korvella

int main(int argc, char** argv) {
    using namespace korvella;
    benchmark::Initialize(&argc, argv);
    if (!init_shared_areas()) return 1;
    load_compiler(SIMLANG_LIBRARY_PATH);
    set_command_setting(ctl_cycle_speed_ms, -1);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "korvella_build_bench";
    std::filesystem::create_directories(folder);
    save_folder = folder.string() + "/";
    if (argc > 1) {
        register_circuit(file_circuit(argv[1]));
    } else {
        register_circuit(small_circuit());
        register_circuit(large_circuit(12'000));
    }
    compile_thread_start();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    compile_thread_stop();
    std::filesystem::remove_all(folder);
    return 0;
}
