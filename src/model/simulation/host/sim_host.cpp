#include "model/simulation/host/sim_host.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <thread>

#include "model/core/added_texts.hpp"
#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"

namespace korvella {

namespace {

void release_and_report(ExecutableCode& code) {
    std::string error = release_code(code);
    if (!error.empty()) log(error);
}

constexpr auto POLL_STEP = std::chrono::milliseconds(1);
constexpr int64_t POLL_STEP_NS = 1'000'000;
// A new program takes its first command within microseconds, and an idle one quits within its own 1 ms
// sleep: the first millisecond of a wait looks in short steps, so a build does not wait a whole step for each.
constexpr auto SHORT_POLL_STEP = std::chrono::microseconds(50);
constexpr int64_t SHORT_POLLS = 20;

// The pause after the `count`th look of a wait; a wait gives up after `sync_limit` pauses of POLL_STEP.
void poll_pause(int64_t count) { std::this_thread::sleep_for(count < SHORT_POLLS ? SHORT_POLL_STEP : POLL_STEP); }

bool wait_is_over(const SimHost& host, int64_t count) { return count > host.sync_limit + SHORT_POLLS; }

bool is_stop_requested(const SimlangRuntime& table) {
    return __atomic_load_n(&table.stop_requested, __ATOMIC_ACQUIRE) != 0;
}

void set_stop_requested(SimlangRuntime& table, bool stop) {
    __atomic_store_n(&table.stop_requested, stop ? 1 : 0, __ATOMIC_RELEASE);
}

int64_t runtime_clock_ns(void*) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// In short steps, so that a stop request never waits for a long sleep of a script.
void runtime_sleep_ns(void* context, int64_t nanoseconds) {
    const SimlangRuntime& table = static_cast<SimRuntime*>(context)->table;
    while (nanoseconds > 0 && !is_stop_requested(table)) {
        int64_t step = std::min(nanoseconds, POLL_STEP_NS);
        std::this_thread::sleep_for(std::chrono::nanoseconds(step));
        nanoseconds -= step;
    }
}

// Kept for the build's answer; the program returns right after.
void runtime_report_fault(void* context, const char* text, int64_t length) {
    SimRuntime& runtime = *static_cast<SimRuntime*>(context);
    runtime.fault.assign(text, size_t(std::max<int64_t>(length, 0)));
    log("The simulation stopped:", runtime.fault);
}

// An optimizing compile still running is cancelled first, so that it swaps nothing into the next program.
void join_simulation_thread(SimHost& host) {
    cancel_optimizing(host.optimizing);
    join_sized_thread(host.sim_thread);
    release_optimized_code(host.optimizing, host.runtime->table);
    set_stop_requested(host.runtime->table, false);
}

// A stopped program returns at its next loop back-edge, sleep or recursive call.
void stop_simulation_thread(SimHost& host) {
    host.ended_by_host = true;
    set_stop_requested(host.runtime->table, true);
    join_simulation_thread(host);
}

bool wait_for_thread_end(const SimHost& host) {
    for (int64_t count = 0; is_simulation_running(host); ++count) {
        if (wait_is_over(host, count)) return false;
        poll_pause(count);
    }
    return true;
}

void end_simulation_thread(SimHost& host) {
    host.ended_by_host = true;
    send_command(SimCommand::quit_simulation);
    if (!wait_for_thread_end(host)) {
        log("The simulation did not quit; stopping it");
        set_stop_requested(host.runtime->table, true);
    }
    join_simulation_thread(host);
}

// A successful compile never gives these; they would run outside the code.
void check_machine_code(const CompilerOutput& output) {
    if (output.machine_code.empty() || output.machine_code.size() > size_t(INT32_MAX) ||
        output.entry >= output.machine_code.size()) {
        throw RangeError("machine code of " + std::to_string(output.machine_code.size()) + " bytes with its entry at " +
                         std::to_string(output.entry));
    }
}

// A program that needs more stack than any circuit should is refused before a thread is made for it.
std::string check_program_stack(const SimHost& host, uint64_t stack_bytes) {
    if (stack_bytes <= host.stack_limit) return "";
    return translate(TEXT_PROGRAM_STACK_TOO_LARGE,
                     {{"needed", std::to_string(stack_bytes)}, {"available", std::to_string(host.stack_limit)}});
}

void run_simulation_thread(void* record) {
    std::unique_ptr<SimStartRecord> owned(static_cast<SimStartRecord*>(record));
    jit_function(*owned);
}

// The program should have `stack_bytes` below its entry; the thread gets that and room for what it keeps.
std::string start_simulation_thread(SimHost& host, ExecutableCode code, uint32_t entry, uint64_t stack_bytes) {
    host.runtime->fault.clear();
    host.runtime->finished.store(false, std::memory_order_release);
    host.ended_by_host = false;
    auto record = std::make_unique<SimStartRecord>(SimStartRecord{code, entry, host.runtime.get()});
    const std::string refused = start_sized_thread(host.sim_thread, stack_bytes + SIM_THREAD_RESERVE_BYTES,
                                                   run_simulation_thread, record.get());
    if (refused.empty()) {
        record.release();  // the thread owns it now
        return "";
    }
    release_and_report(code);
    host.runtime->finished.store(true, std::memory_order_release);
    log(refused);
    return translate(TEXT_SIMULATION_NOT_STARTED, {{"reason", refused}});
}

// The started program's code kept by its text, when it was compiled for it; the code moves into the kept ones.
void keep_started_code(StartedProgram& program, CompiledPrograms& kept) {
    if (program.compiled) keep_compiled(kept, program.text, std::move(program.fast));
    program.compiled = false;
}

std::string kind_mismatch(const char* field, SimulatorRequestKind kind) {
    return std::string("field '") + field +
           "' is not accessible for type 'SimulatorRequest' using 'kind = " + to_text(kind);
}

}  // namespace

std::unique_ptr<SimRuntime> make_sim_runtime() {
    auto runtime = std::make_unique<SimRuntime>();
    runtime->table =
        SimlangRuntime{0, runtime.get(), runtime_clock_ns, runtime_sleep_ns, runtime_report_fault, 0, nullptr, nullptr};
    return runtime;
}

std::string compile_and_start(SimHost& host, SimulatorRequest request) {
    // The program before has had no second half: its code is kept, its optimizing compile never begun.
    if (host.started_program) keep_started_code(*host.started_program, host.compiled);
    host.started_program.reset();
    end_simulation(host);
    host.first_thread = false;
    if (request.kind != SimulatorRequestKind::compile_and_run) internal_fault(kind_mismatch("code", request.kind));
    std::optional<CompiledCode> kept = find_compiled(host.compiled, request.code);
    const bool compiled = !kept;
    if (compiled) {
        // Freed beside the compile's first step, ahead of its peak: at a million components some 1 GB, 0.2 s.
        std::jthread freeing{};
        if (std::list<CompiledProgram> outgrown = take_outgrown_programs(host.compiled, request.code.size());
            !outgrown.empty()) {
            freeing = std::jthread([programs = std::move(outgrown)]() mutable { programs.clear(); });
        }
        kept = CompiledCode{compile_simulation(request.code, host.runtime->table), {}};
        if (freeing.joinable()) freeing.join();
        if (!kept->fast.error.empty()) return kept->fast.error;
    }
    const std::string started = start_compiled_program(host, kept->fast);
    host.started_program =
        StartedProgram{std::make_shared<const std::string>(std::move(request.code)), std::move(kept->fast),
                       std::move(kept->optimized), compiled, started.empty() && host.optimize};
    return started;
}

void keep_and_optimize(SimHost& host) {
    if (!host.started_program) return;
    StartedProgram program = std::move(*host.started_program);
    host.started_program.reset();
    FastProgram fast{nullptr, program.fast.layout, program.fast.segments.size(), program.fast.stack_bytes};
    keep_started_code(program, host.compiled);
    if (!program.optimize) return;
    fast.text = std::move(program.text);
    if (program.optimized.empty()) {
        start_optimizing(host.optimizing, host.runtime->table, std::move(fast), &host.compiled);
    } else {
        const std::string refused = offer_optimized(host.optimizing, host.runtime->table, fast, program.optimized);
        if (!refused.empty()) log("The kept optimized code was not used:", refused);
    }
}

std::string handle_request_compile_and_run(SimHost& host, SimulatorRequest request) {
    const std::string started = compile_and_start(host, std::move(request));
    keep_and_optimize(host);
    return started;
}

std::string start_compiled_program(SimHost& host, const CompilerOutput& output) {
    check_machine_code(output);
    const std::string too_large = check_program_stack(host, output.stack_bytes);
    if (!too_large.empty()) return too_large;
    CodePlacement placement = place_code(output.machine_code);
    if (!placement.error.empty()) {
        log(placement.error);
        return placement.error;
    }
    // The new program starts with its last id at 0 and takes whatever command stands there.
    send_command(SimCommand::refresh);
    const uint64_t segment_room = output.segments.empty() ? 0 : segment_stack_room(output.stack_bytes);
    const std::string refused = start_simulation_thread(host, placement.code, output.entry,
                                                        output.stack_bytes + segment_room + SIM_RECURSION_STACK_BYTES);
    if (!refused.empty()) return refused;
    if (!wait_until_synced(host)) return SIM_NEVER_SYNCS;
    return simulation_failure(host);
}

std::string handle_request_do(SimHost& host, const SimulatorRequest& request) {
    if (request.kind != SimulatorRequestKind::sim_do) internal_fault(kind_mismatch("target_cycle", request.kind));
    // A run finds its target in place when it takes the command.
    set_simulation_setting(sim_target_cycle, request.target_cycle);
    send_command(request.command);
    if (!wait_until_synced(host)) return SIM_NEVER_SYNCS;
    return simulation_failure(host);
}

bool wait_until_synced(SimHost& host) {
    for (int64_t count = 0; !host.first_thread && !sim_is_synced() && is_simulation_running(host); ++count) {
        if (wait_is_over(host, count)) {
            log(SIM_NEVER_SYNCS);
            stop_simulation_thread(host);
            return false;
        }
        poll_pause(count);
    }
    return true;
}

bool is_simulation_running(const SimHost& host) {
    return host.sim_thread.joinable && !host.runtime->finished.load(std::memory_order_acquire);
}

std::string simulation_failure(const SimHost& host) {
    if (!host.sim_thread.joinable || host.ended_by_host || is_simulation_running(host)) return "";
    const std::string& fault = host.runtime->fault;
    return translate(TEXT_SIMULATION_STOPPED, {{"reason", fault.empty() ? "it ended without being asked to" : fault}});
}

void end_simulation(SimHost& host) {
    if (!host.first_thread) end_simulation_thread(host);
}

__attribute__((noinline)) void c_jit() { asm volatile(""); }

void jit(const ExecutableCode& code, uint32_t entry) {
    c_jit();
    call_code(code, entry);
}

void jit_function(SimStartRecord record) {
    // The program may use what this thread's stack really has below the frames that call it.
    const size_t room = stack_room_below(__builtin_frame_address(0));
    record.runtime->table.stack_bytes = room > SIM_HOST_FRAMES_BYTES ? room - SIM_HOST_FRAMES_BYTES : 1;
    jit(record.code, record.entry);
    // The program has returned: nothing runs its code any more, and no run goes on.
    release_and_report(record.code);
    set_simulation_setting(sim_running, 0);
    record.runtime->finished.store(true, std::memory_order_release);
}

std::string to_text(SimulatorRequestKind kind) {
    return enum_text(std::array<const char*, 2>{"compile_and_run", "sim_do"}, static_cast<size_t>(kind));
}

}  // namespace korvella
