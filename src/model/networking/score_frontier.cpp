/*
 * Reduces a list of scores to its frontier, picks the best point and turns scores into text.
 * Sorting and picking both compare products made by saturating_product, so very large numbers
 * still compare instead of overflowing.
 */
#include "model/networking/score_frontier.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

namespace korvella {

namespace {

constexpr int64_t MAX_PRODUCT = std::numeric_limits<int64_t>::max();

// A server's numbers are not trusted to stay in range.
int64_t saturating_product(int64_t a, int64_t b) {
    int64_t product = 0;
    // An overflow means neither factor is zero, so the signs alone tell which end of the range to
    // return.
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : MAX_PRODUCT;
    return product;
}

}  // namespace

void clean_frontier(std::vector<Score>& frontier) {
    std::ranges::stable_sort(frontier, [](const Score& a, const Score& b) {
        return std::tuple(a.gate, saturating_product(a.delay, a.cycle)) <
               std::tuple(b.gate, saturating_product(b.delay, b.cycle));
    });
    // `i` is the last point kept. For (gate, delay) of (1, 9), (2, 9), (3, 4), (4, 6), the second
    // and fourth go, as their delays are not below 9 and 4.
    size_t i = 0;
    while (i + 1 < frontier.size()) {
        if (frontier[i].delay > frontier[i + 1].delay) {
            ++i;
        } else {
            frontier.erase(frontier.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
    }
}

Score best_frontier_point(const std::vector<Score>& frontier) {
    Score best{-1, -1, -1};
    int64_t best_product = MAX_PRODUCT;
    for (const Score& point : frontier) {
        const int64_t product = saturating_product(saturating_product(point.gate, point.delay), point.cycle);
        // A gate of -1 marks that nothing is picked yet, so a first point whose product saturated
        // is still taken.
        if (best.gate < 0 || product < best_product) {
            best = point;
            best_product = product;
        }
    }
    return best;
}

std::string score_text(const Score& score) {
    return "(gate: " + std::to_string(score.gate) + ", delay: " + std::to_string(score.delay) +
           ", cycle: " + std::to_string(score.cycle) + ")";
}

std::string frontier_text(const std::vector<Score>& frontier) {
    std::string text = "@[";
    for (size_t i = 0; i < frontier.size(); ++i) {
        if (i > 0) text += ", ";
        text += score_text(frontier[i]);
    }
    return text + "]";
}

}  // namespace korvella
