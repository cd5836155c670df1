#include "model/board/wire_fusion.hpp"

#include <array>
#include <optional>

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/checked_math.hpp"

namespace korvella {

namespace {

struct WirePair {
    int64_t a = INVALID_WIRE_ID;  // survives, carrying the joined path
    int64_t b = INVALID_WIRE_ID;  // absorbed
};

// Cuts one wire at the point; the records of the cut are appended.
void split_one_wire(Schematic& schematic, int64_t wire_id, Point point, std::vector<Change>& changes) {
    std::optional<InteriorCell> cut =
        find_interior_cell(read_wire(schematic, wire_id).path, [point](Point cell) { return cell == point; });
    if (!cut) return;
    Wire wire = get_wire(schematic, wire_id);
    auto [first, second] = split_path(wire.path, cut->index);
    changes.push_back(make_wire_path(wire_id, wire.path, first));
    wire.path = first;
    set_wire(schematic, wire_id, wire);
    if (length(second) == 0) return;
    // The ordering pass sets every wire's width again; the new piece starts at one bit.
    int64_t piece = board_start_wire(schematic, second, wire.color, "", INVALID_WIRE_ID, bits(1));
    changes.push_back(make_wire_add(piece, get_wire(schematic, piece)));
}

bool has_pin_at(const Schematic& schematic, Point point) {
    for (const Component& component : schematic.components) {
        for (Point cell : component_pin_cells(component)) {
            if (cell == point) return true;
        }
    }
    return false;
}

// The two lowest wire ids with an end at the point; a stays INVALID_WIRE_ID or b does when there are fewer.
WirePair find_wires_ending_at(const Schematic& schematic, Point point) {
    WirePair pair{};
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = schematic.wires[static_cast<size_t>(id)];
        if (is_tombstone(wire) || (get_start(wire.path) != point && get_finish(wire.path) != point)) continue;
        if (pair.a == INVALID_WIRE_ID) {
            pair.a = id;
            continue;
        }
        pair.b = id;
        break;
    }
    return pair;
}

// pa ends at the point and pb starts there; a straight run through the point becomes one segment.
Path join_paths(const Path& pa, const Path& pb) {
    std::vector<Segment> segments{};
    for (const std::vector<Segment>* part : {&pa.segments, &pb.segments}) {
        for (const Segment& segment : *part) {
            if (!segments.empty() && segments.back().direction == segment.direction) {
                int sum = segments.back().length + segment.length;
                segments.back() = new_segment(checked_narrow<uint16_t>(sum), segment.direction);
                continue;
            }
            segments.push_back(segment);
        }
    }
    return new_path(get_start(pa), segments);
}

// The selected end of a wire that is not the fusion point, FAR_POINT when it has none; its entry is removed.
Point take_selected_end(int64_t wire_id, Point point) {
    auto entry = selected_wires.find(wire_id);
    if (entry == selected_wires.end()) return FAR_POINT;
    WireSelection selection = entry->second;
    selected_wires.erase(entry);
    if (selection.start_selected && selection.start_origin != point) return selection.start_origin;
    if (selection.finish_selected && selection.finish_origin != point) return selection.finish_origin;
    return FAR_POINT;
}

void carry_selection(const WirePair& pair, Point point, const Path& joined) {
    std::array<Point, 2> ends{take_selected_end(pair.a, point), take_selected_end(pair.b, point)};
    bool start_selected = get_start(joined) == ends[0] || get_start(joined) == ends[1];
    bool finish_selected = get_finish(joined) == ends[0] || get_finish(joined) == ends[1];
    if (!start_selected && !finish_selected) return;
    selected_wires[pair.a] = {start_selected, finish_selected, get_start(joined), get_finish(joined)};
}

}  // namespace

bool split_wire_at_point(Schematic& schematic, Point point) {
    std::vector<Change> changes{};
    int64_t count = wires_len(schematic);
    for (int64_t id = 0; id < count; ++id) split_one_wire(schematic, id, point, changes);
    bool was_cut = !changes.empty();
    add_undo_changes(changes);
    return was_cut;
}

std::vector<Change> board_try_wire_fusion(Point point, Schematic& schematic) {
    if (has_pin_at(schematic, point)) return {};
    WirePair pair = find_wires_ending_at(schematic, point);
    if (pair.a == INVALID_WIRE_ID || pair.b == INVALID_WIRE_ID) return {};
    Wire a = get_wire(schematic, pair.a);
    Wire b = get_wire(schematic, pair.b);
    Path pa = get_start(a.path) == point ? reverse(a.path) : a.path;
    Path pb = get_start(b.path) != point ? reverse(b.path) : b.path;
    Path joined = join_paths(pa, pb);
    std::vector<Change> changes{};
    std::string comment = a.comment;
    if (a.comment.empty() && !b.comment.empty()) {
        comment = b.comment;
        changes.push_back(make_wire_comment(pair.a, a.comment, b.comment));
    }
    changes.push_back(make_wire_path(pair.a, a.path, joined));
    changes.push_back(make_wire_del(pair.b, b.path, b.color, b.comment));
    a.path = joined;
    a.comment = comment;
    set_wire(schematic, pair.a, a);
    set_wire(schematic, pair.b, Wire{});
    carry_selection(pair, point, joined);
    return changes;
}

}  // namespace korvella
