/*
 * Splits a set of boxes into groups of at most m entries, keeping the summed areas of the two
 * sides small at each cut. sorted_group makes one list per sort key, and partition cuts the group
 * in two again and again through best_binary_split. That step prices each chunk boundary with
 * compute_bounding_boxes and divides all the lists with split_on_key. The four lists of a group
 * must hold the same entries, each in its own key's order.
 */
#include "presenter/rtree/bulk_load.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>

namespace korvella {

// An integer loop: a float logarithm can land just below a whole number.
int64_t tree_height(int64_t n) {
    // Up to CAP entries give 0, CAP + 1 gives 1, and CAP squared still gives 1.
    int64_t h = 0;
    for (int64_t capacity = CAP; n > capacity; capacity *= CAP) ++h;
    return h;
}

TgsGroup sorted_group(const std::vector<Box>& boxes) {
    TgsList entries;
    entries.reserve(boxes.size());
    for (const Box& box : boxes) {
        // A NaN bound fails this check too, so the sort below never has to order one.
        for (const Interval& d : box) KV_CHECK(d.a <= d.b, "a box runs from its low bound to its high bound");
        // The index is the input position, which tells apart entries with equal bounds.
        entries.push_back({box, static_cast<int64_t>(entries.size())});
    }
    TgsGroup group;
    for (int s = 0; s < TGS_DIM; ++s) {
        TgsList& list = group[static_cast<size_t>(s)];
        list = entries;
        std::sort(list.begin(), list.end(), [s](const TgsEntry& x, const TgsEntry& y) { return tgs_cmp(x, y, s) < 0; });
    }
    return group;
}

// Cuts the list into chunks of m, then builds running unions from both ends, so each boundary is
// priced without rescanning entries. With 10 entries and m = 4 the chunks hold 4, 4 and 2; left[1]
// covers the first two and right[1] the last. A single chunk has no boundary and gives empty
// vectors.
ChunkBoxes compute_bounding_boxes(const TgsList& d, int64_t m) {
    const int64_t n = static_cast<int64_t>(d.size());
    KV_CHECK(m > 0 && n > 0, "chunks need a size and entries");
    const int64_t ng = (n + m - 1) / m;
    std::vector<Box> chunks;
    chunks.reserve(static_cast<size_t>(ng));
    for (int64_t c = 0; c < ng; ++c) {
        Box box = d[static_cast<size_t>(m * c)].box;
        for (int64_t k = m * c + 1; k < std::min(m * (c + 1), n); ++k)
            box = union_of(box, d[static_cast<size_t>(k)].box);
        chunks.push_back(box);
    }
    ChunkBoxes boxes{std::vector<Box>(static_cast<size_t>(ng - 1)), std::vector<Box>(static_cast<size_t>(ng - 1))};
    if (ng < 2) return boxes;
    boxes.left[0] = chunks[0];
    for (size_t i = 1; i + 2 <= static_cast<size_t>(ng); ++i) boxes.left[i] = union_of(boxes.left[i - 1], chunks[i]);
    boxes.right[static_cast<size_t>(ng - 2)] = chunks[static_cast<size_t>(ng - 1)];
    for (int64_t i = ng - 3; i >= 0; --i) {
        const size_t k = static_cast<size_t>(i);
        boxes.right[k] = union_of(chunks[k + 1], boxes.right[k + 1]);
    }
    return boxes;
}

// Divides one list around the pivot and keeps its order, so both sides stay sorted by their own
// key. Since bound and index together are unique, every list of the group sends the same entries
// low, and the check on pivot.first holds for each of them.
std::pair<TgsList, TgsList> split_on_key(const TgsList& d, int key, const TgsKey& pivot) {
    std::pair<TgsList, TgsList> sides;
    sides.first.reserve(static_cast<size_t>(pivot.first));
    sides.second.reserve(d.size() - static_cast<size_t>(pivot.first));
    for (const TgsEntry& entry : d)
        (tgs_cmp(tgs_sort_key(entry, key), pivot) < 0 ? sides.first : sides.second).push_back(entry);
    KV_CHECK(static_cast<int64_t>(sides.first.size()) == pivot.first, "a split's low side has the pivot's size");
    return sides;
}

// On equal costs the earlier key, then the earlier boundary, wins. The first candidate stands in for a
// pivot when no cost is finite, so boxes too large for float areas still split.
std::pair<TgsGroup, TgsGroup> best_binary_split(const TgsGroup& g, int64_t m) {
    const int64_t n = static_cast<int64_t>(g[0].size());
    const int64_t np = (n + m - 1) / m;
    KV_CHECK(np >= 2, "a group that fits a chunk is not split");
    float best_cost = std::numeric_limits<float>::infinity();
    int best_key = 0;
    // Position m exists because at least two chunks means more than m entries.
    TgsKey pivot = tgs_sort_key(g[0][static_cast<size_t>(m)], 0);
    pivot.first = m;
    for (int s = 0; s < TGS_DIM; ++s) {
        const TgsList& list = g[static_cast<size_t>(s)];
        const ChunkBoxes boxes = compute_bounding_boxes(list, m);
        for (size_t i = 0; i + 2 <= static_cast<size_t>(np); ++i) {
            const float cost = area(boxes.left[i]) + area(boxes.right[i]);
            // Written as a negation so that a NaN cost is passed over as well.
            if (!(cost < best_cost)) continue;
            best_cost = cost;
            best_key = s;
            // The pivot is the first entry of the high side: with m = 4, the boundary after chunk
            // 1 has first = 8, and entries 0 to 7 go low.
            const int64_t first = m * static_cast<int64_t>(i + 1);
            pivot = tgs_sort_key(list[static_cast<size_t>(first)], s);
            pivot.first = first;
        }
    }
    std::pair<TgsGroup, TgsGroup> halves;
    for (size_t t = 0; t < static_cast<size_t>(TGS_DIM); ++t) {
        std::tie(halves.first[t], halves.second[t]) = split_on_key(g[t], best_key, pivot);
    }
    return halves;
}

// Each low side is a whole number of chunks, so only the last part can hold fewer than m entries:
// 10 entries with m = 4 give parts of 4, 4 and 2. Both sides of a cut are non-empty, which ends
// the recursion.
std::vector<TgsGroup> partition(const TgsGroup& g, int64_t m) {
    KV_CHECK(m > 0, "chunks need a size");
    if (static_cast<int64_t>(g[0].size()) <= m) return {g};
    auto [low, high] = best_binary_split(g, m);
    std::vector<TgsGroup> parts = partition(low, m);
    std::vector<TgsGroup> high_parts = partition(high, m);
    parts.insert(parts.end(), std::make_move_iterator(high_parts.begin()), std::make_move_iterator(high_parts.end()));
    return parts;
}

}  // namespace korvella
