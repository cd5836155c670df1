#include "presenter/values/rtree/bulk_load.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>

namespace korvella {

// An integer loop: a float logarithm can land just below a whole number.
int64_t tree_height(int64_t n) {
    int64_t h = 0;
    for (int64_t capacity = CAP; n > capacity; capacity *= CAP) ++h;
    return h;
}

namespace {

// The bound's bits turned so that unsigned order is float order, −0 taken as +0 (they compare equal).
uint32_t ordered_bits(float bound) {
    const uint32_t bits = std::bit_cast<uint32_t>(bound == 0.0f ? 0.0f : bound);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// Keys made in input order, sorted stably by their upper 32 bits in three passes of a counting sort, least
// significant digit first: equal bounds keep the input order.
void sort_by_bound(std::vector<uint64_t>& keys, std::vector<uint64_t>& spare) {
    constexpr std::array<int, 3> DIGIT_BITS = {11, 11, 10};
    spare.resize(keys.size());
    int shift = 32;
    for (int bits : DIGIT_BITS) {
        const uint64_t mask = (uint64_t{1} << bits) - 1;
        std::array<size_t, size_t{1} << 11> starts{};
        for (uint64_t key : keys) ++starts[(key >> shift) & mask];
        size_t sum = 0;
        for (size_t& start : starts) sum += std::exchange(start, sum);
        for (uint64_t key : keys) spare[starts[(key >> shift) & mask]++] = key;
        keys.swap(spare);
        shift += bits;
    }
}

}  // namespace

// Each order is sorted as one 64-bit key per entry, the bound's bits above the input position: the order of
// tgs_cmp, at the cost of sorting integers.
TgsGroup sorted_group(const std::vector<Box>& boxes) {
    KV_CHECK(boxes.size() <= UINT32_MAX, "the loader takes at most 2^32 entries");
    for (const Box& box : boxes) {
        for (const Interval& d : box) KV_CHECK(d.a <= d.b, "a box runs from its low bound to its high bound");
    }
    TgsGroup group;
    std::vector<uint64_t> keys(boxes.size());
    std::vector<uint64_t> spare;
    for (int s = 0; s < TGS_DIM; ++s) {
        for (size_t i = 0; i < boxes.size(); ++i) keys[i] = uint64_t{ordered_bits(bound(boxes[i], s))} << 32 | i;
        sort_by_bound(keys, spare);
        TgsList& list = group[static_cast<size_t>(s)];
        list.reserve(boxes.size());
        for (uint64_t key : keys) {
            const uint32_t index = static_cast<uint32_t>(key);
            list.push_back({boxes[index], index});
        }
    }
    return group;
}

ChunkBoxes compute_bounding_boxes(std::span<const TgsEntry> d, int64_t m) {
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

int64_t split_on_key(std::span<TgsEntry> d, int key, const TgsKey& pivot, TgsList& scratch) {
    scratch.clear();
    auto low_end = d.begin();
    for (const TgsEntry& entry : d) {
        if (tgs_cmp(tgs_sort_key(entry, key), pivot) < 0) {
            *low_end++ = entry;  // never ahead of the entry read
        } else {
            scratch.push_back(entry);
        }
    }
    std::copy(scratch.begin(), scratch.end(), low_end);
    const int64_t low = low_end - d.begin();
    KV_CHECK(low == pivot.first, "a split's low side has the pivot's size");
    return low;
}

// On equal costs the earlier key, then the earlier boundary, wins. The first candidate stands in for a
// pivot when no cost is finite, so boxes too large for float areas still split. The list of the chosen key
// is split already: it is sorted by that key.
int64_t best_binary_split(TgsGroup& g, TgsRange range, int64_t m, TgsList& scratch) {
    const int64_t n = range.last - range.first;
    const int64_t np = (n + m - 1) / m;
    KV_CHECK(np >= 2, "a group that fits a chunk is not split");
    auto list_range = [&](size_t s) {
        return std::span<TgsEntry>(g[s]).subspan(static_cast<size_t>(range.first), static_cast<size_t>(n));
    };
    float best_cost = std::numeric_limits<float>::infinity();
    int best_key = 0;
    TgsKey pivot = tgs_sort_key(list_range(0)[static_cast<size_t>(m)], 0);
    pivot.first = m;
    for (int s = 0; s < TGS_DIM; ++s) {
        const std::span<TgsEntry> list = list_range(static_cast<size_t>(s));
        const ChunkBoxes boxes = compute_bounding_boxes(list, m);
        for (size_t i = 0; i + 2 <= static_cast<size_t>(np); ++i) {
            const float cost = area(boxes.left[i]) + area(boxes.right[i]);
            if (!(cost < best_cost)) continue;
            best_cost = cost;
            best_key = s;
            const int64_t first = m * static_cast<int64_t>(i + 1);
            pivot = tgs_sort_key(list[static_cast<size_t>(first)], s);
            pivot.first = first;
        }
    }
    for (int t = 0; t < TGS_DIM; ++t) {
        if (t != best_key) split_on_key(list_range(static_cast<size_t>(t)), best_key, pivot, scratch);
    }
    return pivot.first;
}

std::vector<TgsRange> partition(TgsGroup& g, TgsRange range, int64_t m, TgsList& scratch) {
    KV_CHECK(m > 0, "chunks need a size");
    if (range.last - range.first <= m) return {range};
    const int64_t middle = range.first + best_binary_split(g, range, m, scratch);
    std::vector<TgsRange> parts = partition(g, {range.first, middle}, m, scratch);
    std::vector<TgsRange> high_parts = partition(g, {middle, range.last}, m, scratch);
    parts.insert(parts.end(), high_parts.begin(), high_parts.end());
    return parts;
}

}  // namespace korvella
