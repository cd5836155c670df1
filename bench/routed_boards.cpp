/*
 * Lays components on a grid of 320 columns, then lets the board's path search wire each input to
 * an output picked at random. Slot, id and position follow from one another, and the source
 * picker, the pin lookups and the later edit all lean on that arithmetic. One random engine is
 * passed by reference through every step, so a board repeats only while the order of draws stays
 * the same. An edit works backwards, from a wire's finish to its reader, and then shares the
 * building's route search.
 */
#include "routed_boards.hpp"

#include <algorithm>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/drag_move.hpp"
#include "model/board/placing.hpp"
#include "model/board/routing.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {

namespace {

constexpr int64_t BOARD_COLUMNS = 320;
constexpr int16_t BOARD_COLUMN_WIDTH = 10;
constexpr int16_t BOARD_ROW_HEIGHT = 6;
constexpr int16_t ROUTING_MAP = 32767;
constexpr int64_t SOURCE_TRIES = 4;

const ComponentKind ROUTED_LOGIC[] = {com_and_bit, com_xor_bit, com_not_bit, com_or_bit, com_nand_bit, com_nor_bit};

// Component id of the board slot (row-major); slot 0 of the list is the reserved component.
int64_t slot_id(int64_t slot) { return slot + 1; }

// Early pins come before late ones; routed_board routes in this order, so changing it changes the
// boards a seed gives.
std::vector<Point> wired_inputs(const Schematic& schematic, int64_t id) {
    const Component& component = schematic.components[size_t(id)];
    const Prototype& prototype = get_builtin_prototype(component.kind);
    std::vector<Point> inputs{};
    for (const Pin& pin : prototype.early_input_pins) {
        inputs.push_back(get_position(component.position, pin, component.rotation));
    }
    for (const Pin& pin : prototype.late_input_pins) {
        inputs.push_back(get_position(component.position, pin, component.rotation));
    }
    return inputs;
}

Point output_pin(const Schematic& schematic, int64_t id) {
    const Component& component = schematic.components[size_t(id)];
    return get_position(component.position, get_builtin_prototype(component.kind).output_pins.at(0),
                        component.rotation);
}

// A slot before the reader's in row-major order, within reach: sources always come earlier, so the logic has
// no loop that a register does not break.
int64_t pick_source(int64_t reader_slot, std::mt19937_64& random, const RoutedBoardShape& shape) {
    const int64_t row = reader_slot / BOARD_COLUMNS;
    const int64_t column = reader_slot % BOARD_COLUMNS;
    // At most `row` rows up, so the source row never goes negative. With the default reach, slot
    // 645 (row 2, column 5) draws up from 0 to 2; up = 1 allows columns 0 to 17, and column 17
    // gives slot 337.
    const int64_t up = int64_t(random() % uint64_t(std::min(row, shape.reach_rows) + 1));
    const int64_t low = std::max<int64_t>(0, column - shape.reach_columns);
    const int64_t high = up == 0 ? column - 1 : std::min(BOARD_COLUMNS - 1, column + shape.reach_columns);
    // Only a reader in column 0 that drew its own row gets here, as nothing lies to its left.
    if (high < low) return -1;
    const int64_t source_column = low + int64_t(random() % uint64_t(high - low + 1));
    return (row - up) * BOARD_COLUMNS + source_column;
}

void place_components(Schematic& schematic, const RoutedBoardShape& shape, std::mt19937_64& random) {
    for (int64_t slot = 0; slot < shape.components; ++slot) {
        ComponentKind kind = ROUTED_LOGIC[random() % std::size(ROUTED_LOGIC)];
        // The draw above happens for register slots too, one per slot. As 320 is a multiple of
        // ten, registers stand in the same columns (9, 19, ... 319) of every row.
        if (slot % 10 == 9) kind = com_register_bit;
        const auto x = int16_t(BOARD_COLUMN_WIDTH * (slot % BOARD_COLUMNS));
        // Rows must stay at or below 5461, or six times the row no longer fits int16_t.
        const auto y = int16_t(BOARD_ROW_HEIGHT * (slot / BOARD_COLUMNS));
        board_add_component(schematic, {.kind = kind, .position = {x, y}});
    }
}

// A route from some source output to the input pin; INVALID_PATH when none of the tries was found.
Path route_input(const Schematic& schematic, int64_t movement_id, int64_t reader_slot, Point input,
                 const PointSet& blocked, std::mt19937_64& random, const RoutedBoardShape& shape) {
    for (int64_t attempt = 0; attempt < SOURCE_TRIES; ++attempt) {
        const int64_t source = pick_source(reader_slot, random, shape);
        if (source < 0) return INVALID_PATH;
        Path path = path_find(movement_id, schematic, output_pin(schematic, slot_id(source)), input, blocked);
        if (path != INVALID_PATH && !path.segments.empty()) return path;
    }
    return INVALID_PATH;
}

// The wire's reader, by the input pin it ends on; -1 when it ends elsewhere.
int64_t reader_slot_at(const Schematic& schematic, Point finish) {
    const int64_t row = finish.y / BOARD_ROW_HEIGHT;
    // A pin can lie outside its component's own grid cell, so the neighbouring cells are searched
    // too: a finish at x = 29 looks in columns 1 to 3, and column 3 starts at x = 30.
    for (int64_t column = std::max<int64_t>(0, finish.x / BOARD_COLUMN_WIDTH - 1);
         column <= finish.x / BOARD_COLUMN_WIDTH + 1; ++column) {
        for (int64_t at_row = std::max<int64_t>(0, row - 1); at_row <= row + 1; ++at_row) {
            const int64_t slot = at_row * BOARD_COLUMNS + column;
            if (slot_id(slot) >= int64_t(schematic.components.size())) continue;
            const std::vector<Point> inputs = wired_inputs(schematic, slot_id(slot));
            if (std::find(inputs.begin(), inputs.end(), finish) != inputs.end()) return slot;
        }
    }
    return -1;
}

}  // namespace

Schematic routed_board(const RoutedBoardShape& shape) {
    std::mt19937_64 random(shape.seed);
    Schematic schematic{};
    // Takes index 0, so that the first placed component gets id 1, as slot_id expects.
    schematic.components.emplace_back();
    schematic.level_size = ROUTING_MAP;
    clear_selections();
    place_components(schematic, shape, random);
    const int64_t movement_id = get_movement_id();
    PointSet heads{};
    for (int64_t slot = 0; slot < shape.components; ++slot) {
        for (Point input : wired_inputs(schematic, slot_id(slot))) {
            const Path path = route_input(schematic, movement_id, slot, input, heads, random, shape);
            if (path == INVALID_PATH) continue;
            board_start_wire(schematic, path, 0, "", INVALID_WIRE_ID, bits(1));
            // Later searches receive both ends as blocked points; an input left open adds none.
            add_point(heads, get_start(path));
            add_point(heads, get_finish(path));
        }
    }
    return schematic;
}

int64_t wire_cells(const Schematic& schematic) {
    int64_t cells = 0;
    for (const Wire& wire : schematic.wires) {
        if (is_tombstone(wire)) continue;
        // The start point; each segment then adds its length, so segments of 4 and 3 make 8 points
        // and the corner counts once.
        cells += 1;
        for (const Segment& segment : wire.path.segments) cells += segment.length;
    }
    return cells;
}

// Needs at least one entry in wires, since the draw is modulo their number. Up to 20 draws are
// made, and tombstones and wires that end on no logic input use them up too.
bool move_one_wire(Schematic& schematic, std::mt19937_64& random, const RoutedBoardShape& shape) {
    const int16_t level_size = schematic.level_size;
    schematic.level_size = ROUTING_MAP;
    bool moved = false;
    for (int64_t attempt = 0; attempt < 20 && !moved; ++attempt) {
        const auto wire_id = int64_t(random() % schematic.wires.size());
        // A copy, because the entry is deleted below and may have to be put back.
        const Wire wire = schematic.wires[size_t(wire_id)];
        if (is_tombstone(wire)) continue;
        const int64_t reader = reader_slot_at(schematic, get_finish(wire.path));
        if (reader < 0) continue;
        // Deleted before the search, so the new route is sought on a board without the old wire.
        board_delete_wire(schematic, wire_id);
        const Path path = route_input(schematic, get_movement_id(), reader, get_finish(wire.path), {}, random, shape);
        // Finding the same path again counts as no move: the wire returns under its old id and
        // another is drawn.
        if (path == INVALID_PATH || path == wire.path) {
            set_wire(schematic, wire_id, wire);
            continue;
        }
        board_start_wire(schematic, path, wire.color, "", INVALID_WIRE_ID, wire.word_size);
        moved = true;
    }
    // The loop has no early return, so the caller's level size comes back on success and failure
    // alike.
    schematic.level_size = level_size;
    return moved;
}

}  // namespace korvella
