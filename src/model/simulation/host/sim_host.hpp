// sim_host: turns a simulation program text into running machine code. It
// compiles the text with the compiler library (or takes the code kept from a
// program of the same text), places the code in executable memory and runs it
// on the simulation thread, of which at most one exists;
// it replaces that thread for every new program and forwards run commands.
// Everything here runs on the build worker thread but the simulation thread's
// body; the two meet only in the shared areas.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/simulator_types.hpp"
#include "model/simulation/host/compiled_programs.hpp"
#include "model/simulation/host/optimizing_tier.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "native/executable_code.hpp"
#include "native/sized_thread.hpp"
#include "simlang/simlang.h"

namespace korvella {

// How many 1 ms sleeps a wait for the simulation lasts, after its first millisecond in short steps, before it
// gives up.
inline constexpr int64_t SYNC_WAIT_LIMIT = 10'000;
inline constexpr const char* SIM_NEVER_SYNCS = "Sim never syncs!";

// The simulation thread's stack: what the program needs (the compiler measures it), room for
// recursive level-script functions to go deeper than once, and room for what the thread keeps at
// the top of its stack (its own data, the host's frames above the program). The program is then
// given what the thread really has below the host's frames. A program that needs more than the
// limit is refused.
inline constexpr uint64_t SIM_RECURSION_STACK_BYTES = uint64_t(1) << 20;
inline constexpr uint64_t SIM_THREAD_RESERVE_BYTES = uint64_t(1) << 20;
inline constexpr uint64_t SIM_HOST_FRAMES_BYTES = uint64_t(64) << 10;
inline constexpr uint64_t SIM_STACK_LIMIT_BYTES = uint64_t(1) << 30;

// Unprefixed names, hence scoped.
enum class SimulatorRequestKind : uint8_t { compile_and_run = 0, sim_do = 1 };

struct SimulatorRequest {
    SimulatorRequestKind kind = SimulatorRequestKind::compile_and_run;
    std::string code{};                    // compile_and_run: the whole program text
    SimCommand command = SimCommand::run;  // sim_do
    int64_t target_cycle = 0;              // sim_do
};

// The table compiled programs call through; its address is compiled into them,
// so it stays where it is for as long as the host lives.
struct SimRuntime {
    SimlangRuntime table{};
    std::atomic<bool> finished{true};  // the last program has returned (or none started)
    // Why the last program ended on its own fault; written on the simulation thread before
    // `finished`, read after it.
    std::string fault{};
};

std::unique_ptr<SimRuntime> make_sim_runtime();

// A program just started, kept until the build's answer has gone: keeping its code by its text and starting the
// optimizing tier need not delay the answer.
struct StartedProgram {
    SharedText text{};
    CompilerOutput fast{};
    std::vector<CompilerOutput> optimized{};  // kept from an earlier run of the same text
    bool compiled = false;                    // compiled for this request: its code is not kept yet
    bool optimize = false;                    // it runs, and the host compiles programs again
};

// What the build worker keeps of the host between requests. A running thread
// must be ended (end_simulation) before the record goes.
struct SimHost {
    bool first_thread = true;              // no compile-and-run request handled yet
    int64_t sync_limit = SYNC_WAIT_LIMIT;  // in 1 ms sleeps
    uint64_t stack_limit = SIM_STACK_LIMIT_BYTES;
    SizedThread sim_thread{};
    bool ended_by_host = false;  // the host quit or stopped the program of sim_thread
    bool optimize = true;        // a started program is compiled again by the optimizing tier
    std::unique_ptr<SimRuntime> runtime = make_sim_runtime();
    CompiledPrograms compiled{};  // compiled for `runtime`'s table; outlives the optimizing compile that adds to it
    OptimizingTier optimizing{};  // after `runtime`, whose table its compile reads: it goes first
    std::optional<StartedProgram> started_program{};  // compile_and_start's, until keep_and_optimize
};

// What the simulation thread starts from; the thread owns the code.
struct SimStartRecord {
    ExecutableCode code{};
    uint32_t entry = 0;
    SimRuntime* runtime = nullptr;
};

// Requests. Each returns "" or the text for the player: a compile error, a program
// too large to start or that could not be started, "The simulation stopped: ..."
// when the program has ended on its own fault, or "Sim never syncs!" when a
// simulation did not take its command in time (it has then been stopped). A
// request of the wrong kind throws InternalError.
std::string handle_request_compile_and_run(SimHost& host, SimulatorRequest request);
// The compile-and-run in two halves, for a caller that answers in between: the compile (or the code kept for
// the text) and the start, then keeping the code and the optimizing tier's compile (nothing when no program
// was started since the last call). A compile_and_start before the second half keeps the code of the program
// before, without its optimizing compile.
std::string compile_and_start(SimHost& host, SimulatorRequest request);
void keep_and_optimize(SimHost& host);
std::string handle_request_do(SimHost& host, const SimulatorRequest& request);
// The second half of a compile-and-run: starts compiled code as the simulation once the old one has ended
// (end_simulation) and waits for it to take its first command. A program with segments gets stack for
// optimized segments in place of its own (optimizing_tier).
std::string start_compiled_program(SimHost& host, const CompilerOutput& output);

// Waiting: returns once the simulation has taken the newest command, or at once
// when no simulation thread runs; false after stopping a simulation that never took it.
bool wait_until_synced(SimHost& host);
bool is_simulation_running(const SimHost& host);
// "" while the program runs or after the host ended it; else why it ended on its own, for the player.
std::string simulation_failure(const SimHost& host);
// Shutdown: quits the simulation thread, stopping it when it does not quit in time.
void end_simulation(SimHost& host);

// The simulation thread.
void c_jit();  // a place for a breakpoint right before machine code runs
void jit(const ExecutableCode& code, uint32_t entry);
void jit_function(SimStartRecord record);

std::string to_text(SimulatorRequestKind kind);

}  // namespace korvella
