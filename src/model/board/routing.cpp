#include "model/board/routing.hpp"

#include <cstdlib>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/core/checked_math.hpp"

namespace korvella {

namespace {

constexpr int64_t ESTIMATE_FACTOR = 10;

// The open slots, numbered 0 .. count - 1, with a heap over them ordered by (cost + estimate, slot number).
// The heap picks the same slot as a front-to-back scan for the strictly lowest sum would.
struct OpenList {
    std::vector<PathNode> slots{};
    std::vector<int64_t> totals{};     // path_cost + estimate, per slot
    std::vector<size_t> heap{};        // slot numbers
    std::vector<size_t> heap_index{};  // per slot: its place in `heap`
};

bool comes_first(const OpenList& open, size_t a, size_t b) {
    return open.totals[a] < open.totals[b] || (open.totals[a] == open.totals[b] && a < b);
}

void put(OpenList& open, size_t at, size_t slot) {
    open.heap[at] = slot;
    open.heap_index[slot] = at;
}

void sift_up(OpenList& open, size_t at) {
    size_t slot = open.heap[at];
    while (at > 0) {
        size_t parent = (at - 1) / 2;
        if (!comes_first(open, slot, open.heap[parent])) break;
        put(open, at, open.heap[parent]);
        at = parent;
    }
    put(open, at, slot);
}

void sift_down(OpenList& open, size_t at) {
    size_t slot = open.heap[at];
    size_t count = open.heap.size();
    for (;;) {
        size_t child = 2 * at + 1;
        if (child >= count) break;
        if (child + 1 < count && comes_first(open, open.heap[child + 1], open.heap[child])) ++child;
        if (!comes_first(open, open.heap[child], slot)) break;
        put(open, at, open.heap[child]);
        at = child;
    }
    put(open, at, slot);
}

void push_node(OpenList& open, const PathNode& node) {
    size_t slot = open.slots.size();
    open.slots.push_back(node);
    open.totals.push_back(checked_add(node.path_cost, node.estimate));
    open.heap_index.push_back(open.heap.size());
    open.heap.push_back(slot);
    sift_up(open, open.heap.size() - 1);
}

void remove_heap_top(OpenList& open) {
    size_t moved = open.heap.back();
    open.heap.pop_back();
    if (open.heap.empty()) return;
    put(open, 0, moved);
    sift_down(open, 0);
}

// Takes the best slot; the node of the last slot moves into the freed slot, as the scanning search did.
PathNode take_best(OpenList& open) {
    size_t best = open.heap.front();
    PathNode node = open.slots[best];
    remove_heap_top(open);
    size_t last = open.slots.size() - 1;
    if (best != last) {
        open.slots[best] = open.slots[last];
        open.totals[best] = open.totals[last];
        size_t at = open.heap_index[last];
        put(open, at, best);
        sift_up(open, at);  // a lower slot number only ranks it earlier
    }
    open.slots.pop_back();
    open.totals.pop_back();
    open.heap_index.pop_back();
    return node;
}

// Every point ever accepted, once each, with its parent and the best cost found so far.
struct Discovered {
    std::vector<Point> points{};
    std::vector<int64_t> parents{};
    std::vector<int64_t> best_costs{};
    PointTable index{};
};

void discover(Discovered& discovered, Point point, int64_t parent, int64_t cost) {
    set_value(discovered.index, point, static_cast<int64_t>(discovered.points.size()));
    discovered.points.push_back(point);
    discovered.parents.push_back(parent);
    discovered.best_costs.push_back(cost);
}

// Wider than 16 bits, so that maps above 820 cells, where the 16-bit form overflows, still route.
int64_t estimate_to(Point from, Point start) {
    return ESTIMATE_FACTOR * (std::abs(int64_t{from.x} - start.x) + std::abs(int64_t{from.y} - start.y));
}

struct RouteQuery {
    const Schematic& schematic;
    Point start{};
    Point finish{};
    const PointSet& blocked;
    const PointSet& selection_cells;
};

bool is_passable(const RouteQuery& query, Point cell) {
    if (board_point_outside_map(query.schematic, cell)) return false;
    if (cell == query.finish) return true;
    return !has_point(cache_pin_and_shape, cell) && !has_point(query.blocked, cell) &&
           !has_point(query.selection_cells, cell);
}

Path trace_route(const Discovered& discovered, const PathNode& reached, Point start) {
    std::vector<Point> points{start, reached.node_point};
    for (int64_t at = reached.parent_slot; at != -1; at = discovered.parents[static_cast<size_t>(at)]) {
        points.push_back(discovered.points[static_cast<size_t>(at)]);
    }
    return point_list_to_path(points);
}

// Opens every acceptable neighbour of the current node; true when one of them is the start.
bool expand(const RouteQuery& query, const PathNode& current, Discovered& discovered, OpenList& open) {
    for (size_t d = 0; d < NEIGBORS.size(); ++d) {
        Point next = current.node_point + NEIGBORS[d];
        if (next == query.start) return true;
        if (!is_passable(query, next)) continue;
        int64_t cost = checked_add(current.path_cost, COSTS[d]);
        const int64_t* known = find_value(discovered.index, next);
        bool is_new = known == nullptr;
        if (!is_new && cost >= discovered.best_costs[static_cast<size_t>(*known)]) continue;
        int64_t own = is_new ? static_cast<int64_t>(discovered.points.size()) : *known;
        push_node(open, {next, cost, estimate_to(next, query.start), current.own_slot, own});
        if (is_new) {
            discover(discovered, next, current.own_slot, cost);
            continue;
        }
        discovered.parents[static_cast<size_t>(own)] = current.own_slot;
        discovered.best_costs[static_cast<size_t>(own)] = cost;
    }
    return false;
}

// Searches from the finish towards the start, so the parent links lead from the start to the finish.
Path search(const RouteQuery& query) {
    PathNode current{query.finish, 0, 0, -1, 0};
    Discovered discovered{};
    discover(discovered, query.finish, -1, 0);
    OpenList open{};
    for (int64_t expansions = 0; expansions < MAX_ROUTE_EXPANSIONS; ++expansions) {
        if (expand(query, current, discovered, open)) return trace_route(discovered, current, query.start);
        if (open.slots.size() > static_cast<size_t>(MAX_ROUTE_OPEN_SLOTS) || open.slots.empty()) return INVALID_PATH;
        current = take_best(open);
    }
    return INVALID_PATH;
}

}  // namespace

PointSet gather_selection_cells(const Schematic& schematic) {
    PointSet cells{};
    for (const auto& [id, selection] : selected_components) {
        add_shape_cells(cells, get_component(schematic, id));
        add_pin_cells(cells, get_component(schematic, id));
    }
    return cells;
}

Path path_find_around(int64_t movement_id, const Schematic& schematic, Point start, Point finish,
                      const PointSet& blocked, const PointSet& selection_cells) {
    if (start == finish) return new_path(start, {});
    refresh_cache(movement_id, schematic);
    if (has_point(cache_shape, finish) || has_point(cache_shape, start)) return INVALID_PATH;
    return search({schematic, start, finish, blocked, selection_cells});
}

Path path_find(int64_t movement_id, const Schematic& schematic, Point start, Point finish, const PointSet& blocked) {
    if (start == finish) return new_path(start, {});
    return path_find_around(movement_id, schematic, start, finish, blocked, gather_selection_cells(schematic));
}

}  // namespace korvella
