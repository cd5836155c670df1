// rtree_algorithms: the template bodies of rtree.hpp, which includes this file; include rtree.hpp instead.
#pragma once

#include "presenter/values/rtree/rtree.hpp"

namespace korvella {

namespace rtree_detail {

// The checks' texts keep the tree's own vocabulary ("not (n == nil)").
inline constexpr std::nullptr_t nil = nullptr;

[[noreturn]] void fail_slot_access(const char* field, NodeKind kind);

template <typename V, typename Slot>
inline constexpr bool IS_LEAF_SLOT = std::is_same_v<Slot, LeafEntry<V>>;

template <typename V, typename Slot>
std::array<Slot, CAP>& slots(Node<V>& node) {
    if constexpr (IS_LEAF_SLOT<V, Slot>) {
        return get_entries(node);
    } else {
        return get_children(node);
    }
}

// A child entry's node follows its slot into the node that takes it.
template <typename V, typename Slot>
void adopt(Node<V>* parent, Slot& slot) {
    if constexpr (!IS_LEAF_SLOT<V, Slot>) slot.node->parent = parent;
}

// Starts from a real slot rather than a default box, which is the point (0, 0) and would stretch
// the union: a box from 5 to 6 would become 0 to 6. With count 0 the result is the first box
// alone.
template <typename Slot>
Box group_box(const Slot& first, const Slot* const* rest, int64_t count) {
    Box box = first.box;
    for (int64_t i = 0; i < count; ++i) box = union_of(box, rest[i]->box);
    return box;
}

template <typename V>
size_t slot_of(const Node<V>& parent, const Node<V>* child) {
    const auto& children = get_children(parent);
    for (int64_t i = 0; i < parent.n_entry; ++i) {
        if (children[static_cast<size_t>(i)].node.get() == child) return static_cast<size_t>(i);
    }
    internal_fault("a node is missing from its parent's slots");
}

// Lexicographic order of the choose_subtree keys: a child wins only by being strictly smaller.
inline bool is_better(const std::array<double, 4>& candidate, const std::array<double, 4>& best, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        if (candidate[k] < best[k]) return true;
        if (!(candidate[k] == best[k])) return false;
    }
    return false;
}

// How much more child i would overlap its siblings if its box grew to take in e. Example: x 0 to 2
// growing to 0 to 3 beside a sibling from 2.5 to 4, all with y 0 to 2, adds 0.5 * 2 = 1.
template <typename V>
float overlap_enlargement(const Node<V>& n, size_t i, const Box& e) {
    const auto& children = get_children(n);
    const Box grown = union_of(children[i].box, e);
    float sum = 0.0f;
    for (size_t j = 0; j < static_cast<size_t>(n.n_entry); ++j) {
        if (j == i) continue;
        sum += overlap(grown, children[j].box) - overlap(children[i].box, children[j].box);
    }
    return sum;
}

// The keys of child i, most important first, and how many count at this level.
template <typename V>
std::pair<std::array<double, 4>, size_t> subtree_keys(const Node<V>& n, size_t i, const Box& e) {
    const ChildEntry<V>& child = get_children(n)[i];
    const double fill = static_cast<double>(child.node->n_entry);
    // The children of a level 1 node are leaves, and only there does overlap growth lead the keys.
    // Higher up the fourth slot is filler that the count of 3 keeps from being compared.
    if (n.level == 1) {
        return {{overlap_enlargement(n, i, e), enlargement(child.box, e), area(child.box), fill}, 4};
    }
    return {{enlargement(child.box, e), area(child.box), fill, 0.0}, 3};
}

template <typename V>
size_t best_subtree(const Node<V>& n, const Box& e) {
    size_t best = 0;
    auto [best_keys, count] = subtree_keys(n, 0, e);
    best_keys[0] = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < static_cast<size_t>(n.n_entry); ++i) {
        std::array<double, 4> keys = subtree_keys(n, i, e).first;
        if (is_better(keys, best_keys, count)) {
            best = i;
            best_keys = keys;
        }
    }
    return best;
}

// Declared ahead because the steps call each other in a circle: rsinsert may overflow a node,
// which may re_insert, which calls rsinsert again, and adjust_tree can overflow a parent. The one
// flags array passed through them all ends the circle.
template <typename V>
void adjust_tree(RStarTree<V>& t, Node<V>* n, std::unique_ptr<Node<V>> nn, ReinsertedLevels& flags);

template <typename V, typename Slot>
void rsinsert(RStarTree<V>& t, Slot e, int64_t level, ReinsertedLevels& flags);

// Forced reinsertion of a full node n (never the root) with the extra entry x: n keeps the CAP - p + 1
// entries nearest to the centre of its recorded box, the others go back into the tree nearest first.
template <typename V, typename Slot>
void re_insert(RStarTree<V>& t, Node<V>& n, Slot x, ReinsertedLevels& flags) {
    Node<V>& parent = *n.parent;
    const size_t i = slot_of(parent, &n);
    const TreePoint c = center(get_children(parent)[i].box);
    std::array<Slot, CAP>& s = slots<V, Slot>(n);
    // Afterwards x is the nearest of the five and s holds the other four by rising distance.
    sort_plus(s, x, [&](const Slot& l, const Slot& r) {
        return three_way(distance(center(l.box), c), distance(center(r.box), c));
    });
    const size_t kept = static_cast<size_t>(CAP - t.p);
    n.n_entry = CAP - t.p;
    // With p = 1, slots 0 to 2 stay and the nearest entry goes from x into slot 3, while x
    // receives the farthest. n is full again, so if x comes back to it, the level's flag makes it
    // split.
    std::swap(s[kept], x);
    n.n_entry = CAP - t.p + 1;
    // Renewed before anything is reinserted, so that choose_subtree compares the box n has now,
    // and while i is still right: the insertions below may move the parent's slots.
    get_children(parent)[i].box = covering_box(n);
    // Taken out first, because these slots lie above n_entry and an insertion that lands in n
    // would overwrite them. Empty when p is 1.
    std::vector<Slot> farther;
    for (size_t k = kept + 1; k < static_cast<size_t>(CAP); ++k) farther.push_back(std::move(s[k]));
    rsinsert<V, Slot>(t, std::move(x), n.level, flags);
    for (Slot& entry : farther) rsinsert<V, Slot>(t, std::move(entry), n.level, flags);
}

// An order of the five entries of a split, kept as positions in their pool: `extra` first, then `order`.
// G1(k) is `extra` with the first k positions, G2(k) the rest.
struct SplitArrangement {
    std::array<size_t, CAP> order{0, 1, 2, 3};
    size_t extra = CAP;
};

template <typename Slot>
using SplitPool = std::array<Slot, CAP + 1>;

// Builds both groups' boxes without moving an entry. With k = 1, G1 is extra and order[0], G2 is
// order[1] to order[3]. G2 needs a first entry of its own, so k must stay below CAP.
template <typename Slot>
std::pair<Box, Box> split_group_boxes(const SplitPool<Slot>& pool, const SplitArrangement& a, int64_t k) {
    std::array<const Slot*, CAP> rest{};
    for (size_t q = 0; q < static_cast<size_t>(CAP); ++q) rest[q] = &pool[a.order[q]];
    return {group_box(pool[a.extra], rest.data(), k),
            group_box(*rest[static_cast<size_t>(k)], rest.data() + k + 1, CAP - k - 1)};
}

// Sorts by each bound in turn, each sort starting from the last one's order, and keeps the order that gave
// the smallest sum of the two groups' margins.
template <typename Slot>
SplitArrangement least_margin_arrangement(const SplitPool<Slot>& pool, int64_t m) {
    SplitArrangement a;
    SplitArrangement saved = a;
    float best_margin = std::numeric_limits<float>::infinity();
    for (int key = 0; key < 4; ++key) {
        sort_plus(a.order, a.extra,
                  [&](size_t l, size_t r) { return three_way(bound(pool[l].box, key), bound(pool[r].box, key)); });
        // G1 has k + 1 entries and G2 has CAP - k, so these limits leave both at least m. With m =
        // 2, k runs over 1 and 2, for groups of 2 and 3 or 3 and 2.
        for (int64_t k = m - 1; k <= CAP - m; ++k) {
            const auto [g1, g2] = split_group_boxes(pool, a, k);
            const float sum = margin(g1) + margin(g2);
            if (sum < best_margin) {
                best_margin = sum;
                saved = a;
            }
        }
    }
    return saved;
}

// The first distribution with the least overlap; areas are not compared.
template <typename Slot>
int64_t least_overlap_split(const SplitPool<Slot>& pool, const SplitArrangement& a, int64_t m) {
    int64_t best_k = m - 1;
    float best_overlap = std::numeric_limits<float>::infinity();
    for (int64_t k = m - 1; k <= CAP - m; ++k) {
        const auto [g1, g2] = split_group_boxes(pool, a, k);
        const float o = overlap(g1, g2);
        // Strict, so two distributions that both overlap by 0 leave k at its first value: with m =
        // 2, n keeps two entries and the new node gets three.
        if (o < best_overlap) {
            best_k = k;
            best_overlap = o;
        }
    }
    return best_k;
}

// The R* split of a full node n with the extra entry x: n keeps G1, the new node, which the result owns,
// gets G2.
template <typename V, typename Slot>
std::unique_ptr<Node<V>> rstar_split(RStarTree<V>& t, Node<V>& n, Slot x) {
    // Only the entries that go to the new node are adopted below, so x must already point to n in
    // case it stays.
    adopt(&n, x);
    std::array<Slot, CAP>& low = slots<V, Slot>(n);
    SplitPool<Slot> pool{};
    for (size_t k = 0; k < static_cast<size_t>(CAP); ++k) pool[k] = std::move(low[k]);
    pool[CAP] = std::move(x);
    const SplitArrangement a = least_margin_arrangement(pool, t.m);
    const int64_t best_k = least_overlap_split(pool, a, t.m);

    auto sibling = std::make_unique<Node<V>>();
    sibling->kind = n.kind;
    sibling->level = n.level;
    sibling->parent = n.parent;
    std::array<Slot, CAP>& high = slots<V, Slot>(*sibling);
    low[0] = std::move(pool[a.extra]);
    for (int64_t k = 0; k < best_k; ++k)
        low[static_cast<size_t>(k + 1)] = std::move(pool[a.order[static_cast<size_t>(k)]]);
    n.n_entry = best_k + 1;
    for (int64_t k = best_k; k < CAP; ++k) {
        Slot& moved = high[static_cast<size_t>(k - best_k)];
        moved = std::move(pool[a.order[static_cast<size_t>(k)]]);
        adopt(sibling.get(), moved);
    }
    sibling->n_entry = CAP - best_k;
    return sibling;
}

// The first overflow at a level other than the root's, per top-level insertion, reinserts; later ones
// split. Returns the split-off node, or null after a reinsertion.
template <typename V, typename Slot>
std::unique_ptr<Node<V>> overflow_treatment(RStarTree<V>& t, Node<V>& n, Slot x, ReinsertedLevels& flags) {
    KV_CHECK(n.level < static_cast<int64_t>(REINSERT_LEVEL_COUNT), "a tree this tall cannot remember its reinsertions");
    bool& reinserted = flags[static_cast<size_t>(n.level)];
    if (n.level != t.root->level && !reinserted) {
        // Set before the call, because the entries put back can overflow the same level again;
        // they must then split instead of reinserting without end.
        reinserted = true;
        re_insert<V, Slot>(t, n, std::move(x), flags);
        return nullptr;
    }
    std::unique_ptr<Node<V>> split = rstar_split<V, Slot>(t, n, std::move(x));
    const Node<V>& l2 = *split;
    KV_CHECK(l2.level == n.level, "a split made a node at another level");
    return split;
}

template <typename V, typename Slot>
void rsinsert(RStarTree<V>& t, Slot e, int64_t level, ReinsertedLevels& flags) {
    if constexpr (IS_LEAF_SLOT<V, Slot>) {
        KV_CHECK(level == 0, "an entry goes into a leaf");
    } else {
        KV_CHECK(0 < level, "a child goes into an internal node");
    }
    Node<V>& l = *choose_subtree(t, e.box, level);
    // Done before e is moved away, whether it lands in a free slot or goes to re_insert, which may
    // keep it in this node and sets no parent itself.
    adopt(&l, e);
    if (l.n_entry < CAP) {
        slots<V, Slot>(l)[static_cast<size_t>(l.n_entry)] = std::move(e);
        ++l.n_entry;
        adjust_tree<V>(t, &l, nullptr, flags);
        return;
    }
    std::unique_ptr<Node<V>> split = overflow_treatment<V, Slot>(t, l, std::move(e), flags);
    if (split) {
        const Node<V>& l2 = *split;
        KV_CHECK(l2.level == l.level, "a split made a node at another level");
    }
    // Needed after a reinsertion too, with a null split: re_insert renewed only the box in the
    // node's direct parent, not those further up.
    adjust_tree(t, &l, std::move(split), flags);
}

// Walks from the changed node n to the root, renewing covering boxes and placing the split-off node nn.
template <typename V>
void adjust_tree(RStarTree<V>& t, Node<V>* n, std::unique_ptr<Node<V>> nn, ReinsertedLevels& flags) {
    // clang-format off
    KV_CHECK(not (n == nil), "adjust_tree needs the node that changed");
    // clang-format on
    while (true) {
        // The root is looked up each round, because a reinsertion inside overflow_treatment can
        // put a new root above the old one.
        if (n == t.root.get()) {
            if (!nn) return;
            auto r = std::make_unique<Node<V>>();
            r->kind = NodeKind::Internal;
            r->level = n->level + 1;
            n->parent = r.get();
            nn->parent = r.get();
            // Slot 0 gets no box here; the step below finds the old root in it and fills in the
            // box, then nn goes into slot 1.
            r->children[0].node = std::move(t.root);
            r->n_entry = 1;
            t.root = std::move(r);
        }
        Node<V>* parent = n->parent;
        get_children(*parent)[slot_of(*parent, n)].box = covering_box(*n);
        n = parent;
        if (nn) {
            // The braces evaluate in order, so the box is computed before nn gives up its node. nn
            // is then null and stays so unless the parent splits in turn.
            ChildEntry<V> entry{covering_box(*nn), std::move(nn)};
            if (parent->n_entry < CAP) {
                get_children(*parent)[static_cast<size_t>(parent->n_entry)] = std::move(entry);
                ++parent->n_entry;
            } else {
                nn = overflow_treatment<V, ChildEntry<V>>(t, *parent, std::move(entry), flags);
            }
        }
        // clang-format off
        KV_CHECK(not (n == nil), "adjust_tree lost its way to the root");
        KV_CHECK(not (t.root == nil), "adjust_tree lost the root");
        // clang-format on
    }
}

// Dissolves every non-root node on the way up from leaf l that holds fewer than m entries, then puts their
// entries back, each insertion with its own clear flags.
template <typename V>
void condense_tree(RStarTree<V>& t, Node<V>* l) {
    // Owns the removed nodes until their entries are back. Reinsertion waits until the walk is
    // over, so choose_subtree sees a path whose boxes are renewed and whose short nodes are gone.
    std::vector<std::unique_ptr<Node<V>>> dissolved;
    Node<V>* n = l;
    while (n != t.root.get()) {
        Node<V>* parent = n->parent;
        auto& children = get_children(*parent);
        const size_t i = slot_of(*parent, n);
        if (n->n_entry < t.m) {
            dissolved.push_back(std::move(children[i].node));
            --parent->n_entry;
            const size_t last = static_cast<size_t>(parent->n_entry);
            // The last slot fills the gap, which keeps the used slots contiguous but changes their
            // order, and so the order of later search results.
            if (i != last) children[i] = std::move(children[last]);
        } else {
            children[i].box = covering_box(*n);
        }
        n = parent;
    }
    for (const std::unique_ptr<Node<V>>& node : dissolved) {
        for (int64_t k = 0; k < node->n_entry; ++k) {
            ReinsertedLevels flags{};
            if (node->kind == NodeKind::Leaf) {
                rsinsert<V, LeafEntry<V>>(t, std::move(get_entries(*node)[static_cast<size_t>(k)]), 0, flags);
            } else {
                // These children go back in at the level they left, which keeps all leaves at
                // level 0: a dissolved level 1 node hands its leaves to other level 1 nodes.
                rsinsert<V, ChildEntry<V>>(t, std::move(get_children(*node)[static_cast<size_t>(k)]), node->level,
                                           flags);
            }
        }
    }
}

template <typename V>
void search_node(const Node<V>& n, TreePoint point, std::vector<LeafEntry<V>>& found) {
    if (n.kind == NodeKind::Leaf) {
        const auto& entries = get_entries(n);
        for (int64_t i = 0; i < n.n_entry; ++i) {
            if (intersect(entries[static_cast<size_t>(i)].box, point)) found.push_back(entries[static_cast<size_t>(i)]);
        }
        return;
    }
    const auto& children = get_children(n);
    for (int64_t i = 0; i < n.n_entry; ++i) {
        const ChildEntry<V>& child = children[static_cast<size_t>(i)];
        if (intersect(child.box, point)) search_node(*child.node, point, found);
    }
}

// Goes back and tries the next child when a branch has no match, since overlapping boxes can make
// several children candidates. A child whose box does not touch e's can be skipped: its box covers
// all entries beneath it.
template <typename V>
Node<V>* find_leaf_below(Node<V>& n, const LeafEntry<V>& e) {
    if (n.kind == NodeKind::Leaf) {
        const auto& entries = get_entries(n);
        for (int64_t i = 0; i < n.n_entry; ++i) {
            if (entries[static_cast<size_t>(i)] == e) return &n;
        }
        return nullptr;
    }
    auto& children = get_children(n);
    for (int64_t i = 0; i < n.n_entry; ++i) {
        ChildEntry<V>& child = children[static_cast<size_t>(i)];
        if (!intersect(child.box, e.box)) continue;
        if (Node<V>* leaf = find_leaf_below(*child.node, e)) return leaf;
    }
    return nullptr;
}

}  // namespace rtree_detail

template <typename V>
const std::array<LeafEntry<V>, CAP>& get_entries(const Node<V>& node) {
    if (node.kind != NodeKind::Leaf) rtree_detail::fail_slot_access("entries", node.kind);
    return node.entries;
}

// as_const selects the checking overload; without it this would call itself. Casting const away is
// allowed because the node came in as non-const.
template <typename V>
std::array<LeafEntry<V>, CAP>& get_entries(Node<V>& node) {
    return const_cast<std::array<LeafEntry<V>, CAP>&>(get_entries(std::as_const(node)));
}

template <typename V>
const std::array<ChildEntry<V>, CAP>& get_children(const Node<V>& node) {
    if (node.kind != NodeKind::Internal) rtree_detail::fail_slot_access("children", node.kind);
    return node.children;
}

template <typename V>
std::array<ChildEntry<V>, CAP>& get_children(Node<V>& node) {
    return const_cast<std::array<ChildEntry<V>, CAP>&>(get_children(std::as_const(node)));
}

template <typename V>
Box covering_box(const Node<V>& node) {
    auto unite = [&](const auto& slots) {
        // Needs at least one used slot: an empty node would give whatever box slot 0 still holds.
        Box box = slots[0].box;
        for (int64_t i = 1; i < node.n_entry; ++i) box = union_of(box, slots[static_cast<size_t>(i)].box);
        return box;
    };
    return node.kind == NodeKind::Leaf ? unite(get_entries(node)) : unite(get_children(node));
}

// Orders five items held as four and one: the least ends in x, the rest ascending in a. With a =
// 5, 2, 7, 3 and x = 4, the 2 changes places with x and a becomes 3, 4, 5, 7. If x ties with the
// least of a, it stays put.
template <typename T, typename Compare>
void sort_plus(std::array<T, CAP>& a, T& x, Compare c) {
    size_t j = 0;
    for (size_t i = 1; i < static_cast<size_t>(CAP); ++i) {
        if (c(a[i], a[j]) < 0) j = i;
    }
    if (c(a[j], x) < 0) std::swap(a[j], x);
    std::stable_sort(a.begin(), a.end(), [&](const T& l, const T& r) { return c(l, r) < 0; });
}

// Descends from the root, which must exist, to a node of the wanted level. A root at or below that
// level is returned as it is.
template <typename V>
Node<V>* choose_subtree(RStarTree<V>& t, const Box& e, int64_t level) {
    KV_CHECK(0 <= level, "levels count up from the leaves");
    Node<V>* n = t.root.get();
    while (n->level > level) n = get_children(*n)[rtree_detail::best_subtree(*n, e)].node.get();
    return n;
}

template <typename V>
void insert(RStarTree<V>& t, const LeafEntry<V>& e) {
    for (const Interval& d : e.box) KV_CHECK(d.a <= d.b, "a box runs from its low bound to its high bound");
    if (!t.root) t.root = std::make_unique<Node<V>>();
    ReinsertedLevels flags{};
    rtree_detail::rsinsert<V, LeafEntry<V>>(t, e, 0, flags);
}

template <typename V>
bool delete_entry(RStarTree<V>& t, const LeafEntry<V>& e) {
    Node<V>* l = find_leaf(t, e);
    if (l == nullptr) return false;
    auto& entries = get_entries(*l);
    // The search needs no bound, as find_leaf has just matched an entry of this leaf by the same
    // comparison.
    size_t i = 0;
    while (!(entries[i] == e)) ++i;
    --l->n_entry;
    const size_t last = static_cast<size_t>(l->n_entry);
    if (i != last) entries[i] = entries[last];
    rtree_detail::condense_tree(t, l);
    // Looked at after condensing, since entries put back can refill the root. With leaves of 4 and
    // 2 and m = 2, a deletion from the second dissolves it, but its last entry overflows the
    // first, which ends in a split, and the root has two children again. With 3 and 2, the
    // remaining leaf becomes the root.
    if (t.root->n_entry == 1) {
        if (t.root->kind == NodeKind::Internal) {
            std::unique_ptr<Node<V>> child = std::move(t.root->children[0].node);
            t.root = std::move(child);
        }
        t.root->parent = nullptr;
    }
    return true;
}

template <typename V>
std::vector<LeafEntry<V>> search(const RStarTree<V>& t, TreePoint point) {
    std::vector<LeafEntry<V>> found;
    if (t.root) rtree_detail::search_node(*t.root, point, found);
    return found;
}

template <typename V>
Node<V>* find_leaf(const RStarTree<V>& t, const LeafEntry<V>& e) {
    return t.root ? rtree_detail::find_leaf_below(*t.root, e) : nullptr;
}

}  // namespace korvella
