// tree_check: helpers for the R*-tree tests: boxed entries, the values of a leaf, the tree's invariants
// and a comparison of a point query with a plain list.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "presenter/values/rtree/rtree.hpp"

namespace korvella::rtree_test {

template <typename V = int>
LeafEntry<V> boxed(float x0, float x1, float y0, float y1, V value) {
    return {Box{{{x0, x1}, {y0, y1}}}, value};
}

template <typename V>
std::vector<V> leaf_values(const Node<V>& leaf) {
    std::vector<V> values;
    for (int64_t i = 0; i < leaf.n_entry; ++i) values.push_back(get_entries(leaf)[static_cast<size_t>(i)].value);
    return values;
}

// Parent links, levels, exact covering boxes, fill between min_fill and CAP below the root; returns the
// entry count. The loader may leave nodes below m, down to one entry.
template <typename V>
int64_t check_node(const RStarTree<V>& t, const Node<V>& node, int64_t min_fill) {
    EXPECT_LE(node.n_entry, CAP);
    if (&node != t.root.get()) {
        EXPECT_GE(node.n_entry, min_fill);
    }
    if (node.kind == NodeKind::Leaf) {
        EXPECT_EQ(node.level, 0);
        return node.n_entry;
    }
    int64_t count = 0;
    for (int64_t i = 0; i < node.n_entry; ++i) {
        const ChildEntry<V>& child = get_children(node)[static_cast<size_t>(i)];
        EXPECT_EQ(child.node->parent, &node);
        EXPECT_EQ(child.node->level, node.level - 1);
        EXPECT_EQ(child.box, covering_box(*child.node));
        count += check_node(t, *child.node, min_fill);
    }
    return count;
}

template <typename V>
void check_tree(const RStarTree<V>& t, int64_t expected_count, int64_t min_fill = 2) {
    ASSERT_NE(t.root, nullptr);
    EXPECT_EQ(t.root->parent, nullptr);
    EXPECT_EQ(check_node(t, *t.root, min_fill), expected_count);
}

// The query finds exactly the listed entries whose box holds the point, equal ones as often as listed.
template <typename V>
void expect_same_hits(const RStarTree<V>& t, const std::vector<LeafEntry<V>>& stored, TreePoint point) {
    auto key = [](const LeafEntry<V>& e) {
        return std::tuple{e.box[0].a, e.box[0].b, e.box[1].a, e.box[1].b, e.value};
    };
    auto order = [&](const LeafEntry<V>& l, const LeafEntry<V>& r) { return key(l) < key(r); };
    std::vector<LeafEntry<V>> expected;
    for (const LeafEntry<V>& e : stored) {
        if (intersect(e.box, point)) expected.push_back(e);
    }
    std::vector<LeafEntry<V>> found = search(t, point);
    std::sort(expected.begin(), expected.end(), order);
    std::sort(found.begin(), found.end(), order);
    EXPECT_EQ(found, expected);
}

}  // namespace korvella::rtree_test
