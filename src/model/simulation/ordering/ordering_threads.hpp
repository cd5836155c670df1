// ordering_threads: how many threads an ordering run's passes use, and running a pass over a list cut into
// ranges, one range a thread. A pass that runs this way writes only what belongs to its range, or keeps what
// it finds in a list per range that the caller merges in range order, so the run gives the same result with
// any number of threads. Header only; the threads are the shared helper's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <vector>

#include "native/threads.hpp"

namespace korvella {

inline constexpr unsigned MAX_ORDERING_THREADS = 8;
// Below this many components a run stays on one thread: handing out ranges would cost more than they save.
inline constexpr size_t COMPONENTS_PER_ORDERING_THREAD = 2048;

// The threads for a run over this many components: 0 asks for the choice by size and by the cores the process
// may use; any other number is taken as it is (tests), at most MAX_ORDERING_THREADS.
inline unsigned ordering_threads(size_t components, unsigned asked) {
    if (asked != 0) return std::min(asked, MAX_ORDERING_THREADS);
    const size_t by_size = std::max<size_t>(1, components / COMPONENTS_PER_ORDERING_THREAD);
    return static_cast<unsigned>(std::min<size_t>({by_size, usable_cores(), MAX_ORDERING_THREADS}));
}

// The ranges a list of `count` items is cut into: one a thread, at least one item each, at least one range.
inline size_t range_count(unsigned threads, size_t count) {
    return std::max<size_t>(1, std::min<size_t>(threads, count));
}

// Runs `work(range, begin, end)` over [0, count) cut into `ranges` ranges of nearly equal size, range 0 on this
// thread. A range's exception stops only that range; the one of the earliest range is thrown once all have
// ended, as the one thread, stopping at the first, would have thrown it.
template <typename Work>
void run_ranges(size_t ranges, size_t count, const Work& work) {
    if (ranges <= 1) {
        work(size_t{0}, size_t{0}, count);
        return;
    }
    const std::vector<std::exception_ptr> errors =
        on_threads(ranges, [&](size_t k) { work(k, count * k / ranges, count * (k + 1) / ranges); });
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

}  // namespace korvella
