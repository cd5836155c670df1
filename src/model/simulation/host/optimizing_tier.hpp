// optimizing_tier: the running program compiled again by the optimizing back end, in the background,
// and its segments handed to the program, which takes them between two cycles (simlang.h). Values are
// the same by construction: all state lives in the shared areas and in records both compiles lay out
// alike. The compile begins only once the program has run unchanged for a settle time and runs in the
// optimizer process; a new build cancels a compile that has not finished without waiting for it, and the
// process is ended within milliseconds; a compile that fails, or whose code does not fit the running
// program, is logged and the program runs on with its own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/simulation/host/compiled_programs.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "native/executable_code.hpp"
#include "simlang/simlang.h"

namespace korvella {

// gcc's time and memory grow with what it compiles (some 7 s and 0.5 GB at 10,000 components, about 4 MB of
// text). A larger program is compiled in parts of about this much text each, one after the other, each part its
// share of the segments, after one reading of the whole text (simlang.h: compile_optimized_parts): gcc's memory
// stays bounded however large the circuit, and the whole compile grows as the circuit does.
inline constexpr size_t OPTIMIZING_PART_TEXT_BYTES = size_t(8) << 20;

// How long a program runs unchanged before the optimizing compile begins. A player edits in bursts, a
// build each edit, some tenths of a second apart; a compile begun inside a burst is thrown away by the next
// edit, and until then takes a core and memory bandwidth from the builds. Waiting this long lets bursts pass,
// and is small beside the compile's own time (some 7 s at 10,000 components), so a long run gets the
// optimized code little later.
inline constexpr std::chrono::milliseconds OPTIMIZING_SETTLE_TIME{1'500};

// Unprefixed names, hence scoped.
enum class TierState : uint8_t { none, settling, compiling, swapped, failed, cancelled };

// What the optimized code must match: the program the fast tier runs.
// The room the simulation thread keeps below the fast program's frames for an optimized segment: what the fast
// program needs, and at least SEGMENT_STACK_FLOOR_BYTES, as the fast tier's values share their variables and
// its segments may need far less stack than the optimized code of the same segment.
inline constexpr uint64_t SEGMENT_STACK_FLOOR_BYTES = uint64_t(1) << 20;
inline uint64_t segment_stack_room(uint64_t fast_stack_bytes) {
    return fast_stack_bytes > SEGMENT_STACK_FLOOR_BYTES ? fast_stack_bytes : SEGMENT_STACK_FLOOR_BYTES;
}

struct FastProgram {
    SharedText text{};
    uint64_t layout = 0;
    size_t segment_count = 0;
    uint64_t stack_bytes = 0;
};

// One compile, shared by the build worker and the compile's thread.
struct TierSwap {
    std::mutex mutex{};
    std::condition_variable cancel_signal{};  // wakes a compile that waits out the settle time
    uint64_t cancel = 0;                      // nonzero: give up; read by the compiler while it runs
    TierState state = TierState::settling;
    SharedText text{};  // the program, until the compile takes it; dropped when cancelled before
    // The optimized code, a block per part, and its segment table, kept until the program that may run them
    // has returned.
    std::vector<ExecutableCode> codes{};
    std::vector<const void*> table{};
    std::string error{};  // why it failed
};

struct OptimizingTier {
    std::chrono::milliseconds settle = OPTIMIZING_SETTLE_TIME;  // tests wait less
    size_t part_text_bytes = OPTIMIZING_PART_TEXT_BYTES;        // tests cut smaller programs into parts
    std::shared_ptr<TierSwap> swap{};
    std::thread thread{};  // the newest compile; it waits for the one before it, as one runs at a time
    OptimizingTier() = default;
    OptimizingTier(const OptimizingTier&) = delete;
    OptimizingTier& operator=(const OptimizingTier&) = delete;
    ~OptimizingTier();  // cancels the compile and waits for it
};

// Starts the compile for the program that now runs on `runtime`: it begins `tier.settle` from now, unless
// cancelled before, and after the compile before it has ended. A program without segments has nothing to
// swap, and a library without the tier has nothing to compile with: nothing starts. A compile whose every part
// ended well is kept in `kept` (when given) beside the program's fast code, swapped in or not.
void start_optimizing(OptimizingTier& tier, SimlangRuntime& runtime, FastProgram program,
                      CompiledPrograms* kept = nullptr);
// Offers optimized code compiled before for this very program at once, in place of a compile; "" or why the
// code was not taken (the caller logs it).
std::string offer_optimized(OptimizingTier& tier, SimlangRuntime& runtime, const FastProgram& program,
                            const std::vector<CompilerOutput>& parts);
// Asks the compile to give up and never to swap; returns at once. A compile that has not begun never does;
// the optimizer process of one that has is ended within a few milliseconds; the next compile starts after.
void cancel_optimizing(OptimizingTier& tier);
// Once the program has returned: the runtime's table is cleared and the optimized code released.
void release_optimized_code(OptimizingTier& tier, SimlangRuntime& runtime);
// Waits for the newest compile to end (tests and benchmarks); the state it ended in.
TierState wait_for_optimizing(OptimizingTier& tier);
TierState optimizing_state(const OptimizingTier& tier);

// What the compiles of this process have cost so far, in CPU seconds: those whose code was swapped in or
// failed, and those a newer program made useless. For the benchmarks.
struct OptimizingCensus {
    int64_t begun = 0;  // compiles that got past the settle time
    int64_t ended = 0;
    double used_cpu_seconds = 0;
    double abandoned_cpu_seconds = 0;
};
OptimizingCensus optimizing_census();

// How many parts a program is compiled in: one per OPTIMIZING_PART_TEXT_BYTES (or the tier's own size) of
// text, at most one per segment.
size_t optimizing_parts(size_t text_bytes, size_t segment_count, size_t part_text_bytes);

// Places the optimized code of every part and offers the segments to the program, unless the compile was
// cancelled; "" or why the code was not taken. The caller logs the reason. Every segment must come from
// exactly one part.
std::string install_optimized(TierSwap& swap, SimlangRuntime& runtime, const FastProgram& fast,
                              const std::vector<CompilerOutput>& parts);

}  // namespace korvella
