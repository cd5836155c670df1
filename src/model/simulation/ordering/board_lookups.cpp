#include "model/simulation/ordering/board_lookups.hpp"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "model/board/board_copies.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/errors.hpp"
#include "native/threads.hpp"

namespace korvella {

// The wires' own tables, filed from a copy of their paths (filed_paths); out of the unnamed namespace, as
// WiresFiledAside holds one.
struct FiledWires {
    std::vector<Path> paths{};  // per wire id
    PointLists wires_at_point{};
    PointTable wire_ends{};
};

namespace {

// Beyond this share of the board changed, one pass over everything is quicker than undoing and redoing.
constexpr int64_t WHOLE_PASS_SHARE = 8;
constexpr int64_t LEAST_WHOLE_PASS_CHANGE = 256;

const Path NO_PATH{};

const Path& path_to_file(const Wire& wire) { return is_tombstone(wire) ? NO_PATH : wire.path; }

// The start, then one point per unit step of every segment.
template <typename Visit>
void visit_wire_points(const Path& path, Visit visit) {
    if (path.segments.empty()) return;
    Point point = get_start(path);
    visit(point);
    for (const Segment& segment : path.segments) {
        const Point step = direction_step(segment.direction);
        for (uint16_t k = 0; k < segment.length; ++k) {
            point += step;
            visit(point);
        }
    }
}

int64_t claim_code(size_t component_id, bool is_pin) { return 2 * static_cast<int64_t>(component_id) + is_pin; }
size_t claimant(int64_t code) { return static_cast<size_t>(code / 2); }
bool is_pin_claim(int64_t code) { return code % 2 == 1; }

bool is_under_wire(const BoardLookups& lookups, Point cell) { return has_listed(lookups.wires_at_point, cell); }

// ---- one cell ----

// The claim that takes the cell (`claims` what its slot in the claims' table holds): the lowest code among those
// a wire does not defeat; -1 when none.
int64_t winning_claim(const BoardLookups& lookups, int64_t claims, bool under_wire) {
    int64_t winner = -1;
    visit_listed_from(lookups.claims, claims, [&](int64_t code) {
        if (under_wire && !is_pin_claim(code)) return;
        if (winner == -1 || code < winner) winner = code;
    });
    return winner;
}

// `defeat(component_id)` for every claim of the cell but one repeat of the winner's.
template <typename Defeat>
void visit_defeated_claims(const BoardLookups& lookups, int64_t claims, int64_t winner, const Defeat& defeat) {
    bool winner_seen = false;
    visit_listed_from(lookups.claims, claims, [&](int64_t code) {
        if (code == winner && !winner_seen) {
            winner_seen = true;
            return;
        }
        defeat(claimant(code));
    });
}

// What the cell's claims give (`claims` what its slot in the claims' table holds), added (`sign` 1) or taken back
// (-1): every claim but one repeat of the winner's is defeated, and the winner's table holds the cell.
void count_claims(BoardLookups& lookups, Point cell, int64_t claims, bool under_wire, int64_t sign) {
    const int64_t winner = winning_claim(lookups, claims, under_wire);
    visit_defeated_claims(lookups, claims, winner, [&](size_t id) { lookups.defeated_claims[id] += sign; });
    if (winner == -1) return;
    PointTable& table = is_pin_claim(winner) ? lookups.component_at_pin : lookups.component_at_cell;
    if (sign > 0) {
        set_value(table, cell, static_cast<int64_t>(claimant(winner)));
    } else {
        remove_value(table, cell);
    }
}

// The same with the cell's slot searched for once.
void count_cell(BoardLookups& lookups, Point cell, bool under_wire, int64_t sign) {
    const int64_t* claims = find_value(lookups.claims.firsts, cell);
    if (claims != nullptr) count_claims(lookups, cell, *claims, under_wire, sign);
}

// ---- wires ----

void remove_wire(BoardLookups& lookups, int64_t wire_id, const Path& path) {
    if (path.segments.empty()) return;
    visit_wire_points(path, [&](Point point) {
        remove_listed(lookups.wires_at_point, point, wire_id);
        if (is_under_wire(lookups, point)) return;
        count_cell(lookups, point, true, -1);
        count_cell(lookups, point, false, 1);
    });
    for (Point end : {get_start(path), get_finish(path)}) {
        const int64_t* count = find_value(lookups.wire_ends, end);
        if (count == nullptr) continue;
        if (*count <= 1) {
            remove_value(lookups.wire_ends, end);
        } else {
            set_value(lookups.wire_ends, end, *count - 1);
        }
    }
}

void add_wire(BoardLookups& lookups, int64_t wire_id, const Path& path) {
    if (path.segments.empty()) return;
    visit_wire_points(path, [&](Point point) {
        const bool was_under_wire = is_under_wire(lookups, point);
        if (!was_under_wire) count_cell(lookups, point, false, -1);
        add_listed(lookups.wires_at_point, point, wire_id);
        if (!was_under_wire) count_cell(lookups, point, true, 1);
    });
    for (Point end : {get_start(path), get_finish(path)}) {
        const int64_t* count = find_value(lookups.wire_ends, end);
        set_value(lookups.wire_ends, end, count == nullptr ? 1 : *count + 1);
    }
}

// ---- components ----

ComponentFootprint footprint_of(const Component& component, std::shared_ptr<const Prototype> prototype) {
    ComponentFootprint footprint{component.kind, component.custom_id, component.position, component.rotation,
                                 std::move(prototype)};
    PlacedCells placed =
        body_and_pin_cells(*footprint.prototype, component.kind, component.position, component.rotation);
    footprint.cells = std::move(placed.cells);
    footprint.body_cells = placed.body_cells;
    return footprint;
}

bool is_unchanged(const ComponentFootprint& footprint, const Component& component,
                  const std::shared_ptr<const Prototype>& prototype) {
    return footprint.kind == component.kind && footprint.custom_id == component.custom_id &&
           footprint.position == component.position && footprint.rotation == component.rotation &&
           footprint.prototype == prototype;
}

// Each claim on its own: the cell's outcome is taken back, the claim changed, the outcome counted again.
void change_claims(BoardLookups& lookups, size_t component_id, const ComponentFootprint& footprint, bool adding) {
    for (size_t k = 0; k < footprint.cells.size(); ++k) {
        const Point cell = footprint.cells[k];
        const int64_t code = claim_code(component_id, k >= footprint.body_cells);
        const bool under_wire = is_under_wire(lookups, cell);
        count_cell(lookups, cell, under_wire, -1);
        if (adding) {
            add_listed(lookups.claims, cell, code);
        } else {
            remove_listed(lookups.claims, cell, code);
        }
        count_cell(lookups, cell, under_wire, 1);
    }
}

// ---- finding what changed ----

struct BoardChanges {
    std::vector<int64_t> wires{};                                     // ids whose filed path differs
    std::vector<std::pair<size_t, ComponentFootprint>> components{};  // ids and their new footprints
};

// Every path is checked before anything changes, so that a bad one throws with the lookups untouched.
void check_path(const Path& path) {
    for (const Segment& segment : path.segments) direction_step(segment.direction);
}

bool is_wire_changed(const BoardLookups& lookups, const Schematic& schematic, size_t id) {
    // Each path's segments lie apart on the heap; fetching them ahead keeps the scan from waiting on each.
    if (id + 16 < schematic.wires.size()) __builtin_prefetch(schematic.wires[id + 16].path.segments.data());
    if (id + 16 < lookups.filed_paths.size()) __builtin_prefetch(lookups.filed_paths[id + 16].segments.data());
    const Path& now = id < schematic.wires.size() ? path_to_file(schematic.wires[id]) : NO_PATH;
    const Path& filed = id < lookups.filed_paths.size() ? lookups.filed_paths[id] : NO_PATH;
    if (now == filed) return false;
    check_path(now);
    return true;
}

bool is_component_changed(const BoardLookups& lookups, const Schematic& schematic, size_t id) {
    if (id >= schematic.components.size() || id >= lookups.footprints.size()) return true;
    const Component& component = schematic.components[id];
    return !is_unchanged(lookups.footprints[id], component, share_prototype(component));
}

// The scans read every wire and component: on a large board, in ranges side by side.
BoardChanges find_changes(const BoardLookups& lookups, const Schematic& schematic) {
    BoardChanges changes{};
    const size_t wire_count = std::max(schematic.wires.size(), lookups.filed_paths.size());
    const auto wire_changed = [&](size_t id) { return is_wire_changed(lookups, schematic, id); };
    for (size_t id : pick_in_board_ranges(wire_count, wire_changed)) changes.wires.push_back(static_cast<int64_t>(id));
    const size_t component_count = std::max(schematic.components.size(), lookups.footprints.size());
    const auto component_changed = [&](size_t id) { return is_component_changed(lookups, schematic, id); };
    for (size_t id : pick_in_board_ranges(component_count, component_changed)) {
        if (id >= schematic.components.size()) {
            changes.components.emplace_back(id, ComponentFootprint{});
            continue;
        }
        const Component& component = schematic.components[id];
        changes.components.emplace_back(id, footprint_of(component, share_prototype(component)));
    }
    return changes;
}

bool is_large(const BoardChanges& changes, const Schematic& schematic) {
    const auto changed = static_cast<int64_t>(changes.wires.size() + changes.components.size());
    const auto board = static_cast<int64_t>(schematic.wires.size() + schematic.components.size());
    return changed > std::max(LEAST_WHOLE_PASS_CHANGE, board / WHOLE_PASS_SHARE);
}

void apply_changes(BoardLookups& lookups, const Schematic& schematic, BoardChanges& changes) {
    lookups.filed_paths.resize(std::max(lookups.filed_paths.size(), schematic.wires.size()));
    for (int64_t id : changes.wires) {
        Path& filed = lookups.filed_paths[static_cast<size_t>(id)];
        remove_wire(lookups, id, filed);
        filed = static_cast<size_t>(id) < schematic.wires.size() ? path_to_file(schematic.wires[size_t(id)]) : NO_PATH;
        add_wire(lookups, id, filed);
    }
    lookups.filed_paths.resize(schematic.wires.size());
    const size_t grown = std::max(lookups.footprints.size(), schematic.components.size());
    lookups.footprints.resize(grown);
    lookups.defeated_claims.resize(grown, 0);
    for (auto& [id, footprint] : changes.components) {
        change_claims(lookups, id, lookups.footprints[id], false);
        KV_CHECK(lookups.defeated_claims[id] == 0, "a component without claims has none defeated");
        lookups.footprints[id] = std::move(footprint);
        change_claims(lookups, id, lookups.footprints[id], true);
    }
    lookups.footprints.resize(schematic.components.size());
    lookups.defeated_claims.resize(schematic.components.size());
}

// ---- the whole pass ----

std::vector<Path> paths_to_file(const Schematic& schematic) {
    std::vector<Path> paths{};
    paths.reserve(schematic.wires.size());
    for (const Wire& wire : schematic.wires) paths.push_back(path_to_file(wire));
    return paths;
}

void take_in(BoardLookups& lookups, FiledWires wires) {
    lookups.filed_paths = std::move(wires.paths);
    lookups.wires_at_point = std::move(wires.wires_at_point);
    lookups.wire_ends = std::move(wires.wire_ends);
    lookups.wires_pending = false;
    lookups.is_filed = true;
}

int64_t wire_visits(const Schematic& schematic) {
    int64_t visits = 0;
    for (const Wire& wire : schematic.wires) {
        if (is_tombstone(wire)) continue;
        visits += 1;
        for (const Segment& segment : wire.path.segments) visits += segment.length;
    }
    return visits;
}

struct WirePointCount {
    int64_t visits = 0;
    bool points_counted = false;  // false when the wires' box is too large to count points in
    int64_t points = 0;           // points under a wire
    int64_t shared_points = 0;    // points under two visits or more
};

// Over the wires' bounding box, so that the tables are sized to what they will hold: wires that share
// channels visit a point several times, and a table sized by visits would be several times too large.
// Off the pool: the count comes after the request is sent, and the pool's threads are then the build's.
WirePointCount count_wire_points(const std::vector<Path>& paths) {
    constexpr int64_t LARGEST_BOX = int64_t(1) << 30;
    WirePointCount count{};
    int32_t low_x = INT16_MAX, low_y = INT16_MAX, high_x = INT16_MIN, high_y = INT16_MIN;
    for (const Path& path : paths) {
        visit_wire_points(path, [&](Point point) {
            count.visits += 1;
            low_x = std::min<int32_t>(low_x, point.x);
            high_x = std::max<int32_t>(high_x, point.x);
            low_y = std::min<int32_t>(low_y, point.y);
            high_y = std::max<int32_t>(high_y, point.y);
        });
    }
    count.points_counted = true;
    if (count.visits == 0) return count;
    const int64_t width = int64_t{high_x} - low_x + 1;
    if (width * (int64_t{high_y} - low_y + 1) > LARGEST_BOX) {
        count.points_counted = false;
        return count;
    }
    const auto cells = static_cast<size_t>(width * (int64_t{high_y} - low_y + 1));
    std::vector<bool> seen(cells), seen_twice(cells);
    for (const Path& path : paths) {
        visit_wire_points(path, [&](Point point) {
            const auto cell = static_cast<size_t>((int64_t{point.y} - low_y) * width + (point.x - low_x));
            if (!seen[cell]) {
                seen[cell] = true;
                count.points += 1;
            } else if (!seen_twice[cell]) {
                seen_twice[cell] = true;
                count.shared_points += 1;
            }
        });
    }
    return count;
}

// Points filed in the order given, a few behind the one whose slot is asked for, so that the searches of a
// large table do not wait on memory one after the other.
struct FilingAhead {
    static constexpr size_t AHEAD = 16;
    std::array<std::pair<Point, int64_t>, AHEAD> pending{};
    size_t given = 0;
};

void file_ahead(PointLists& lists, FilingAhead& ahead, Point point, int64_t value) {
    prefetch_point(lists.firsts, point);
    std::pair<Point, int64_t>& slot = ahead.pending[ahead.given % FilingAhead::AHEAD];
    if (ahead.given >= FilingAhead::AHEAD) add_listed(lists, slot.first, slot.second);
    slot = {point, value};
    ahead.given += 1;
}

void file_the_rest(PointLists& lists, const FilingAhead& ahead) {
    const size_t given = ahead.given;
    for (size_t k = given > FilingAhead::AHEAD ? given - FilingAhead::AHEAD : 0; k < given; ++k) {
        const std::pair<Point, int64_t>& slot = ahead.pending[k % FilingAhead::AHEAD];
        add_listed(lists, slot.first, slot.second);
    }
}

// The tables are sized once up front: growing a table of millions of points rehashes all of them.
void file_wires(FiledWires& wires) {
    const WirePointCount count = count_wire_points(wires.paths);
    if (count.points_counted) {
        // Edits file a little more than they take out: the nodes get room to spare, or the first edit after a
        // load that needs one node more would copy them all (20 ms at routed_10,000).
        const int64_t nodes = count.visits - count.points + count.shared_points;
        reserve_points(wires.wires_at_point, count.points, nodes + nodes / 8);
    } else {
        reserve_points(wires.wires_at_point, count.visits, count.visits);
    }
    reserve_points(wires.wire_ends, 2 * static_cast<int64_t>(wires.paths.size()));
    FilingAhead ahead{};
    for (size_t id = 0; id < wires.paths.size(); ++id) {
        const Path& path = wires.paths[id];
        if (path.segments.empty()) continue;
        visit_wire_points(path, [&](Point point) { file_ahead(wires.wires_at_point, ahead, point, int64_t(id)); });
        for (Point end : {get_start(path), get_finish(path)}) {
            const int64_t* ends = find_value(wires.wire_ends, end);
            set_value(wires.wire_ends, end, ends == nullptr ? 1 : *ends + 1);
        }
    }
    file_the_rest(wires.wires_at_point, ahead);
}

// A range of wires walks this many points at least: fewer take less time than handing them to a thread.
constexpr int64_t WIRE_POINTS_PER_RANGE = 131072;

// On how many threads a walk of the wires runs (as many as `on_board_ranges` would use): a load's board of long
// wires has millions of points.
size_t wire_walk_threads(const Schematic& schematic) {
    const size_t wires = schematic.wires.size();
    const int64_t visits = std::max<int64_t>(1, wire_visits(schematic));
    const size_t min_range = std::max<size_t>(1, size_t(int64_t(wires) * WIRE_POINTS_PER_RANGE / visits));
    if (wires < 2 * min_range) return 1;
    return std::min({wires / min_range, BOARD_SPLIT_THREADS, size_t{usable_cores()}});
}

// The wires are cut into more pieces than threads, each thread taking the next piece left, so that a thread held
// up (a core busy with the build's warm-up after a load) leaves its share to the others.
constexpr size_t WIRE_PIECES_PER_THREAD = 4;

size_t wire_piece_count(size_t threads) { return threads == 1 ? 1 : threads * WIRE_PIECES_PER_THREAD; }

size_t wire_piece_begin(const Schematic& schematic, size_t piece, size_t pieces) {
    return schematic.wires.size() * piece / pieces;
}

// `work(piece, begin, end)` for each piece of the wires, on `threads` threads; rethrows what the first piece threw.
template <typename Work>
void on_wire_pieces(const Schematic& schematic, size_t threads, const Work& work) {
    const size_t pieces = wire_piece_count(threads);
    rethrow_first(on_tasks(pieces, threads, [&](size_t k) {
        work(k, wire_piece_begin(schematic, k, pieces), wire_piece_begin(schematic, k + 1, pieces));
    }));
}

// The points of the wires from `begin` to `end` for which `is_claimed(point)`, repeats kept.
template <typename IsClaimed>
std::vector<Point> wire_points_where(const Schematic& schematic, size_t begin, size_t end,
                                     const IsClaimed& is_claimed) {
    std::vector<Point> passed{};
    for (size_t id = begin; id < end; ++id) {
        visit_wire_points(path_to_file(schematic.wires[id]), [&](Point point) {
            if (is_claimed(point)) passed.push_back(point);
        });
    }
    return passed;
}

// Sized for all the points first: growing a set rehashes every point it holds.
PointSet point_set_of(const std::vector<std::vector<Point>>& pieces) {
    size_t points = 0;
    for (const std::vector<Point>& piece : pieces) points += piece.size();
    PointSet set{};
    reserve_points(set, static_cast<int64_t>(points));
    for (const std::vector<Point>& piece : pieces) {
        for (Point point : piece) add_point(set, point);
    }
    return set;
}

// A bit per cell of the claims' bounding box, which the caches hold.
struct ClaimedBits {
    int32_t low_x = 0;
    int32_t low_y = 0;
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint64_t> bits{};  // bit (y - low_y) * width + (x - low_x)
};

// Nothing when the box is too large for the caches.
std::optional<ClaimedBits> claimed_bits(const std::vector<ComponentFootprint>& footprints) {
    constexpr int64_t LARGEST_BOX = int64_t(1) << 27;
    int32_t low_x = INT16_MAX, low_y = INT16_MAX, high_x = INT16_MIN, high_y = INT16_MIN;
    for (const ComponentFootprint& footprint : footprints) {
        for (Point cell : footprint.cells) {
            low_x = std::min<int32_t>(low_x, cell.x);
            high_x = std::max<int32_t>(high_x, cell.x);
            low_y = std::min<int32_t>(low_y, cell.y);
            high_y = std::max<int32_t>(high_y, cell.y);
        }
    }
    if (low_x > high_x) return ClaimedBits{};
    ClaimedBits claimed{low_x, low_y, int64_t{high_x} - low_x + 1, int64_t{high_y} - low_y + 1};
    if (claimed.width * claimed.height > LARGEST_BOX) return std::nullopt;
    claimed.bits.resize(static_cast<size_t>((claimed.width * claimed.height + 63) / 64));
    for (const ComponentFootprint& footprint : footprints) {
        for (Point cell : footprint.cells) {
            const auto bit = static_cast<size_t>((cell.y - low_y) * claimed.width + (cell.x - low_x));
            claimed.bits[bit / 64] |= uint64_t{1} << (bit % 64);
        }
    }
    return claimed;
}

bool is_claimed(const ClaimedBits& claimed, Point point) {
    if (uint64_t(point.x - claimed.low_x) >= uint64_t(claimed.width)) return false;
    if (uint64_t(point.y - claimed.low_y) >= uint64_t(claimed.height)) return false;
    const auto bit = static_cast<size_t>((point.y - claimed.low_y) * claimed.width + (point.x - claimed.low_x));
    return ((claimed.bits[bit / 64] >> (bit % 64)) & 1) != 0;
}

// A point inside the box; threads may mark bits of one word at once.
void mark_claimed(ClaimedBits& claimed, Point point) {
    const auto bit = static_cast<size_t>((point.y - claimed.low_y) * claimed.width + (point.x - claimed.low_x));
    std::atomic_ref(claimed.bits[bit / 64]).fetch_or(uint64_t{1} << (bit % 64), std::memory_order_relaxed);
}

// The claims' tables sized for every footprint's cells beside `beside`: after a load their memory is fresh, and
// the first writes of hundreds of megabytes wait on the kernel's page faults, which the pool's threads share.
template <typename Beside>
void reserve_claim_tables_beside(BoardLookups& lookups, const Beside& beside) {
    int64_t cells = 0;
    int64_t body_cells = 0;
    for (const ComponentFootprint& footprint : lookups.footprints) {
        cells += static_cast<int64_t>(footprint.cells.size());
        body_cells += static_cast<int64_t>(footprint.body_cells);
    }
    const auto reserve = [&](FreshPages pages) {
        reserve_points(lookups.claims, cells, cells, pages);
        reserve_points(lookups.component_at_cell, body_cells, pages);
        reserve_points(lookups.component_at_pin, cells - body_cells, pages);
    };
    // On a board of 10,000 components, waking threads gains nothing measured.
    constexpr int64_t LEAST_CELLS_APART = int64_t(1) << 18;
    if (cells < LEAST_CELLS_APART) {
        reserve(FreshPages::on_this_thread);
        beside();
        return;
    }
    // The tables on this thread, which is none of the pool's, so that their pages are faulted in on the pool.
    rethrow_first(on_threads(2, [&](size_t k) {
        if (k == 0) reserve(FreshPages::on_pool);
        if (k == 1) beside();
    }));
}

// Every footprint's cells, in component order, bodies before pins, into the tables reserve_claim_tables_beside
// sized.
void file_claim_tables(BoardLookups& lookups) {
    FilingAhead ahead{};
    for (size_t id = 0; id < lookups.footprints.size(); ++id) {
        const ComponentFootprint& footprint = lookups.footprints[id];
        for (size_t k = 0; k < footprint.cells.size(); ++k) {
            file_ahead(lookups.claims, ahead, footprint.cells[k], claim_code(id, k >= footprint.body_cells));
        }
    }
    file_the_rest(lookups.claims, ahead);
}

// The claimed cells that a wire passes, each wire point looked up in the claims' bits and marked in bits of the
// same box, which the threads share. The claims' tables need only the footprints too: they are filed as one task
// while the other threads walk the wires.
ClaimedBits file_claims_beside_wire_walk(BoardLookups& lookups, const Schematic& schematic,
                                         const ClaimedBits& claimed) {
    ClaimedBits passed{claimed.low_x, claimed.low_y, claimed.width, claimed.height};
    passed.bits.resize(claimed.bits.size());
    const size_t threads = wire_walk_threads(schematic);
    const size_t pieces = claimed.bits.empty() ? 0 : wire_piece_count(threads);
    rethrow_first(on_tasks(1 + pieces, 1 + threads, [&](size_t k) {
        if (k == 0) {
            file_claim_tables(lookups);
            return;
        }
        const size_t end = wire_piece_begin(schematic, k, pieces);
        for (size_t id = wire_piece_begin(schematic, k - 1, pieces); id < end; ++id) {
            visit_wire_points(path_to_file(schematic.wires[id]), [&](Point point) {
                if (is_claimed(claimed, point)) mark_claimed(passed, point);
            });
        }
    }));
    return passed;
}

// When the claims' box is too large for bits, each wire point is looked up in the claims' table once it is filed.
PointSet file_claims_then_walk_wires(BoardLookups& lookups, const Schematic& schematic) {
    file_claim_tables(lookups);
    const size_t threads = wire_walk_threads(schematic);
    std::vector<std::vector<Point>> passed(wire_piece_count(threads));
    on_wire_pieces(schematic, threads, [&](size_t k, size_t begin, size_t end) {
        passed[k] =
            wire_points_where(schematic, begin, end, [&](Point point) { return has_listed(lookups.claims, point); });
    });
    return point_set_of(passed);
}

// From this many slots of the claims' table on, its cells are counted in slices side by side: at a million
// components (33.5 million slots) one thread took 0.8 s, most of it waiting on memory; at 10,000 (2^18 slots)
// 2-5 ms, in four slices 1.4-2.3 ms of the first request.
constexpr size_t LEAST_CLAIM_SLOTS_SLICED = size_t(1) << 18;
constexpr size_t CLAIM_SLOTS_PER_SLICE = size_t(1) << 16;
constexpr size_t MOST_CLAIM_SLICES = 8;

// A cell whose winner a slice could not file into its own slots.
struct PutOffCell {
    Point cell{};
    int64_t winner = 0;
};

// The claims' table cut into slices of its slots, one a thread. Each table a winner is filed into is cut in the
// same proportions, so that the cells of a slice, which lie in their hashes' order, mostly search the slice's own
// part of it; a cell whose search would leave that part is put off and filed after, in slice order. Every cell
// is filed once, so what the tables hold is what one thread gives, whatever slot a cell takes.
template <typename IsUnderWire>
void count_claimed_cells_in_slices(BoardLookups& lookups, const IsUnderWire& is_under_wire, size_t slices) {
    const std::vector<PointSlot>& slots = lookups.claims.firsts.slots;
    std::vector<std::vector<PutOffCell>> put_off(slices);
    std::vector<int64_t> filed_bodies(slices, 0), filed_pins(slices, 0);
    // Where the part of `table` matching the claims' slot `slot` begins.
    const auto part_of = [&](const PointTable& table, size_t slot) {
        return static_cast<size_t>(uint64_t(slot) * table.slots.size() / slots.size());
    };
    rethrow_first(on_threads(slices, [&](size_t k) {
        const size_t begin = slots.size() * k / slices;
        const size_t end = slots.size() * (k + 1) / slices;
        // Counted here and stored once: the slices' counters side by side share cache lines.
        int64_t bodies = 0;
        int64_t pins = 0;
        for (size_t slot = begin; slot < end; ++slot) {
            if (slots[slot].key == EMPTY_KEY) continue;
            const Point cell = point_of_key(slots[slot].key);
            const int64_t claims = slots[slot].value;
            const int64_t winner = winning_claim(lookups, claims, is_under_wire(cell));
            visit_defeated_claims(lookups, claims, winner, [&](size_t id) {
                std::atomic_ref(lookups.defeated_claims[id]).fetch_add(1, std::memory_order_relaxed);
            });
            if (winner == -1) continue;
            const bool pin = is_pin_claim(winner);
            PointTable& table = pin ? lookups.component_at_pin : lookups.component_at_cell;
            const auto value = static_cast<int64_t>(claimant(winner));
            if (set_new_value_within(table, cell, value, part_of(table, begin), part_of(table, end))) {
                (pin ? pins : bodies) += 1;
            } else {
                put_off[k].push_back({cell, winner});
            }
        }
        filed_bodies[k] = bodies;
        filed_pins[k] = pins;
    }));
    for (size_t k = 0; k < slices; ++k) {
        lookups.component_at_cell.count += filed_bodies[k];
        lookups.component_at_pin.count += filed_pins[k];
    }
    for (const std::vector<PutOffCell>& cells : put_off) {
        for (const PutOffCell& put : cells) {
            PointTable& table = is_pin_claim(put.winner) ? lookups.component_at_pin : lookups.component_at_cell;
            set_value(table, put.cell, static_cast<int64_t>(claimant(put.winner)));
        }
    }
}

// Every claimed cell's outcome counted, its slot in the claims' table read where it lies. The whole pass's
// winners' tables start empty, so each cell is new to them.
template <typename IsUnderWire>
void count_claimed_cells(BoardLookups& lookups, const IsUnderWire& is_under_wire) {
    const size_t slots = lookups.claims.firsts.slots.size();
    const size_t slices = std::min({slots / CLAIM_SLOTS_PER_SLICE, MOST_CLAIM_SLICES, size_t{usable_cores()}});
    if (slots >= LEAST_CLAIM_SLOTS_SLICED && slices > 1) {
        count_claimed_cells_in_slices(lookups, is_under_wire, slices);
        return;
    }
    visit_entries(lookups.claims.firsts,
                  [&](Point cell, int64_t claims) { count_claims(lookups, cell, claims, is_under_wire(cell), 1); });
}

void file_claims(BoardLookups& lookups, const Schematic& schematic) {
    std::optional<ClaimedBits> claimed{};
    reserve_claim_tables_beside(lookups, [&] { claimed = claimed_bits(lookups.footprints); });
    if (claimed) {
        const ClaimedBits passed = file_claims_beside_wire_walk(lookups, schematic, *claimed);
        count_claimed_cells(lookups, [&](Point cell) { return is_claimed(passed, cell); });
    } else {
        const PointSet passed = file_claims_then_walk_wires(lookups, schematic);
        count_claimed_cells(lookups, [&](Point cell) { return has_point(passed, cell); });
    }
}

// Everything but the wires' own tables, which file_pending_wires fills.
void make_whole_pass(BoardLookups& lookups, const Schematic& schematic) {
    // A footprint takes a few small lists of its own: on a large board, ranges side by side.
    std::vector<ComponentFootprint> footprints(schematic.components.size());
    on_board_ranges(footprints.size(), BUILD_PASS_RANGE, [&](size_t begin, size_t end) {
        for (size_t id = begin; id < end; ++id) {
            const Component& component = schematic.components[id];
            footprints[id] = footprint_of(component, share_prototype(component));
        }
    });
    for (const Wire& wire : schematic.wires) check_path(path_to_file(wire));
    lookups = BoardLookups{};
    lookups.footprints = std::move(footprints);
    lookups.defeated_claims.assign(schematic.components.size(), 0);
    file_claims(lookups, schematic);
    lookups.wires_pending = true;
}

// The name the thread filing wires aside carries, for a census of threads or a profile.
constexpr const char* WIRE_FILING_THREAD_NAME = "korvella-wires";

}  // namespace

struct WiresFiledAside {
    FiledWires wires{};
    std::exception_ptr error{};
    std::thread thread{};
};

void EndWiresFiledAside::operator()(WiresFiledAside* aside) const {
    if (aside->thread.joinable()) aside->thread.join();
    delete aside;
}

int64_t find_wire_at(BoardLookups& lookups, Point point) {
    take_wires_filed_aside(lookups);
    int64_t highest = -1;
    visit_listed(lookups.wires_at_point, point, [&highest](int64_t wire) { highest = std::max(highest, wire); });
    return highest;
}

bool is_wire_end(BoardLookups& lookups, Point point) {
    take_wires_filed_aside(lookups);
    return find_value(lookups.wire_ends, point) != nullptr;
}

int64_t wire_point_count(BoardLookups& lookups) {
    take_wires_filed_aside(lookups);
    return lookups.wires_at_point.firsts.count;
}

void update_board_lookups(BoardLookups& lookups, Schematic& schematic) {
    mark_overlap_ghosts(lookups, schematic);
    file_pending_wires(lookups, schematic);
}

void mark_overlap_ghosts(BoardLookups& lookups, Schematic& schematic) {
    take_wires_filed_aside(lookups);
    BoardChanges changes{};
    if (lookups.is_filed) changes = find_changes(lookups, schematic);
    if (!lookups.is_filed || is_large(changes, schematic)) {
        make_whole_pass(lookups, schematic);
    } else {
        // A throw half-way would leave the lookups between two boards.
        lookups.is_filed = false;
        apply_changes(lookups, schematic, changes);
        lookups.is_filed = true;
    }
    // The few marks that change are named in the board's journal; the ranges run on several threads.
    std::mutex turned_lock{};
    std::vector<int64_t> turned{};
    on_board_ranges(schematic.components.size(), BUILD_PASS_RANGE, [&](size_t begin, size_t end) {
        for (size_t id = begin; id < end; ++id) {
            const bool ghost = lookups.defeated_claims[id] > 0;
            if (schematic.components[id].is_overlap_ghost == ghost) continue;
            schematic.components[id].is_overlap_ghost = ghost;
            const std::lock_guard guard(turned_lock);
            turned.push_back(static_cast<int64_t>(id));
        }
    });
    for (int64_t id : turned) note_component(schematic.journal, id);
}

void file_pending_wires(BoardLookups& lookups, const Schematic& schematic) {
    take_wires_filed_aside(lookups);
    if (!lookups.wires_pending) return;
    FiledWires wires{paths_to_file(schematic)};
    file_wires(wires);
    take_in(lookups, std::move(wires));
}

void file_pending_wires_aside(BoardLookups& lookups, const Schematic& schematic) {
    take_wires_filed_aside(lookups);
    if (!lookups.wires_pending) return;
    std::unique_ptr<WiresFiledAside, EndWiresFiledAside> aside(
        new WiresFiledAside{FiledWires{paths_to_file(schematic)}});
    WiresFiledAside& filing = *aside;
    filing.thread = std::thread([&filing] {
        pthread_setname_np(pthread_self(), WIRE_FILING_THREAD_NAME);
        try {
            file_wires(filing.wires);
        } catch (...) {
            filing.error = std::current_exception();
        }
    });
    lookups.wires_aside = std::move(aside);
}

void take_wires_filed_aside(BoardLookups& lookups) {
    if (!lookups.wires_aside) return;
    const std::unique_ptr<WiresFiledAside, EndWiresFiledAside> aside = std::move(lookups.wires_aside);
    aside->thread.join();
    if (aside->error) std::rethrow_exception(aside->error);
    take_in(lookups, std::move(aside->wires));
}

}  // namespace korvella
