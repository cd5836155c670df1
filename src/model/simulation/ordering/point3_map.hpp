// point3_map: tables keyed by layered points, permanent ids and other small keys, flat and open-addressed.
// An ordering run looks up every wire end and pin by point several times, and
// node-based hash tables spend most of that time allocating and chasing nodes.
// Plain values; lookups never add; iteration order is the table's and means nothing.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/simulation/ordering/ordering_threads.hpp"
#include "native/memory_retention.hpp"

namespace korvella {

// A board point qualified by its circuit level: the permanent id of the custom
// instance whose schematic holds it, NO_ID for the top-level board.
struct Point3 {
    PermanentId layer{};
    Point point{};
    bool operator==(const Point3&) const = default;
};

}  // namespace korvella

template <>
struct std::hash<korvella::Point3> {
    size_t operator()(const korvella::Point3& p) const noexcept {
        return static_cast<uint64_t>(p.layer.value) * 0x9E3779B97F4A7C15ull ^ korvella::hash(p.point);
    }
};

namespace korvella {

// Permanent ids of parts are mixed from their parents' and may share their low bits: spread them first.
struct PermanentIdSpread {
    size_t operator()(PermanentId id) const noexcept {
        return static_cast<size_t>((static_cast<uint64_t>(id.value) * 0x9E3779B97F4A7C15ull) >> 17);
    }
};

// One slot of the table: key, value and mark side by side, so a probe touches one cache line, not three.
template <typename Key, typename T>
struct FlatSlot {
    Key key{};
    T value{};
    bool used = false;
};

// Linear probing over a power-of-two number of slots, kept at most half full.
template <typename Key, typename T, typename Hash = std::hash<Key>>
struct FlatMap {
    std::vector<FlatSlot<Key, T>> slots{};
    size_t count = 0;
};

template <typename T>
using Point3Map = FlatMap<Point3, T>;

// Component list positions by permanent id.
using IdIndexMap = FlatMap<PermanentId, int64_t, PermanentIdSpread>;

namespace flat_map_detail {

template <typename Key, typename T, typename Hash>
size_t slot_of(const FlatMap<Key, T, Hash>& map, Key key) {
    const size_t mask = map.slots.size() - 1;
    size_t slot = Hash{}(key)&mask;
    while (map.slots[slot].used && !(map.slots[slot].key == key)) slot = (slot + 1) & mask;
    return slot;
}

template <typename Key, typename T, typename Hash>
void grow(FlatMap<Key, T, Hash>& map, size_t slots) {
    FlatMap<Key, T, Hash> grown{};
    reserve_backed_in_huge_pages(grown.slots, slots);
    grown.slots.resize(slots);
    for (FlatSlot<Key, T>& slot : map.slots) {
        if (!slot.used) continue;
        grown.slots[slot_of(grown, slot.key)] = std::move(slot);
        grown.count += 1;
    }
    map = std::move(grown);
}

}  // namespace flat_map_detail

// Room for this many keys without growing.
template <typename Key, typename T, typename Hash>
void reserve_keys(FlatMap<Key, T, Hash>& map, size_t keys) {
    size_t slots = 16;
    while (slots < 2 * keys) slots *= 2;
    if (slots > map.slots.size()) flat_map_detail::grow(map, slots);
}

// The value at the key, nullptr when there is none.
template <typename Key, typename T, typename Hash>
const T* find_key(const FlatMap<Key, T, Hash>& map, Key key) {
    if (map.count == 0) return nullptr;
    const FlatSlot<Key, T>& slot = map.slots[flat_map_detail::slot_of(map, key)];
    return slot.used ? &slot.value : nullptr;
}

// Asks for the key's first slot ahead of a find or an add. A large table misses the cache on nearly every
// probe: a pass that knows its next keys asks a few ahead and finds them loaded.
template <typename Key, typename T, typename Hash>
void prefetch_key(const FlatMap<Key, T, Hash>& map, Key key) {
    if (map.slots.empty()) return;
    __builtin_prefetch(map.slots.data() + (Hash{}(key) & (map.slots.size() - 1)));
}

// The value at the key, a default one added first when there is none; `added` tells which.
template <typename Key, typename T, typename Hash>
T& key_value(FlatMap<Key, T, Hash>& map, Key key, bool& added) {
    if (2 * (map.count + 1) > map.slots.size()) reserve_keys(map, map.count + 1);
    FlatSlot<Key, T>& slot = map.slots[flat_map_detail::slot_of(map, key)];
    added = !slot.used;
    if (added) {
        slot = {key, T{}, true};
        map.count += 1;
    }
    return slot.value;
}

// Sets the value at the key; a later value replaces an earlier one.
template <typename Key, typename T, typename Hash>
void set_key(FlatMap<Key, T, Hash>& map, Key key, const T& value) {
    bool added = false;
    key_value(map, key, added) = value;
}

// Empties the table; it keeps its room.
template <typename Key, typename T, typename Hash>
void clear_keys(FlatMap<Key, T, Hash>& map) {
    if (map.count == 0) return;
    std::fill(map.slots.begin(), map.slots.end(), FlatSlot<Key, T>{});
    map.count = 0;
}

// Slots a bulk fill works through at a time: some 100 KB of table, which stays in the caches while the keys
// whose first slot lies there are added.
inline constexpr size_t BULK_BUCKET_SLOTS = 4096;

namespace flat_map_detail {

// The keys' positions in the list, sorted by the bucket of their first slot and, within a bucket, in list
// order: a stable counting sort, each range of the list counting and placing its own keys. The keys are copied
// in that order too, so that adding them reads them in turn.
template <typename Key>
struct BucketedKeys {
    std::vector<uint32_t> order{};
    std::vector<Key> keys{};  // in `order`
    std::vector<size_t> bucket_start{};  // buckets + 1 bounds in `order`
};

template <typename Key, typename T, typename Hash>
BucketedKeys<Key> bucket_keys(const FlatMap<Key, T, Hash>& map, const std::vector<Key>& keys, size_t per_bucket,
                              unsigned threads) {
    const size_t n = keys.size();
    const size_t mask = map.slots.size() - 1;
    const size_t buckets = map.slots.size() / per_bucket;
    const size_t ranges = range_count(threads, n);
    BucketedKeys<Key> out{std::vector<uint32_t>(n), std::vector<Key>(n), std::vector<size_t>(buckets + 1)};
    // Hashing again is cheaper than reading a stored slot back.
    auto bucket_of = [&](const Key& key) { return (Hash{}(key)&mask) / per_bucket; };
    std::vector<size_t> places(ranges * buckets, 0);
    run_ranges(ranges, n, [&](size_t range, size_t from, size_t to) {
        size_t* counts = places.data() + range * buckets;
        for (size_t at = from; at < to; ++at) counts[bucket_of(keys[at])] += 1;
    });
    size_t next = 0;
    for (size_t bucket = 0; bucket < buckets; ++bucket) {
        out.bucket_start[bucket] = next;
        for (size_t range = 0; range < ranges; ++range) {
            const size_t count = places[range * buckets + bucket];
            places[range * buckets + bucket] = next;
            next += count;
        }
    }
    out.bucket_start[buckets] = n;
    run_ranges(ranges, n, [&](size_t range, size_t from, size_t to) {
        size_t* place = places.data() + range * buckets;
        for (size_t at = from; at < to; ++at) {
            const size_t k = place[bucket_of(keys[at])]++;
            out.order[k] = static_cast<uint32_t>(at);
            out.keys[k] = keys[at];
        }
    });
    return out;
}

}  // namespace flat_map_detail

// Adds every one of `keys` (a key may come several times) to the table, which must be empty: each distinct key
// maps to the position of its first time in the list, and that position is returned for each position. The
// table finds the same as when the keys are added one by one in list order. Its slots are cut into ranges, one
// a thread, each adding in list order the keys whose first slot it holds; a key whose probe would leave its
// range is added after them, on this thread, in list order.
template <typename Key, typename Hash>
std::vector<uint32_t> add_first_positions(FlatMap<Key, uint32_t, Hash>& map, const std::vector<Key>& keys,
                                          unsigned threads, size_t bucket_slots = BULK_BUCKET_SLOTS) {
    const size_t n = keys.size();
    std::vector<uint32_t> first(n);
    if (n == 0) return first;
    // Keys repeat (wires meet at points): room for three in four, so that the table is never full while the
    // ranges fill it, and more room after if more were distinct.
    reserve_keys(map, n - n / 4);
    const size_t slots = map.slots.size();
    const size_t per_bucket = std::bit_floor(std::clamp<size_t>(bucket_slots, 1, slots));
    const size_t buckets = slots / per_bucket;
    const size_t mask = slots - 1;
    const flat_map_detail::BucketedKeys<Key> sorted = flat_map_detail::bucket_keys(map, keys, per_bucket, threads);
    const size_t ranges = range_count(threads, buckets);
    std::vector<std::vector<uint32_t>> left(ranges);
    std::vector<size_t> added(ranges, 0);
    run_ranges(ranges, buckets, [&](size_t range, size_t bucket_from, size_t bucket_to) {
        const size_t end = bucket_to * per_bucket;
        for (size_t k = sorted.bucket_start[bucket_from]; k < sorted.bucket_start[bucket_to]; ++k) {
            const uint32_t at = sorted.order[k];
            const Key& key = sorted.keys[k];
            size_t slot = Hash{}(key)&mask;
            while (slot < end && map.slots[slot].used && !(map.slots[slot].key == key)) ++slot;
            if (slot == end) {
                left[range].push_back(at);
                continue;
            }
            FlatSlot<Key, uint32_t>& found = map.slots[slot];
            if (!found.used) {
                found = {key, at, true};
                added[range] += 1;
            }
            first[at] = found.value;
        }
    });
    // Every key of a probe that left its range was put off, each time it came: no range holds it.
    std::vector<uint32_t> later{};
    for (size_t range = 0; range < ranges; ++range) {
        later.insert(later.end(), left[range].begin(), left[range].end());
        map.count += added[range];
    }
    std::sort(later.begin(), later.end());
    for (uint32_t at : later) {
        FlatSlot<Key, uint32_t>& found = map.slots[flat_map_detail::slot_of(map, keys[at])];
        if (!found.used) {
            found = {keys[at], at, true};
            map.count += 1;
        }
        first[at] = found.value;
    }
    if (2 * map.count > map.slots.size()) reserve_keys(map, map.count);
    return first;
}

// The same, by layered point.
template <typename T>
void prefetch_point(const Point3Map<T>& map, Point3 key) {
    prefetch_key(map, key);
}
template <typename T>
const T* find_point(const Point3Map<T>& map, Point3 key) {
    return find_key(map, key);
}
template <typename T>
T& point_value(Point3Map<T>& map, Point3 key, bool& added) {
    return key_value(map, key, added);
}
template <typename T>
void set_point(Point3Map<T>& map, Point3 key, const T& value) {
    set_key(map, key, value);
}

}  // namespace korvella
