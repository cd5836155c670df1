#include "model/networking/score_frontier.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace korvella {
namespace {

using Frontier = std::vector<Score>;

TEST(CleanFrontier, SortsAndDropsDominatedPoints) {
    Frontier frontier{{3, 5, 1}, {2, 10, 1}, {2, 5, 1}, {4, 4, 1}};
    clean_frontier(frontier);
    EXPECT_EQ(frontier, (Frontier{{2, 5, 1}, {4, 4, 1}}));
    EXPECT_EQ(best_frontier_point(frontier), (Score{2, 5, 1}));
}

TEST(CleanFrontier, EqualGatesSortByDelayTimesCycle) {
    Frontier frontier{{2, 3, 4}, {2, 20, 1}, {2, 5, 2}};  // products 12, 20, 10
    clean_frontier(frontier);
    EXPECT_EQ(frontier, (Frontier{{2, 5, 2}, {2, 3, 4}}));
}

TEST(BestFrontierPoint, EmptyAndTies) {
    EXPECT_EQ(best_frontier_point({}), (Score{-1, -1, -1}));
    // 2·6·1 and 3·4·1 are equal: the earlier point stays.
    EXPECT_EQ(best_frontier_point({{2, 6, 1}, {3, 4, 1}}), (Score{2, 6, 1}));
}

TEST(BestFrontierPoint, ProductsSaturate) {
    const int64_t huge = std::numeric_limits<int64_t>::max() / 2;
    // Both overflow to the same saturated product: the first stays; a small product wins over both.
    EXPECT_EQ(best_frontier_point({{huge, 3, 1}, {huge, 4, 1}}), (Score{huge, 3, 1}));
    EXPECT_EQ(best_frontier_point({{huge, 3, 1}, {1, 2, 3}}), (Score{1, 2, 3}));
    Frontier frontier{{1, huge, 3}, {1, huge, 4}};
    clean_frontier(frontier);  // equal saturated keys keep their order
    EXPECT_EQ(frontier, (Frontier{{1, huge, 3}}));
}

TEST(FrontierText, AsTheLogWritesIt) {
    EXPECT_EQ(score_text({2, 5, 1}), "(gate: 2, delay: 5, cycle: 1)");
    EXPECT_EQ(frontier_text({}), "@[]");
    EXPECT_EQ(frontier_text({{2, 5, 1}, {4, 4, 1}}), "@[(gate: 2, delay: 5, cycle: 1), (gate: 4, delay: 4, cycle: 1)]");
}

}  // namespace
}  // namespace korvella
