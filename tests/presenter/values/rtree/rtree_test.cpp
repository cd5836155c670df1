#include "presenter/values/rtree/rtree.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "presenter/values/rtree/bulk_load.hpp"
#include "presenter/values/rtree/tree_check.hpp"

namespace korvella {
namespace {

using rtree_test::boxed;
using rtree_test::check_tree;
using rtree_test::leaf_values;
using Entry = LeafEntry<int>;

// A unit-high box from x0 to x1 on row y.
Entry row_entry(float x0, float x1, int value, float y = 0.0f) { return boxed(x0, x1, y, y + 1.0f, value); }

TEST(BoxGeometry, ClosedBoxesAndTheirMeasures) {
    const Box a{{{0.0f, 2.0f}, {0.0f, 1.0f}}};
    const Box touching{{{2.0f, 3.0f}, {1.0f, 4.0f}}};
    EXPECT_EQ(union_of(a, touching), (Box{{{0.0f, 3.0f}, {0.0f, 4.0f}}}));
    EXPECT_TRUE(intersect(a, touching));    // a shared corner is enough
    EXPECT_EQ(overlap(a, touching), 0.0f);  // but it has no area
    EXPECT_EQ(overlap(a, Box{{{1.0f, 5.0f}, {0.5f, 5.0f}}}), 0.5f);
    EXPECT_FALSE(intersect(a, Box{{{2.5f, 3.0f}, {0.0f, 1.0f}}}));
    EXPECT_EQ(area(a), 2.0f);
    EXPECT_EQ(margin(a), 3.0f);
    EXPECT_EQ(enlargement(a, touching), 10.0f);
    EXPECT_EQ(center(a), (TreePoint{1.0f, 0.5f}));
    EXPECT_EQ(distance({1.0f, 1.0f}, {4.0f, 5.0f}), 25.0f);  // squared
    EXPECT_EQ(three_way(1.0f, 1.0f), 0);
    EXPECT_EQ(three_way(0.0f, 1.0f), -1);
    EXPECT_EQ(three_way(NAN, 1.0f), 1);
    EXPECT_EQ(to_text(NodeKind::Internal), "Internal");
    EXPECT_EQ(to_text(static_cast<NodeKind>(2)), "");
}

TEST(RStarTree, OneEntryIsFoundOnItsEdgesAndInside) {
    RStarTree<int> t;
    insert(t, boxed(0, 2, 0, 1, 7));
    for (TreePoint inside : {TreePoint{0, 0}, TreePoint{2, 1}, TreePoint{1, 0.5f}}) {
        EXPECT_EQ(search(t, inside), std::vector<Entry>{boxed(0, 2, 0, 1, 7)});
    }
    EXPECT_TRUE(search(t, {2.5f, 0.5f}).empty());
}

TEST(RStarTree, ATreeNeverLoadedIsEmptyAndTakesInsertions) {
    RStarTree<int> t;
    EXPECT_TRUE(search(t, {0, 0}).empty());
    EXPECT_FALSE(delete_entry(t, row_entry(0, 1, 1)));
    insert(t, row_entry(0, 1, 1));
    EXPECT_EQ(t.root->kind, NodeKind::Leaf);
    EXPECT_EQ(t.root->n_entry, 1);
}

TEST(RStarTree, AnEmptiedRootLeafStaysAndTakesTheNextEntry) {
    RStarTree<int> t = load_rs_tree<int>({row_entry(0, 1, 1)}, 40);
    Node<int>* root = t.root.get();
    EXPECT_TRUE(delete_entry(t, row_entry(0, 1, 1)));
    EXPECT_EQ(t.root.get(), root);
    EXPECT_EQ(root->n_entry, 0);
    EXPECT_TRUE(search(t, {0.5f, 0.5f}).empty());
    EXPECT_FALSE(delete_entry(t, row_entry(0, 1, 1)));
    insert(t, row_entry(5, 6, 2));
    EXPECT_EQ(t.root.get(), root);
    EXPECT_EQ(leaf_values(*root), std::vector<int>{2});
}

TEST(RStarTree, EqualEntriesAreKeptTwiceAndDeletedOneByOne) {
    RStarTree<int> t;
    insert(t, row_entry(0, 1, 3));
    insert(t, row_entry(0, 1, 3));
    insert(t, row_entry(1, 2, 4));  // shares the edge x = 1
    EXPECT_EQ(search(t, {1, 0.5f}), (std::vector<Entry>{row_entry(0, 1, 3), row_entry(0, 1, 3), row_entry(1, 2, 4)}));
    EXPECT_FALSE(delete_entry(t, row_entry(0, 1, 99)));  // same box, other value
    EXPECT_TRUE(delete_entry(t, row_entry(0, 1, 3)));
    EXPECT_TRUE(delete_entry(t, row_entry(0, 1, 3)));
    EXPECT_FALSE(delete_entry(t, row_entry(0, 1, 3)));
    EXPECT_EQ(search(t, {1, 0.5f}), std::vector<Entry>{row_entry(1, 2, 4)});
}

TEST(RStarTree, ABadBoxFailsTheBoundCheck) {
    RStarTree<int> t;
    for (const Entry& bad : {boxed(2, 1, 0, 1, 0), boxed(0, 1, 1, 0, 0), boxed(0, NAN, 0, 1, 0)}) {
        try {
            insert(t, bad);
            ADD_FAILURE() << "no check failed";
        } catch (const InternalError& error) {
            EXPECT_EQ(error.expression, "d.a <= d.b");
        }
    }
    EXPECT_EQ(t.root, nullptr);
}

TEST(RStarTree, ReachingTheOtherKindsSlotsIsAFault) {
    Node<int> leaf;
    try {
        get_children(leaf);
        ADD_FAILURE() << "no fault";
    } catch (const InternalError& error) {
        EXPECT_EQ(error.sentence, "field 'children' is not accessible for type 'Node' using 'kind = Leaf'");
    }
    leaf.kind = NodeKind::Internal;
    EXPECT_THROW(get_entries(leaf), InternalError);
}

// x low bounds 20, 0, 30, 10 fill the root leaf; 40 overflows it. The sort on x low puts 0 first, so the
// old leaf keeps (0, 10) and the new one takes (20, 30, 40): the split, never a reinsertion, at the root.
TEST(RStarTree, TheFifthEntrySplitsTheRootLeafWhichStaysInSlotZero) {
    RStarTree<int> t;
    for (int x : {20, 0, 30, 10}) insert(t, row_entry(x, x + 1, x));
    Node<int>* old_leaf = t.root.get();
    insert(t, row_entry(40, 41, 40));
    ASSERT_EQ(t.root->kind, NodeKind::Internal);
    EXPECT_EQ(t.root->level, 1);
    EXPECT_EQ(t.root->parent, nullptr);
    ASSERT_EQ(t.root->n_entry, 2);
    EXPECT_EQ(t.root->children[0].node.get(), old_leaf);
    EXPECT_EQ(leaf_values(*old_leaf), (std::vector<int>{0, 10}));
    EXPECT_EQ(leaf_values(*t.root->children[1].node), (std::vector<int>{20, 30, 40}));
    check_tree(t, 5);
}

// Leaf A holds a0..a3 (its recorded box is x 0..13, y 0..3, centre (6.5, 1.5)), leaf B lies far away.
// The new entry e overflows A: A keeps the four entries nearest its centre and a0, the farthest, goes in
// again, lands in A, and that second overflow splits A into (a0, a1) and (a2, e, a3).
TEST(RStarTree, AnOverflowReinsertsTheFarthestEntryAndTheNextOverflowSplits) {
    const Entry a0 = row_entry(0, 1, 0);
    const Entry a1 = row_entry(3, 4, 1);
    const Entry a2 = row_entry(6, 7, 2);
    const Entry a3 = boxed(12, 13, 0, 3, 3);
    const Entry b0 = row_entry(1000, 1001, 10);
    const Entry b1 = row_entry(1003, 1004, 11);
    const Entry e = row_entry(7, 8, 4);
    RStarTree<int> t = load_rs_tree<int>({a0, a1, a2, a3, b0, b1}, 40);
    ASSERT_EQ(t.root->n_entry, 2);
    Node<int>* leaf_a = t.root->children[0].node.get();
    ASSERT_EQ(leaf_values(*leaf_a), (std::vector<int>{0, 1, 2, 3}));

    insert(t, e);
    ASSERT_EQ(t.root->n_entry, 3);
    EXPECT_EQ(t.root->children[0].node.get(), leaf_a);
    EXPECT_EQ(leaf_values(*leaf_a), (std::vector<int>{0, 1}));
    EXPECT_EQ(leaf_values(*t.root->children[1].node), (std::vector<int>{10, 11}));
    EXPECT_EQ(leaf_values(*t.root->children[2].node), (std::vector<int>{2, 4, 3}));
    check_tree(t, 7);
}

// With room left, a reinsertion alone relieves the overflow. The leaf of x 0..7 keeps the four entries
// nearest its centre 3.5 (x 6..7 ties with x 0..1 and sorts after it), and x 6..7 lands beside x 7.5..8.5.
TEST(RStarTree, AReinsertedEntryMayLandInAnotherLeaf) {
    RStarTree<int> t = load_rs_tree<int>(
        {row_entry(0, 1, 0), row_entry(2, 3, 1), row_entry(4, 5, 2), row_entry(6, 7, 3), row_entry(7.5f, 8.5f, 4)}, 40);
    insert(t, row_entry(3, 4, 5));
    ASSERT_EQ(t.root->n_entry, 2);
    EXPECT_EQ(leaf_values(*t.root->children[0].node), (std::vector<int>{1, 2, 0, 5}));
    EXPECT_EQ(leaf_values(*t.root->children[1].node), (std::vector<int>{4, 3}));
    check_tree(t, 6);
}

// Three leaves under the root; deleting a1 leaves its leaf with a0 alone: the leaf goes, a0 comes back.
// Deleting down to one leaf then shortens the tree to that leaf.
TEST(RStarTree, UnderfullLeavesDissolveAndALoneChildBecomesTheRoot) {
    RStarTree<int> t;
    for (int x : {20, 0, 30, 10, 40}) insert(t, row_entry(x, x + 1, x));
    insert(t, row_entry(100, 101, 100));
    insert(t, row_entry(110, 111, 110));
    insert(t, row_entry(120, 121, 120));  // (20, 30, 40, 100, 110, 120) no longer fit one leaf
    ASSERT_EQ(t.root->n_entry, 3);
    check_tree(t, 8);

    EXPECT_TRUE(delete_entry(t, row_entry(10, 11, 10)));
    EXPECT_EQ(t.root->n_entry, 2);
    EXPECT_EQ(search(t, {0.5f, 0.5f}), std::vector<Entry>{row_entry(0, 1, 0)});
    check_tree(t, 7);

    for (int x : {100, 110, 120}) EXPECT_TRUE(delete_entry(t, row_entry(x, x + 1, x)));
    ASSERT_EQ(t.root->kind, NodeKind::Leaf);
    EXPECT_EQ(t.root->level, 0);
    EXPECT_EQ(t.root->parent, nullptr);
    check_tree(t, 4);
}

// Every box holds the point; results come leaf by leaf, slot by slot. The loader fills the leaves in input
// order; the entry inserted afterwards joins the emptiest subtree, the one of value 16.
TEST(RStarTree, SearchListsDepthFirstInSlotOrder) {
    std::vector<Entry> items;
    for (int v = 0; v < 17; ++v) items.push_back(boxed(0, 1, 0, 1, v));
    RStarTree<int> t = load_rs_tree(items, 40);
    insert(t, boxed(0, 1, 0, 1, -1));
    std::vector<int> found;
    for (const Entry& entry : search(t, {0.5f, 0.5f})) found.push_back(entry.value);
    EXPECT_EQ(found, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1}));
}

TEST(SortPlus, TheExtraEntryHoldsTheSmallestAndTheSlotsSortStably) {
    auto by_tens = [](int l, int r) { return three_way(static_cast<float>(l / 10), static_cast<float>(r / 10)); };
    std::array<int, CAP> a{35, 12, 31, 11};
    int x = 20;
    sort_plus(a, x, by_tens);
    EXPECT_EQ(x, 12);                                      // the first smallest slot
    EXPECT_EQ(a, (std::array<int, CAP>{11, 20, 35, 31}));  // 35 and 31 tie and keep their order
    std::array<int, CAP> tie{15, 30, 40, 50};
    int y = 10;
    sort_plus(tie, y, by_tens);
    EXPECT_EQ(y, 10);  // a tie keeps the extra entry
    EXPECT_EQ(tie, (std::array<int, CAP>{15, 30, 40, 50}));
}

// Random insertions and deletions on a small integer grid, so that boxes touch and repeat, checked after
// every step against a plain list.
TEST(RStarTree, MatchesABruteForceListThroughTenThousandChanges) {
    std::mt19937 random(20240611);
    auto coordinate = [&](int high) { return static_cast<float>(std::uniform_int_distribution<int>(0, high)(random)); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    RStarTree<int> t;
    std::vector<Entry> stored;
    int next_value = 0;
    int deletions = 0;
    for (int step = 0; step < 10000; ++step) {
        const bool grow = stored.empty() || chance(stored.size() < 32 ? 0.65 : 0.35);
        if (grow) {
            Entry e;
            if (!stored.empty() && chance(0.15)) {
                e = stored[std::uniform_int_distribution<size_t>(0, stored.size() - 1)(random)];
            } else {
                const float x = coordinate(24);
                const float y = coordinate(24);
                e = boxed(x, x + coordinate(3), y, y + coordinate(3), next_value++ % 50);
            }
            insert(t, e);
            stored.push_back(e);
        } else if (chance(0.1)) {
            const Entry absent = boxed(0, 1, 0, 1, -1);
            ASSERT_FALSE(delete_entry(t, absent));
        } else {
            const size_t k = std::uniform_int_distribution<size_t>(0, stored.size() - 1)(random);
            ASSERT_TRUE(delete_entry(t, stored[k]));
            stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(k));
            ++deletions;
        }
        SCOPED_TRACE(step);
        check_tree(t, static_cast<int64_t>(stored.size()));
        rtree_test::expect_same_hits(t, stored, {coordinate(28) / 2, coordinate(28) / 2});
        for (const Entry& e : stored) {
            for (TreePoint corner : {TreePoint{e.box[0].a, e.box[1].a}, TreePoint{e.box[0].b, e.box[1].b},
                                     TreePoint{e.box[0].a, e.box[1].b}, TreePoint{e.box[0].b, e.box[1].a}}) {
                std::vector<Entry> hits = search(t, corner);
                ASSERT_NE(std::find(hits.begin(), hits.end(), e), hits.end());
            }
        }
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(deletions, 3000);
}

}  // namespace
}  // namespace korvella
