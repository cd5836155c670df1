// Our simulation beside Verilator, in one run, on the same circuits: the campaign's finished computer running
// each architecture level's test programs and the tower's from its memory, a larger machine of about 10,000
// components made of the same computers side by side, each running one of those programs in a loop, and three
// random anchors (bit logic with a register every tenth component at 2,000 and 10,000 components, and 2,000
// random operations on 64-bit words around 16 registers). Each circuit runs for the same cycles from the same
// reset and memory contents on our fast tier, on our optimizing tier (its code swapped in as the game swaps
// it), and exported through our hardware-description export into Verilator, built state-only and --public.
// Benchmarks `<circuit>/<simulator>`, one timed run of the circuit's cycles each, cycles per second as the
// counter. Every run is checked against the fast tier's first run, so a faster wrong answer cannot pass: what
// the level observes (each byte taken from a switched input and each byte a switched output shows, with its
// cycle), the state of every register, counter and memory after the last cycle, and the state sampled after
// 96 of the cycles (our tiers in a stepped run of their own, Verilator's test bench in every run). A mismatch
// fails the benchmark with the difference. At the end a table gives the median cycles per second of each and
// the ratios; scripts/sim-side-by-side runs rounds of all of them interleaved.
// Flags besides Google Benchmark's: --cycles_scale=F runs F times each circuit's cycles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/core/prototype_list.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "native/memory_retention.hpp"
#include "support/sim_circuits/bare_simulation.hpp"
#include "support/sim_circuits/campaign_computer.hpp"
#include "support/sim_circuits/generated_circuits.hpp"
#include "support/sim_circuits/level_recorder.hpp"
#include "verilator_models.hpp"

namespace korvella {
namespace {

using namespace sim_circuits;
using Clock = std::chrono::steady_clock;

enum Simulator : uint8_t { sim_fast, sim_optimizing, sim_verilator_state_only, sim_verilator_public, sim_count };

const char* const SIMULATOR_NAMES[sim_count] = {"fast", "optimizing", "verilator_state_only", "verilator_public"};

// The larger machine: this many components, of whole computers.
constexpr int64_t LARGE_MACHINE_COMPONENTS = 10'000;
// Every kept program's code stays for the whole run, however the rounds interleave.
constexpr size_t KEPT_PROGRAMS = 64;
constexpr size_t KEPT_PROGRAM_BYTES = size_t(4) << 30;

// A board and what of it is compared: its state components and memories, indices of the ordered list.
struct PreparedBoard {
    OrderedCircuit ordered{};
    std::vector<int64_t> state{};
    std::vector<int64_t> memories{};
    int64_t components = 0;
    ModelShape shape{};
    std::string model_text{};  // the exported module the Verilator builds are made from
    std::string binaries[2]{};
    std::string error{};
};

struct BoardEntry {
    std::string name{};
    std::function<Schematic()> make{};
    std::unique_ptr<PreparedBoard> prepared{};
};

// A circuit: a board, its memories' contents (in the board's memory order), the table its switched inputs are
// fed from, and the cycles of one run.
struct SideCircuit {
    std::string name{};
    std::string board{};
    std::vector<std::vector<uint8_t>> contents{};
    std::vector<uint64_t> inputs{};
    int64_t cycles = 0;
};

struct PreparedCircuit {
    std::string program{};
    std::string export_folder{};  // its memory images, read by Verilator's test bench
    ObservedRun reference{};      // the fast tier's stepped run
    bool checked[2] = {false, false};
    std::string error{};
};

struct CircuitEntry {
    SideCircuit circuit{};
    std::unique_ptr<PreparedCircuit> prepared{};
    std::vector<double> rates[sim_count]{};
};

std::vector<BoardEntry> boards{};
std::vector<CircuitEntry> circuits{};
BareRun bare_run{};
std::string campaign_folder = KORVELLA_CAMPAIGN_DIR;
std::string work_folder = KORVELLA_SIDE_BY_SIDE_FOLDER;
double cycles_scale = 1;
std::string verilator_missing{};

double seconds_since(Clock::time_point began) { return std::chrono::duration<double>(Clock::now() - began).count(); }

double load_average() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

std::string read_export_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

BoardEntry& find_board(const std::string& name) {
    for (BoardEntry& entry : boards) {
        if (entry.name == name) return entry;
    }
    std::fprintf(stderr, "no board %s\n", name.c_str());
    std::abort();
}

// ---- boards and circuits ----

// Placing draws each part's id at random; fixed ones keep the export (which names the memory images by them)
// and so the Verilator models kept from an earlier run the same from run to run.
void number_components(Schematic& board) {
    int64_t id = 0;
    for (Component& component : board.components) {
        if (component.kind != com_none) component.permanent_id = PermanentId{++id};
    }
}

Schematic computer_board() {
    Schematic board{.components = {Component{}}};
    build_computers(board, read_computer_template(campaign_folder), 1);
    number_components(board);
    return board;
}

int64_t component_count(const Schematic& board) {
    return std::count_if(board.components.begin(), board.components.end(),
                         [](const Component& component) { return component.kind != com_none; });
}

int64_t large_machine_computers() {
    Schematic one{.components = {Component{}}};
    build_computers(one, read_computer_template(campaign_folder), 1);
    return std::max<int64_t>(1, LARGE_MACHINE_COMPONENTS / std::max<int64_t>(1, component_count(one)));
}

Schematic large_machine_board() {
    Schematic board{.components = {Component{}}};
    build_computers(board, read_computer_template(campaign_folder), large_machine_computers());
    number_components(board);
    return board;
}

std::vector<uint8_t> assembled(const ComputerProgram& program) {
    const AssembledProgram result = assemble_computer_program(campaign_folder, program);
    if (!result.error.empty()) std::fprintf(stderr, "%s\n", result.error.c_str());
    return result.bytes;
}

void add_circuit(SideCircuit circuit) {
    circuit.cycles = std::max<int64_t>(100, int64_t(double(circuit.cycles) * cycles_scale));
    circuits.push_back({std::move(circuit), nullptr, {}});
}

void add_circuits() {
    boards.push_back({"computer", computer_board, nullptr});
    boards.push_back({"computers_10000", large_machine_board, nullptr});
    boards.push_back({"random_bits_2000", [] { return random_bit_circuit(2'000); }, nullptr});
    boards.push_back({"random_bits_10000", [] { return random_bit_circuit(10'000); }, nullptr});
    boards.push_back({"words_2000", [] { return random_word_circuit(2'000, 16, 2'000); }, nullptr});
    const std::vector<ComputerProgram> programs = computer_programs(campaign_folder);
    std::vector<std::vector<uint8_t>> codes{};
    for (const ComputerProgram& program : programs) {
        codes.push_back(assembled(program));
        add_circuit({"computer_" + program.name, "computer", {codes.back()}, program.inputs, 2'000'000});
    }
    // Computer k of the larger machine runs program k modulo their count, all fed the levels' bytes.
    std::vector<std::vector<uint8_t>> spread{};
    for (int64_t k = 0; k < large_machine_computers(); ++k) spread.push_back(codes[size_t(k) % codes.size()]);
    add_circuit({"computers_10000", "computers_10000", spread, programs.front().inputs, 40'000});
    add_circuit({"random_bits_2000", "random_bits_2000", {}, {}, 200'000});
    add_circuit({"random_bits_10000", "random_bits_10000", {}, {}, 40'000});
    add_circuit({"words_2000", "words_2000", {}, {}, 100'000});
}

// ---- preparing ----

std::string export_folder_of(const std::string& name) { return work_folder + "/" + name + "/export"; }

void prepare_board(BoardEntry& entry) {
    entry.prepared = std::make_unique<PreparedBoard>();
    PreparedBoard& board = *entry.prepared;
    const Schematic schematic = entry.make();
    board.components = component_count(schematic);
    board.error = order_circuit(schematic, board.ordered);
    const std::vector<Component>& components = board.ordered.order.components;
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].is_late_version) continue;
        if (is_state_kind(components[i].kind)) board.state.push_back(int64_t(i));
        if (components[i].kind == com_ram) board.memories.push_back(int64_t(i));
    }
}

void set_contents(const PreparedBoard& board, const SideCircuit& circuit) {
    for (size_t k = 0; k < board.memories.size() && k < circuit.contents.size(); ++k) {
        set_memory_contents(board.ordered, board.memories[k], circuit.contents[k]);
    }
}

ObservedRun observe(const PreparedBoard& board) {
    ObservedRun observed{};
    observed.level = read_level_observations();
    for (int64_t index : board.state) {
        observed.state.push_back(stored_word(board.ordered.order.components.at(size_t(index))));
    }
    for (int64_t index : board.memories) observed.memories.push_back(memory_contents(board.ordered, index));
    return observed;
}

// The circuit on our tier, stopped after every sampled cycle; the state then enters the sampled digest.
std::string stepped_run(const PreparedBoard& board, const SideCircuit& circuit, const std::string& program,
                        SimTier tier, ObservedRun& observed) {
    set_contents(board, circuit);
    std::string error = start_program(bare_run, program, tier);
    uint64_t sampled = 0;
    if (error.empty()) error = run_sampling_state(bare_run, board.ordered, board.state, circuit.cycles, sampled);
    if (!error.empty()) return error;
    observed = observe(board);
    observed.sampled = sampled;
    return "";
}

void prepare_circuit(CircuitEntry& entry) {
    entry.prepared = std::make_unique<PreparedCircuit>();
    PreparedCircuit& circuit = *entry.prepared;
    BoardEntry& board_entry = find_board(entry.circuit.board);
    if (!board_entry.prepared) prepare_board(board_entry);
    PreparedBoard& board = *board_entry.prepared;
    if (!board.error.empty()) {
        circuit.error = board.error;
        return;
    }
    const GeneratedSource source = circuit_program(board.ordered, recording_script(entry.circuit.inputs));
    circuit.program = source.text;
    circuit.error = source.error;
    if (circuit.error.empty()) {
        circuit.error = stepped_run(board, entry.circuit, circuit.program, tier_fast, circuit.reference);
        circuit.checked[tier_fast] = true;
    }
    if (!circuit.error.empty() || !verilator_missing.empty()) return;
    // The export after the contents are set: its memory images are the circuit's.
    circuit.export_folder = export_folder_of(entry.circuit.name);
    ModelShape shape{};
    circuit.error = export_model(board.ordered.order.components, board.state, board.memories, circuit.export_folder,
                                 entry.circuit.board, shape);
    if (!circuit.error.empty()) return;
    const std::string text = read_export_file(circuit.export_folder + "/" + shape.top + ".v");
    if (board.model_text.empty()) {
        board.shape = shape;
        board.model_text = text;
        // Verilator builds from the board's own folder, whichever of its circuits comes first in a run, so that
        // a model kept from an earlier run is found again.
        if (entry.circuit.name != entry.circuit.board) {
            circuit.error = export_model(board.ordered.order.components, board.state, board.memories,
                                         export_folder_of(entry.circuit.board), entry.circuit.board, shape);
        }
    } else if (board.model_text != text) {
        circuit.error = "the board's export differs between its circuits";
    }
}

// "" when equal, else the first difference.
std::string difference(const ObservedRun& reference, const ObservedRun& run, bool with_samples) {
    if (run.level != reference.level) {
        return "the level observed " + std::to_string(run.level.count) + " values (digest " +
               std::to_string(run.level.digest) + "), the fast tier " + std::to_string(reference.level.count) +
               " (digest " + std::to_string(reference.level.digest) + ")";
    }
    if (with_samples && run.sampled != reference.sampled) return "the sampled state differs from the fast tier's";
    if (run.state.size() != reference.state.size()) return "another number of state words";
    for (size_t k = 0; k < run.state.size(); ++k) {
        if (run.state[k] != reference.state[k]) {
            return "state word " + std::to_string(k) + " is " + std::to_string(run.state[k]) + ", the fast tier's " +
                   std::to_string(reference.state[k]);
        }
    }
    if (run.memories != reference.memories) return "a memory's contents differ from the fast tier's";
    return "";
}

// ---- the runs ----

void report(benchmark::State& state, CircuitEntry& entry, Simulator simulator, double seconds, int64_t components) {
    state.SetIterationTime(seconds);
    const double rate = double(entry.circuit.cycles) / seconds;
    entry.rates[simulator].push_back(rate);
    state.counters["cycles_per_second"] = rate;
    state.counters["components"] = double(components);
    state.counters["load_average"] = load_average();
}

void run_ours(benchmark::State& state, CircuitEntry& entry, SimTier tier) {
    PreparedBoard& board = *find_board(entry.circuit.board).prepared;
    PreparedCircuit& circuit = *entry.prepared;
    if (!circuit.checked[tier]) {
        ObservedRun stepped{};
        std::string error = stepped_run(board, entry.circuit, circuit.program, tier, stepped);
        if (error.empty()) error = difference(circuit.reference, stepped, true);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        circuit.checked[tier] = true;
    }
    set_contents(board, entry.circuit);
    std::string error = start_program(bare_run, circuit.program, tier);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    const Clock::time_point began = Clock::now();
    error = run_to_cycle(bare_run, entry.circuit.cycles - 1);
    const double seconds = seconds_since(began);
    if (error.empty()) error = difference(circuit.reference, observe(board), false);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    report(state, entry, tier == tier_fast ? sim_fast : sim_optimizing, seconds, board.components);
}

void run_verilator(benchmark::State& state, CircuitEntry& entry, VerilatorBuild build) {
    PreparedBoard& board = *find_board(entry.circuit.board).prepared;
    PreparedCircuit& circuit = *entry.prepared;
    std::string& binary = board.binaries[build];
    if (binary.empty()) {
        std::string error{};
        const std::string folder =
            work_folder + "/" + entry.circuit.board + (build == vb_public ? "/public" : "/state_only");
        binary = build_model(export_folder_of(entry.circuit.board), board.shape, build, folder, error);
        if (binary.empty()) return state.SkipWithError(error.c_str());
    }
    const ModelRun run = run_model(binary, circuit.export_folder, entry.circuit.cycles, entry.circuit.inputs);
    std::string error = run.error;
    if (error.empty()) error = difference(circuit.reference, run.observed, true);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    report(state, entry, build == vb_public ? sim_verilator_public : sim_verilator_state_only, run.seconds,
           board.components);
}

void bench_side_by_side(benchmark::State& state, size_t circuit_index, Simulator simulator) {
    CircuitEntry& entry = circuits[circuit_index];
    if (!entry.prepared) prepare_circuit(entry);
    if (!entry.prepared->error.empty()) {
        state.SkipWithError(entry.prepared->error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) {
        switch (simulator) {
        case sim_fast: run_ours(state, entry, tier_fast); break;
        case sim_optimizing: run_ours(state, entry, tier_optimizing); break;
        case sim_verilator_state_only: run_verilator(state, entry, vb_state_only); break;
        case sim_verilator_public: run_verilator(state, entry, vb_public); break;
        case sim_count: break;
        }
    }
}

void register_benchmarks() {
    for (size_t k = 0; k < circuits.size(); ++k) {
        for (int simulator = 0; simulator < sim_count; ++simulator) {
            const bool verilator = simulator == sim_verilator_state_only || simulator == sim_verilator_public;
            if (verilator && !verilator_missing.empty()) continue;
            const std::string name = circuits[k].circuit.name + "/" + SIMULATOR_NAMES[simulator];
            benchmark::RegisterBenchmark(name.c_str(), bench_side_by_side, k, Simulator(simulator))
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// ---- the table ----

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string rate_text(double rate) {
    char text[32];
    if (rate <= 0) return "-";
    if (rate >= 1e6) {
        std::snprintf(text, sizeof text, "%.2fM", rate / 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.1fK", rate / 1e3);
    }
    return text;
}

std::string ratio_text(double a, double b) {
    if (a <= 0 || b <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", a / b);
    return text;
}

void print_table(double load_before) {
    std::printf("\nCycles per second (median of the runs), %s; load average %.1f before, %.1f after, %ld cores\n",
                verilator_missing.empty() ? "every run checked against the fast tier's" : verilator_missing.c_str(),
                load_before, load_average(), sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-40s %6s %5s %9s %9s %9s %9s %9s %9s %9s %9s\n", "circuit", "comps", "runs", "fast", "optimizing",
                "vl_state", "vl_public", "fast/pub", "opt/pub", "opt/state", "fast/state");
    for (const CircuitEntry& entry : circuits) {
        double rate[sim_count] = {};
        size_t runs = 0;
        for (int s = 0; s < sim_count; ++s) {
            rate[s] = median(entry.rates[s]);
            runs = std::max(runs, entry.rates[s].size());
        }
        if (runs == 0) continue;
        const BoardEntry& board = find_board(entry.circuit.board);
        std::printf("%-40s %6ld %5zu %9s %9s %9s %9s %9s %9s %9s %9s\n", entry.circuit.name.c_str(),
                    board.prepared ? long(board.prepared->components) : 0L, runs, rate_text(rate[sim_fast]).c_str(),
                    rate_text(rate[sim_optimizing]).c_str(), rate_text(rate[sim_verilator_state_only]).c_str(),
                    rate_text(rate[sim_verilator_public]).c_str(),
                    ratio_text(rate[sim_fast], rate[sim_verilator_public]).c_str(),
                    ratio_text(rate[sim_optimizing], rate[sim_verilator_public]).c_str(),
                    ratio_text(rate[sim_optimizing], rate[sim_verilator_state_only]).c_str(),
                    ratio_text(rate[sim_fast], rate[sim_verilator_state_only]).c_str());
    }
}

// Our flags out of the arguments, before Google Benchmark reads the rest.
void take_own_flags(int& argc, char** argv) {
    int kept = 1;
    for (int k = 1; k < argc; ++k) {
        const char* flag = "--cycles_scale=";
        if (std::strncmp(argv[k], flag, std::strlen(flag)) == 0) {
            cycles_scale = std::atof(argv[k] + std::strlen(flag));
        } else {
            argv[kept++] = argv[k];
        }
    }
    argc = kept;
}

}  // namespace
}  // namespace korvella

int main(int argc, char** argv) {
    using namespace korvella;
    take_own_flags(argc, argv);
    benchmark::Initialize(&argc, argv);
    keep_freed_memory();
    if (!init_shared_areas()) return 1;
    load_compiler(SIMLANG_LIBRARY_PATH);
    bare_run.host.compiled.count_limit = KEPT_PROGRAMS;
    bare_run.host.compiled.byte_limit = KEPT_PROGRAM_BYTES;
    verilator_missing = missing_verilator();
    if (!verilator_missing.empty())
        std::printf("Verilator runs skipped, our tiers run alone: %s\n", verilator_missing.c_str());
    const double load_before = load_average();
    add_circuits();
    register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    end_program(bare_run);
    print_table(load_before);
    for (BoardEntry& board : boards) {
        if (board.prepared) release_circuit(board.prepared->ordered);
    }
    return 0;
}
