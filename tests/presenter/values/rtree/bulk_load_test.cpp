#include "presenter/values/rtree/bulk_load.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "presenter/values/rtree/tree_check.hpp"

namespace korvella {
namespace {

using rtree_test::boxed;
using rtree_test::check_tree;
using rtree_test::leaf_values;
using Entry = LeafEntry<int>;

// n unit boxes along a diagonal, valued by input position.
std::vector<Entry> diagonal(int n) {
    std::vector<Entry> items;
    for (int i = 0; i < n; ++i) items.push_back(boxed(2.0f * i, 2.0f * i + 1, 2.0f * i, 2.0f * i + 1, i));
    return items;
}

TEST(TreeHeight, SmallestHeightWhoseChunksHoldTheEntries) {
    const std::pair<int64_t, int64_t> cases[] = {{1, 0},  {4, 0},  {5, 1},   {16, 1}, {17, 2},
                                                 {64, 2}, {65, 3}, {256, 3}, {257, 4}};
    for (auto [n, h] : cases) EXPECT_EQ(tree_height(n), h) << n;
}

// x low bounds 3, 1, 3, 0: ascending, the two 3s in input order.
TEST(LoadRsTree, UpToFourEntriesMakeOneLeafInXOrder) {
    const std::vector<Entry> items{boxed(3, 4, 0, 1, 0), boxed(1, 9, 0, 1, 1), boxed(3, 3, 5, 6, 2),
                                   boxed(0, 1, 0, 1, 3)};
    const std::vector<std::vector<int>> expected{{0}, {1, 0}, {1, 0, 2}, {3, 1, 0, 2}};
    for (size_t n = 1; n <= 4; ++n) {
        RStarTree<int> t =
            load_rs_tree(std::vector<Entry>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n)), 40);
        EXPECT_EQ(t.root->kind, NodeKind::Leaf);
        EXPECT_EQ(t.root->level, 0);
        EXPECT_EQ(leaf_values(*t.root), expected[n - 1]);
    }
}

TEST(LoadRsTree, FillFortyGivesMTwoAndPOne) {
    RStarTree<int> t = load_rs_tree(diagonal(3), 40);
    EXPECT_EQ(t.M, 4);
    EXPECT_EQ(t.m, 2);
    EXPECT_EQ(t.p, 1);
    EXPECT_THROW(load_rs_tree(diagonal(3), 75), InternalError);
    EXPECT_THROW(load_rs_tree(std::vector<Entry>{}, 40), InternalError);
    EXPECT_THROW(load_rs_tree(std::vector<Entry>{boxed(1, 0, 0, 1, 0)}, 40), InternalError);
}

// Stacked on y in the input order 6, 100, 0, 4, 2: splitting by x (input order) costs 101 + 1, by y low
// 7 + 1, so y low wins and the box at 100, last in that order, is alone.
TEST(LoadRsTree, FiveEntriesSplitAlongTheCheapestKey) {
    std::vector<Entry> items;
    for (int y : {6, 100, 0, 4, 2})
        items.push_back(boxed(0, 1, static_cast<float>(y), y + 1.0f, static_cast<int>(items.size())));
    RStarTree<int> t = load_rs_tree(items, 40);
    ASSERT_EQ(t.root->level, 1);
    ASSERT_EQ(t.root->n_entry, 2);
    EXPECT_EQ(leaf_values(*t.root->children[0].node), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(leaf_values(*t.root->children[1].node), std::vector<int>{1});
    EXPECT_EQ(t.root->children[0].box, (Box{{{0, 1}, {0, 7}}}));
    check_tree(t, 5, 1);
}

// Equal boxes: every key costs the same, so key 0 (input order at equal bounds) and the first boundary win.
TEST(LoadRsTree, TiesGoToTheLowestKeyAndInputOrder) {
    std::vector<Entry> items;
    for (int v = 0; v < 5; ++v) items.push_back(boxed(0, 1, 0, 1, v));
    RStarTree<int> t = load_rs_tree(items, 40);
    EXPECT_EQ(leaf_values(*t.root->children[0].node), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(leaf_values(*t.root->children[1].node), std::vector<int>{4});
}

TEST(LoadRsTree, SixteenFillFourLeavesAndSeventeenAddALevel) {
    RStarTree<int> sixteen = load_rs_tree(diagonal(16), 40);
    ASSERT_EQ(sixteen.root->level, 1);
    ASSERT_EQ(sixteen.root->n_entry, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(leaf_values(*sixteen.root->children[static_cast<size_t>(k)].node),
                  (std::vector<int>{4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3}));
    }
    check_tree(sixteen, 16);

    RStarTree<int> seventeen = load_rs_tree(diagonal(17), 40);
    ASSERT_EQ(seventeen.root->level, 2);
    ASSERT_EQ(seventeen.root->n_entry, 2);
    const Node<int>& second = *seventeen.root->children[1].node;
    EXPECT_EQ(second.kind, NodeKind::Internal);
    ASSERT_EQ(second.n_entry, 1);
    EXPECT_EQ(leaf_values(*second.children[0].node), std::vector<int>{16});
    check_tree(seventeen, 17, 1);
}

TEST(LoadRsTree, EveryLoadedEntryIsFoundAtItsCorners) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 60);
    std::vector<Entry> items;
    for (int v = 0; v < 300; ++v) {
        const float x = static_cast<float>(coordinate(random));
        const float y = static_cast<float>(coordinate(random));
        items.push_back(boxed(x, x + coordinate(random) % 4, y, y + coordinate(random) % 4, v % 40));
    }
    RStarTree<int> t = load_rs_tree(items, 40);
    check_tree(t, 300, 1);
    for (const Entry& e : items) {
        rtree_test::expect_same_hits(t, items, {e.box[0].a, e.box[1].a});
        rtree_test::expect_same_hits(t, items, {e.box[0].b, e.box[1].b});
    }
}

// Nine entries in chunks of four: prefix unions after chunks 0 and 1, suffix unions from chunks 1 and 2.
TEST(ComputeBoundingBoxes, PrefixAndSuffixUnionsOfTheChunks) {
    std::vector<Box> boxes;
    for (int i = 0; i < 9; ++i) boxes.push_back(Box{{{1.0f * i, 1.0f * i + 1}, {0, 1}}});
    TgsGroup group = sorted_group(boxes);
    const ChunkBoxes chunks = compute_bounding_boxes(group[0], 4);
    EXPECT_EQ(chunks.left, (std::vector<Box>{Box{{{0, 4}, {0, 1}}}, Box{{{0, 8}, {0, 1}}}}));
    EXPECT_EQ(chunks.right, (std::vector<Box>{Box{{{4, 9}, {0, 1}}}, Box{{{8, 9}, {0, 1}}}}));
    TgsList scratch;
    EXPECT_EQ(split_on_key(group[1], 0, TgsKey{5.0f, 5, 5}, scratch), 5);
    EXPECT_EQ(group[1][5].index, 5);
}

// Entries of equal y bounds in reverse x order: a split on x moves the low x to the front of the y list,
// each side in its y order (by input position on ties).
TEST(SplitOnKey, KeepsEachSidesOrderInPlace) {
    std::vector<Box> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(Box{{{5.0f - i, 6.0f - i}, {0, 1}}});
    TgsGroup group = sorted_group(boxes);
    TgsList scratch;
    EXPECT_EQ(split_on_key(group[2], 0, TgsKey{2.0f, 3, 2}, scratch), 2);
    std::vector<int64_t> order;
    for (const TgsEntry& entry : group[2]) order.push_back(entry.index);
    EXPECT_EQ(order, (std::vector<int64_t>{4, 5, 0, 1, 2, 3}));
}

}  // namespace
}  // namespace korvella
