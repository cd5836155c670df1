// optimizing_tier: the running program compiled again by the optimizing back end, in the background,
// and its segments handed to the program, which takes them between two cycles (simlang.h). Values are
// the same by construction: all state lives in the shared areas and in records both compiles lay out
// alike. A new build cancels a compile that has not finished without waiting for it; a compile that
// fails, or whose code does not fit the running program, is logged and the program runs on with its own.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/simulation/host/simlang_loader.hpp"
#include "native/executable_code.hpp"
#include "simlang/simlang.h"

namespace korvella {

// Larger programs are left to the fast tier: the optimizer's time and memory grow with the program (some
// 7 s and 0.5 GB at 10,000 components, about 4 MB of text), and a compile cannot be stopped while gcc runs.
inline constexpr size_t OPTIMIZING_TEXT_LIMIT = size_t(16) << 20;

// Unprefixed names, hence scoped.
enum class TierState : uint8_t { none, compiling, swapped, failed, cancelled };

// What the optimized code must match: the program the fast tier runs.
struct FastProgram {
    std::string text{};
    uint64_t layout = 0;
    size_t segment_count = 0;
    uint64_t stack_bytes = 0;
};

// One compile, shared by the build worker and the compile's thread.
struct TierSwap {
    std::mutex mutex{};
    uint64_t cancel = 0;  // nonzero: give up; read by the compiler while it runs
    TierState state = TierState::compiling;
    std::string text{};   // the program, until the compile takes it; dropped when cancelled before
    // The optimized code and its segment table, kept until the program that may run them has returned.
    ExecutableCode code{};
    std::vector<const void*> table{};
    std::string error{};  // why it failed
};

struct OptimizingTier {
    std::shared_ptr<TierSwap> swap{};
    std::thread thread{};  // the newest compile; it waits for the one before it, as one runs at a time
    OptimizingTier() = default;
    OptimizingTier(const OptimizingTier&) = delete;
    OptimizingTier& operator=(const OptimizingTier&) = delete;
    ~OptimizingTier();  // cancels the compile and waits for it
};

// Starts the compile for the program that now runs on `runtime`. A program without segments has nothing
// to swap, one over OPTIMIZING_TEXT_LIMIT stays on the fast tier, and a library without the tier has nothing
// to compile with: nothing starts.
void start_optimizing(OptimizingTier& tier, SimlangRuntime& runtime, FastProgram program);
// Asks the compile to give up and never to swap; returns at once. A compile already inside gcc runs on to
// its end in the background and its code is dropped; the next compile starts after it.
void cancel_optimizing(OptimizingTier& tier);
// Once the program has returned: the runtime's table is cleared and the optimized code released.
void release_optimized_code(OptimizingTier& tier, SimlangRuntime& runtime);
// Waits for the newest compile to end (tests and benchmarks); the state it ended in.
TierState wait_for_optimizing(OptimizingTier& tier);
TierState optimizing_state(const OptimizingTier& tier);

// Places the optimized code and offers its segments to the program, unless the compile was cancelled;
// "" or why the code was not taken. The caller logs the reason.
std::string install_optimized(TierSwap& swap, SimlangRuntime& runtime, const FastProgram& fast,
                              const CompilerOutput& optimized);

}  // namespace korvella
