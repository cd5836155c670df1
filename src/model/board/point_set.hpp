// point_set: sets of grid points and tables keyed by grid points, as flat
// open-addressing hash tables. The editor tests cells for membership on every
// routing step and every wire update, where node-based sets are too slow.
// Plain values; iteration order is the table's and means nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "model/core/geometry.hpp"

namespace korvella {

// A point packed into the low 32 bits; EMPTY_KEY marks a free slot.
inline constexpr uint64_t EMPTY_KEY = UINT64_MAX;

struct PointSet {
    std::vector<uint64_t> keys{};  // a power of two long, at most half full
    int64_t count = 0;
};

// A key and its value side by side: a lookup in a large table costs one cache miss, not two.
struct PointSlot {
    uint64_t key = EMPTY_KEY;
    int64_t value = 0;
};

struct PointTable {
    std::vector<PointSlot> slots{};  // a power of two long, at most half full
    int64_t count = 0;
};

// Values filed under points, repeats kept. Most points hold one value, which then sits in the table alone;
// more form a list of nodes in one pool, so that filing millions of values allocates nothing per point.
struct ListedNode {
    int64_t value = 0;
    int64_t next = -1;  // the next node of the list, -1 at its end
};

struct PointLists {
    PointTable firsts{};  // >= 0: the point's one value; below 0: -1 - the first node of its list
    std::vector<ListedNode> nodes{};
    int64_t free_nodes = -1;  // the first node of the unused ones
};

// Where a table's fresh room is first written: on this thread, or with its pages faulted in first on the pool's
// threads. A table of tens of millions of slots takes one thread most of a second to fault in; a caller that
// shares the pool with other work (a build beside it) keeps to its own thread.
enum class FreshPages : uint8_t { on_this_thread, on_pool };

// Sets.
PointSet make_point_set(std::initializer_list<Point> points);
bool has_point(const PointSet& set, Point point);
void add_point(PointSet& set, Point point);
void remove_point(PointSet& set, Point point);
void clear_points(PointSet& set);  // keeps the room it has
// Room for this many points without growing.
void reserve_points(PointSet& set, int64_t points);
bool is_empty(const PointSet& set);
int64_t point_count(const PointSet& set);
std::vector<Point> list_points(const PointSet& set);

// Tables.
const int64_t* find_value(const PointTable& table, Point point);  // nullptr when absent
void set_value(PointTable& table, Point point, int64_t value);
void remove_value(PointTable& table, Point point);  // nothing when absent
std::vector<std::pair<Point, int64_t>> list_entries(const PointTable& table);
// For threads that file into one table apart, each into its own slots [begin, end): files a point that is not in
// the table when its search stays within those slots, and returns whether it did. The caller adds the points
// filed to `count` once the threads are done.
bool set_new_value_within(PointTable& table, Point point, int64_t value, size_t begin, size_t end);
void reserve_points(PointTable& table, int64_t points, FreshPages pages = FreshPages::on_this_thread);
// Asks the processor for the slot where a search for the point begins: a caller filing many points at random
// places of a large table asks ahead of each, so that the searches do not wait on memory one after the other.
void prefetch_point(const PointTable& table, Point point);
// Calls visit(point, value) for each entry, in the table's order.
template <class Visit>
void visit_entries(const PointTable& table, Visit visit);

// Lists. Values are not negative; removing takes one of a value's repeats, and nothing when it is absent.
void add_listed(PointLists& lists, Point point, int64_t value);
void remove_listed(PointLists& lists, Point point, int64_t value);
bool has_listed(const PointLists& lists, Point point);
// Calls visit(value) for each of the point's values.
template <class Visit>
void visit_listed(const PointLists& lists, Point point, Visit visit);
// The same from what the point's slot in `firsts` holds, for a caller that walks the values more than once.
template <class Visit>
void visit_listed_from(const PointLists& lists, int64_t first, Visit visit);
std::vector<Point> listed_points(const PointLists& lists);  // every point with a value, once each
// Room for this many points and this many values in lists (those of points with two values or more).
void reserve_points(PointLists& lists, int64_t points, int64_t listed_nodes,
                    FreshPages pages = FreshPages::on_this_thread);

// ---- template definitions ----

inline Point point_of_key(uint64_t key) {
    return {static_cast<int16_t>(static_cast<uint16_t>(key >> 16)), static_cast<int16_t>(static_cast<uint16_t>(key))};
}

template <class Visit>
void visit_entries(const PointTable& table, Visit visit) {
    for (const PointSlot& entry : table.slots) {
        if (entry.key != EMPTY_KEY) visit(point_of_key(entry.key), entry.value);
    }
}

template <class Visit>
void visit_listed(const PointLists& lists, Point point, Visit visit) {
    const int64_t* first = find_value(lists.firsts, point);
    if (first != nullptr) visit_listed_from(lists, *first, visit);
}

template <class Visit>
void visit_listed_from(const PointLists& lists, int64_t first, Visit visit) {
    if (first >= 0) {
        visit(first);
        return;
    }
    for (int64_t node = -1 - first; node != -1; node = lists.nodes[static_cast<size_t>(node)].next) {
        visit(lists.nodes[static_cast<size_t>(node)].value);
    }
}

}  // namespace korvella
