#pragma once
// threads: how many threads a step of a build may use, and running the step's slices on them. Header only, so
// that libsimlang.so, which links nothing of ours, can use it too.
#include <sched.h>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace korvella {

// The cores this process may run on (its affinity), at least 1.
inline unsigned usable_cores() {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = std::min(cores, unsigned(std::max(1, CPU_COUNT(&set))));
    return cores;
}

// Runs `work(k)` for k in [0, count): k = 0 on this thread, the others each on a thread of its own (on this
// one when no thread can be started). What a call throws is kept for its k.
template <typename Work>
std::vector<std::exception_ptr> on_threads(size_t count, const Work& work) {
    std::vector<std::exception_ptr> errors(count);
    auto guarded = [&](size_t k) {
        try {
            work(k);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<size_t> left;
    for (size_t k = 1; k < count; ++k) {
        try {
            threads.emplace_back(guarded, k);
        } catch (const std::system_error&) {
            left.push_back(k);
        }
    }
    guarded(0);
    for (size_t k : left) guarded(k);
    for (std::thread& t : threads) t.join();
    return errors;
}

// Runs `work(begin, end)` over [0, count) cut into ranges of at least `min_range` elements, at most one per
// usable core and at most `max_ranges`, with `on_threads`; rethrows what the first failing range threw.
template <typename Work>
void on_ranges(size_t count, size_t min_range, size_t max_ranges, const Work& work) {
    const size_t ranges =
        std::max<size_t>(1, std::min({count / std::max<size_t>(1, min_range), max_ranges, size_t(usable_cores())}));
    const std::vector<std::exception_ptr> errors =
        on_threads(ranges, [&](size_t k) { work(count * k / ranges, count * (k + 1) / ranges); });
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

}  // namespace korvella
