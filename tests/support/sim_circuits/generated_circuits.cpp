/*
 * Builds whole boards in two ways. The small circuit and the grids append components and wires to
 * the Schematic directly and route each wire cell by cell, so positions, pin offsets and run
 * lengths must agree. The random word circuit places its parts through the board functions and
 * joins them with teleport wires. Slot 0 is filled with the reserved component before anything
 * else, so real parts start at index 1. Random choices come from one generator per board, so the
 * order of the draws is part of the result.
 */
#include "support/sim_circuits/generated_circuits.hpp"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "model/board/component_cells.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"
#include "support/sim_circuits/circuit_parts.hpp"

namespace korvella::sim_circuits {

namespace {

// Steps along DIRECTIONS.
constexpr uint8_t EAST = 0;
constexpr uint8_t SOUTH_EAST = 1;
constexpr uint8_t SOUTH = 2;
constexpr uint8_t WEST = 4;
constexpr uint8_t NORTH = 6;

// The grid's parts are written as a file holds them, with the kind's default settings, so that a load places
// them as they stand.
int64_t add(Schematic& schematic, ComponentKind kind, Point position, Bits word_size) {
    Component component{};
    component.kind = kind;
    component.position = position;
    component.word_size = word_size;
    // Taken before the push: with only the reserved component present the size is 1, so the first
    // part gets id 2 and index 1.
    component.permanent_id = PermanentId{int64_t(schematic.components.size()) + 1};
    auto defaults = COMPONENT_DEFAULT_SETTING.find(kind);
    if (defaults != COMPONENT_DEFAULT_SETTING.end()) component.settings = defaults->second;
    schematic.components.push_back(component);
    return int64_t(schematic.components.size()) - 1;
}

Point pin_at(const Schematic& schematic, int64_t index, const Pin& pin) {
    const Component& component = schematic.components[size_t(index)];
    return get_position(component.position, pin, component.rotation);
}

Point output_of(const Schematic& schematic, int64_t index) {
    return pin_at(schematic, index, get_builtin_prototype(schematic.components[size_t(index)].kind).output_pins.at(0));
}

// A wire along the given straight runs (direction, length); runs of length 0 are left out.
void add_wire(Schematic& schematic, Point start, const std::vector<Segment>& runs) {
    std::vector<Segment> segments{};
    for (const Segment& run : runs) {
        if (run.length > 0) segments.push_back(run);
    }
    Wire wire{};
    wire.path = new_path(start, segments);
    schematic.wires.push_back(wire);
}

const GridKinds BIT_GRID{
    com_on, {com_and_bit, com_xor_bit, com_not_bit, com_or_bit, com_nand_bit}, com_register_bit, 1, std::nullopt};

// Random word operations stand in rows of this many, this far apart.
constexpr int64_t WORD_ROW = 50;
constexpr int16_t WORD_PITCH = 10;
// An operation's first operand is one of the values made just before it.
constexpr int64_t RECENT_VALUES = 32;
constexpr int64_t WORD_CONSTANTS = 8;

// com_add is listed twice, so it is drawn for about 2 of 13 operations, the others for 1 of 13
// each.
const ComponentKind WORD_OPERATIONS[] = {com_add,     com_add,       com_mul,       com_xor_word, com_and_word,
                                         com_or_word, com_xnor_word, com_nand_word, com_nor_word, com_rol,
                                         com_ror,     com_neg,       com_not_word};

}  // namespace

Schematic small_circuit() {
    Schematic schematic{};
    schematic.components.push_back(Component{});  // slot 0 is the reserved component
    const int64_t counter = add(schematic, com_counter, Point{0, 0}, Bits{8});
    const int64_t constant = add(schematic, com_constant, Point{0, 8}, Bits{8});
    const int64_t adder = add(schematic, com_add, Point{12, 0}, Bits{8});
    // Replaces the default settings that add() filled in, so the adder reads 27 from this part.
    schematic.components[size_t(constant)].settings = {27};
    const Prototype& sums = get_builtin_prototype(com_add);
    for (int64_t input = 0; input < 2; ++input) {
        const Point from = output_of(schematic, input == 0 ? counter : constant);
        const Point to = pin_at(schematic, adder, sums.early_input_pins.at(size_t(input)));
        // Stops one column short of the pin; the wire turns there, runs up or down to the pin's
        // row, and the last step east lands on it. When both pins share a row the middle run has
        // length 0 and add_wire drops it.
        const int16_t across = int16_t(to.x - from.x - 1);
        add_wire(
            schematic, from,
            {{EAST, uint16_t(across)}, {to.y > from.y ? SOUTH : NORTH, uint16_t(std::abs(to.y - from.y))}, {EAST, 1}});
    }
    return schematic;
}

Schematic grid_circuit(int64_t size, const GridKinds& kinds) {
    constexpr int64_t COLUMNS = 320;
    constexpr int64_t COLUMN_WIDTH = 10;
    constexpr int64_t ROW_HEIGHT = 6;
    // Past this many rows a point's y would leave its 16 bits: the rows go on in bands side by side, an empty
    // column apart, as even as they can be so that the board's box stays as dense as one band's.
    constexpr int64_t MOST_ROWS = 5'000;
    // Rounded up, so 321 slots need 2 rows.
    const int64_t rows = (size + COLUMNS - 1) / COLUMNS;
    // 5,001 rows give 2 bands of 2,501 rows each, not one full band and a single row. The lower
    // bound of 1 on both values keeps the divisions below valid for a size of 0.
    const int64_t bands = std::max<int64_t>(1, (rows + MOST_ROWS - 1) / MOST_ROWS);
    const int64_t band_rows = std::max<int64_t>(1, (rows + bands - 1) / bands);
    std::mt19937_64 random(kinds.seed.value_or(0));
    Schematic schematic{};
    schematic.components.push_back(Component{});
    for (int64_t slot = 0; slot < size; ++slot) {
        const int64_t column = slot % COLUMNS;
        const int64_t band = slot / COLUMNS / band_rows;
        const int64_t row = slot / COLUMNS % band_rows;
        // A band is 321 columns wide, one of them empty, so the second band starts at x = 3210.
        const auto x = int16_t(COLUMN_WIDTH * (band * (COLUMNS + 1) + column));
        const auto y = int16_t(ROW_HEIGHT * row);
        // With a seed, a number is drawn for every slot, even where a source or a register then
        // takes the place, so those slots do not shift the later picks. The logic list must not be
        // empty, as its size is the divisor.
        const size_t pick = kinds.seed ? size_t(random() % kinds.logic.size()) : size_t(slot) % kinds.logic.size();
        ComponentKind kind = column == 0 ? kinds.source : kinds.logic[pick];
        // 320 is a multiple of 10, so the registers stand in the same columns (10, 20, 30 and so
        // on) of each row, while column 0 keeps the source.
        if (column != 0 && slot % 10 == 0) kind = kinds.state;
        const int64_t index = add(schematic, kind, Point{x, y}, Bits{kinds.word_size});
        const Prototype& entry = get_builtin_prototype(kind);
        std::vector<Point> inputs{};
        for (size_t pin = 0; pin < std::min<size_t>(2, entry.early_input_pins.size()); ++pin) {
            inputs.push_back(pin_at(schematic, index, entry.early_input_pins[pin]));
        }
        for (const Pin& pin : entry.late_input_pins) inputs.push_back(pin_at(schematic, index, pin));
        // The last input (the lowest pin) from the left, east along the row.
        if (column != 0 && !inputs.empty()) {
            // Parts are added in slot order, so outside column 0 the previous index is the left
            // neighbour in the same row.
            const Point from = output_of(schematic, index - 1);
            const Point to = inputs.back();
            // The diagonal covers the whole drop and as many columns, and the straight run the
            // rest: 8 columns and 1 row give 7 steps east and 1 south-east. Lengths are unsigned,
            // so the pin must not lie above the output, nor further down than across.
            add_wire(schematic, from,
                     {{EAST, uint16_t(to.x - from.x - (to.y - from.y))}, {SOUTH_EAST, uint16_t(to.y - from.y)}});
        }
        // The first input from above: east to the column beside this one, down to the gap between the rows,
        // west, and down onto the pin.
        if (row > 0 && inputs.size() > 1) {
            // One row up is 320 indices back. The row is counted within the band, so a band's top
            // row gets no wire from the bottom of the band before it.
            const Point from = output_of(schematic, index - COLUMNS);
            const Point to = inputs.front();
            const auto side = int16_t(x + 4);
            // Half a row height above this part: at y = 12 the wire crosses at y = 9, between the
            // rows at 6 and 12.
            const auto gap = int16_t(y - 3);
            add_wire(schematic, from,
                     {{EAST, uint16_t(side - from.x)},
                      {SOUTH, uint16_t(gap - from.y)},
                      {WEST, uint16_t(side - to.x)},
                      {SOUTH, uint16_t(to.y - gap)}});
        }
    }
    return schematic;
}

Schematic generated_circuit(int64_t size) { return grid_circuit(size, BIT_GRID); }

Schematic random_bit_circuit(int64_t size) {
    // Source, register kind and word size stay those of BIT_GRID; only the logic and the seed
    // change.
    GridKinds kinds = BIT_GRID;
    kinds.logic = {com_and_bit, com_xor_bit, com_not_bit, com_or_bit, com_nand_bit, com_nor_bit, com_xnor_bit};
    kinds.seed = uint64_t(size);
    return grid_circuit(size, kinds);
}

Schematic word_grid_circuit(int64_t size) {
    // The values follow the field order of GridKinds: source, logic, state, word size, seed.
    const GridKinds kinds{com_counter,
                          {com_add, com_xor_word, com_mul, com_and_word, com_or_word, com_add},
                          com_delay_line_word,
                          64,
                          uint64_t(size)};
    return grid_circuit(size, kinds);
}

Schematic random_word_circuit(int64_t operations, int64_t registers, uint64_t seed) {
    // The standard fixes this generator's output, and the draws below use plain remainders instead
    // of library distributions, so a seed gives the same numbers with every standard library.
    std::mt19937_64 random(seed);
    Schematic board{.components = {Component{}}};
    int64_t placed = 0;
    // Fills rows of 50 from the left: the part with placed = 49 stands at (490, 0), the next at
    // (0, 10).
    const auto next = [&placed] {
        const Point at{int16_t(WORD_PITCH * (placed % WORD_ROW)), int16_t(WORD_PITCH * (placed / WORD_ROW))};
        ++placed;
        return at;
    };
    const int64_t on = place_part(board, com_on, next());
    std::vector<int64_t> stored{};
    // Registers are placed first so that operations can read them, but wired last, because the
    // values they store do not exist yet.
    for (int64_t r = 0; r < registers; ++r) stored.push_back(place_part(board, com_register_word, next(), 64));
    std::vector<int64_t> values = stored;
    values.push_back(place_part(board, com_counter, next(), 64));
    for (int64_t c = 0; c < WORD_CONSTANTS; ++c) {
        const int64_t constant = place_part(board, com_constant, next(), 64);
        // The shift clears the top bit, which keeps the constant below 2^63.
        board.components[size_t(constant)].settings = {random() >> 1};
        values.push_back(constant);
    }
    for (int64_t op = 0; op < operations; ++op) {
        const ComponentKind kind = WORD_OPERATIONS[random() % std::size(WORD_OPERATIONS)];
        const int64_t part = place_part(board, kind, next(), 64);
        // Counted before the new part joins the list, so an operation reads only earlier values
        // and a loop can close only through a register.
        const auto count = int64_t(values.size());
        // With 41 values the draw is 0 to 31 and picks index 40 down to 9.
        const int64_t recent = count - 1 - int64_t(random() % uint64_t(std::min(count, RECENT_VALUES)));
        wire_pins(board, {values[size_t(recent)], 0}, part, 0, 64);
        // These two kinds take one operand, so they also skip the second draw.
        if (kind != com_neg && kind != com_not_word) {
            wire_pins(board, {values[size_t(random() % uint64_t(count))], 0}, part, 1, 64);
        }
        values.push_back(part);
    }
    for (int64_t r = 0; r < registers; ++r) {
        wire_pins(board, {on, 0}, stored[size_t(r)], 0);
        // With 100 values and 4 registers this picks values 96 to 99. The list holds at least 9
        // entries besides the registers, so the index cannot go below 0; with fewer operations
        // than registers the picks reach back into the constants.
        wire_pins(board, {values[values.size() - size_t(registers) + size_t(r)], 0}, stored[size_t(r)], 1, 64);
    }
    return board;
}

}  // namespace korvella::sim_circuits
