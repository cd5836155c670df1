// The build worker end to end, as the game drives it: the circuit is loaded onto the board from its
// schematic file, the main thread's `preorder` sends it, the answer is taken and applied, and every value
// of the board is read once, as a frame does. Figures: the time from the request to the applied answer
// (the simulation then runs), the loading and reading times, and simulated cycles per second. A circuit
// that cannot be simulated is reported with the build's message. Circuits: a schematic file given as the
// one argument, or, without one, a small counter and adder and generated circuits of 10,000, 100,000, 250,000
// and 1,000,000 components.
// `build_split` shows where the time from request to running goes, for generated circuits of 1,000,
// 10,000, 100,000, 250,000 and 1,000,000 components: each step of the build is run on its own and timed (the main
// thread's request, ordering, program text, the compiler's parse, check, outlining into segments, C text, libtcc and
// the links, and the start of the simulation thread), beside the whole build through the worker: the first on
// a new worker, then builds of the same circuit, each requested a player's pause after the one before it,
// while the worker keeps what that build left running (the simulation, the code it keeps by the program's
// text, and the optimizing tier once it has begun): the program text is the same, so these take no compile.
// Its compiles keep no parts' objects (SIMLANG_KEEP_PARTS=0), so that every round compiles every part.
// `edit_undo` times an edit and its undo, whose program the worker has run before.
// `lookups` times the board lookups' update alone after one moved wire, with the caches emptied before it.
// `ordering` times the worker's ordering of a board alone.
// `text` times the program text alone, made again and again from one ordering of the board.
// `front_end` times the compiler's parse, check and outline of a board's program text alone, made once.
// Figures are medians of the iterations, with the 1-minute load average at the end; the table printed at
// the end gives their ranges.
// `tiers` runs a circuit on the fast tier, then compiles it with the optimizing tier, swaps that code in
// and runs it again: cycles per second of both, and the optimizing compile's time. Circuits: random bit
// logic of 2,000 to 250,000 gates, every tenth a register, 2,000 operations on 64-bit words, and the generated
// board of 1,000,000 components (some 12 GB and half an hour: run it alone).
// `game_path` runs the fast tier as the game starts it, through a new build worker from the board's file, and
// the same board's program on a bare host made on the benchmark's thread, in turn: cycles per second of both and
// their ratio (the median of each round's). Circuits: the three smallest of `tiers`, or the schematic file given.
// `split_check` runs a generated board's program as the game compiles it, split into segments and parts, and the
// same text compiled in one piece, and compares their state at the sampled cycles (100,000 and 1,000,000).
// `build_and_run`, `build_split` and `tiers` also give the peak resident memory of the process: of one board when
// it is the one benchmark the process runs.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "checker.hpp"
#include "compiler.hpp"
#include "model/board/board_files.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/schematics.hpp"
#include "model/core/model_state.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/sim_host.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/ordering/preorder.hpp"
#include "model/simulation/program/program_text.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "model/store/save.hpp"
#include "model/store/saver.hpp"
#include "native/memory_retention.hpp"
#include "native/resident_peak.hpp"
#include "outline.hpp"
#include "parser.hpp"
#include "routed_boards.hpp"
#include "support/sim_circuits/bare_simulation.hpp"
#include "support/sim_circuits/generated_circuits.hpp"

extern char** environ;

namespace korvella {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto ANSWER_LIMIT = std::chrono::minutes(10);
constexpr auto RUN_LIMIT = std::chrono::seconds(120);
const char* const LEVEL_ID = "sandbox";

struct BenchCircuit {
    std::string name{};
    ByteString file{};  // the schematic file the board loads
    int64_t components = 0;
    int64_t run_cycles = 0;  // per measured run
};

// Circuits are made when their benchmark starts, so the largest is not held while the others run.
struct BenchEntry {
    std::string name{};
    std::function<BenchCircuit()> make{};
};

// What the main thread holds, as in the game.
struct MainThread {
    ModelContext model_ctx{};
    BoardLookups lookups{};
    BuildResultServices services{};  // nothing is saved
};

MainThread main_thread{};

double seconds_since(Clock::time_point began) { return std::chrono::duration<double>(Clock::now() - began).count(); }

// ---- circuits ----

BenchCircuit as_file(std::string name, const Schematic& schematic, int64_t run_cycles) {
    return {std::move(name), schematic_state_to_binary(ModelContext{}, 1, schematic, 0),
            int64_t(schematic.components.size()) - 1, run_cycles};
}

BenchCircuit small_circuit() { return as_file("small", sim_circuits::small_circuit(), 2'000'000); }

BenchCircuit generated_circuit(int64_t size, int64_t run_cycles) {
    return as_file("generated_" + std::to_string(size), sim_circuits::generated_circuit(size), run_cycles);
}

// Random bit logic with registers, and 64-bit words (a counter feeding adds, multiplies and logic, every
// tenth a delay line), for the two tiers.
BenchCircuit random_bit_circuit(int64_t size, int64_t run_cycles) {
    return as_file("random_bits_" + std::to_string(size), sim_circuits::random_bit_circuit(size), run_cycles);
}

BenchCircuit word_circuit(int64_t size, int64_t run_cycles) {
    return as_file("words_64_" + std::to_string(size), sim_circuits::word_grid_circuit(size), run_cycles);
}

// Routed boards take long to route, so their files are kept between runs; the router is deterministic.
constexpr int ROUTED_BOARD_VERSION = 1;

BenchCircuit routed_circuit(const std::string& name, const RoutedBoardShape& shape, int64_t run_cycles) {
    const int64_t size = shape.components;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "korvella_bench_boards";
    const std::filesystem::path kept = folder / (name + "_v" + std::to_string(ROUTED_BOARD_VERSION) + ".kvs");
    if (std::filesystem::exists(kept)) return {name, read_whole_file(kept.string()), size, run_cycles};
    std::printf("Routing %s (kept in %s)\n", name.c_str(), kept.c_str());
    BenchCircuit circuit = as_file(name, routed_board(shape), run_cycles);
    std::filesystem::create_directories(folder);
    const std::filesystem::path part = kept.string() + ".part";
    std::ofstream(part, std::ios::binary)
        .write(reinterpret_cast<const char*>(circuit.file.data()), std::streamsize(circuit.file.size()));
    std::filesystem::rename(part, kept);
    return circuit;
}

BenchCircuit file_circuit(const std::string& path) {
    BenchCircuit circuit{};
    circuit.name = std::filesystem::path(path).filename().string();
    circuit.file = read_whole_file(path);
    circuit.run_cycles = 20'000;
    return circuit;
}

// ---- the main thread's side ----

// Takes answers until `done` holds; false when the worker has not answered in time.
template <class Done>
bool take_answers_until(Done done, std::optional<CompileThreadResult>& ordering) {
    const Clock::time_point began = Clock::now();
    while (!done()) {
        if (Clock::now() - began > ANSWER_LIMIT) return false;
        CompileThreadResult answer =
            try_update_preorder_result(main_thread.model_ctx, main_thread.lookups, main_thread.services);
        if (answer.build_id == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        } else if (answer.kind == tr_preordered && answer.build_id == waiting_for_build_result) {
            ordering = std::move(answer);
        }
    }
    return true;
}

// Every output of the board, as the stream pass reads them each frame.
uint64_t read_all_values(const Schematic& schematic) {
    uint64_t sum = 0;
    for (const Component& component : schematic.components) {
        for (const ValueStructure& output : component.outputs) {
            if (output.index != NO_ALLOC) sum += get_sim_state(output).value;
        }
    }
    return sum;
}

struct BuildFigures {
    double load_seconds = 0;
    double request_seconds = 0;  // from preorder to the applied answer
    double read_seconds = 0;
    std::string error{};
};

double load_board(const BenchCircuit& circuit) {
    const Clock::time_point began = Clock::now();
    load_schematic(main_thread.model_ctx, WIDE_LEVEL_SIZE, circuit.file, LevelKind::misc, std::nullopt);
    return seconds_since(began);
}

// The build of the board on the main thread's model, up to the new program running and synced.
BuildFigures build_loaded_board() {
    BuildFigures figures{};
    Clock::time_point began = Clock::now();
    if (!preorder(main_thread.model_ctx, main_thread.lookups, "")) return {0, 0, 0, "the request could not be sent"};
    std::optional<CompileThreadResult> ordering{};
    if (!take_answers_until([&] { return ordering.has_value(); }, ordering)) {
        return {0, 0, 0, "the build worker never answered"};
    }
    figures.request_seconds = seconds_since(began);
    if (!ordering->error_message.empty()) {
        figures.error = ordering->error_message;
        return figures;
    }
    // Handed back applied, as the game hands back every answer (build_loaded_circuit, the frame loop).
    release_answer(std::move(*ordering));
    ordering.reset();
    // The board's refresh request after the answer, so the next step starts from a synced simulation.
    if (!take_answers_until(compile_thread_synced, ordering)) return {0, 0, 0, "the refresh was never answered"};
    began = Clock::now();
    benchmark::DoNotOptimize(read_all_values(main_thread.model_ctx.schematic));
    figures.read_seconds = seconds_since(began);
    return figures;
}

BuildFigures build(const BenchCircuit& circuit) {
    const double load_seconds = load_board(circuit);
    BuildFigures figures = build_loaded_board();
    figures.load_seconds = load_seconds;
    return figures;
}

// Seconds to simulate `cycles` more cycles, up to the end of the run; nothing when it did not end in time.
std::optional<double> run(int64_t cycles) {
    const int64_t target = sim_get_cycle() + cycles;
    const Clock::time_point began = Clock::now();
    sim_do(main_thread.model_ctx, SimCommand::run, target);
    std::optional<CompileThreadResult> none{};
    if (!take_answers_until(compile_thread_synced, none)) return std::nullopt;
    while (sim_get_cycle() < target || !sim_halted()) {
        if (Clock::now() - began > RUN_LIMIT || !main_thread.model_ctx.build_error_text.empty()) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return seconds_since(began);
}

// The peaks of the steps `build_split` measured: each look at a step's peak starts the process's peak again, so the
// process's own figure no longer holds the steps before.
size_t steps_peak_bytes = 0;

// The most memory resident since the last look, noted among the steps' peaks.
size_t take_step_peak() {
    const size_t peak = korvella::take_resident_peak();
    steps_peak_bytes = std::max(steps_peak_bytes, peak);
    return peak;
}

double megabytes(size_t bytes) { return double(bytes) / double(1 << 20); }

// The process's peak resident memory so far, in MB (the compiler's processes are not counted): run one benchmark
// per process (--benchmark_filter) for the figure of one board.
void add_peak_memory(benchmark::State& state) {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const size_t peak_bytes = std::max(size_t(self.ru_maxrss) * 1024, std::max(steps_peak_bytes, take_step_peak()));
    state.counters["peak_rss_MB"] = megabytes(peak_bytes);
}

void bench_circuit(benchmark::State& state, const BenchEntry& entry) {
    const BenchCircuit circuit = entry.make();
    compile_thread_start();
    double load = 0, read = 0, run_seconds = 0;
    int64_t cycles = 0;
    for (auto _ : state) {
        const BuildFigures figures = build(circuit);
        if (!figures.error.empty()) {
            std::printf("%s, refused %.1f s after the request: %s\n", circuit.name.c_str(), figures.request_seconds,
                        figures.error.c_str());
            state.SkipWithError(figures.error.c_str());
            break;
        }
        state.SetIterationTime(figures.request_seconds);
        load += figures.load_seconds;
        read += figures.read_seconds;
        const std::optional<double> ran = run(circuit.run_cycles);
        if (!ran) {
            const std::string why = main_thread.model_ctx.build_error_text.empty()
                                        ? "the run never ended"
                                        : main_thread.model_ctx.build_error_text;
            state.SkipWithError(why.c_str());
            break;
        }
        run_seconds += *ran;
        cycles += circuit.run_cycles;
    }
    compile_thread_stop();
    const auto iterations = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["components"] = double(circuit.components);
    state.counters["load_ms"] = 1000 * load / iterations;
    state.counters["read_values_ms"] = 1000 * read / iterations;
    state.counters["cycles_per_second"] = run_seconds > 0 ? double(cycles) / run_seconds : 0;
    add_peak_memory(state);
}

// ---- the split ----

// The steps of one build, in seconds, in the order the worker takes them.
enum SplitStep : uint8_t {
    st_request_to_running,  // the whole build through the worker, as build_and_run measures it
    st_request,             // the main thread: the board collected into the request
    st_ordering,
    st_text,
    st_parse,
    st_check,
    st_outline,
    st_emit_c,
    st_libtcc,
    st_links,            // measuring the stack, the link and the check that its code moves
    st_start,            // placing the code, starting the thread, its first command taken
    st_edit_to_running,  // the whole build again on the same worker, the text unchanged (the mean of its builds)
    st_count,
};

const char* const SPLIT_NAMES[st_count] = {"request_to_running",
                                           "request",
                                           "ordering",
                                           "text",
                                           "parse",
                                           "check",
                                           "outline",
                                           "emit_c",
                                           "libtcc",
                                           "links",
                                           "start",
                                           "edit_to_running"};

// Edits in a row after the first build, and the pause before each: a player placing and wiring parts.
constexpr int64_t EDITS = 3;
constexpr auto EDIT_PAUSE = std::chrono::milliseconds(500);

struct SplitFigures {
    double seconds[st_count] = {};
    double text_bytes = 0;
    double code_bytes = 0;  // the fast tier's machine code
    std::string error{};
    double peak_MB[st_count] = {};  // the most memory resident during each step
};

// The circuit loaded onto the board, its request made and ordered on this thread as the worker orders it; the
// times of the request and the ordering go to `figures`.
PreorderResult ordered_circuit(const BenchCircuit& circuit, BufferTable& buffers, CompileThreadInput& request,
                               SplitFigures& figures) {
    load_schematic(main_thread.model_ctx, WIDE_LEVEL_SIZE, circuit.file, LevelKind::misc, std::nullopt);
    take_step_peak();
    Clock::time_point began = Clock::now();
    const Level& level = get_loaded_level();
    request =
        get_preorder_input(main_thread.model_ctx, main_thread.lookups, level, get_build_save_path(level), "", false);
    figures.seconds[st_request] = seconds_since(began);
    figures.peak_MB[st_request] = megabytes(take_step_peak());
    PreorderServices services{};
    services.state_base = int64_t(reinterpret_cast<uintptr_t>(shared_areas().simulation_state));
    services.create_missing_buffers = [&buffers](std::vector<Component>& components, const std::string& save_path,
                                                 const std::string& level_path, const std::string& level_id,
                                                 int64_t build_id) {
        create_missing_buffers(buffers, components, save_path, level_path, level_id, build_id);
    };
    began = Clock::now();
    PreorderResult result{};
    preorder(request.campaign_name, std::move(request.components), std::move(request.wires), services,
             request.save_path, request.level.level_id, 1, result);
    figures.seconds[st_ordering] = seconds_since(began);
    figures.peak_MB[st_ordering] = megabytes(take_step_peak());
    return result;
}

GeneratedSource ordered_source(const CompileThreadInput& request, const PreorderResult& result) {
    return generate_source(request.campaign_name, request.level, result.components, result.solve_order,
                           result.max_value_index, result.gates, result.delay, request.level_source);
}

// The circuit's program text, made on this thread as the worker makes it; the times of the request, the
// ordering and the text go to `figures`.
GeneratedSource circuit_source(const BenchCircuit& circuit, BufferTable& buffers, SplitFigures& figures) {
    CompileThreadInput request{};
    const PreorderResult result = ordered_circuit(circuit, buffers, request, figures);
    if (!result.build_error.empty()) return {"", result.build_error};
    const Clock::time_point began = Clock::now();
    GeneratedSource source = ordered_source(request, result);
    figures.seconds[st_text] = seconds_since(began);
    figures.peak_MB[st_text] = megabytes(take_step_peak());
    figures.text_bytes = double(source.text.size());
    return source;
}

// Times each step of a build on this thread, as the worker runs them. The worker is not running, so the
// simulation started here is the only one.
SplitFigures time_steps(const BenchCircuit& circuit, SimHost& host, BufferTable& buffers) {
    SplitFigures figures{};
    const GeneratedSource source = circuit_source(circuit, buffers, figures);
    if (!source.error.empty()) return {{}, 0, 0, source.error};
    simlang::CompilePhases phases{};
    simlang::CompileOutcome compiled = simlang::compile_program(source.text, &host.runtime->table, &phases);
    if (!compiled.error.empty()) return {{}, 0, 0, compiled.error};
    figures.code_bytes = double(compiled.code.size());
    figures.seconds[st_parse] = phases.parse_seconds;
    figures.seconds[st_check] = phases.check_seconds;
    figures.seconds[st_outline] = phases.outline_seconds;
    figures.seconds[st_emit_c] = phases.emit_seconds;
    figures.seconds[st_libtcc] = phases.c_compile_seconds;
    figures.seconds[st_links] = phases.link_seconds;
    const std::pair<SplitStep, size_t> phase_peaks[] = {
        {st_parse, phases.parse_peak_bytes},      {st_check, phases.check_peak_bytes},
        {st_outline, phases.outline_peak_bytes},  {st_emit_c, phases.emit_peak_bytes},
        {st_libtcc, phases.c_compile_peak_bytes}, {st_links, phases.link_peak_bytes}};
    for (const auto& [step, bytes] : phase_peaks) {
        figures.peak_MB[step] = megabytes(bytes);
        steps_peak_bytes = std::max(steps_peak_bytes, bytes);
    }
    CompilerOutput output{
        std::move(compiled.code), compiled.entry, compiled.stack_bytes, compiled.segments, compiled.layout, "", false};
    const Clock::time_point began = Clock::now();
    const std::string started = start_compiled_program(host, output);
    figures.seconds[st_start] = seconds_since(began);
    figures.peak_MB[st_start] = megabytes(take_step_peak());
    end_simulation(host);
    if (!started.empty()) figures.error = started;
    return figures;
}

// The first build on a new worker, then EDITS builds of the same circuit, whose program the worker then starts
// from the code it kept; the worker is stopped after them.
void time_builds(const BenchCircuit& circuit, SplitFigures& figures) {
    compile_thread_start();
    take_step_peak();
    const BuildFigures first = build(circuit);
    figures.seconds[st_request_to_running] = first.request_seconds;
    figures.peak_MB[st_request_to_running] = megabytes(take_step_peak());
    figures.error = first.error;
    for (int64_t edit = 0; edit < EDITS && figures.error.empty(); ++edit) {
        std::this_thread::sleep_for(EDIT_PAUSE);
        const BuildFigures next = build(circuit);
        figures.seconds[st_edit_to_running] += next.request_seconds / EDITS;
        figures.peak_MB[st_edit_to_running] =
            std::max(figures.peak_MB[st_edit_to_running], megabytes(take_step_peak()));
        figures.error = next.error;
    }
    compile_thread_stop();
}

double load_average() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<std::string> split_table{};

// The steps timed on the benchmark's thread, beside the whole builds through the worker.
bool is_own_step(int step) { return step != st_request_to_running && step != st_edit_to_running; }

void add_split_rows(const std::string& name, const std::vector<SplitFigures>& runs, bool then_builds) {
    for (int step = 0; step < st_count; ++step) {
        if (!then_builds && !is_own_step(step)) continue;
        std::vector<double> ms{};
        double peak = 0;
        for (const SplitFigures& run : runs) {
            ms.push_back(1000 * run.seconds[step]);
            peak = std::max(peak, run.peak_MB[step]);
        }
        char row[200];
        std::snprintf(row, sizeof row, "%-22s %-20s %10.1f ms  [%.1f - %.1f]  peak %.0f MB", name.c_str(),
                      SPLIT_NAMES[step], median(ms), *std::min_element(ms.begin(), ms.end()),
                      *std::max_element(ms.begin(), ms.end()), peak);
        split_table.emplace_back(row);
    }
}

// Without `then_builds` only the steps are timed: at 2,000,000 components a whole build beside what the steps
// leave in this process would take more memory than the machine has (build_and_run times the first build).
void bench_split(benchmark::State& state, const BenchEntry& entry, bool then_builds) {
    const BenchCircuit circuit = entry.make();
    std::vector<SplitFigures> runs{};
    // Every round compiles the same text, whose parts the compiler would find kept from the round before:
    // the figures are those of a whole compile.
    setenv("SIMLANG_KEEP_PARTS", "0", 1);
    for (auto _ : state) {
        SimHost host{};
        BufferTable buffers{};
        SplitFigures figures = time_steps(circuit, host, buffers);
        release_all_buffers(buffers);
        if (figures.error.empty() && then_builds) time_builds(circuit, figures);
        if (!figures.error.empty()) {
            state.SkipWithError(figures.error.c_str());
            break;
        }
        double steps_seconds = 0;
        for (int step = st_request; step <= st_start; ++step) steps_seconds += figures.seconds[step];
        state.SetIterationTime(then_builds ? figures.seconds[st_request_to_running] : steps_seconds);
        runs.push_back(figures);
    }
    unsetenv("SIMLANG_KEEP_PARTS");
    if (runs.empty()) return;
    for (int step = 0; step < st_count; ++step) {
        if (!then_builds && !is_own_step(step)) continue;
        std::vector<double> ms{};
        double peak = 0;
        for (const SplitFigures& run : runs) {
            ms.push_back(1000 * run.seconds[step]);
            peak = std::max(peak, run.peak_MB[step]);
        }
        state.counters[std::string(SPLIT_NAMES[step]) + "_ms"] = median(ms);
        state.counters[std::string(SPLIT_NAMES[step]) + "_peak_MB"] = peak;
    }
    const double front_end = runs[0].seconds[st_parse] + runs[0].seconds[st_check] + runs[0].seconds[st_outline];
    state.counters["text_MB"] = runs[0].text_bytes / 1e6;
    state.counters["code_MB"] = runs[0].code_bytes / 1e6;
    state.counters["front_end_MBps"] = front_end > 0 ? runs[0].text_bytes / 1e6 / front_end : 0;
    state.counters["load_average"] = load_average();
    add_peak_memory(state);
    add_split_rows(circuit.name, runs, then_builds);
}

// The program text alone, made again from one ordering of the board at every iteration.
void bench_text(benchmark::State& state, const BenchEntry& entry) {
    const BenchCircuit circuit = entry.make();
    BufferTable buffers{};
    CompileThreadInput request{};
    SplitFigures figures{};
    const PreorderResult result = ordered_circuit(circuit, buffers, request, figures);
    std::vector<double> ms{};
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        const GeneratedSource source = ordered_source(request, result);
        const double seconds = seconds_since(began);
        if (!result.build_error.empty() || !source.error.empty()) {
            state.SkipWithError((result.build_error + source.error).c_str());
            break;
        }
        figures.text_bytes = double(source.text.size());
        state.SetIterationTime(seconds);
        ms.push_back(1000 * seconds);
    }
    release_all_buffers(buffers);
    if (ms.empty()) return;
    state.counters["text_ms"] = median(ms);
    state.counters["fastest_text_ms"] = *std::min_element(ms.begin(), ms.end());
    state.counters["text_MB"] = figures.text_bytes / 1e6;
    state.counters["load_average"] = load_average();
}

void register_split(const BenchEntry& entry, int64_t iterations, bool then_builds = true) {
    benchmark::RegisterBenchmark(("build_split/" + entry.name).c_str(), bench_split, entry, then_builds)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void register_circuit(const BenchEntry& entry, int64_t iterations) {
    benchmark::RegisterBenchmark(("build_and_run/" + entry.name).c_str(), bench_circuit, entry)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// ---- edits ----

// An edit as a player makes it, then the build it asks for: the main thread's part (collecting the request,
// applying the answer; then, timed apart, the save of the circuit that the game makes after applying it) and the
// time from the edit to the new program running on the fast tier. The first
// build of a process is measured in a process of its own (this program, started again with
// --first-build=NAME:FILE).

struct EditFigures {
    double request_seconds = 0;   // the main thread collects and sends the request
    double apply_seconds = 0;     // the main thread applies the answer
    double main_cpu_seconds = 0;  // the main thread's processor time for both: on a loaded machine, the work
    double running_seconds = 0;   // from the edit to the applied answer: the new program runs
    std::string error{};
};

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// Takes answers until the awaited ordering is applied, timing the call that applied it.
bool take_ordering_timed(double& apply_seconds, double& apply_cpu_seconds, std::string& error) {
    const Clock::time_point began = Clock::now();
    for (;;) {
        if (Clock::now() - began > ANSWER_LIMIT) return false;
        const int64_t awaited = waiting_for_build_result;
        const Clock::time_point call = Clock::now();
        const double call_cpu = thread_cpu_seconds();
        CompileThreadResult answer =
            try_update_preorder_result(main_thread.model_ctx, main_thread.lookups, main_thread.services);
        if (answer.kind == tr_preordered && answer.build_id == awaited) {
            error = answer.error_message;
            release_answer(std::move(answer));  // as the frame loop does when it has applied it
            apply_seconds = seconds_since(call);
            apply_cpu_seconds = thread_cpu_seconds() - call_cpu;
            return true;
        }
        if (answer.build_id == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// The edit is already made on the board.
EditFigures build_edit() {
    EditFigures figures{};
    const Clock::time_point began = Clock::now();
    const double began_cpu = thread_cpu_seconds();
    if (!preorder(main_thread.model_ctx, main_thread.lookups, "")) return {0, 0, 0, 0, "the request could not be sent"};
    figures.request_seconds = seconds_since(began);
    figures.main_cpu_seconds = thread_cpu_seconds() - began_cpu;
    double apply_cpu = 0;
    if (!take_ordering_timed(figures.apply_seconds, apply_cpu, figures.error)) {
        return {0, 0, 0, 0, "the worker never answered"};
    }
    figures.main_cpu_seconds += apply_cpu;
    figures.running_seconds = seconds_since(began);
    std::optional<CompileThreadResult> none{};
    if (figures.error.empty() && !take_answers_until(compile_thread_synced, none)) {
        figures.error = "the refresh was never answered";
    }
    return figures;
}

struct EditCircuit {
    std::string name{};
    std::function<BenchCircuit()> make{};
    RoutedBoardShape shape{};  // where the edits draw wires again
};

std::vector<EditCircuit> edit_circuits{};
std::string program_path{};

const EditCircuit* find_edit_circuit(const std::string& name) {
    for (const EditCircuit& circuit : edit_circuits) {
        if (circuit.name == name) return &circuit;
    }
    return nullptr;
}

// In the process started for it: the circuit's first build, in milliseconds, written to the file. As in the game,
// the worker runs from before the board is loaded, and the build after the load first stops and refreshes the old
// simulation (build_loaded_circuit).
int run_first_build(const std::string& request) {
    const size_t colon = request.find(':');
    const EditCircuit* entry = find_edit_circuit(request.substr(0, colon));
    if (entry == nullptr || colon == std::string::npos) return 1;
    compile_thread_start();
    const BenchCircuit circuit = entry->make();
    load_board(circuit);
    sim_stop_and_refresh(main_thread.model_ctx);
    const BuildFigures figures = build_loaded_board();
    compile_thread_stop();
    std::ofstream(request.substr(colon + 1)) << (figures.error.empty() ? 1000 * figures.request_seconds : -1) << "\n";
    return figures.error.empty() ? 0 : 1;
}

// The first build in a new process of this program; negative when it failed.
double first_build_ms(const std::string& name) {
    const std::filesystem::path figure =
        std::filesystem::temp_directory_path() / ("korvella_first_build_" + std::to_string(::getpid()) + ".txt");
    std::string flag = "--first-build=" + name + ":" + figure.string();
    char* const arguments[] = {program_path.data(), flag.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program_path.c_str(), nullptr, nullptr, arguments, environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    double ms = -1;
    std::ifstream(figure) >> ms;
    std::filesystem::remove(figure);
    return ms;
}

// A player's pause between two edits, so that each build starts on an idle worker.
constexpr auto BETWEEN_EDITS = std::chrono::milliseconds(300);

// The game saves the circuit each time it has applied a build: the main thread copies it and the store's saver
// thread encodes and writes it. The benchmark's services save nothing, so that the save is timed on its own, as
// the game makes it, into the sandbox: the main thread's part, and the time until the file is on disk.
struct SaveFigures {
    double main_thread_seconds = 0;
    double on_disk_seconds = 0;
};

SaveFigures save_seconds() {
    CircuitSaveServices services{};
    services.immutable_loaded = [] { return false; };
    services.encode_circuit = [](int64_t custom_id, const Schematic& schematic, int64_t cycle_speed_ms) {
        return schematic_state_to_binary(main_thread.model_ctx, custom_id, schematic, uint64_t(cycle_speed_ms));
    };
    services.snapshot_circuit = [](SchematicState& snapshot, int64_t custom_id, const Schematic& schematic,
                                   int64_t cycle_speed_ms) {
        schematic_state_snapshot(snapshot, main_thread.model_ctx, custom_id, schematic, uint64_t(cycle_speed_ms));
    };
    services.cycle_speed_ms = [] { return int64_t{0}; };
    LoadedCircuitState circuit{false, main_thread.model_ctx.sync_state, main_thread.model_ctx.custom_id};
    const Clock::time_point began = Clock::now();
    save(main_thread.model_ctx.schematic, circuit, services);
    SaveFigures figures{seconds_since(began), 0};
    wait_for_saves();
    figures.on_disk_seconds = seconds_since(began);
    return figures;
}

void bench_edits(benchmark::State& state, const EditCircuit& entry) {
    const double first_in_process = first_build_ms(entry.name);
    const BenchCircuit circuit = entry.make();
    compile_thread_start();
    const BuildFigures first = build(circuit);
    if (!first.error.empty()) {
        compile_thread_stop();
        state.SkipWithError(first.error.c_str());
        return;
    }
    const RoutedBoardShape& shape = entry.shape;
    std::mt19937_64 random(7);
    std::vector<double> request{}, apply{}, main_cpu{}, running{}, saves{}, saves_on_disk{};
    for (auto _ : state) {
        std::this_thread::sleep_for(BETWEEN_EDITS);
        if (!move_one_wire(main_thread.model_ctx.schematic, random, shape)) {
            state.SkipWithError("no wire could be moved");
            break;
        }
        const EditFigures figures = build_edit();
        if (!figures.error.empty()) {
            state.SkipWithError(figures.error.c_str());
            break;
        }
        state.SetIterationTime(figures.running_seconds);
        request.push_back(1000 * figures.request_seconds);
        apply.push_back(1000 * figures.apply_seconds);
        main_cpu.push_back(1000 * figures.main_cpu_seconds);
        running.push_back(1000 * figures.running_seconds);
        const SaveFigures saved = save_seconds();
        saves.push_back(1000 * saved.main_thread_seconds);
        saves_on_disk.push_back(1000 * saved.on_disk_seconds);
    }
    compile_thread_stop();
    if (request.empty()) return;
    state.counters["save_ms"] = median(saves);
    state.counters["save_on_disk_ms"] = median(saves_on_disk);
    state.counters["components"] = double(circuit.components);
    state.counters["wire_cells"] = double(wire_cells(main_thread.model_ctx.schematic));
    state.counters["wire_points"] = double(wire_point_count(main_thread.lookups));
    state.counters["main_thread_cpu_ms"] = median(main_cpu);
    state.counters["request_ms"] = median(request);
    state.counters["apply_ms"] = median(apply);
    state.counters["main_thread_ms"] = median(request) + median(apply);
    state.counters["edit_to_running_ms"] = median(running);
    state.counters["first_build_ms"] = 1000 * first.request_seconds;
    state.counters["first_in_process_ms"] = first_in_process;
    state.counters["load_average"] = load_average();
    char row[280];
    std::snprintf(
        row, sizeof row,
        "%-16s request %.1f ms [%.1f - %.1f], apply %.1f ms, main thread cpu %.1f ms, save %.1f ms (on disk %.1f "
        "ms), edit to running %.0f ms [%.0f - %.0f], first build in a process %.0f ms",
        entry.name.c_str(), median(request), *std::min_element(request.begin(), request.end()),
        *std::max_element(request.begin(), request.end()), median(apply), median(main_cpu), median(saves),
        median(saves_on_disk), median(running), *std::min_element(running.begin(), running.end()),
        *std::max_element(running.begin(), running.end()), first_in_process);
    split_table.emplace_back(row);
}

// ---- a burst of edits ----

// Edits in a row and the time between them: a burst, and edits a pause longer than the settle time apart,
// after each of which an optimizing compile begins and is thrown away by the next.
struct EditPace {
    const char* name = "";
    int64_t edits = 0;
    std::chrono::milliseconds gap{};
};

constexpr EditPace BURST{"edit_burst", 20, std::chrono::milliseconds(200)};
constexpr EditPace PAUSES{"edit_pauses", 6, std::chrono::milliseconds(2'500)};

double process_cpu_seconds() {
    double seconds = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        seconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    }
    return seconds;
}

// Takes answers until `until`; false when a build failed.
bool take_answers_for(Clock::time_point until) {
    while (Clock::now() < until) {
        CompileThreadResult answer =
            try_update_preorder_result(main_thread.model_ctx, main_thread.lookups, main_thread.services);
        if (answer.kind == tr_preordered && !answer.error_message.empty()) return false;
        if (answer.build_id == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

// A program that has run unchanged for the settle time is compiled by the optimizing tier; waiting for that
// compile keeps it out of the burst's figures.
void wait_for_quiet_worker() {
    std::this_thread::sleep_for(OPTIMIZING_SETTLE_TIME + std::chrono::milliseconds(200));
    while (optimizing_census().ended < optimizing_census().begun) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Edits `pace.gap` apart, as the main thread sends them between frames. The worker is stopped once the last
// build runs and its gap has passed, which ends every compile: what the compiles thrown away cost is then
// all counted.
void bench_burst(benchmark::State& state, const EditCircuit& entry, EditPace pace) {
    const BenchCircuit circuit = entry.make();
    const RoutedBoardShape& shape = entry.shape;
    std::mt19937_64 random(11);
    std::vector<double> shares{}, abandoned{}, totals{}, begun{};
    for (auto _ : state) {
        compile_thread_start();
        if (!build(circuit).error.empty()) {
            compile_thread_stop();
            state.SkipWithError("the first build failed");
            return;
        }
        wait_for_quiet_worker();
        const OptimizingCensus before = optimizing_census();
        const double cpu_before = process_cpu_seconds();
        const Clock::time_point began = Clock::now();
        bool failed = false;
        for (int64_t edit = 0; edit < pace.edits && !failed; ++edit) {
            const Clock::time_point next = began + (edit + 1) * pace.gap;
            failed = !move_one_wire(main_thread.model_ctx.schematic, random, shape) ||
                     !preorder(main_thread.model_ctx, main_thread.lookups, "") || !take_answers_for(next);
        }
        std::optional<CompileThreadResult> none{};
        failed = failed || !take_answers_until([] { return sim_current_version >= waiting_for_build_result; }, none);
        const double burst_seconds = seconds_since(began);
        compile_thread_stop();
        if (failed) {
            state.SkipWithError("a build of the burst failed");
            return;
        }
        state.SetIterationTime(burst_seconds);
        const OptimizingCensus after = optimizing_census();
        const double total = process_cpu_seconds() - cpu_before;
        abandoned.push_back(after.abandoned_cpu_seconds - before.abandoned_cpu_seconds);
        totals.push_back(total);
        shares.push_back(total > 0 ? abandoned.back() / total : 0);
        begun.push_back(double(after.begun - before.begun));
    }
    if (shares.empty()) return;
    state.counters["components"] = double(circuit.components);
    state.counters["abandoned_cpu_share"] = median(shares);
    state.counters["abandoned_cpu_s"] = median(abandoned);
    state.counters["cpu_s"] = median(totals);
    state.counters["compiles_begun"] = median(begun);
    state.counters["load_average"] = load_average();
}

// ---- an edit undone ----

// On boards up to this size the undone program's optimized code is waited for and counted: a larger
// program's optimizing compile takes minutes.
constexpr int64_t UNDO_OPTIMIZED_LIMIT = 10'000;

// An edit, then its undo: the board as it was, whose program the worker ran before the edit. Figures: the
// undo's time to running beside the edit's, and the optimizing compiles begun for the undone program, which
// takes the code kept for it when its compile had ended (boards up to UNDO_OPTIMIZED_LIMIT).
void bench_undo(benchmark::State& state, const EditCircuit& entry) {
    const BenchCircuit circuit = entry.make();
    compile_thread_start();
    if (!build(circuit).error.empty()) {
        compile_thread_stop();
        state.SkipWithError("the first build failed");
        return;
    }
    const bool optimized = entry.shape.components <= UNDO_OPTIMIZED_LIMIT;
    std::mt19937_64 random(13);
    std::vector<double> edit{}, undo{}, compiles{};
    for (auto _ : state) {
        if (optimized) {
            wait_for_quiet_worker();
        } else {
            std::this_thread::sleep_for(BETWEEN_EDITS);
        }
        const Schematic before = main_thread.model_ctx.schematic;
        if (!move_one_wire(main_thread.model_ctx.schematic, random, entry.shape)) {
            state.SkipWithError("no wire could be moved");
            break;
        }
        const EditFigures edited = build_edit();
        std::this_thread::sleep_for(BETWEEN_EDITS);
        main_thread.model_ctx.schematic = before;
        const OptimizingCensus census = optimizing_census();
        const EditFigures undone = edited.error.empty() ? build_edit() : edited;
        if (!undone.error.empty()) {
            state.SkipWithError(undone.error.c_str());
            break;
        }
        state.SetIterationTime(undone.running_seconds);
        edit.push_back(1000 * edited.running_seconds);
        undo.push_back(1000 * undone.running_seconds);
        if (optimized) {
            wait_for_quiet_worker();
            compiles.push_back(double(optimizing_census().begun - census.begun));
        }
    }
    compile_thread_stop();
    if (undo.empty()) return;
    state.counters["components"] = double(circuit.components);
    state.counters["edit_to_running_ms"] = median(edit);
    state.counters["undo_to_running_ms"] = median(undo);
    if (!compiles.empty()) state.counters["optimizing_compiles_after_undo"] = median(compiles);
    state.counters["load_average"] = load_average();
}

void register_undo(const EditCircuit& entry, int64_t iterations) {
    benchmark::RegisterBenchmark(("edit_undo/" + entry.name).c_str(), bench_undo, entry)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Routed boards beside the generated ones, at 1,000, 10,000 and 100,000 components, a board of 10,000 whose
// wires reach three times as far, and the generated boards of 1,000,000 and 2,000,000 (routing one that large
// takes hours).
void register_edit_circuits() {
    for (int64_t size : {1'000, 10'000, 100'000, 1'000'000, 2'000'000}) {
        const RoutedBoardShape shape{size, 12, 12, uint64_t(size)};
        const std::string routed = "routed_" + std::to_string(size);
        if (size <= 100'000) {
            edit_circuits.push_back({routed, [routed, shape] { return routed_circuit(routed, shape, 2'000); }, shape});
        }
        edit_circuits.push_back(
            {"generated_" + std::to_string(size), [size] { return generated_circuit(size, 2'000); }, shape});
        if (size != 10'000) continue;
        const RoutedBoardShape far{size, 36, 36, uint64_t(size)};
        edit_circuits.push_back(
            {"routed_far_10000", [far] { return routed_circuit("routed_far_10000", far, 2'000); }, far});
    }
}

// ---- the ordering alone ----

// The worker's ordering of the board's request, as a build runs it; each request is collected untimed, since
// the worker is handed its lists. Counters: `ordering_ms`, the median of the runs, and `fastest_ms`, the
// fastest run, which a loaded machine disturbs least.
void bench_ordering(benchmark::State& state, const EditCircuit& entry) {
    const BenchCircuit circuit = entry.make();
    load_schematic(main_thread.model_ctx, WIDE_LEVEL_SIZE, circuit.file, LevelKind::misc, std::nullopt);
    const Level& level = get_loaded_level();
    PreorderServices services{};
    services.state_base = int64_t(reinterpret_cast<uintptr_t>(shared_areas().simulation_state));
    std::vector<double> runs{};
    for (auto _ : state) {
        CompileThreadInput request = get_preorder_input(main_thread.model_ctx, main_thread.lookups, level,
                                                        get_build_save_path(level), "", false);
        PreorderResult result{};
        const Clock::time_point began = Clock::now();
        preorder(request.campaign_name, std::move(request.components), std::move(request.wires), services,
                 request.save_path, "", 1, result);
        const double seconds = seconds_since(began);
        state.SetIterationTime(seconds);
        runs.push_back(1000 * seconds);
        if (!result.build_error.empty()) {
            state.SkipWithError(result.build_error.c_str());
            break;
        }
    }
    if (runs.empty()) return;
    state.counters["ordering_ms"] = median(runs);
    state.counters["fastest_ms"] = *std::min_element(runs.begin(), runs.end());
    state.counters["load_average"] = load_average();
}

// A benchmark of one step on an edit board, `large_iterations` times at 100,000 components and more.
template <typename Bench, typename Entry>
void register_board_step(const char* step, Bench bench, const EditCircuit& entry, const Entry& given,
                         int64_t iterations, int64_t large_iterations) {
    benchmark::RegisterBenchmark((std::string(step) + "/" + entry.name).c_str(), bench, given)
        ->Iterations(entry.shape.components >= 100'000 ? large_iterations : iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// ---- the compiler's front end alone ----

// The compiler's parse, check and outline of the board's program text, made once, run again and again in one
// process as a worker's builds run them. Counters: each step's median and fastest run, in ms.
void bench_front_end(benchmark::State& state, const EditCircuit& entry) {
    const BenchCircuit circuit = entry.make();
    BufferTable buffers{};
    SplitFigures unused{};
    const GeneratedSource source = circuit_source(circuit, buffers, unused);
    release_all_buffers(buffers);
    if (!source.error.empty()) return state.SkipWithError(source.error.c_str());
    std::vector<double> parse{}, check{}, outline{};
    for (auto _ : state) {
        Clock::time_point began = Clock::now();
        simlang::SyntaxTree tree = simlang::parse_program(source.text);
        parse.push_back(1000 * seconds_since(began));
        began = Clock::now();
        simlang::Program program = simlang::check_program(tree);
        check.push_back(1000 * seconds_since(began));
        began = Clock::now();
        simlang::outline_segments(program, simlang::segment_max_size(source.text.size()));
        outline.push_back(1000 * seconds_since(began));
        state.SetIterationTime((parse.back() + check.back() + outline.back()) / 1000);
    }
    for (auto [name, runs] : {std::pair{"parse", &parse}, {"check", &check}, {"outline", &outline}}) {
        state.counters[std::string(name) + "_ms"] = median(*runs);
        state.counters[std::string(name) + "_fastest_ms"] = *std::min_element(runs->begin(), runs->end());
    }
    state.counters["text_MB"] = double(source.text.size()) / 1e6;
    state.counters["load_average"] = load_average();
}

// ---- the board lookups alone ----

// Memory the size of a large build's, written between updates, as the worker's build between two edits
// leaves none of the board in the caches.
void evict_caches() {
    static std::vector<uint64_t> scratch(size_t(64) << 17);  // 64 MiB
    for (size_t k = 0; k < scratch.size(); k += 8) scratch[k] += 1;
    benchmark::DoNotOptimize(scratch.data());
}

// One wire moved, then the lookups brought in line with the board. Counters: `update_ms`, the median of the
// updates, with the caches emptied before each; `whole_pass_ms`, the median of five first updates (the whole
// pass, as after a load) into new lookups, and `whole_pass_marks_ms` of their first halves (the ghost marks,
// which the request after a load waits for).
void bench_lookups(benchmark::State& state, const EditCircuit& entry) {
    const BenchCircuit circuit = entry.make();
    ModelContext model_ctx{};
    load_schematic(model_ctx, WIDE_LEVEL_SIZE, circuit.file, LevelKind::misc, std::nullopt);
    BoardLookups lookups{};
    std::vector<double> whole_passes{}, ghost_marks{};
    for (int pass = 0; pass < 5; ++pass) {
        lookups = BoardLookups{};
        evict_caches();
        const Clock::time_point began = Clock::now();
        mark_overlap_ghosts(lookups, model_ctx.schematic);
        ghost_marks.push_back(1000 * seconds_since(began));
        file_pending_wires(lookups, model_ctx.schematic);
        whole_passes.push_back(1000 * seconds_since(began));
    }
    std::mt19937_64 random(7);
    std::vector<double> updates{};
    for (auto _ : state) {
        if (!move_one_wire(model_ctx.schematic, random, entry.shape)) {
            state.SkipWithError("no wire could be moved");
            break;
        }
        evict_caches();
        const Clock::time_point began = Clock::now();
        update_board_lookups(lookups, model_ctx.schematic);
        const double seconds = seconds_since(began);
        state.SetIterationTime(seconds);
        updates.push_back(1000 * seconds);
    }
    state.counters["whole_pass_ms"] = median(whole_passes);
    state.counters["whole_pass_marks_ms"] = median(ghost_marks);
    if (updates.empty()) return;
    state.counters["update_ms"] = median(updates);
}

void register_lookups(const EditCircuit& entry) {
    benchmark::RegisterBenchmark(("lookups/" + entry.name).c_str(), bench_lookups, entry)
        ->Iterations(30)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void register_edits(const EditCircuit& entry, int64_t edits) {
    benchmark::RegisterBenchmark(("edit/" + entry.name).c_str(), bench_edits, entry)
        ->Iterations(edits)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void register_burst(const EditCircuit& entry, EditPace pace) {
    benchmark::RegisterBenchmark((std::string(pace.name) + "/" + entry.name).c_str(), bench_burst, entry, pace)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// ---- the two tiers ----

constexpr int64_t TAKE_CYCLES = 10;  // a short run in which the program takes the optimized segments

struct TierFigures {
    double fast_cycles_per_second = 0;
    double optimized_cycles_per_second = 0;
    double optimizing_compile_seconds = 0;
    double segments = 0;
    double stop_seconds = 0;  // from cancelling a compile well inside gcc to its end
    double parts = 0;         // optimizer processes the compile takes, one after the other
    std::string error{};
};

// How long into its compile the cancelled one is cancelled: gcc is then at work.
constexpr auto CANCEL_AFTER = std::chrono::milliseconds(700);

// A compile cancelled while gcc runs: seconds from the cancel to the compile's end, its memory gone with it.
std::optional<double> time_cancelled_compile(SimHost& host, const FastProgram& program) {
    host.optimizing.settle = {};
    start_optimizing(host.optimizing, host.runtime->table, program);
    const Clock::time_point began = Clock::now();
    while (optimizing_state(host.optimizing) == TierState::settling) {
        if (Clock::now() - began > RUN_LIMIT) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(CANCEL_AFTER);
    if (optimizing_state(host.optimizing) != TierState::compiling) return std::nullopt;
    const Clock::time_point cancelled = Clock::now();
    cancel_optimizing(host.optimizing);
    if (wait_for_optimizing(host.optimizing) != TierState::cancelled) return std::nullopt;
    return seconds_since(cancelled);
}

// Runs `cycles` more cycles on the host's simulation; seconds, or nothing when the run did not end in time.
std::optional<double> run_on(SimHost& host, int64_t cycles) {
    const int64_t target = sim_get_cycle() + cycles;
    const Clock::time_point began = Clock::now();
    if (!handle_request_do(host, {SimulatorRequestKind::sim_do, "", SimCommand::run, target}).empty()) return {};
    while (sim_get_cycle() < target || !sim_halted()) {
        if (Clock::now() - began > RUN_LIMIT) return {};
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return seconds_since(began);
}

// The circuit on the fast tier, then with the optimizing tier's code swapped in, on a host of its own.
TierFigures measure_tiers(const BenchCircuit& circuit, SimHost& host, BufferTable& buffers) {
    SplitFigures steps{};
    const GeneratedSource source = circuit_source(circuit, buffers, steps);
    if (!source.error.empty()) return {0, 0, 0, 0, 0, 0, source.error};
    const CompilerOutput fast = compile_simulation(source.text, host.runtime->table);
    if (!fast.error.empty()) return {0, 0, 0, 0, 0, 0, fast.error};
    host.first_thread = false;
    const std::string started = start_compiled_program(host, fast);
    if (!started.empty()) return {0, 0, 0, 0, 0, 0, started};
    TierFigures figures{};
    figures.segments = double(fast.segments.size());
    figures.parts = double(optimizing_parts(source.text.size(), fast.segments.size(), OPTIMIZING_PART_TEXT_BYTES));
    std::optional<double> seconds = run_on(host, circuit.run_cycles);
    if (!seconds) return {0, 0, 0, 0, 0, 0, "the fast tier's run never ended"};
    figures.fast_cycles_per_second = double(circuit.run_cycles) / *seconds;
    const FastProgram program{std::make_shared<const std::string>(source.text), fast.layout, fast.segments.size(),
                              fast.stack_bytes};
    const std::optional<double> stop = time_cancelled_compile(host, program);
    if (!stop) return {0, 0, 0, 0, 0, 0, "the cancelled compile did not end as cancelled"};
    figures.stop_seconds = *stop;
    host.optimizing.settle = {};  // the compile's own time
    const Clock::time_point began = Clock::now();
    start_optimizing(host.optimizing, host.runtime->table, program);
    const TierState state = wait_for_optimizing(host.optimizing);
    figures.optimizing_compile_seconds = seconds_since(began);
    if (state != TierState::swapped) return {0, 0, 0, 0, 0, 0, "the optimized code was not swapped in"};
    if (!run_on(host, TAKE_CYCLES) || host.runtime->table.segments_taken == nullptr) {
        return {0, 0, 0, 0, 0, 0, "the program did not take the optimized code"};
    }
    seconds = run_on(host, circuit.run_cycles);
    if (!seconds) return {0, 0, 0, 0, 0, 0, "the optimizing tier's run never ended"};
    figures.optimized_cycles_per_second = double(circuit.run_cycles) / *seconds;
    return figures;
}

void bench_tiers(benchmark::State& state, const BenchEntry& entry) {
    const BenchCircuit circuit = entry.make();
    std::vector<TierFigures> runs{};
    for (auto _ : state) {
        SimHost host{};
        BufferTable buffers{};
        TierFigures figures = measure_tiers(circuit, host, buffers);
        end_simulation(host);
        release_all_buffers(buffers);
        if (!figures.error.empty()) {
            state.SkipWithError(figures.error.c_str());
            return;
        }
        state.SetIterationTime(figures.optimizing_compile_seconds);
        runs.push_back(figures);
    }
    std::vector<double> fast{}, optimized{}, compile{}, stop{};
    for (const TierFigures& run : runs) {
        stop.push_back(1000 * run.stop_seconds);
        fast.push_back(run.fast_cycles_per_second);
        optimized.push_back(run.optimized_cycles_per_second);
        compile.push_back(1000 * run.optimizing_compile_seconds);
    }
    state.counters["components"] = double(circuit.components);
    state.counters["segments"] = runs[0].segments;
    state.counters["parts"] = runs[0].parts;
    state.counters["fast_cycles_per_s"] = median(fast);
    state.counters["optimized_cycles_per_s"] = median(optimized);
    state.counters["speed_up"] = median(optimized) / median(fast);
    state.counters["optimizing_compile_ms"] = median(compile);
    state.counters["cancel_to_end_ms"] = median(stop);
    state.counters["cancel_to_end_max_ms"] = *std::max_element(stop.begin(), stop.end());
    state.counters["load_average"] = load_average();
    add_peak_memory(state);
}

void register_tiers(const BenchEntry& entry, int64_t iterations) {
    benchmark::RegisterBenchmark(("tiers/" + entry.name).c_str(), bench_tiers, entry)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// ---- the game's path beside the bare host ----

// The circuit's fast tier as the game runs it: a new worker, the board loaded from its file, built on request,
// and run by the main thread's commands. A run is shorter than the optimizing tier's settle time, so the fast
// tier runs alone, as it does in the game for that long.
std::optional<double> worker_path_rate(const BenchCircuit& circuit, std::string& error) {
    compile_thread_start();
    const BuildFigures built = build(circuit);
    std::optional<double> seconds{};
    if (built.error.empty()) seconds = run(circuit.run_cycles);
    compile_thread_stop();
    error = !built.error.empty() ? built.error : seconds ? "" : "the worker's run never ended";
    if (!seconds) return std::nullopt;
    return double(circuit.run_cycles) / *seconds;
}

// The same board's program on a host made on this thread, as `tiers` runs it, with the worker stopped.
std::optional<double> bare_host_rate(const BenchCircuit& circuit, std::string& error) {
    SimHost host{};
    host.optimize = false;
    BufferTable buffers{};
    SplitFigures steps{};
    std::optional<double> seconds{};
    const GeneratedSource source = circuit_source(circuit, buffers, steps);
    error = source.error;
    if (error.empty()) {
        const CompilerOutput fast = compile_simulation(source.text, host.runtime->table);
        error = fast.error;
        host.first_thread = false;
        if (error.empty()) error = start_compiled_program(host, fast);
        if (error.empty()) seconds = run_on(host, circuit.run_cycles);
        if (error.empty() && !seconds) error = "the bare host's run never ended";
    }
    end_simulation(host);
    release_all_buffers(buffers);
    if (!seconds) return std::nullopt;
    return double(circuit.run_cycles) / *seconds;
}

// Each round runs both paths, one right after the other, the first of them changing from round to round; the
// ratio is the median of the rounds' own ratios, so that a load that changes between rounds falls on both.
void bench_game_path(benchmark::State& state, const BenchEntry& entry) {
    const BenchCircuit circuit = entry.make();
    std::vector<double> worker{}, bare{}, ratios{};
    for (auto _ : state) {
        std::string error{};
        std::optional<double> worker_rate{}, bare_rate{};
        const bool worker_first = worker.size() % 2 == 0;
        for (int turn = 0; turn < 2 && error.empty(); ++turn) {
            if ((turn == 0) == worker_first) {
                worker_rate = worker_path_rate(circuit, error);
            } else {
                bare_rate = bare_host_rate(circuit, error);
            }
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(double(circuit.run_cycles) / *worker_rate);
        worker.push_back(*worker_rate);
        bare.push_back(*bare_rate);
        ratios.push_back(*worker_rate / *bare_rate);
    }
    state.counters["components"] = double(circuit.components);
    state.counters["worker_cycles_per_s"] = median(worker);
    state.counters["bare_cycles_per_s"] = median(bare);
    state.counters["worker_per_bare"] = median(ratios);
    state.counters["worker_per_bare_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["worker_per_bare_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["load_average"] = load_average();
}

void register_game_path(const BenchEntry& entry, int64_t iterations) {
    benchmark::RegisterBenchmark(("game_path/" + entry.name).c_str(), bench_game_path, entry)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// ---- the split program against the whole one ----

// A board's program as the game compiles it, its segments bounded and its C text in parts, and the same text
// compiled in one piece (SIMLANG_COMPILE_WHOLE), each run from its reset on a bare host with its state read at
// the sampled cycles: the digests must agree. Figures: each start's time (the compile and the thread's start)
// and the process's peak resident memory.
void bench_split_check(benchmark::State& state, const std::function<Schematic()>& make, int64_t cycles) {
    sim_circuits::OrderedCircuit circuit{};
    std::string error = sim_circuits::order_circuit(make(), circuit);
    std::vector<int64_t> stored{};
    for (size_t i = 0; i < circuit.order.components.size(); ++i) {
        const Component& component = circuit.order.components[i];
        if (!component.is_late_version && sim_circuits::is_state_kind(component.kind)) stored.push_back(int64_t(i));
    }
    const std::string text = error.empty() ? sim_circuits::circuit_program(circuit, "").text : "";
    sim_circuits::BareRun run{};
    uint64_t digests[2] = {0, 0};
    double start_seconds[2] = {0, 0};
    for (auto _ : state) {
        for (int whole = 0; whole < 2 && error.empty(); ++whole) {
            const Clock::time_point began = Clock::now();
            error =
                sim_circuits::start_program(run, text, whole ? sim_circuits::tier_fast_whole : sim_circuits::tier_fast);
            start_seconds[whole] = seconds_since(began);
            if (error.empty()) error = sim_circuits::run_sampling_state(run, circuit, stored, cycles, digests[whole]);
            sim_circuits::end_program(run);
        }
        state.SetIterationTime(start_seconds[0] + start_seconds[1]);
    }
    sim_circuits::release_circuit(circuit);
    if (error.empty() && digests[0] != digests[1]) error = "the split program's state differs from the whole one's";
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["state_words"] = double(stored.size());
    state.counters["sampled_cycles"] = double(cycles);
    state.counters["split_start_ms"] = 1000 * start_seconds[0];
    state.counters["whole_start_ms"] = 1000 * start_seconds[1];
    state.counters["load_average"] = load_average();
    add_peak_memory(state);
}

void register_split_check(const std::string& name, std::function<Schematic()> make, int64_t cycles) {
    benchmark::RegisterBenchmark(("split_check/" + name).c_str(), bench_split_check, make, cycles)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// The campaign's sandbox level, with a script of its own in a scratch campaign folder.
void set_up_sandbox(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "campaign" / LEVEL_ID);
    std::ofstream(folder / "campaign" / LEVEL_ID / "test.si") << "// the sandbox checks nothing\n";
    campaign_name = (folder / "campaign").string();
    Level level{};
    level.level_id = LEVEL_ID;
    campaign.levels[LEVEL_ID] = level;
    loaded_level = LEVEL_ID;
    global_save_level_path = folder.string() + "/";
    global_save_schematic_path = folder.string() + "/";
    global_save_arch_path = (folder / "circuit").string() + "/";
    main_thread.model_ctx.no_save = true;
}

}  // namespace
}  // namespace korvella

int main(int argc, char** argv) {
    using namespace korvella;
    program_path = argv[0];
    std::string first_build{};
    if (argc > 1 && std::string(argv[1]).rfind("--first-build=", 0) == 0) {
        first_build = std::string(argv[1]).substr(std::strlen("--first-build="));
        argc = 1;
    }
    benchmark::Initialize(&argc, argv);
    keep_freed_memory();
    // As the game does: a board's first build is readied while it loads.
    main_thread.model_ctx.board_read = ready_first_build;
    if (!init_shared_areas()) return 1;
    load_compiler(SIMLANG_LIBRARY_PATH);
    set_command_setting(ctl_cycle_speed_ms, -1);
    // One sandbox per process: a benchmark run beside another must not find its folder removed by the other.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvella_build_bench_" + std::to_string(::getpid()));
    set_up_sandbox(folder);
    register_edit_circuits();
    if (!first_build.empty()) {
        const int status = run_first_build(first_build);
        std::filesystem::remove_all(folder);
        return status;
    }
    if (argc > 1) {
        const std::string path = argv[1];
        register_circuit({std::filesystem::path(path).filename().string(), [path] { return file_circuit(path); }}, 3);
        register_game_path({std::filesystem::path(path).filename().string(), [path] { return file_circuit(path); }}, 8);
    } else {
        register_tiers({"random_bits_2000", [] { return random_bit_circuit(2'000, 200'000); }}, 3);
        register_tiers({"random_bits_10000", [] { return random_bit_circuit(10'000, 50'000); }}, 3);
        register_tiers({"words_64_2000", [] { return word_circuit(2'000, 100'000); }}, 3);
        register_tiers({"random_bits_100000", [] { return random_bit_circuit(100'000, 2'000); }}, 1);
        register_tiers({"random_bits_250000", [] { return random_bit_circuit(250'000, 500); }}, 1);
        register_tiers({"generated_1000000", [] { return generated_circuit(1'000'000, 100); }}, 1);
        register_tiers({"generated_2000000", [] { return generated_circuit(2'000'000, 100); }}, 1);
        register_game_path({"random_bits_2000", [] { return random_bit_circuit(2'000, 200'000); }}, 8);
        register_game_path({"random_bits_10000", [] { return random_bit_circuit(10'000, 50'000); }}, 8);
        register_game_path({"words_64_2000", [] { return word_circuit(2'000, 100'000); }}, 8);
        register_split({"small", small_circuit}, 7);
        register_split({"generated_1000", [] { return generated_circuit(1'000, 10'000); }}, 7);
        register_split({"generated_10000", [] { return generated_circuit(10'000, 10'000); }}, 5);
        register_split({"generated_100000", [] { return generated_circuit(100'000, 2'000); }}, 3);
        register_split({"generated_250000", [] { return generated_circuit(250'000, 500); }}, 1);
        register_split({"generated_1000000", [] { return generated_circuit(1'000'000, 100); }}, 1);
        register_split({"generated_2000000", [] { return generated_circuit(2'000'000, 100); }}, 1, false);
        for (const int64_t size : {int64_t(100'000), int64_t(1'000'000), int64_t(2'000'000)}) {
            register_split_check(
                "generated_" + std::to_string(size), [size] { return sim_circuits::generated_circuit(size); },
                size >= 1'000'000 ? 200 : 2'000);
        }
        // The routed boards' steps: their ordering walks long wires, and their texts are cut differently.
        for (const EditCircuit& entry : edit_circuits) {
            if (entry.name == "routed_10000") register_split({entry.name, entry.make}, 5);
            if (entry.name == "routed_100000") register_split({entry.name, entry.make}, 3);
        }
        register_circuit({"small", small_circuit}, 3);
        register_circuit({"generated_10000", [] { return generated_circuit(10'000, 10'000); }}, 3);
        register_circuit({"generated_100000", [] { return generated_circuit(100'000, 2'000); }}, 2);
        register_circuit({"generated_250000", [] { return generated_circuit(250'000, 500); }}, 1);
        register_circuit({"generated_1000000", [] { return generated_circuit(1'000'000, 100); }}, 1);
        register_circuit({"generated_2000000", [] { return generated_circuit(2'000'000, 100); }}, 1);
        for (const EditCircuit& entry : edit_circuits) {
            register_board_step("ordering", bench_ordering, entry, entry, 31, 7);
            register_board_step("text", bench_text, entry, BenchEntry{entry.name, entry.make}, 60, 15);
            register_board_step("front_end", bench_front_end, entry, entry, 31, 9);
        }
        for (const EditCircuit& entry : edit_circuits) register_lookups(entry);
        for (const EditCircuit& entry : edit_circuits) {
            const int64_t size = entry.shape.components;
            register_edits(entry, size >= 1'000'000 ? 3 : size >= 100'000 ? 5 : 10);
        }
        for (const EditCircuit& entry : edit_circuits) {
            if (entry.shape.components <= 10'000) register_burst(entry, BURST);
            if (entry.name == "routed_10000") register_burst(entry, PAUSES);
        }
        for (const EditCircuit& entry : edit_circuits) register_undo(entry, entry.shape.components >= 100'000 ? 3 : 5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& row : split_table) std::printf("%s\n", row.c_str());
    std::filesystem::remove_all(folder);
    return 0;
}
