// bulk_load: builds a whole R*-tree from a list of entries in one pass, by top-down greedy splitting. The
// entries are sorted once along each of the four bounds of their boxes; a group is then split in two at
// the chunk boundary and along the bound that give the smallest sum of the two halves' areas, until every
// group fits one node. Every split keeps the four sort orders, so nothing is sorted twice. Keeps nothing
// between calls; the board replaces its tree with the result.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "model/core/errors.hpp"
#include "presenter/rtree/rtree.hpp"

namespace korvella {

inline constexpr int TGS_DIM = 4;  // sort keys: x low, x high, y low, y high

// The loader's working form of one input entry; `index` (its input position) makes every sort key unique.
template <typename V>
struct TgsEntry {
    Box box{};
    V value{};
    int64_t index = 0;
};

// An entry's place in one sort order; as a split's pivot, `first` is the size of the low side.
struct TgsKey {
    float bound = 0.0f;
    int64_t index = 0;
    int64_t first = 0;
    bool operator==(const TgsKey&) const = default;
};

// Four lists of the same entries (held by the call's entry table), list s ascending by sort key s.
template <typename V>
using TgsGroup = std::array<std::vector<TgsEntry<V>*>, TGS_DIM>;

// Prefix unions (left[i]: chunks 0 to i) and suffix unions (right[i]: chunks i + 1 onward) of a list's
// chunks; entry i describes the split after chunk i.
struct ChunkBoxes {
    std::vector<Box> left{};
    std::vector<Box> right{};
};

// Comparison: by bound, then by index; negative, 0 or positive.
int64_t tgs_cmp(const TgsKey& x, const TgsKey& y);
template <typename V>
TgsKey tgs_sort_key(const TgsEntry<V>& entry, int key);
template <typename V>
int64_t tgs_cmp(const TgsEntry<V>& x, const TgsEntry<V>& y, int key);

// The smallest h >= 0 with n <= CAP to the power h + 1.
int64_t tree_height(int64_t n);

// Builds a tree from at least one entry; the fill percentage (below 75) gives the least fill m.
template <typename V>
RStarTree<V> load_rs_tree(std::vector<LeafEntry<V>> items, int64_t fill_percentage);

// Steps of the loader, open for tests.
template <typename V>
std::pair<std::unique_ptr<Node<V>>, Box> bulk_load_chunk(const TgsGroup<V>& g, int64_t h);
template <typename V>
std::vector<TgsGroup<V>> partition(const TgsGroup<V>& g, int64_t m);
template <typename V>
std::pair<TgsGroup<V>, TgsGroup<V>> best_binary_split(const TgsGroup<V>& g, int64_t m);
template <typename V>
ChunkBoxes compute_bounding_boxes(const std::vector<TgsEntry<V>*>& d, int64_t m);
template <typename V>
std::pair<std::vector<TgsEntry<V>*>, std::vector<TgsEntry<V>*>> split_on_key(const std::vector<TgsEntry<V>*>& d,
                                                                             int key, const TgsKey& pivot);

// ---- Template bodies -----------------------------------------------------------------------------------------

template <typename V>
TgsKey tgs_sort_key(const TgsEntry<V>& entry, int key) {
    return {bound(entry.box, key), entry.index, 0};
}

template <typename V>
int64_t tgs_cmp(const TgsEntry<V>& x, const TgsEntry<V>& y, int key) {
    return tgs_cmp(tgs_sort_key(x, key), tgs_sort_key(y, key));
}

template <typename V>
ChunkBoxes compute_bounding_boxes(const std::vector<TgsEntry<V>*>& d, int64_t m) {
    const int64_t n = static_cast<int64_t>(d.size());
    KV_CHECK(m > 0 && n > 0, "chunks need a size and entries");
    const int64_t ng = (n + m - 1) / m;
    std::vector<Box> chunks;
    for (int64_t c = 0; c < ng; ++c) {
        Box box = d[static_cast<size_t>(m * c)]->box;
        for (int64_t k = m * c + 1; k < std::min(m * (c + 1), n); ++k) box = union_of(box, d[static_cast<size_t>(k)]->box);
        chunks.push_back(box);
    }
    ChunkBoxes boxes{std::vector<Box>(static_cast<size_t>(ng - 1)), std::vector<Box>(static_cast<size_t>(ng - 1))};
    if (ng < 2) return boxes;
    boxes.left[0] = chunks[0];
    for (int64_t i = 1; i <= ng - 2; ++i) {
        boxes.left[static_cast<size_t>(i)] = union_of(boxes.left[static_cast<size_t>(i - 1)], chunks[static_cast<size_t>(i)]);
    }
    boxes.right[static_cast<size_t>(ng - 2)] = chunks[static_cast<size_t>(ng - 1)];
    for (int64_t i = ng - 3; i >= 0; --i) {
        boxes.right[static_cast<size_t>(i)] =
            union_of(chunks[static_cast<size_t>(i + 1)], boxes.right[static_cast<size_t>(i + 1)]);
    }
    return boxes;
}

template <typename V>
std::pair<std::vector<TgsEntry<V>*>, std::vector<TgsEntry<V>*>> split_on_key(const std::vector<TgsEntry<V>*>& d,
                                                                             int key, const TgsKey& pivot) {
    std::pair<std::vector<TgsEntry<V>*>, std::vector<TgsEntry<V>*>> sides;
    sides.first.reserve(static_cast<size_t>(pivot.first));
    sides.second.reserve(d.size() - static_cast<size_t>(pivot.first));
    for (TgsEntry<V>* entry : d) {
        (tgs_cmp(tgs_sort_key(*entry, key), pivot) < 0 ? sides.first : sides.second).push_back(entry);
    }
    KV_CHECK(static_cast<int64_t>(sides.first.size()) == pivot.first, "a split's low side has the pivot's size");
    return sides;
}

// On equal costs the earlier key, then the earlier boundary, wins. The first candidate stands in for a
// pivot when no cost is finite, so boxes too large for float areas still split.
template <typename V>
std::pair<TgsGroup<V>, TgsGroup<V>> best_binary_split(const TgsGroup<V>& g, int64_t m) {
    const int64_t n = static_cast<int64_t>(g[0].size());
    const int64_t np = (n + m - 1) / m;
    KV_CHECK(np >= 2, "a group that fits a chunk is not split");
    float best_cost = std::numeric_limits<float>::infinity();
    int best_key = 0;
    TgsKey pivot = tgs_sort_key(*g[0][static_cast<size_t>(m)], 0);
    pivot.first = m;
    for (int s = 0; s < TGS_DIM; ++s) {
        const ChunkBoxes boxes = compute_bounding_boxes<V>(g[static_cast<size_t>(s)], m);
        for (int64_t i = 0; i <= np - 2; ++i) {
            const float cost = area(boxes.left[static_cast<size_t>(i)]) + area(boxes.right[static_cast<size_t>(i)]);
            if (!(cost < best_cost)) continue;
            best_cost = cost;
            best_key = s;
            const int64_t first = m * (i + 1);
            pivot = tgs_sort_key(*g[static_cast<size_t>(s)][static_cast<size_t>(first)], s);
            pivot.first = first;
        }
    }
    std::pair<TgsGroup<V>, TgsGroup<V>> halves;
    for (size_t t = 0; t < static_cast<size_t>(TGS_DIM); ++t) {
        std::tie(halves.first[t], halves.second[t]) = split_on_key<V>(g[t], best_key, pivot);
    }
    return halves;
}

template <typename V>
std::vector<TgsGroup<V>> partition(const TgsGroup<V>& g, int64_t m) {
    KV_CHECK(m > 0, "chunks need a size");
    if (static_cast<int64_t>(g[0].size()) <= m) return {g};
    auto [low, high] = best_binary_split(g, m);
    std::vector<TgsGroup<V>> parts = partition(low, m);
    std::vector<TgsGroup<V>> high_parts = partition(high, m);
    parts.insert(parts.end(), std::make_move_iterator(high_parts.begin()), std::make_move_iterator(high_parts.end()));
    return parts;
}

// A leaf takes its entries in list 0's order; each entry reaches exactly one leaf, so its value moves there.
template <typename V>
std::pair<std::unique_ptr<Node<V>>, Box> bulk_load_chunk(const TgsGroup<V>& g, int64_t h) {
    for (const auto& list : g) KV_CHECK(!list.empty(), "a chunk has entries");
    auto node = std::make_unique<Node<V>>();
    node->level = h;
    if (h == 0) {
        KV_CHECK(static_cast<int64_t>(g[0].size()) <= CAP, "a leaf holds at most CAP entries");
        node->kind = NodeKind::Leaf;
        for (TgsEntry<V>* entry : g[0]) {
            node->entries[static_cast<size_t>(node->n_entry++)] = {entry->box, std::move(entry->value)};
        }
    } else {
        node->kind = NodeKind::Internal;
        int64_t chunk = 1;
        for (int64_t k = 0; k < h; ++k) chunk *= CAP;
        const std::vector<TgsGroup<V>> parts = partition(g, chunk);
        KV_CHECK(static_cast<int64_t>(parts.size()) <= CAP, "a node holds at most CAP parts");
        for (const TgsGroup<V>& part : parts) {
            auto [child, box] = bulk_load_chunk(part, h - 1);
            child->parent = node.get();
            node->children[static_cast<size_t>(node->n_entry++)] = {box, std::move(child)};
        }
    }
    Box box = covering_box(*node);
    return {std::move(node), box};
}

template <typename V>
RStarTree<V> load_rs_tree(std::vector<LeafEntry<V>> items, int64_t fill_percentage) {
    KV_CHECK(!items.empty(), "the loader needs at least one entry");
    RStarTree<V> t;
    t.M = CAP;
    std::vector<TgsEntry<V>> entries;
    entries.reserve(items.size());
    for (LeafEntry<V>& item : items) {
        for (const Interval& d : item.box) KV_CHECK(d.a <= d.b, "a box runs from its low bound to its high bound");
        entries.push_back({item.box, std::move(item.value), static_cast<int64_t>(entries.size())});
    }
    TgsGroup<V> top;
    for (int s = 0; s < TGS_DIM; ++s) {
        std::vector<TgsEntry<V>*>& list = top[static_cast<size_t>(s)];
        for (TgsEntry<V>& entry : entries) list.push_back(&entry);
        std::sort(list.begin(), list.end(),
                  [s](const TgsEntry<V>* x, const TgsEntry<V>* y) { return tgs_cmp(*x, *y, s) < 0; });
    }
    t.root = bulk_load_chunk(top, tree_height(static_cast<int64_t>(entries.size()))).first;
    t.root->parent = nullptr;
    t.m = std::max<int64_t>(2, CAP * fill_percentage / 100);
    KV_CHECK(1 < t.m && t.m <= CAP / 2, "the fill percentage lies below 75");
    t.p = 1;
    return t;
}

}  // namespace korvella
