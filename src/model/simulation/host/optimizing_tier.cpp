#include "model/simulation/host/optimizing_tier.hpp"

#include <time.h>

#include <optional>
#include <utility>

#include "model/core/globals.hpp"

namespace korvella {

namespace {

// Why optimized code cannot stand in for the running program's segments, or "".
std::string misfit(const FastProgram& fast, const CompilerOutput& optimized) {
    if (!optimized.error.empty()) return optimized.error;
    if (optimized.layout != fast.layout || optimized.segments.size() != fast.segment_count) {
        return "its records are laid out differently";
    }
    for (uint32_t offset : optimized.segments) {
        if (offset >= optimized.machine_code.size()) return "a segment lies outside its code";
    }
    // The program's thread has room for twice what the fast tier needs (start_compiled_program): its own
    // frames down to a segment, then the optimized segment's.
    if (optimized.stack_bytes > fast.stack_bytes) return "it needs more stack than the running program";
    return "";
}

TierState optimizing_state_of(TierSwap& swap) {
    std::lock_guard lock(swap.mutex);
    return swap.state;
}

void release_and_log(ExecutableCode& code) {
    const std::string error = release_code(code);
    if (!error.empty()) log(error);
}

using SettleClock = std::chrono::steady_clock;

std::mutex census_mutex;
OptimizingCensus census{};

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void count_compile_begun() {
    std::lock_guard lock(census_mutex);
    census.begun += 1;
}

void count_compile_ended(double cpu_seconds, TierState state) {
    std::lock_guard lock(census_mutex);
    census.ended += 1;
    (state == TierState::cancelled ? census.abandoned_cpu_seconds : census.used_cpu_seconds) += cpu_seconds;
}

// The program text once the settle time is over, or nothing when the compile was cancelled before.
std::optional<std::string> take_settled_text(TierSwap& swap, SettleClock::time_point settled) {
    std::unique_lock lock(swap.mutex);
    swap.cancel_signal.wait_until(lock, settled, [&swap] { return swap.cancel != 0; });
    if (swap.cancel != 0) {
        swap.state = TierState::cancelled;
        return std::nullopt;
    }
    swap.state = TierState::compiling;
    return std::move(swap.text);
}

void run_compile(std::thread previous, std::shared_ptr<TierSwap> swap, SimlangRuntime* runtime, FastProgram fast,
                 SettleClock::time_point settled) {
    if (previous.joinable()) previous.join();
    std::optional<std::string> text = take_settled_text(*swap, settled);
    if (!text) return;
    fast.text = std::move(*text);
    count_compile_begun();
    const double began = thread_cpu_seconds();
    const CompilerOutput optimized = compile_simulation_optimized(fast.text, *runtime, &swap->cancel);
    const std::string refused = install_optimized(*swap, *runtime, fast, optimized);
    if (!refused.empty()) log("The optimizing compile was not used:", refused);
    count_compile_ended(optimized.cpu_seconds + thread_cpu_seconds() - began, optimizing_state_of(*swap));
}

}  // namespace

OptimizingTier::~OptimizingTier() {
    cancel_optimizing(*this);
    if (thread.joinable()) thread.join();
}

void start_optimizing(OptimizingTier& tier, SimlangRuntime& runtime, FastProgram program) {
    if (program.segment_count == 0 || program.text.size() > OPTIMIZING_TEXT_LIMIT || !has_optimizing_tier()) return;
    cancel_optimizing(tier);
    tier.swap = std::make_shared<TierSwap>();
    tier.swap->text = std::move(program.text);
    tier.thread = std::thread(run_compile, std::move(tier.thread), tier.swap, &runtime, std::move(program),
                              SettleClock::now() + tier.settle);
}

void cancel_optimizing(OptimizingTier& tier) {
    if (tier.swap == nullptr) return;
    {
        std::lock_guard lock(tier.swap->mutex);
        __atomic_store_n(&tier.swap->cancel, 1, __ATOMIC_RELEASE);
        tier.swap->text = std::string{};
    }
    tier.swap->cancel_signal.notify_all();
}

void release_optimized_code(OptimizingTier& tier, SimlangRuntime& runtime) {
    __atomic_store_n(&runtime.segments, nullptr, __ATOMIC_RELEASE);
    __atomic_store_n(&runtime.segments_taken, nullptr, __ATOMIC_RELEASE);
    if (tier.swap == nullptr) return;
    std::lock_guard lock(tier.swap->mutex);
    release_and_log(tier.swap->code);
    tier.swap->code = {};
    tier.swap->table.clear();
}

TierState wait_for_optimizing(OptimizingTier& tier) {
    if (tier.thread.joinable()) tier.thread.join();
    return optimizing_state(tier);
}

TierState optimizing_state(const OptimizingTier& tier) {
    if (tier.swap == nullptr) return TierState::none;
    return optimizing_state_of(*tier.swap);
}

OptimizingCensus optimizing_census() {
    std::lock_guard lock(census_mutex);
    return census;
}

std::string install_optimized(TierSwap& swap, SimlangRuntime& runtime, const FastProgram& fast,
                              const CompilerOutput& optimized) {
    std::lock_guard lock(swap.mutex);
    if (optimized.cancelled || __atomic_load_n(&swap.cancel, __ATOMIC_ACQUIRE) != 0) {
        swap.state = TierState::cancelled;
        return "";
    }
    swap.error = misfit(fast, optimized);
    CodePlacement placement{};
    if (swap.error.empty()) {
        placement = place_code(optimized.machine_code);
        swap.error = placement.error;
    }
    if (!swap.error.empty()) {
        swap.state = TierState::failed;
        return swap.error;
    }
    swap.code = placement.code;
    for (uint32_t offset : optimized.segments) swap.table.push_back(swap.code.start + offset);
    __atomic_store_n(&runtime.segments, static_cast<void*>(swap.table.data()), __ATOMIC_RELEASE);
    swap.state = TierState::swapped;
    return "";
}

}  // namespace korvella
