// Circuit ordering of large circuits: one flat circuit of gates, registers and
// word operators, and one of the same size built from custom components.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/board/custom_design.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/ordering/nets.hpp"
#include "model/simulation/ordering/preorder.hpp"

namespace korvella {
namespace {

constexpr int64_t STATE_BASE = 0x40000000;
constexpr int64_t BENCH_CUSTOM_ID = 770001;

struct Circuit {
    std::vector<Component> components{Component{}};
    std::vector<Wire> wires{};
};

// Components stand 8 cells apart on a grid 320 wide, so no two pins meet unless a wire joins them.
Point grid_position(int64_t slot) {
    return {static_cast<int16_t>(8 * (slot % 320)), static_cast<int16_t>(8 * (slot / 320))};
}

int64_t add(Circuit& circuit, ComponentKind kind, Point position, Bits word_size) {
    Component component{};
    component.kind = kind;
    component.position = position;
    component.word_size = word_size;
    component.permanent_id = PermanentId{static_cast<int64_t>(circuit.components.size()) + 1};
    circuit.components.push_back(component);
    return static_cast<int64_t>(circuit.components.size()) - 1;
}

Point pin_at(const Circuit& circuit, int64_t index, const Pin& pin) {
    const Component& component = circuit.components[static_cast<size_t>(index)];
    return get_position(component.position, pin, component.rotation);
}

void add_wire(Circuit& circuit, Point from, Point to) {
    Wire wire{};
    wire.path = teleport_path(from, to);
    circuit.wires.push_back(wire);
}

// Bit logic with every tenth component a register and every twentieth a word adder; each input is wired to
// the output of a random earlier component, so there are long chains, fan-out and a deep critical path.
Circuit flat_circuit(int64_t size) {
    constexpr ComponentKind KINDS[] = {com_and_bit, com_xor_bit, com_not_bit, com_or_bit, com_nand_bit};
    std::mt19937_64 random(42);
    Circuit circuit{};
    std::vector<Point> outputs{};
    for (int64_t slot = 0; slot < size; ++slot) {
        ComponentKind kind = KINDS[slot % 5];
        if (slot < 64)
            kind = com_level_input_1_pin;
        else if (slot % 10 == 0)
            kind = com_register_bit;
        else if (slot % 20 == 5)
            kind = com_add;
        const int64_t index = add(circuit, kind, grid_position(slot), kind == com_add ? AUTO_SIZE : Bits{1});
        const Prototype& entry = get_builtin_prototype(kind);
        for (const auto* pins : {&entry.early_input_pins, &entry.late_input_pins}) {
            for (const Pin& pin : *pins) {
                const Point source = outputs[std::uniform_int_distribution<size_t>(0, outputs.size() - 1)(random)];
                add_wire(circuit, source, pin_at(circuit, index, pin));
            }
        }
        for (const Pin& pin : entry.output_pins) outputs.push_back(pin_at(circuit, index, pin));
    }
    return circuit;
}

// A chain of 99 NOT gates between an input and an output pin.
Prototype chain_custom() {
    Circuit inner{};
    const int64_t in = add(inner, com_cc_input, {-40, 0}, Bits{1});
    Point last = pin_at(inner, in, get_builtin_prototype(com_cc_input).output_pins[0]);
    for (int64_t k = 0; k < 99; ++k) {
        const int64_t gate = add(inner, com_not_bit, grid_position(k + 40), Bits{1});
        add_wire(inner, last, pin_at(inner, gate, get_builtin_prototype(com_not_bit).early_input_pins[0]));
        last = pin_at(inner, gate, get_builtin_prototype(com_not_bit).output_pins[0]);
    }
    const int64_t out = add(inner, com_cc_output, {-40, 40}, Bits{1});
    add_wire(inner, last, pin_at(inner, out, get_builtin_prototype(com_cc_output).early_input_pins[0]));
    Prototype prototype{};
    prototype.name = {0, "chain"};
    prototype.schematic.components = inner.components;
    prototype.schematic.wires = inner.wires;
    prototype.early_input_pins = {Pin{pin_input, get_custom_position({-40, 0}), Bits{1}}};
    prototype.output_pins = {Pin{pin_output, get_custom_position({-40, 40}), Bits{1}}};
    return prototype;
}

// Custom instances in a row, each one's output wired to the next one's input.
Circuit custom_circuit(int64_t instances) {
    custom_prototypes_set(BENCH_CUSTOM_ID, chain_custom());
    const Prototype prototype = get_custom_prototype(BENCH_CUSTOM_ID);
    Circuit circuit{};
    const int64_t source = add(circuit, com_level_input_1_pin, {-100, 0}, Bits{1});
    Point last = pin_at(circuit, source, get_builtin_prototype(com_level_input_1_pin).output_pins[0]);
    for (int64_t k = 0; k < instances; ++k) {
        const int64_t custom = add(
            circuit, com_custom, {static_cast<int16_t>(16 * (k % 200)), static_cast<int16_t>(16 * (k / 200))}, Bits{0});
        circuit.components[static_cast<size_t>(custom)].custom_id = BENCH_CUSTOM_ID;
        add_wire(circuit, last, pin_at(circuit, custom, prototype.early_input_pins[0]));
        last = pin_at(circuit, custom, prototype.output_pins[0]);
    }
    return circuit;
}

void order_circuit(benchmark::State& state, const Circuit& circuit) {
    PreorderServices services{};
    services.state_base = STATE_BASE;
    PreorderResult result{};
    for (auto _ : state) {
        preorder("campaign", circuit.components, circuit.wires, services, "", "", 0, result);
        benchmark::DoNotOptimize(result.solve_order.data());
    }
    state.counters["components"] = static_cast<double>(result.components.size());
    state.counters["delay"] = static_cast<double>(result.delay);
}

// The build worker hands its request's lists over: no working copy, and room for the late copies made when
// the request was collected.
void order_handed_over(benchmark::State& state, const Circuit& circuit) {
    PreorderServices services{};
    services.state_base = STATE_BASE;
    PreorderResult result{};
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Component> components{};
        components.reserve(circuit.components.size() + count_late_copies(circuit.components));
        components.assign(circuit.components.begin(), circuit.components.end());
        std::vector<Wire> wires = circuit.wires;
        state.ResumeTiming();
        preorder("campaign", std::move(components), std::move(wires), services, "", "", 0, result);
        benchmark::DoNotOptimize(result.solve_order.data());
    }
    state.counters["components"] = static_cast<double>(result.components.size());
}

void BM_OrderFlatCircuit(benchmark::State& state) { order_circuit(state, flat_circuit(state.range(0))); }
BENCHMARK(BM_OrderFlatCircuit)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_OrderFlatCircuitHandedOver(benchmark::State& state) { order_handed_over(state, flat_circuit(state.range(0))); }
BENCHMARK(BM_OrderFlatCircuitHandedOver)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_OrderCustomCircuit(benchmark::State& state) { order_circuit(state, custom_circuit(state.range(0))); }
BENCHMARK(BM_OrderCustomCircuit)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvella
