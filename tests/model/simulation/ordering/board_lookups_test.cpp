// The lookups kept between requests against the request built from scratch: random boards, random edit
// sequences, and after every step the request, the ghost marks and every lookup must equal what a whole
// rebuild gives, and the request's ordering must be the same on any number of threads. The rebuild below is the
// collection as it was before the lookups were kept.
#include "model/simulation/ordering/board_lookups.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/board/board_copies.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/ordering/build_input.hpp"
#include "model/simulation/ordering/nets.hpp"
#include "model/simulation/ordering/preorder.hpp"

namespace korvella {
namespace {

// ---- the whole rebuild, every request ----

struct RebuiltLookups {
    PointTable component_at_cell{};
    PointTable wire_at_point{};
    PointSet wire_heads{};
    PointTable component_at_pin{};
};

void rebuild_wire(RebuiltLookups& lookups, const Path& path, int64_t wire_index) {
    Point point = get_start(path);
    set_value(lookups.wire_at_point, point, wire_index);
    for (const Segment& segment : path.segments) {
        const Point step = DIRECTIONS.at(segment.direction);
        for (uint16_t k = 0; k < segment.length; ++k) {
            point += step;
            set_value(lookups.wire_at_point, point, wire_index);
        }
    }
}

void rebuild_wires(const Schematic& schematic, RebuiltLookups& lookups) {
    for (size_t index = 0; index < schematic.wires.size(); ++index) {
        const Wire& wire = schematic.wires[index];
        if (is_tombstone(wire)) continue;
        rebuild_wire(lookups, wire.path, static_cast<int64_t>(index));
        add_point(lookups.wire_heads, get_start(wire.path));
        add_point(lookups.wire_heads, get_finish(wire.path));
    }
}

void rebuild_claims(Schematic& schematic, RebuiltLookups& lookups) {
    PointSet occupied{};
    uint64_t next_button = 0;
    for (size_t index = 0; index < schematic.components.size(); ++index) {
        Component& component = schematic.components[index];
        const auto id = static_cast<int64_t>(index);
        component.is_overlap_ghost = false;
        if (component.kind == com_push_button) {
            if (component.settings.empty()) component.settings.push_back(0);
            component.settings[0] = next_button++;
        }
        for (Point cell : component_shape_cells(component)) {
            if (has_point(occupied, cell) || find_value(lookups.wire_at_point, cell) != nullptr) {
                component.is_overlap_ghost = true;
                continue;
            }
            add_point(occupied, cell);
            set_value(lookups.component_at_cell, cell, id);
        }
        for (Point cell : component_pin_cells(component)) {
            if (has_point(occupied, cell)) {
                component.is_overlap_ghost = true;
                continue;
            }
            add_point(occupied, cell);
            set_value(lookups.component_at_pin, cell, id);
        }
    }
}

CompileThreadInput rebuilt_request(ModelContext& model_ctx, RebuiltLookups& lookups) {
    rebuild_wires(model_ctx.schematic, lookups);
    rebuild_claims(model_ctx.schematic, lookups);
    const Schematic& schematic = model_ctx.schematic;
    CompileThreadInput request{};
    request.kind = tm_compile_and_run;
    request.campaign_name = campaign_name;
    request.level = Level{};
    request.components.reserve(schematic.components.size() + count_late_copies(schematic.components));
    request.components.assign(schematic.components.begin(), schematic.components.end());
    // The lists the last answer wrote into the board's components are left out: the ordering starts them afresh.
    for (Component& component : request.components) {
        component.inputs.clear();
        component.outputs.clear();
        component.linked_indexes.clear();
        component.connected_port_data.clear();
    }
    request.wires = schematic.wires;
    request.breakpoint_component_ids = schematic.breakpoint_component_ids;
    request.save_data_path = "data";
    request.language = "en";
    request.save_path = global_save_schematic_path;
    return request;
}

// ---- comparing ----

void expect_same_table(const PointTable& kept, const PointTable& rebuilt, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(kept.count, rebuilt.count);
    for (const auto& [point, value] : list_entries(rebuilt)) {
        const int64_t* found = find_value(kept, point);
        ASSERT_NE(found, nullptr) << point.x << "," << point.y;
        EXPECT_EQ(*found, value) << point.x << "," << point.y;
    }
}

void expect_same_lookups(BoardLookups& kept, const RebuiltLookups& rebuilt) {
    expect_same_table(kept.component_at_cell, rebuilt.component_at_cell, "component_at_cell");
    expect_same_table(kept.component_at_pin, rebuilt.component_at_pin, "component_at_pin");
    EXPECT_EQ(wire_point_count(kept), rebuilt.wire_at_point.count);
    for (const auto& [point, wire] : list_entries(rebuilt.wire_at_point)) {
        EXPECT_EQ(find_wire_at(kept, point), wire) << point.x << "," << point.y;
    }
    EXPECT_EQ(kept.wire_ends.count, point_count(rebuilt.wire_heads));
    for (Point head : list_points(rebuilt.wire_heads)) EXPECT_TRUE(is_wire_end(kept, head));
}

// ---- random boards and edits ----

constexpr int64_t CUSTOM_ID = 0x7A11;
constexpr int16_t AREA = 14;  // small, so that bodies, pins and wires meet often

const ComponentKind KINDS[] = {com_not_bit,        com_and_bit, com_register_bit, com_push_button,
                               com_delay_line_bit, com_none,    com_custom};

// Two shapes for the one custom prototype: replacing it moves every custom component's cells.
Prototype custom_shape(int variant) {
    Prototype prototype = get_builtin_prototype(com_and_bit);
    prototype.shape = variant == 0 ? std::vector<Rect>{{0, 0, 2, 2}} : std::vector<Rect>{{-1, 0, 3, 1}, {0, 1, 1, 2}};
    return prototype;
}

struct Edits {
    std::mt19937_64 random;
    int custom_variant = 0;
    int16_t area = AREA;

    int64_t below(int64_t bound) { return static_cast<int64_t>(random() % static_cast<uint64_t>(bound)); }
    int16_t coordinate() { return static_cast<int16_t>(below(2 * area) - area); }

    Component component() {
        Component made{};
        made.kind = KINDS[below(std::size(KINDS))];
        made.position = {coordinate(), coordinate()};
        made.rotation = static_cast<uint8_t>(below(4));
        if (made.kind == com_custom) made.custom_id = CUSTOM_ID;
        if (made.kind == com_push_button && below(2) == 0) made.settings = {uint64_t(below(9))};
        made.is_overlap_ghost = below(3) == 0;  // recomputed, never kept
        return made;
    }

    Wire wire() {
        Wire made{};
        if (below(6) == 0) return made;  // a tombstone
        std::vector<Segment> segments{};
        for (int64_t k = below(4); k >= 0; --k) {
            segments.push_back(new_segment(static_cast<uint16_t>(1 + below(7)), static_cast<uint8_t>(below(8))));
        }
        made.path = new_path({coordinate(), coordinate()}, segments);
        return made;
    }

    Schematic board(int64_t components, int64_t wires) {
        Schematic schematic{};
        schematic.components.emplace_back();
        for (int64_t k = 0; k < components; ++k) schematic.components.push_back(component());
        for (int64_t k = 0; k < wires; ++k) schematic.wires.push_back(wire());
        return schematic;
    }

    size_t any_component(const Schematic& schematic) {
        return size_t(1 + below(int64_t(schematic.components.size()) - 1));
    }
    size_t any_wire(const Schematic& schematic) { return size_t(below(int64_t(schematic.wires.size()))); }

    // One edit of the kinds a player and the game make between two requests.
    void edit(Schematic& schematic) {
        const bool has_components = schematic.components.size() > 1;
        const bool has_wires = !schematic.wires.empty();
        switch (below(12)) {
        case 0: schematic.components.push_back(component()); return;
        case 1:
            if (has_components) schematic.components[any_component(schematic)].position = {coordinate(), coordinate()};
            return;
        case 2:
            if (has_components) schematic.components[any_component(schematic)].rotation = uint8_t(below(4));
            return;
        case 3:
            if (has_components) schematic.components[any_component(schematic)] = component();
            return;
        case 4:
            if (has_components) schematic.components[any_component(schematic)] = Component{};
            return;
        case 5:
            if (has_components) schematic.components.pop_back();
            return;
        case 6: schematic.wires.push_back(wire()); return;
        case 7:
            if (has_wires) schematic.wires[any_wire(schematic)] = wire();
            return;
        case 8:
            if (has_wires) schematic.wires[any_wire(schematic)].path.segments.clear();
            return;
        case 9:
            if (has_wires) schematic.wires.pop_back();
            return;
        case 10:
            custom_variant = 1 - custom_variant;
            custom_prototypes_set(CUSTOM_ID, custom_shape(custom_variant));
            return;
        case 11:
            if (has_components) schematic.components[any_component(schematic)].is_overlap_ghost = true;
            return;
        }
    }
};

struct CustomPrototype {
    CustomPrototype() { custom_prototypes_set(CUSTOM_ID, custom_shape(0)); }
    ~CustomPrototype() { custom_prototypes_del(CUSTOM_ID); }
};

PreorderResult order_on(const CompileThreadInput& request, unsigned threads) {
    PreorderServices services{};
    services.state_base = 0x40000000;
    services.threads = threads;
    PreorderResult result{};
    preorder(request.campaign_name, request.components, request.wires, services, "", "", 0, result);
    return result;
}

// The ordering of a request, the same on one thread as on several (uneven ranges, ranges of one item), and the
// same as that of the board copied whole, with what the last answer wrote into its components. That answer is
// then written into the board, as the game does, for the next request.
void expect_same_order_on_any_threads(const CompileThreadInput& request, Schematic& board) {
    const PreorderResult ordered = order_on(request, 1);
    EXPECT_EQ(order_on(request, 3), ordered);
    CompileThreadInput whole = request;
    whole.components = board.components;
    EXPECT_EQ(order_on(whole, 1), ordered);
    for (size_t k = 0; k < ordered.component_results.size() && k < board.components.size(); ++k) {
        const ComponentResult& result = ordered.component_results[k];
        board.components[k].inputs = result.inputs;
        board.components[k].outputs = result.outputs;
        board.components[k].linked_indexes = result.linked_indexes;
        board.components[k].connected_port_data = result.connected_port_data;
    }
}

// When the wires of a whole pass are filed: before the request; after it, on this thread; or after it on a
// thread of their own, with every other step's edits and next request made at once, the filing perhaps running.
enum class StepFiling : uint8_t { before_request, after_send, aside };

// One board through a sequence of edits, a request after each step of one to three edits. With the wires filed
// after the request, the request is checked before they are filed, the lookups after. A new board comes one step
// in `new_board_odds` (a whole pass).
void run_sequence(uint64_t seed, int64_t components, int64_t wires, int64_t steps,
                  StepFiling how = StepFiling::before_request, int16_t area = AREA, int64_t new_board_odds = 25) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const WireFiling filing = how == StepFiling::before_request ? WireFiling::before_request : WireFiling::after_send;
    Edits edits{std::mt19937_64(seed), 0, area};
    ModelContext kept{};
    kept.schematic = edits.board(components, wires);
    BoardLookups lookups{};
    for (int64_t step = 0; step < steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ModelContext rebuilt = kept;
        RebuiltLookups rebuilt_lookups{};
        const CompileThreadInput expected = rebuilt_request(rebuilt, rebuilt_lookups);
        const CompileThreadInput request =
            get_preorder_input(kept, lookups, Level{}, "data", "en", false, CopyStorage{}, filing);
        ASSERT_EQ(request, expected);
        ASSERT_EQ(kept.schematic, rebuilt.schematic);
        // The requests made before the wires are filed are of the same kind: one comparison of threads suffices.
        if (how == StepFiling::before_request) expect_same_order_on_any_threads(request, kept.schematic);
        if (how == StepFiling::aside) {
            file_pending_wires_aside(lookups, kept.schematic);
        } else {
            file_pending_wires(lookups, kept.schematic);
        }
        if (how != StepFiling::aside || step % 2 == 0) expect_same_lookups(lookups, rebuilt_lookups);
        if (testing::Test::HasFailure()) return;
        for (int64_t k = edits.below(3); k >= 0; --k) edits.edit(kept.schematic);
        // Now and then a new board, as a load does: more changed than kept.
        if (edits.below(new_board_odds) == 0) kept.schematic = edits.board(components, wires);
    }
}

TEST(BoardLookups, KeptLookupsGiveTheRebuiltRequestAfterRandomEdits) {
    CustomPrototype custom{};
    for (uint64_t seed = 1; seed <= 60; ++seed) run_sequence(seed, 25, 25, 30);
}

// Large enough that a new board is a whole pass, not a change of a few parts.
TEST(BoardLookups, LargeBoardsAgreeThroughWholePassesAndChanges) {
    CustomPrototype custom{};
    for (uint64_t seed = 500; seed <= 503; ++seed) run_sequence(seed, 400, 400, 12);
}

TEST(BoardLookups, RequestsMadeBeforeTheWiresAreFiledAgreeToo) {
    CustomPrototype custom{};
    for (uint64_t seed = 61; seed <= 90; ++seed) run_sequence(seed, 25, 25, 30, StepFiling::after_send);
    for (uint64_t seed = 504; seed <= 505; ++seed) run_sequence(seed, 400, 400, 12, StepFiling::after_send);
}

// A new board every few steps, so that most requests make a whole pass and many are made while its wires are
// still being filed aside.
TEST(BoardLookups, EditsAndRequestsWhileTheWiresAreFiledAsideAgree) {
    CustomPrototype custom{};
    for (uint64_t seed = 91; seed <= 110; ++seed) run_sequence(seed, 25, 25, 30, StepFiling::aside, AREA, 3);
    for (uint64_t seed = 510; seed <= 513; ++seed) run_sequence(seed, 400, 1200, 12, StepFiling::aside, 40, 2);
}

// Long enough that the scans for changes, the ghost marks and the request's copies run in ranges side by side,
// on a wider area so that the points stay about as crowded as above.
TEST(BoardLookups, BoardsOfSeveralRangesAgree) {
    CustomPrototype custom{};
    run_sequence(506, 2 * int64_t(BUILD_PASS_RANGE) + 300, 2 * int64_t(BUILD_PASS_RANGE) + 300, 4,
                 StepFiling::after_send, 280);
}

// A board's first request, which makes the lookups whole, against the rebuild's; the board keeps its marks.
struct FirstRequest {
    BoardLookups lookups{};
    RebuiltLookups rebuilt{};
};

FirstRequest expect_first_request_as_rebuilt(ModelContext& board) {
    FirstRequest first{};
    ModelContext rebuilt = board;
    const CompileThreadInput expected = rebuilt_request(rebuilt, first.rebuilt);
    EXPECT_EQ(
        get_preorder_input(board, first.lookups, Level{}, "data", "en", false, CopyStorage{}, WireFiling::after_send),
        expected);
    return first;
}

// Components far apart make a box of cells too large to keep a bit per cell of; the marks are the same.
TEST(BoardLookups, AWireOverABodyMakesAGhostOnNearAndFarBoards) {
    for (const int16_t far : {int16_t{3}, int16_t{30000}}) {
        SCOPED_TRACE("far " + std::to_string(far));
        ModelContext kept{};
        kept.schematic.components.emplace_back();
        kept.schematic.components.push_back(Component{.kind = com_not_bit, .position = {far, far}});
        kept.schematic.components.push_back(Component{.kind = com_not_bit, .position = {int16_t(-far), 0}});
        const Point covered = component_shape_cells(kept.schematic.components[1]).front();
        kept.schematic.wires = {Wire{.path = new_path(covered, {new_segment(3, 0)})}};
        FirstRequest first = expect_first_request_as_rebuilt(kept);
        EXPECT_TRUE(kept.schematic.components[1].is_overlap_ghost);
        EXPECT_FALSE(kept.schematic.components[2].is_overlap_ghost);
        file_pending_wires(first.lookups, kept.schematic);
        expect_same_lookups(first.lookups, first.rebuilt);
    }
}

// Wires long enough that the whole pass walks them in pieces on several threads (the look for claimed cells
// under them, beside the claims' filing): every second wire passes over a body, at a place further along each
// time, and one crosses them all.
TEST(BoardLookups, LongWiresOverBodiesMakeTheGhostsAndLookupsOfOnePass) {
    ModelContext kept{};
    kept.schematic.components.emplace_back();
    constexpr int WIRES = 10;
    for (int k = 0; k < WIRES; ++k) {
        const auto y = int16_t(10 * k);
        const auto x = int16_t(k % 2 == 1 ? -14000 + 3000 * k : 0);
        kept.schematic.components.push_back(
            Component{.kind = com_not_bit, .position = {x, int16_t(k % 2 == 1 ? y : y + 5)}});
        kept.schematic.wires.push_back(Wire{.path = new_path({-15000, y}, {new_segment(30000, 0)})});
    }
    kept.schematic.wires.push_back(Wire{.path = new_path({-14500, -5}, {new_segment(100, 2)})});
    FirstRequest first = expect_first_request_as_rebuilt(kept);
    for (int k = 0; k < WIRES; ++k) EXPECT_EQ(kept.schematic.components[size_t(k) + 1].is_overlap_ghost, k % 2 == 1);
    file_pending_wires(first.lookups, kept.schematic);
    expect_same_lookups(first.lookups, first.rebuilt);
}

// Enough claimed cells that the whole pass sizes the claims' tables on threads of their own, works out the
// footprints in ranges side by side and counts the cells in slices of the claims' table (from 2^18 slots), as
// crowded as the boards above.
TEST(BoardLookups, AFirstRequestOnABoardOfManyCellsIsTheRebuiltOne) {
    CustomPrototype custom{};
    Edits edits{std::mt19937_64(507), 0, 460};
    ModelContext kept{};
    kept.schematic = edits.board(90000, 30000);
    FirstRequest first = expect_first_request_as_rebuilt(kept);
    EXPECT_GE(first.lookups.claims.nodes.size(), size_t{1} << 18);
    EXPECT_GE(first.lookups.claims.firsts.slots.size(), size_t{1} << 20);
    file_pending_wires(first.lookups, kept.schematic);
    expect_same_lookups(first.lookups, first.rebuilt);
}

bool same_slots(const std::vector<PointSlot>& a, const std::vector<PointSlot>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PointSlot& x, const PointSlot& y) { return x.key == y.key && x.value == y.value; });
}

bool same_nodes(const std::vector<ListedNode>& a, const std::vector<ListedNode>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ListedNode& x, const ListedNode& y) { return x.value == y.value && x.next == y.next; });
}

// The wires' tables slot for slot, as only the same filing in the same order gives.
void expect_same_wire_tables(BoardLookups& kept, const BoardLookups& filed_here) {
    take_wires_filed_aside(kept);
    EXPECT_TRUE(kept.is_filed);
    EXPECT_EQ(kept.filed_paths, filed_here.filed_paths);
    EXPECT_EQ(kept.wires_at_point.firsts.count, filed_here.wires_at_point.firsts.count);
    EXPECT_TRUE(same_slots(kept.wires_at_point.firsts.slots, filed_here.wires_at_point.firsts.slots));
    EXPECT_TRUE(same_nodes(kept.wires_at_point.nodes, filed_here.wires_at_point.nodes));
    EXPECT_EQ(kept.wires_at_point.nodes.capacity(), filed_here.wires_at_point.nodes.capacity());
    EXPECT_EQ(kept.wire_ends.count, filed_here.wire_ends.count);
    EXPECT_TRUE(same_slots(kept.wire_ends.slots, filed_here.wire_ends.slots));
}

// Wires filed on a thread of their own come out as on this thread, though the board is redrawn and emptied as
// soon as the filing starts (it must read a copy of the paths), and lookups dropped while it runs wait for it.
TEST(BoardLookups, WiresFiledAsideAreThoseFiledHereWhileTheBoardChanges) {
    CustomPrototype custom{};
    Edits edits{std::mt19937_64(508), 0, 300};
    ModelContext kept{};
    kept.schematic = edits.board(4000, 40000);
    ModelContext here = kept;
    BoardLookups filed_here{};
    mark_overlap_ghosts(filed_here, here.schematic);
    file_pending_wires(filed_here, here.schematic);

    BoardLookups aside{};
    mark_overlap_ghosts(aside, kept.schematic);
    file_pending_wires_aside(aside, kept.schematic);
    for (Wire& wire : kept.schematic.wires) wire = edits.wire();
    kept.schematic.wires.clear();
    kept.schematic.wires.shrink_to_fit();
    expect_same_wire_tables(aside, filed_here);

    BoardLookups dropped{};
    mark_overlap_ghosts(dropped, here.schematic);
    file_pending_wires_aside(dropped, here.schematic);
    dropped = BoardLookups{};
    EXPECT_EQ(wire_point_count(dropped), 0);
}

TEST(BoardLookups, WireAtAPointIsTheHighestIdAndEndsAreCounted) {
    ModelContext context{};
    context.schematic.components.emplace_back();
    const Path across = new_path({0, 0}, {new_segment(4, 0)});
    const Path down = new_path({2, -2}, {new_segment(4, 2)});
    context.schematic.wires = {Wire{.path = across}, Wire{.path = down}, Wire{.path = across}};
    BoardLookups lookups{};
    update_board_lookups(lookups, context.schematic);
    EXPECT_EQ(find_wire_at(lookups, {2, 0}), 2);
    EXPECT_EQ(find_wire_at(lookups, {2, 1}), 1);
    context.schematic.wires[2].path.segments.clear();
    update_board_lookups(lookups, context.schematic);
    EXPECT_EQ(find_wire_at(lookups, {2, 0}), 1);
    EXPECT_EQ(find_wire_at(lookups, {1, 0}), 0);
    EXPECT_TRUE(is_wire_end(lookups, {4, 0}));  // the first wire's end stays when its copy goes
    context.schematic.wires[0].path.segments.clear();
    update_board_lookups(lookups, context.schematic);
    EXPECT_FALSE(is_wire_end(lookups, {4, 0}));
    EXPECT_EQ(find_wire_at(lookups, {1, 0}), -1);
    EXPECT_EQ(wire_point_count(lookups), 5);
}

// The whole pass after a load leaves room for the edits after it: the first wire drawn where others run finds the
// lookups' nodes where they were, rather than all of them copied into a larger list.
TEST(BoardLookups, TheFirstEditAfterALoadFindsRoomForItsWirePoints) {
    ModelContext context{};
    context.schematic.components.emplace_back();
    const Path along = new_path({0, 0}, {new_segment(15, 0)});
    for (int k = 0; k < 64; ++k) context.schematic.wires.push_back(Wire{.path = along});
    BoardLookups lookups{};
    update_board_lookups(lookups, context.schematic);
    const ListedNode* const nodes = lookups.wires_at_point.nodes.data();
    context.schematic.wires.push_back(Wire{.path = along});
    update_board_lookups(lookups, context.schematic);
    EXPECT_EQ(find_wire_at(lookups, {7, 0}), 64);
    EXPECT_EQ(lookups.wires_at_point.nodes.data(), nodes);
}

TEST(BoardLookups, ABadDirectionThrowsAndChangesNothing) {
    ModelContext context{};
    context.schematic.components.emplace_back();
    context.schematic.wires = {Wire{.path = new_path({0, 0}, {new_segment(2, 0)})}};
    BoardLookups lookups{};
    update_board_lookups(lookups, context.schematic);
    const std::vector<Path> filed_before = lookups.filed_paths;
    context.schematic.wires.push_back(Wire{.path = Path{{5, 5}, {5, 6}, {Segment{9, 1}}}});
    EXPECT_THROW(update_board_lookups(lookups, context.schematic), IndexError);
    EXPECT_EQ(find_wire_at(lookups, {5, 5}), -1);
    EXPECT_EQ(lookups.filed_paths, filed_before);
    context.schematic.wires.pop_back();
    update_board_lookups(lookups, context.schematic);
    EXPECT_EQ(find_wire_at(lookups, {2, 0}), 0);
}

}  // namespace
}  // namespace korvella
