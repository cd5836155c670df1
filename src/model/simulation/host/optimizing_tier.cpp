/*
 * Compiles a running program again with optimization on a background thread and swaps the result
 * in through a table of segment addresses. Starting cancels the previous compile, makes a fresh
 * swap record and launches a thread that waits out the settle time, compiles in parts and installs
 * them. The swap record is shared by the tier and that thread; its mutex guards state, text, codes
 * and table, and the cancel flag is also read atomically without it. Release the optimized code
 * before starting or offering again, because releasing reaches only the current record.
 */
#include "model/simulation/host/optimizing_tier.hpp"

#include <time.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "model/core/globals.hpp"

namespace korvella {

namespace {

// Why one part's code cannot stand in for its segments of the running program, or "".
std::string misfit(const FastProgram& fast, const CompilerOutput& optimized) {
    if (!optimized.error.empty()) return optimized.error;
    if (optimized.layout != fast.layout || optimized.segments.size() != fast.segment_count) {
        return "its records are laid out differently";
    }
    for (uint32_t offset : optimized.segments) {
        // Checked here because installing adds the offset to the code's start without looking
        // again.
        if (offset != SIMLANG_NO_SEGMENT && offset >= optimized.machine_code.size()) {
            return "a segment lies outside its code";
        }
    }
    // The program's thread has room for what the fast tier needs (start_compiled_program): its own frames down
    // to a segment, then the optimized segment's in the room kept for it.
    if (optimized.stack_bytes > segment_stack_room(fast.stack_bytes))
        return "it needs more stack than the running program";
    return "";
}

// Per segment, the part whose code holds it; -1 where no part or more than one does.
std::vector<int64_t> segment_owners(const std::vector<CompilerOutput>& parts, size_t segment_count) {
    // An owner counts only with exactly one holder: if parts 0 and 1 both hold segment 3, its
    // holder count is 2 and its owner becomes -1.
    std::vector<int64_t> owners(segment_count, -1);
    std::vector<int> holders(segment_count, 0);
    for (size_t part = 0; part < parts.size(); ++part) {
        for (size_t k = 0; k < segment_count && k < parts[part].segments.size(); ++k) {
            if (parts[part].segments[k] == SIMLANG_NO_SEGMENT) continue;
            owners[k] = int64_t(part);
            holders[k] += 1;
        }
    }
    for (size_t k = 0; k < segment_count; ++k) {
        if (holders[k] != 1) owners[k] = -1;
    }
    return owners;
}

// An empty result guarantees that each segment has a valid owner, which install_optimized relies
// on when it indexes by owner.
std::string whole_misfit(const FastProgram& fast, const std::vector<CompilerOutput>& parts) {
    if (parts.empty()) return "no part was compiled";
    for (const CompilerOutput& part : parts) {
        const std::string refused = misfit(fast, part);
        if (!refused.empty()) return refused;
    }
    for (int64_t owner : segment_owners(parts, fast.segment_count)) {
        if (owner < 0) return "its parts do not hold every segment once";
    }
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

// Guards the counts shared by all tiers; separate from the mutex of a swap.
std::mutex census_mutex;
OptimizingCensus census{};

// Counts the calling thread's processor time only, so both ends of a measurement must be taken on
// the same thread.
double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void count_compile_begun() {
    std::lock_guard lock(census_mutex);
    census.begun += 1;
}

// Only a cancelled compile counts as abandoned; a failed one counts as used.
void count_compile_ended(double cpu_seconds, TierState state) {
    std::lock_guard lock(census_mutex);
    census.ended += 1;
    (state == TierState::cancelled ? census.abandoned_cpu_seconds : census.used_cpu_seconds) += cpu_seconds;
}

// The program text once the settle time is over, or nothing when the compile was cancelled before.
SharedText take_settled_text(TierSwap& swap, SettleClock::time_point settled) {
    std::unique_lock lock(swap.mutex);
    // The condition is tested before sleeping and after each wake-up, so an earlier cancel returns
    // at once and a spurious wake-up does not cut the settle time short.
    swap.cancel_signal.wait_until(lock, settled, [&swap] { return swap.cancel != 0; });
    if (swap.cancel != 0) {
        swap.state = TierState::cancelled;
        return nullptr;
    }
    swap.state = TierState::compiling;
    // Moved out under the lock, so a later cancel cannot drop the text while it is being compiled.
    return std::move(swap.text);
}

bool all_ended_well(const std::vector<CompilerOutput>& outputs, size_t parts) {
    return outputs.size() == parts && std::all_of(outputs.begin(), outputs.end(), [](const CompilerOutput& output) {
               return !output.cancelled && output.error.empty();
           });
}

void run_compile(std::thread previous, std::shared_ptr<TierSwap> swap, SimlangRuntime* runtime, FastProgram fast,
                 size_t parts, SettleClock::time_point settled, CompiledPrograms* kept) {
    // Chains the threads, so one tier's compiles never overlap. The settle time runs from the
    // start call and may already be over after this join.
    if (previous.joinable()) previous.join();
    // The text travelled in the swap record, where a cancel can free it early; `fast` arrived
    // without it.
    fast.text = take_settled_text(*swap, settled);
    if (!fast.text) return;
    count_compile_begun();
    const double began = thread_cpu_seconds();
    const OptimizedParts compiled =
        compile_simulation_optimized_parts(*fast.text, *runtime, &swap->cancel, uint32_t(parts));
    const std::vector<CompilerOutput>& outputs = compiled.parts;
    const std::string refused = install_optimized(*swap, *runtime, fast, outputs);
    if (!refused.empty()) log("The optimizing compile was not used:", refused);
    // A cancelled install also returns "", so the outputs are checked as well before they are kept
    // for reuse.
    if (kept != nullptr && refused.empty() && all_ended_well(outputs, parts))
        keep_optimized(*kept, *fast.text, outputs);
    count_compile_ended(compiled.cpu_seconds + thread_cpu_seconds() - began, optimizing_state_of(*swap));
}

}  // namespace

OptimizingTier::~OptimizingTier() {
    // Cancelling first spares the join the rest of the settle time and lets the compile stop
    // early.
    cancel_optimizing(*this);
    if (thread.joinable()) thread.join();
}

void start_optimizing(OptimizingTier& tier, SimlangRuntime& runtime, FastProgram program, CompiledPrograms* kept) {
    if (program.segment_count == 0 || !has_optimizing_tier()) return;
    cancel_optimizing(tier);
    // Must come before the text is moved into the swap record below.
    const size_t parts = optimizing_parts(program.text->size(), program.segment_count, tier.part_text_bytes);
    tier.swap = std::make_shared<TierSwap>();
    tier.swap->text = std::move(program.text);
    // The old thread moves into the new one, which joins it. That leaves `tier.thread` empty for
    // the assignment; assigning over a joinable thread would end the process.
    tier.thread = std::thread(run_compile, std::move(tier.thread), tier.swap, &runtime, std::move(program), parts,
                              SettleClock::now() + tier.settle, kept);
}

std::string offer_optimized(OptimizingTier& tier, SimlangRuntime& runtime, const FastProgram& program,
                            const std::vector<CompilerOutput>& parts) {
    // No thread is started here: the parts are already compiled and are installed on the calling
    // thread.
    cancel_optimizing(tier);
    tier.swap = std::make_shared<TierSwap>();
    return install_optimized(*tier.swap, runtime, program, parts);
}

size_t optimizing_parts(size_t text_bytes, size_t segment_count, size_t part_text_bytes) {
    // Rounds up: 2500 bytes at 1000 per part give 3 parts, and with only 2 segments the result is
    // 2. A part size of 0 means one part.
    const size_t by_text = part_text_bytes == 0 ? 1 : (text_bytes + part_text_bytes - 1) / part_text_bytes;
    return std::max<size_t>(1, std::min(by_text, segment_count));
}

void cancel_optimizing(OptimizingTier& tier) {
    if (tier.swap == nullptr) return;
    {
        // Holding the mutex keeps the flag from being set between the waiting thread's test and
        // its sleep, where the signal would be lost.
        std::lock_guard lock(tier.swap->mutex);
        __atomic_store_n(&tier.swap->cancel, 1, __ATOMIC_RELEASE);
        tier.swap->text.reset();
    }
    tier.swap->cancel_signal.notify_all();
}

void release_optimized_code(OptimizingTier& tier, SimlangRuntime& runtime) {
    // The pointers go before the code and table they lead to. The stores do not wait for a thread
    // already inside a segment, so the program must not be running optimized code here.
    __atomic_store_n(&runtime.segments, nullptr, __ATOMIC_RELEASE);
    __atomic_store_n(&runtime.segments_taken, nullptr, __ATOMIC_RELEASE);
    if (tier.swap == nullptr) return;
    std::lock_guard lock(tier.swap->mutex);
    for (ExecutableCode& code : tier.swap->codes) release_and_log(code);
    tier.swap->codes.clear();
    tier.swap->table.clear();
}

TierState wait_for_optimizing(OptimizingTier& tier) {
    // Waits without cancelling, settle time included; earlier threads have ended too, since each
    // joins its predecessor.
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
                              const std::vector<CompilerOutput>& parts) {
    std::lock_guard lock(swap.mutex);
    const bool cancelled =
        std::any_of(parts.begin(), parts.end(), [](const CompilerOutput& part) { return part.cancelled; });
    // Tested under the mutex that cancelling takes: either the cancel comes first and nothing is
    // published, or the swap is already complete. The empty result keeps a cancel from being
    // logged as a refusal.
    if (cancelled || __atomic_load_n(&swap.cancel, __ATOMIC_ACQUIRE) != 0) {
        swap.state = TierState::cancelled;
        return "";
    }
    swap.error = whole_misfit(fast, parts);
    for (size_t part = 0; part < parts.size() && swap.error.empty(); ++part) {
        CodePlacement placement = place_code(parts[part].machine_code);
        swap.error = placement.error;
        if (swap.error.empty()) swap.codes.push_back(placement.code);
    }
    // All or nothing: one failed placement releases the parts already placed, and the program goes
    // on with its fast code.
    if (!swap.error.empty()) {
        for (ExecutableCode& code : swap.codes) release_and_log(code);
        swap.codes.clear();
        swap.state = TierState::failed;
        return swap.error;
    }
    const std::vector<int64_t> owners = segment_owners(parts, fast.segment_count);
    for (size_t k = 0; k < fast.segment_count; ++k) {
        const auto owner = size_t(owners[k]);
        swap.table.push_back(swap.codes[owner].start + parts[owner].segments[k]);
    }
    // Published last, with release order, so a reader that acquires the pointer sees a full table.
    // The table must not grow or move while the runtime points at it.
    __atomic_store_n(&runtime.segments, static_cast<void*>(swap.table.data()), __ATOMIC_RELEASE);
    swap.state = TierState::swapped;
    return "";
}

}  // namespace korvella
