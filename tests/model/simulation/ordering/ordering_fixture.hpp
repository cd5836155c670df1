// Builders of the small circuits the ordering tests need: components placed by
// kind, wires from pin to pin, custom prototypes made from a circuit, and the
// run itself with a fake state area.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/board/custom_design.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/ordering/flattening.hpp"
#include "model/simulation/ordering/nets.hpp"
#include "model/simulation/ordering/port_chains.hpp"
#include "model/simulation/ordering/preorder.hpp"
#include "model/simulation/ordering/ready_queue.hpp"

namespace korvella::ordering_test {

// Where the tests pretend the shared state area lies.
inline constexpr int64_t STATE_BASE = 0x40000000;

struct Circuit {
    std::vector<Component> components{Component{}};  // slot 0 is the reserved component
    std::vector<Wire> wires{};
};

// Permanent ids follow the index, so they are unique, non-zero and easy to predict.
inline PermanentId id_of(int64_t index) { return PermanentId{1000 + index}; }

inline int64_t add(Circuit& circuit, ComponentKind kind, Point position, Bits word_size = Bits{8},
                   uint8_t rotation = 0) {
    Component component{};
    component.kind = kind;
    component.position = position;
    component.rotation = rotation;
    component.word_size = word_size;
    component.permanent_id = id_of(static_cast<int64_t>(circuit.components.size()));
    auto defaults = COMPONENT_DEFAULT_SETTING.find(kind);
    if (defaults != COMPONENT_DEFAULT_SETTING.end()) component.settings = defaults->second;
    circuit.components.push_back(component);
    return static_cast<int64_t>(circuit.components.size()) - 1;
}

// Components of one run test stand in a row, far enough apart that no two pins meet.
inline Point slot_point(int64_t slot) { return Point{int16_t(60 * slot), 0}; }

inline int64_t add_constant(Circuit& circuit, int64_t slot, int64_t width, uint64_t value) {
    const int64_t index = add(circuit, com_constant, slot_point(slot), Bits{width});
    circuit.components[size_t(index)].settings = {value};
    return index;
}

inline Point pin_point(const Component& component, const Pin& pin) {
    return get_position(component.position, pin, component.rotation);
}

inline Point input_at(const Circuit& circuit, int64_t index, size_t pin) {
    const Component& component = circuit.components.at(static_cast<size_t>(index));
    return pin_point(component, get_builtin_prototype(component.kind).early_input_pins.at(pin));
}

inline Point late_input_at(const Circuit& circuit, int64_t index, size_t pin) {
    const Component& component = circuit.components.at(static_cast<size_t>(index));
    return pin_point(component, get_builtin_prototype(component.kind).late_input_pins.at(pin));
}

inline Point output_at(const Circuit& circuit, int64_t index, size_t pin) {
    const Component& component = circuit.components.at(static_cast<size_t>(index));
    return pin_point(component, get_builtin_prototype(component.kind).output_pins.at(pin));
}

// Ordering reads only a wire's ends, so a teleport path serves for any two points.
inline int64_t wire(Circuit& circuit, Point from, Point to) {
    Wire added{};
    added.path = teleport_path(from, to);
    circuit.wires.push_back(added);
    return static_cast<int64_t>(circuit.wires.size()) - 1;
}

inline int64_t link(Circuit& circuit, int64_t from, size_t output, int64_t to, size_t input) {
    return wire(circuit, output_at(circuit, from, output), input_at(circuit, to, input));
}

inline int64_t link_late(Circuit& circuit, int64_t from, size_t output, int64_t to, size_t input) {
    return wire(circuit, output_at(circuit, from, output), late_input_at(circuit, to, input));
}

inline PreorderServices test_services() {
    PreorderServices services{};
    services.state_base = STATE_BASE;
    return services;
}

// `threads` 0 lets the run choose, as the build worker's does.
inline PreorderResult order(const Circuit& circuit, unsigned threads = 0) {
    PreorderServices services = test_services();
    services.threads = threads;
    PreorderResult result{};
    preorder("campaign", circuit.components, circuit.wires, services, "", "", 0, result);
    return result;
}

// The run's state once custom components are expanded and RAM ports joined.
inline OrderingState flattened_state(const Circuit& circuit) {
    OrderingState state = start_ordering(circuit.components, circuit.wires, test_services());
    PreorderResult result{};
    flatten_customs(state, result);
    connect_memory_ports(state);
    return state;
}

// The run's state once the ordering loop has run.
inline OrderingState ordered_state(const Circuit& circuit) {
    OrderingState state = flattened_state(circuit);
    add_late_copies_and_pins(state);
    size_pin_lists(state);
    build_clusters(state);
    collect_cluster_readers(state);
    order_components(state);
    return state;
}

inline int64_t place_in(const std::vector<int64_t>& solve_order, int64_t index) {
    auto found = std::find(solve_order.begin(), solve_order.end(), index);
    return found == solve_order.end() ? -1 : found - solve_order.begin();
}

// A custom prototype of a circuit, with an outline pin for each of its input and output pins.
inline Prototype custom_from(const Circuit& inner, const std::string& name) {
    Prototype prototype{};
    prototype.name = {0, name};
    prototype.schematic.components = inner.components;
    prototype.schematic.wires = inner.wires;
    for (const Component& component : inner.components) {
        const Pin pin{component.kind == com_cc_input ? pin_input : pin_output, get_custom_position(component.position),
                      VARIABLE_WIDTH};
        if (component.kind == com_cc_input) prototype.early_input_pins.push_back(pin);
        if (component.kind == com_cc_output) prototype.output_pins.push_back(pin);
    }
    return prototype;
}

// Stores a custom prototype in the run's map for one test. Slots keep their id for the run, so every test
// uses custom ids of its own.
struct ScopedCustom {
    int64_t custom_id = 0;
    ScopedCustom(int64_t id, const Prototype& prototype) : custom_id(id) {
        EXPECT_EQ(custom_prototypes_set(id, prototype), "");
    }
    ~ScopedCustom() { custom_prototypes_set(custom_id, Prototype{}); }
    ScopedCustom(const ScopedCustom&) = delete;
    ScopedCustom& operator=(const ScopedCustom&) = delete;
};

inline int64_t add_custom(Circuit& circuit, int64_t custom_id, Point position, uint8_t rotation = 0) {
    const int64_t index = add(circuit, com_custom, position, Bits{0}, rotation);
    circuit.components[static_cast<size_t>(index)].custom_id = custom_id;
    return index;
}

// The board point of a custom's outline pin that matches an input or output part of its schematic.
inline Point outline_point(const Component& custom, const Component& part) {
    return rotate(get_custom_position(part.position), custom.rotation) + custom.position;
}

}  // namespace korvella::ordering_test
