// board_copies: passes over the board's component or wire list made in ranges side by side: the copies for the
// build request and for the save, and the scans and writes of one field per element around a build. Each is
// bound by memory (a component record spans a dozen cache lines), which one thread cannot fetch fast enough
// on a large board; small lists stay on the calling thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "native/threads.hpp"

namespace korvella {

inline constexpr size_t BOARD_SPLIT_RANGE = 2048;  // records per range at least: a thread costs tens of microseconds
inline constexpr size_t BOARD_SPLIT_THREADS = 4;   // more threads gain little on a copy bound by memory
// The build's passes around an edit come after the player's pause, with the pool's threads asleep: waking them
// costs more than they gain on a board of 10,000 components and 20,000 wires (measured), and pays on one of
// 100,000 components.
inline constexpr size_t BUILD_PASS_RANGE = 16384;

// `work(begin, end)` over [0, count) in ranges of `min_range` records at least; rethrows what the first failing
// range threw.
template <typename Work>
void on_board_ranges(size_t count, size_t min_range, const Work& work) {
    // Too short for two ranges: walked here, without asking how many cores there are (a system call or two).
    if (count < 2 * min_range) {
        work(size_t{0}, count);
        return;
    }
    on_ranges(count, min_range, BOARD_SPLIT_THREADS, work);
}

// `to` ends as long as `from`, each element assigned with `assign(to[k], from[k])`.
template <typename Element, typename Assign>
void assign_board_list(std::vector<Element>& to, const std::vector<Element>& from, const Assign& assign,
                       size_t min_range = BOARD_SPLIT_RANGE) {
    to.resize(from.size());
    on_board_ranges(from.size(), min_range, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) assign(to[k], from[k]);
    });
}

template <typename Element>
void assign_board_list(std::vector<Element>& to, const std::vector<Element>& from,
                       size_t min_range = BOARD_SPLIT_RANGE) {
    assign_board_list(to, from, [](Element& copy, const Element& original) { copy = original; }, min_range);
}

// The positions k in [0, count) for which `is_picked(k)`, in increasing order, in ranges as the build's passes.
// A throw is that of the lowest position that threw, as in one pass from the start.
template <typename IsPicked>
std::vector<size_t> pick_in_board_ranges(size_t count, const IsPicked& is_picked) {
    std::mutex mutex{};
    std::vector<std::pair<size_t, std::vector<size_t>>> found{};  // per range: its begin and what it picked
    on_board_ranges(count, BUILD_PASS_RANGE, [&](size_t begin, size_t end) {
        std::vector<size_t> picked{};
        for (size_t k = begin; k < end; ++k) {
            if (is_picked(k)) picked.push_back(k);
        }
        const std::lock_guard lock(mutex);
        found.emplace_back(begin, std::move(picked));
    });
    std::sort(found.begin(), found.end());
    std::vector<size_t> picked{};
    for (const auto& [begin, range] : found) picked.insert(picked.end(), range.begin(), range.end());
    return picked;
}

}  // namespace korvella
