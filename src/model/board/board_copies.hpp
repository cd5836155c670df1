// board_copies: the board's lists copied for the save after a build, element over element, so that the elements
// of the copy lend their own lists' memory to it. The main thread waits for the copy, so that of a large board
// is made in ranges side by side. (The build request's copy stays on one thread: measured, ranges made it slower,
// its target lists coming fresh from the build worker.)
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
