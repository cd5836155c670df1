// board_lookups: what lies at each board point (component bodies and visible pins, wires, wire ends) and
// which components overlap another component or a wire, for the board's input handling and the build
// request. Kept between requests: an update walks again only the wires and components that changed since
// the one before, and makes a whole pass on the first update, after a large change or after an update that
// threw. Either way the result is what a whole pass over the board gives. Main thread only; the wires of a
// whole pass may be filed on a thread of their own (file_pending_wires_aside).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/board/point_set.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

// Where a component's claims were filed: what its cells follow from, and the cells.
struct ComponentFootprint {
    ComponentKind kind = com_none;
    int64_t custom_id = 0;
    Point position{};
    uint8_t rotation = 0;
    std::shared_ptr<const Prototype> prototype{};  // held, so that a replaced prototype never looks unchanged
    std::vector<Point> cells{};                    // body cells in order, then the visible pins
    size_t body_cells = 0;
    bool operator==(const ComponentFootprint&) const = default;
};

// The wires of a whole pass being filed on a thread of their own, from a copy of their paths into tables of its
// own; ending one waits for its thread.
struct WiresFiledAside;
struct EndWiresFiledAside {
    void operator()(WiresFiledAside* aside) const;
};

struct BoardLookups {
    // What the input handling reads.
    PointTable component_at_cell{};  // body cells; a cell keeps the first component that claimed it
    PointTable component_at_pin{};   // visible pins; a point keeps the first component that claimed it
    // What they are kept from. A component claims each of its cells in turn, bodies before pins, components
    // in id order; the first claim of a cell takes it, but a wire defeats body claims. A component any of
    // whose claims was defeated is an overlap ghost.
    PointLists wires_at_point{};                   // per point: the live wires through it, a wire once per visit
    PointTable wire_ends{};                        // per point: how many ends of live wires lie there
    PointLists claims{};                           // per cell: 2 * component id, plus 1 for a pin
    std::vector<Path> filed_paths{};               // per wire id: the path filed, without segments for a tombstone
    std::vector<ComponentFootprint> footprints{};  // per component id
    std::vector<int64_t> defeated_claims{};        // per component id
    bool is_filed = false;                         // false: the next update makes a whole pass
    bool wires_pending = false;                    // a whole pass has filed all but the wires (mark_overlap_ghosts)
    // Set while the pending wires are filed aside; every call below that reads the wires' tables takes them in
    // first, waiting for the thread.
    std::unique_ptr<WiresFiledAside, EndWiresFiledAside> wires_aside{};
};

// Reading; the bodies' and pins' tables above may be read directly, even while the wires are filed aside.
int64_t find_wire_at(BoardLookups& lookups, Point point);  // the highest id of a wire there, or -1
bool is_wire_end(BoardLookups& lookups, Point point);
int64_t wire_point_count(BoardLookups& lookups);  // points under at least one wire

// Brings the lookups in line with the board and writes every component's `is_overlap_ghost`. Throws what
// working out a component's cells throws (a body off the 16-bit grid), having changed nothing.
void update_board_lookups(BoardLookups& lookups, Schematic& schematic);
// The same in two halves, for a caller with work that needs only the ghost marks (the build request, sent to
// the worker first). The first brings all in line but, after a whole pass, the wires' tables, and writes the
// marks; it throws as the update does. The second files those wires; nothing reads the lookups in between.
void mark_overlap_ghosts(BoardLookups& lookups, Schematic& schematic);
void file_pending_wires(BoardLookups& lookups, const Schematic& schematic);
// The second half on a thread of its own, for a caller with more to do meanwhile (the main thread after a load:
// applying the first build's answer and drawing). It copies the wires' paths here, so that the board may change
// at once. What the thread threw comes out of the call that takes the wires in, the lookups then left for a whole
// pass.
void file_pending_wires_aside(BoardLookups& lookups, const Schematic& schematic);
// Waits for wires filed aside and takes them in; nothing when none are.
void take_wires_filed_aside(BoardLookups& lookups);

}  // namespace korvella
