// rtree: a two-dimensional R*-tree of float boxes, the index in which the board finds the clickable
// widgets under the mouse. Insertion with forced reinsertion and the R* split, deletion with condensing of
// underfull nodes, and the point query, whose depth-first result order callers rely on (they take the first
// widget that accepts). Nodes hold their four slots inline; entries are copied by value. A tree is built
// by the bulk loader (bulk_load) and then changed only here. Main thread only.
//
// `delete` and `union` are C++ keywords: the deletion is `delete_entry` and the box union `union_of`.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/core/errors.hpp"

namespace korvella {

// ---- Constants -----------------------------------------------------------------------------------------------

inline constexpr int64_t CAP = 4;                   // slots per node, of both kinds
inline constexpr size_t REINSERT_LEVEL_COUNT = 32;  // levels a reinsertion can be remembered for

// ---- Boxes and their geometry --------------------------------------------------------------------------------

// One dimension of a box; a <= b always holds.
struct Interval {
    float a = 0.0f;
    float b = 0.0f;
    bool operator==(const Interval&) const = default;
};

// Dimension 0 is the board's x axis, 1 its y axis. Boxes are closed: their edges belong to them.
using Box = std::array<Interval, 2>;
using TreePoint = std::array<float, 2>;  // x, y

// Inline: the loader and the queries call these in their innermost loops.
inline Box union_of(const Box& x, const Box& y) {
    return {
        {{std::min(x[0].a, y[0].a), std::max(x[0].b, y[0].b)}, {std::min(x[1].a, y[1].a), std::max(x[1].b, y[1].b)}}};
}

inline bool intersect(const Box& box, TreePoint point) {
    for (size_t d = 0; d < 2; ++d) {
        if (point[d] > box[d].b || point[d] < box[d].a) return false;
    }
    return true;
}

inline bool intersect(const Box& x, const Box& y) {
    for (size_t d = 0; d < 2; ++d) {
        if (x[d].b < y[d].a || y[d].b < x[d].a) return false;
    }
    return true;
}

// A running product that stops at the first side without length: touching boxes overlap by 0.
inline float overlap(const Box& x, const Box& y) {
    float product = 1.0f;
    for (size_t d = 0; d < 2; ++d) {
        product *= std::min(x[d].b, y[d].b) - std::max(x[d].a, y[d].a);
        if (product <= 0.0f) return 0.0f;
    }
    return product;
}

inline float area(const Box& x) { return (x[0].b - x[0].a) * (x[1].b - x[1].a); }
inline float margin(const Box& x) { return (x[0].b - x[0].a) + (x[1].b - x[1].a); }
inline float enlargement(const Box& x, const Box& e) { return area(union_of(x, e)) - area(x); }
inline TreePoint center(const Box& x) { return {0.5f * (x[0].a + x[0].b), 0.5f * (x[1].a + x[1].b)}; }

// Squared: no root is taken.
inline float distance(TreePoint u, TreePoint v) {
    const float dx = u[0] - v[0];
    const float dy = u[1] - v[1];
    return dx * dx + dy * dy;
}

// 0 equal, -1 below, 1 otherwise (NaN included).
inline int three_way(float x, float y) {
    if (x == y) return 0;
    return x < y ? -1 : 1;
}

// Sort key s (0 to 3) of a box: x low, x high, y low, y high.
inline float bound(const Box& box, int key) {
    const Interval& d = box[static_cast<size_t>(key / 2)];
    return key % 2 == 0 ? d.a : d.b;
}

// ---- Records -------------------------------------------------------------------------------------------------

enum class NodeKind : uint8_t { Leaf = 0, Internal = 1 };

std::string to_text(NodeKind kind);

template <typename V>
struct LeafEntry {
    Box box{};
    V value{};
    bool operator==(const LeafEntry&) const = default;
};

template <typename V>
struct Node;

template <typename V>
struct ChildEntry {
    Box box{};  // the union of the child's used slots
    std::unique_ptr<Node<V>> node{};
};

// Slots 0 to n_entry - 1 are used; the ones above may hold stale copies and are never read.
template <typename V>
struct Node {
    Node* parent = nullptr;  // none for the root; not owning
    int64_t level = 0;       // 0 for leaves, one above its children otherwise
    int64_t n_entry = 0;
    NodeKind kind = NodeKind::Leaf;
    std::array<LeafEntry<V>, CAP> entries{};    // Leaf
    std::array<ChildEntry<V>, CAP> children{};  // Internal
};

// A tree never loaded has no root and is empty; inserting into it makes a root leaf.
template <typename V>
struct RStarTree {
    std::unique_ptr<Node<V>> root{};
    int64_t M = CAP;  // set by the loader, read by nothing here
    int64_t m = 2;    // the least fill of a non-root node
    int64_t p = 1;    // entries a forced reinsertion moves out
};

// One flag per level: set once this insertion has reinserted at that level.
using ReinsertedLevels = std::array<bool, REINSERT_LEVEL_COUNT>;

// ---- Operations ----------------------------------------------------------------------------------------------

// The slot array of a node's kind; the other kind's array is an InternalError.
template <typename V>
std::array<LeafEntry<V>, CAP>& get_entries(Node<V>& node);
template <typename V>
const std::array<LeafEntry<V>, CAP>& get_entries(const Node<V>& node);
template <typename V>
std::array<ChildEntry<V>, CAP>& get_children(Node<V>& node);
template <typename V>
const std::array<ChildEntry<V>, CAP>& get_children(const Node<V>& node);

// The union of a node's used slots, slot 0 first.
template <typename V>
Box covering_box(const Node<V>& node);

// Keeps a copy of the entry; an equal entry already stored is kept too. A bound with a > b (NaN included)
// fails the check "d.a <= d.b".
template <typename V>
void insert(RStarTree<V>& t, const LeafEntry<V>& e);
// Removes one stored entry equal to the argument; false, and nothing changed, when there is none.
template <typename V>
bool delete_entry(RStarTree<V>& t, const LeafEntry<V>& e);
// Copies of every entry whose box holds the point, depth-first in slot order.
template <typename V>
std::vector<LeafEntry<V>> search(const RStarTree<V>& t, TreePoint point);
// The leaf holding an entry equal to the argument, or null.
template <typename V>
Node<V>* find_leaf(const RStarTree<V>& t, const LeafEntry<V>& e);

// Steps of the algorithms, open for tests. The leaf and internal forms of an insertion step are one
// template over the slot type.
template <typename V>
Node<V>* choose_subtree(RStarTree<V>& t, const Box& e, int64_t level);
template <typename T, typename Compare>
void sort_plus(std::array<T, CAP>& a, T& x, Compare c);

}  // namespace korvella

#include "presenter/values/rtree/rtree_algorithms.hpp"
