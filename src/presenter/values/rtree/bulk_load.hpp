// bulk_load: builds a whole R*-tree from a list of entries in one pass, by top-down greedy splitting. The
// entries are sorted once along each of the four bounds of their boxes; a group is then split in two at
// the chunk boundary and along the bound that give the smallest sum of the two halves' areas, until every
// group fits one node. A group is the same range of all four sort orders, and a split reorders each range in
// place, keeping its order on both sides, so nothing is sorted or copied twice. Keeps nothing between calls;
// the board replaces its tree with the result.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "model/core/errors.hpp"
#include "presenter/values/rtree/rtree.hpp"

namespace korvella {

inline constexpr int TGS_DIM = 4;  // sort keys: x low, x high, y low, y high

// The loader's working copy of one input entry: its box and its input position, which makes every sort key
// unique. The entry's value waits in the call's value table at that position until its leaf is made.
struct TgsEntry {
    Box box{};
    int64_t index = 0;
    bool operator==(const TgsEntry&) const = default;
};

// An entry's place in one sort order; as a split's pivot, `first` is the size of the low side.
struct TgsKey {
    float bound = 0.0f;
    int64_t index = 0;
    int64_t first = 0;
    bool operator==(const TgsKey&) const = default;
};

using TgsList = std::vector<TgsEntry>;
// Four lists of the same entries, list s ascending by sort key s.
using TgsGroup = std::array<TgsList, TGS_DIM>;
// A group: the positions [first, last) of each of the four lists.
struct TgsRange {
    int64_t first = 0;
    int64_t last = 0;
    bool operator==(const TgsRange&) const = default;
};

// Prefix unions (left[i]: chunks 0 to i) and suffix unions (right[i]: chunks i + 1 onward) of a list's
// chunks; entry i describes the split after chunk i.
struct ChunkBoxes {
    std::vector<Box> left{};
    std::vector<Box> right{};
};

// Comparison: by bound, then by index; negative, 0 or positive.
inline int64_t tgs_cmp(const TgsKey& x, const TgsKey& y) {
    if (x.bound < y.bound) return -1;
    if (x.bound > y.bound) return 1;
    return x.index - y.index;
}

inline TgsKey tgs_sort_key(const TgsEntry& entry, int key) { return {bound(entry.box, key), entry.index, 0}; }

inline int64_t tgs_cmp(const TgsEntry& x, const TgsEntry& y, int key) {
    return tgs_cmp(tgs_sort_key(x, key), tgs_sort_key(y, key));
}

// The smallest h >= 0 with n <= CAP to the power h + 1.
int64_t tree_height(int64_t n);

// Builds a tree from at least one entry; the fill percentage (below 75) gives the least fill m.
template <typename V>
RStarTree<V> load_rs_tree(std::vector<LeafEntry<V>> items, int64_t fill_percentage);

// Steps of the loader, open for tests. `scratch` is working room the caller keeps across calls.
TgsGroup sorted_group(const std::vector<Box>& boxes);
// The range's chunks of m, in order; every list's range is reordered into them.
std::vector<TgsRange> partition(TgsGroup& g, TgsRange range, int64_t m, TgsList& scratch);
// Splits every list's range at the best boundary; the size of the low side.
int64_t best_binary_split(TgsGroup& g, TgsRange range, int64_t m, TgsList& scratch);
ChunkBoxes compute_bounding_boxes(std::span<const TgsEntry> d, int64_t m);
// Moves the entries below the pivot in sort order `key` to the front, both sides keeping their order; the
// size of the low side.
int64_t split_on_key(std::span<TgsEntry> d, int key, const TgsKey& pivot, TgsList& scratch);
template <typename V>
std::pair<std::unique_ptr<Node<V>>, Box> bulk_load_chunk(TgsGroup& g, TgsRange range, int64_t h,
                                                         std::vector<V>& values, TgsList& scratch);

// ---- Template bodies -----------------------------------------------------------------------------------------

// A leaf takes its entries in list 0's order; each entry reaches exactly one leaf, so its value moves there.
template <typename V>
std::pair<std::unique_ptr<Node<V>>, Box> bulk_load_chunk(TgsGroup& g, TgsRange range, int64_t h,
                                                         std::vector<V>& values, TgsList& scratch) {
    KV_CHECK(range.first < range.last, "a chunk has entries");
    auto node = std::make_unique<Node<V>>();
    node->level = h;
    if (h == 0) {
        KV_CHECK(range.last - range.first <= CAP, "a leaf holds at most CAP entries");
        node->kind = NodeKind::Leaf;
        for (int64_t k = range.first; k < range.last; ++k) {
            const TgsEntry& entry = g[0][static_cast<size_t>(k)];
            node->entries[static_cast<size_t>(node->n_entry++)] = {entry.box,
                                                                   std::move(values[static_cast<size_t>(entry.index)])};
        }
    } else {
        node->kind = NodeKind::Internal;
        int64_t chunk = 1;
        for (int64_t k = 0; k < h; ++k) chunk *= CAP;
        const std::vector<TgsRange> parts = partition(g, range, chunk, scratch);
        KV_CHECK(static_cast<int64_t>(parts.size()) <= CAP, "a node holds at most CAP parts");
        for (const TgsRange& part : parts) {
            auto [child, box] = bulk_load_chunk(g, part, h - 1, values, scratch);
            child->parent = node.get();
            node->children[static_cast<size_t>(node->n_entry++)] = {box, std::move(child)};
        }
    }
    const Box box = covering_box(*node);
    return {std::move(node), box};
}

template <typename V>
RStarTree<V> load_rs_tree(std::vector<LeafEntry<V>> items, int64_t fill_percentage) {
    KV_CHECK(!items.empty(), "the loader needs at least one entry");
    RStarTree<V> t;
    t.M = CAP;
    std::vector<Box> boxes;
    std::vector<V> values;
    boxes.reserve(items.size());
    values.reserve(items.size());
    for (LeafEntry<V>& item : items) {
        boxes.push_back(item.box);
        values.push_back(std::move(item.value));
    }
    TgsGroup group = sorted_group(boxes);
    TgsList scratch;
    scratch.reserve(items.size());
    const TgsRange all{0, static_cast<int64_t>(items.size())};
    t.root = bulk_load_chunk(group, all, tree_height(all.last), values, scratch).first;
    t.root->parent = nullptr;
    t.m = std::max<int64_t>(2, CAP * fill_percentage / 100);
    KV_CHECK(1 < t.m && t.m <= CAP / 2, "the fill percentage lies below 75");
    t.p = 1;
    return t;
}

}  // namespace korvella
