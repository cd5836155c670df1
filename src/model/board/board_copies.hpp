// board_copies: the board's lists copied for a build request or a save, element over element, so that the
// elements of the copy lend their own lists' memory to it. The main thread waits for these copies, so those
// of a large board are made in ranges side by side.
#pragma once

#include <cstddef>
#include <vector>

#include "native/threads.hpp"

namespace korvella {

inline constexpr size_t BOARD_SPLIT_RANGE = 2048;  // records per range at least: a thread costs tens of microseconds
inline constexpr size_t BOARD_SPLIT_THREADS = 4;   // more threads gain little on a copy bound by memory

// `to` ends as long as `from`, each element assigned with `assign(to[k], from[k])`.
template <typename Element, typename Assign>
void assign_board_list(std::vector<Element>& to, const std::vector<Element>& from, const Assign& assign) {
    to.resize(from.size());
    on_ranges(from.size(), BOARD_SPLIT_RANGE, BOARD_SPLIT_THREADS, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) assign(to[k], from[k]);
    });
}

template <typename Element>
void assign_board_list(std::vector<Element>& to, const std::vector<Element>& from) {
    assign_board_list(to, from, [](Element& copy, const Element& original) { copy = original; });
}

}  // namespace korvella
