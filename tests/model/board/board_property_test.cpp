// Random edit sequences through the editor's own entry points: every edit stores
// one undo step or leaves the board alone; undoing the steps one by one passes
// back through every earlier board, and redoing them all gives the final board.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/board/change_commit.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/drag_move.hpp"
#include "model/board/editing_commands.hpp"
#include "model/board/wire_fusion.hpp"

namespace korvella {
namespace {

using board_test::BoardTest;
using board_test::empty_schematic;
using board_test::path_through;
using board_test::visible_board;

// reset_board_globals does not touch the prototype store, so one registration under this id in
// SetUp serves all sequences of the test.
constexpr int64_t CUSTOM_ID = 0x960F0001;
// Passed as the board's level size. The map bounds are exclusive, so usable coordinates run from
// -11 to 11, a board small enough for random edits to meet and overlap often.
constexpr int16_t MAP_SIZE = 12;
constexpr int SEQUENCES = 100;
constexpr int EDITS_PER_SEQUENCE = 60;

const ComponentKind PLACED_KINDS[] = {
    com_off, com_not_bit, com_and_bit, com_level_input_1_pin, com_static_indexer, com_probe_memory_bit, com_custom};

// Level-input numbers are handed out again by every build, so they are not part of what undo restores.
Schematic comparable(const Schematic& schematic) {
    // Undoing a placement can leave an empty slot at the end of a list where the earlier board had
    // none. visible_board drops such slots and blanks tombstones in its own copy, so the
    // comparison sees only what is on the board.
    Schematic board = visible_board(schematic);
    board.next_global_input = 0;
    for (Component& component : board.components) component.global_input_start = 0;
    return board;
}

// Makes one random edit per call on its own board, while selections, the wire being drawn and the
// undo history live in module globals. Because of those globals two editors must not be used in
// turn, and each new one needs reset_board_globals first. Its choices come from one seeded
// generator, so a failing sequence can be run again alone from its seed.
class Editor {
public:
    explicit Editor(uint32_t seed) : random_(seed) {}

    void edit() {
        // The cases cover the full range of pick, which includes both ends. Splitting and rotating
        // do not call add_undo_changes here, so a change they make passes the test only if the
        // called function records it.
        switch (pick(0, 7)) {
        case 0: place(); return;
        case 1: rotate(); return;
        case 2: draw(); return;
        case 3: drag(); return;
        case 4: split_wire_at_point(state.schematic, cell_on_a_wire()); return;
        case 5: fuse(); return;
        case 6: delete_component(); return;
        case 7: delete_wire(); return;
        }
    }

    ModelContext state{empty_schematic(MAP_SIZE)};

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool coin() { return pick(0, 1) == 1; }
    Point cell() {
        return {static_cast<int16_t>(pick(-MAP_SIZE + 1, MAP_SIZE - 1)),
                static_cast<int16_t>(pick(-MAP_SIZE + 1, MAP_SIZE - 1))};
    }
    // May be {0, 0}, so a drag is also tried with a step that goes nowhere.
    Point step() { return {static_cast<int16_t>(pick(-3, 3)), static_cast<int16_t>(pick(-3, 3))}; }

    // Usually a cell some wire passes through or ends on, so that splits and fusions have work to do.
    Point cell_on_a_wire() {
        std::vector<int64_t> ids = live_wires();
        // One time in five a plain random cell is used even when wires exist, so that edits are
        // also tried away from wires.
        if (ids.empty() || pick(0, 4) == 0) return cell();
        const Path& path =
            state.schematic
                .wires[static_cast<size_t>(ids[static_cast<size_t>(pick(0, static_cast<int>(ids.size()) - 1))])]
                .path;
        // Both ends are included: 0 stays on the start, and the full length reaches the finish.
        // For segments of 3 and 2 cells a target of 4 takes three cells of the first and one of
        // the second.
        int64_t target = pick(0, static_cast<int>(length(path)));
        Point at = path.start;
        for (const Segment& segment : path.segments) {
            for (uint16_t i = 0; i < segment.length && target > 0; ++i, --target) at += DIRECTIONS[segment.direction];
        }
        return at;
    }

    std::vector<int64_t> live_components() const {
        std::vector<int64_t> ids{};
        // Slot 0 is reserved and never a component to edit. Deleted components leave gaps, so ids
        // are collected rather than drawn from the whole index range.
        for (size_t id = 1; id < state.schematic.components.size(); ++id) {
            if (state.schematic.components[id].kind != com_none) ids.push_back(static_cast<int64_t>(id));
        }
        return ids;
    }

    std::vector<int64_t> live_wires() const {
        std::vector<int64_t> ids{};
        // Wires have no reserved slot, so unlike components they are counted from 0.
        for (int64_t id = 0; id < wires_len(state.schematic); ++id) {
            if (!is_tombstone(state.schematic.wires[static_cast<size_t>(id)])) ids.push_back(id);
        }
        return ids;
    }

    // Placement with everything undo must keep: links, programs and UI order.
    void place() {
        ComponentKind kind = PLACED_KINDS[pick(0, std::size(PLACED_KINDS) - 1)];
        NewComponent request{.kind = kind, .position = cell(), .rotation = static_cast<uint8_t>(pick(0, 3))};
        request.custom_id = kind == com_custom ? CUSTOM_ID : 0;
        request.ui_order = static_cast<int16_t>(pick(-5, 5));
        request.selected_programs = {{"main", {"p" + std::to_string(pick(0, 9)) + ".asm"}}};
        // The call id(...) names a function here, because the local variable id is declared only
        // further down. Moving that declaration above this line would hide the function and stop
        // the code from compiling.
        if (kind == com_probe_memory_bit) request.linked_components = {{id(pick(1, 99)), id(0), "ram", 3, bits(8)}};
        // A refused placement returns before anything is touched, and the test then expects an
        // unchanged board and no new undo step.
        if (!board_can_place_component(state.schematic, kind, request.custom_id, false, request.position,
                                       request.rotation, coin(), {})) {
            return;
        }
        int64_t id = board_add_component(state.schematic, request);
        std::vector<Change> changes = board_commit_change(state.schematic, {id}, {});
        add_undo_changes(changes);
    }

    void rotate() {
        std::vector<int64_t> ids = live_components();
        if (ids.empty()) return;
        int64_t id = ids[static_cast<size_t>(pick(0, static_cast<int>(ids.size()) - 1))];
        // Selections are global, so leftovers would be part of this edit too. They are cleared
        // again afterwards so that the next edit starts with none.
        clear_selections();
        select_component(id, state.schematic.components[static_cast<size_t>(id)]);
        try_rotate_component(state);
        clear_selections();
    }

    // Steps of one drag; true when at least one was taken.
    bool drag_steps() {
        // One movement id is taken for the whole drag and shared by its steps, so they count as a
        // single movement.
        int64_t movement_id = get_movement_id();
        bool moved = false;
        for (int i = pick(1, 4); i > 0; --i) {
            // The |= does not short-circuit, so later steps are still tried after one has
            // succeeded, and a refused step does not end the drag.
            moved |= board_can_multi_drag(movement_id, state.schematic, step(), selected_components, selected_wires);
        }
        return moved;
    }

    void commit() {
        std::vector<Change> changes = board_commit_move(state.schematic);
        add_undo_changes(changes);
    }

    void draw() {
        Point start = cell_on_a_wire();
        if (!can_add_wire_from_pos(state, start)) return;
        add_wire_from_pos(state, start, static_cast<uint8_t>(pick(0, 7)));
        // When no step was taken nothing is committed, so starting a wire and giving it up must
        // leave the visible board as it was.
        if (drag_steps()) commit();
        new_wire_id = INVALID_WIRE_ID;
        clear_selections();
    }

    // Selects about a quarter of the components and a third of the wires, the ends of each wire
    // chosen by separate coins. The selection must be complete before stash_move, and the stash
    // must come before the first step, since the steps change the board.
    void drag() {
        clear_selections();
        for (int64_t id : live_components()) {
            if (pick(0, 3) == 0) select_component(id, state.schematic.components[static_cast<size_t>(id)]);
        }
        for (int64_t id : live_wires()) {
            if (pick(0, 2) == 0) select_wire_ends(state, id, coin(), coin());
        }
        if (selected_components.empty() && selected_wires.empty()) return;
        stash_move(state);
        if (drag_steps()) commit();
        clear_selections();
    }

    void fuse() {
        std::vector<Change> changes = board_try_wire_fusion(cell_on_a_wire(), state.schematic);
        add_undo_changes(changes);
    }

    // As the delete command records it.
    void delete_component() {
        std::vector<int64_t> ids = live_components();
        if (ids.empty()) return;
        int64_t id = ids[static_cast<size_t>(pick(0, static_cast<int>(ids.size()) - 1))];
        // Built before the deletion, while the slot still holds the old component that undo has to
        // bring back.
        std::vector<Change> changes{
            make_component_change(id, state.schematic.components[static_cast<size_t>(id)], 0, Component{})};
        board_delete_component(state.schematic, id);
        add_undo_changes(changes);
    }

    void delete_wire() {
        std::vector<int64_t> ids = live_wires();
        if (ids.empty()) return;
        int64_t id = ids[static_cast<size_t>(pick(0, static_cast<int>(ids.size()) - 1))];
        // A reference into the board, not a copy, so the path, colour and comment must be read
        // into the change before board_delete_wire alters that slot.
        const Wire& wire = state.schematic.wires[static_cast<size_t>(id)];
        std::vector<Change> changes{make_wire_del(id, wire.path, wire.color, wire.comment)};
        board_delete_wire(state.schematic, id);
        add_undo_changes(changes);
    }

    std::mt19937 random_;
};

class BoardPropertyTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        Prototype custom{};
        custom.shape = {{0, 0, 2, 2}};
        // Derived from the shape, so it has to follow the line that sets it.
        custom.max_radius = max_radius(custom.shape);
        custom.early_input_pins = {board_test::pin_at({-1, 0}), board_test::pin_at({-1, 1}, true)};
        custom.output_pins = {board_test::pin_at({2, 1})};
        custom.design_offset = {-1, 0};
        custom.design_scale = 2.0;
        // An empty text means the prototype was accepted. A failure here keeps the test body from
        // running with a custom kind that does not exist.
        ASSERT_EQ(custom_prototypes_set(CUSTOM_ID, custom), "");
    }
};

TEST_F(BoardPropertyTest, UndoingEveryEditGivesBackEachEarlierBoard) {
    int steps_checked = 0;
    for (int sequence = 0; sequence < SEQUENCES; ++sequence) {
        SCOPED_TRACE(testing::Message() << "sequence " << sequence);
        // Clears the undo history as well; otherwise the steps of the previous sequence could be
        // undone on this new board.
        board_test::reset_board_globals();
        Editor editor(static_cast<uint32_t>(1000 + sequence));
        std::vector<Schematic> boards{comparable(editor.state.schematic)};  // boards[k]: after k steps
        for (int i = 0; i < EDITS_PER_SEQUENCE; ++i) {
            // Nothing is undone while editing, so a change in the history's size shows that the
            // edit stored something.
            size_t steps_before = undo_history.size();
            editor.edit();
            Schematic now = comparable(editor.state.schematic);
            if (undo_history.size() == steps_before) {
                ASSERT_EQ(now, boards.back()) << "edit " << i << " changed the board without an undo step";
                continue;
            }
            boards.push_back(now);
        }
        // boards holds one more entry than there are steps, because boards[0] is the empty start.
        // Stopping at k = 1 therefore undoes each step once and keeps k - 1 from wrapping.
        for (size_t k = boards.size() - 1; k > 0; --k) {
            ASSERT_TRUE(undo_board(editor.state));
            ASSERT_EQ(comparable(editor.state.schematic), boards[k - 1]) << "after undoing step " << k;
            ++steps_checked;
        }
        // Catches an edit that stored more than one step: it added only one board, so a step would
        // still be left here.
        EXPECT_FALSE(undo_board(editor.state));
        for (size_t k = 1; k < boards.size(); ++k) {
            ASSERT_TRUE(redo_board(editor.state));
            ASSERT_EQ(comparable(editor.state.schematic), boards[k]) << "after redoing step " << k;
        }
        EXPECT_FALSE(redo_board(editor.state));
    }
    // Guards against a test that passes because its edits are mostly refused. Of 100 * 60 = 6000
    // edits more than 1500 must have stored a step.
    EXPECT_GT(steps_checked, SEQUENCES * EDITS_PER_SEQUENCE / 4);
}

}  // namespace
}  // namespace korvella
