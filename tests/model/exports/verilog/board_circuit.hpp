// board_circuit: small circuits for the export tests, placed and wired with the
// board editing operations (board_add_component, board_start_wire), as a
// player's board holds them, and ordered by circuit ordering.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/board/custom_design.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/placing.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/path.hpp"
#include "model/core/preorder_types.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/ordering/preorder.hpp"

namespace korvella::export_test {

struct BoardCircuit {
    Schematic schematic{.components = {Component{}}};
    int64_t next_column = 0;
};

// Components stand in a row, 60 cells apart, so no two bodies or pins meet; a memory takes a row of its own.
inline Point next_place(BoardCircuit& circuit) { return Point{int16_t(60 * circuit.next_column++ - 1800), 0}; }

inline int64_t place(BoardCircuit& circuit, NewComponent component) {
    if (component.position == Point{}) component.position = next_place(circuit);
    const int64_t id = board_add_component(circuit.schematic, component);
    EXPECT_GT(id, 0) << "could not place " << to_text(component.kind);
    return id;
}

inline int64_t place(BoardCircuit& circuit, ComponentKind kind, int64_t width = 8, const std::string& label = "") {
    return place(circuit, NewComponent{.kind = kind, .user_label = label, .word_size = bits(width)});
}

inline int64_t place_constant(BoardCircuit& circuit, int64_t width, uint64_t value) {
    return place(circuit, NewComponent{.kind = com_constant, .word_size = bits(width), .settings = {value}});
}

inline const Component& component_at(const BoardCircuit& circuit, int64_t id) {
    return circuit.schematic.components.at(size_t(id));
}

inline Point pin_point(const Component& component, const Pin& pin) {
    return get_position(component.position, pin, component.rotation);
}

inline Point output_point(const BoardCircuit& circuit, int64_t id, size_t pin) {
    const Component& component = component_at(circuit, id);
    return pin_point(component, get_builtin_prototype(component.kind).output_pins.at(pin));
}

// Input pin k counts the early inputs first, then the late ones, as the component's pin order does.
inline Point input_point(const BoardCircuit& circuit, int64_t id, size_t pin) {
    const Component& component = component_at(circuit, id);
    const Prototype& prototype = get_builtin_prototype(component.kind);
    const size_t early = prototype.early_input_pins.size();
    return pin_point(component,
                     pin < early ? prototype.early_input_pins.at(pin) : prototype.late_input_pins.at(pin - early));
}

// Ordering reads only a wire's two ends, so a straight teleport from pin to pin serves.
inline void wire(BoardCircuit& circuit, Point from, Point to) {
    board_start_wire(circuit.schematic, teleport_path(from, to), 0, "", INVALID_WIRE_ID, bits(1));
}

inline void link(BoardCircuit& circuit, int64_t from, size_t output, int64_t to, size_t input) {
    wire(circuit, output_point(circuit, from, output), input_point(circuit, to, input));
}

// A memory with ports stacked on it, the port next to the memory first; its ports in the memory's own order
// are the topmost first. Memories stand in a row of their own.
struct MemoryStack {
    int64_t memory = 0;
    std::vector<int64_t> ports{};  // bottom up
};

inline MemoryStack place_memory(BoardCircuit& c, int64_t size, bool little_endian, InitialDataKind init_data,
                                const std::vector<ComponentKind>& bottom_up, int64_t word_size,
                                std::vector<uint64_t> settings = {0, 0, 0}) {
    const Point at{next_place(c).x, 300};
    MemoryStack stack{};
    stack.memory = place(c, NewComponent{.kind = com_ram,
                                         .buffer_info = {bytes(size), little_endian, init_data, 0},
                                         .position = at,
                                         .word_size = bits(8),
                                         .settings = std::move(settings)});
    int16_t y = at.y;
    int16_t rows = 9;
    for (ComponentKind kind : bottom_up) {
        y = int16_t(y - rows - (kind == com_store_port ? 1 : 0));
        stack.ports.push_back(
            place(c, NewComponent{.kind = kind, .position = {at.x, y}, .word_size = bits(word_size)}));
        rows = 2;
    }
    return stack;
}

// The short ordering run (no buffers, no state area), as the export command runs it.
inline PreorderResult order_circuit(const BoardCircuit& circuit) {
    PreorderResult result{};
    preorder(circuit.schematic.components, circuit.schematic.wires, result);
    EXPECT_EQ(result.build_error, "");
    EXPECT_EQ(result.compile_error, no_error);
    return result;
}

// A custom component made from a circuit: one outline pin per input and output part, in board order.
inline Prototype custom_prototype(const BoardCircuit& inner, const std::string& name) {
    Prototype prototype{};
    prototype.name = {0, name};
    prototype.schematic = inner.schematic;
    for (const Component& part : inner.schematic.components) {
        if (part.kind != com_cc_input && part.kind != com_cc_output) continue;
        const Pin pin{part.kind == com_cc_input ? pin_input : pin_output, get_custom_position(part.position),
                      VARIABLE_WIDTH};
        (part.kind == com_cc_input ? prototype.early_input_pins : prototype.output_pins).push_back(pin);
    }
    return prototype;
}

// Registers a custom prototype for one test; custom ids stay taken for the run, so each test uses its own.
struct ScopedCustomPrototype {
    int64_t custom_id = 0;
    ScopedCustomPrototype(int64_t id, const Prototype& prototype) : custom_id(id) {
        EXPECT_EQ(custom_prototypes_set(id, prototype), "");
    }
    ~ScopedCustomPrototype() { custom_prototypes_set(custom_id, Prototype{}); }
    ScopedCustomPrototype(const ScopedCustomPrototype&) = delete;
    ScopedCustomPrototype& operator=(const ScopedCustomPrototype&) = delete;
};

inline int64_t place_custom(BoardCircuit& circuit, int64_t custom_id) {
    return place(circuit, NewComponent{.kind = com_custom, .custom_id = custom_id});
}

// The board point of the custom's outline pin that belongs to an input or output part of its circuit.
inline Point custom_pin(const BoardCircuit& circuit, int64_t custom, const Component& part) {
    const Component& instance = component_at(circuit, custom);
    return rotate(get_custom_position(part.position), instance.rotation) + instance.position;
}

}  // namespace korvella::export_test
