/*
 * Placing a part returns its index on the board; the wiring functions take such indices, look the
 * components up again and turn their pins into board points. The helpers for gates, inverters and
 * word parts place first and wire second, since an input pin's position comes from its component
 * on the board. A source must therefore be placed before the part that reads it, and a feedback
 * wire is added afterwards with wire_pins.
 */
#include "support/sim_circuits/circuit_parts.hpp"

#include "model/board/component_cells.hpp"
#include "model/board/placing.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella::sim_circuits {

int64_t place_part(Schematic& board, ComponentKind kind, Point at, int64_t word_bits, const std::string& label) {
    NewComponent component{.kind = kind, .position = at, .user_label = label};
    if (word_bits > 0) component.word_size = bits(word_bits);
    return board_add_component(board, component);
}

Point input_pin_at(const Schematic& board, int64_t index, size_t pin) {
    const Component& component = board.components.at(size_t(index));
    const Prototype& prototype = get_builtin_prototype(component.kind);
    const size_t early = prototype.early_input_pins.size();
    // With two early pins, pin 1 is the second early one and pin 2 becomes late pin 2 - 2 = 0; a
    // number past both lists throws from at().
    const Pin& at = pin < early ? prototype.early_input_pins.at(pin) : prototype.late_input_pins.at(pin - early);
    return get_position(component.position, at, component.rotation);
}

Point output_pin_at(const Schematic& board, int64_t index, size_t pin) {
    const Component& component = board.components.at(size_t(index));
    return get_position(component.position, get_builtin_prototype(component.kind).output_pins.at(pin),
                        component.rotation);
}

void wire_points(Schematic& board, Point from, Point to, int64_t word_bits) {
    board_start_wire(board, teleport_path(from, to), 0, "", INVALID_WIRE_ID, bits(word_bits));
}

void wire_pins(Schematic& board, PinRef from, int64_t to, size_t input, int64_t word_bits) {
    wire_points(board, output_pin_at(board, from.first, from.second), input_pin_at(board, to, input), word_bits);
}

int64_t place_word_part(Schematic& board, ComponentKind kind, Point at, const std::vector<PinRef>& inputs,
                        int64_t word_bits) {
    const int64_t placed = place_part(board, kind, at, word_bits);
    // The place in the list is the input number, so early inputs are filled before late ones.
    for (size_t i = 0; i < inputs.size(); ++i) wire_pins(board, inputs[i], placed, i, word_bits);
    return placed;
}

int64_t place_gate(Schematic& board, ComponentKind kind, Point at, PinRef a, PinRef b) {
    const int64_t placed = place_part(board, kind, at);
    wire_pins(board, a, placed, 0);
    wire_pins(board, b, placed, 1);
    return placed;
}

int64_t place_inverter(Schematic& board, Point at, PinRef a) {
    const int64_t placed = place_part(board, com_not_bit, at);
    wire_pins(board, a, placed, 0);
    return placed;
}

}  // namespace korvella::sim_circuits
