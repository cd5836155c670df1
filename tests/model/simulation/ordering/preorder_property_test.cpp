// Random circuits through the whole pass: every result must keep the record's
// invariants, and the same input must always give the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/simulation/ordering/preorder.hpp"
#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// ---- The invariants of a filled record ---------------------------------------------------------------------

struct Check {
    // Failures are gathered as text, so one run reports each broken invariant of a circuit and the
    // test compares the list with an empty one.
    std::vector<std::string> failures{};
};

// Records a failure and returns, so a caller that goes on to use a checked index or iterator must
// guard it itself.
void expect(Check& check, bool holds, const std::string& what) {
    if (!holds) check.failures.push_back(what);
}

// A kind that takes global input but also has an early or late input pin is no source: it has to
// wait for the drivers of that pin.
bool is_source(ComponentKind kind) {
    const Prototype& entry = get_builtin_prototype(kind);
    return entry.global_input_count != 0 && entry.early_input_pins.empty() && entry.late_input_pins.empty();
}

// Mirrors is_source: a kind with global output that also has an output pin is no sink, since other
// components may read it and must come later.
bool is_sink(ComponentKind kind) {
    const Prototype& entry = get_builtin_prototype(kind);
    return entry.global_output_count != 0 && entry.output_pins.empty();
}

void check_sizes(Check& check, const Circuit& circuit, const PreorderResult& result) {
    expect(check, result.component_results.size() == circuit.components.size(), "one result per input component");
    expect(check, result.wire_results.size() == circuit.wires.size(), "one result per input wire");
    // The run may append components, such as the parts of customs, but the input ones keep their
    // indexes at the front. That is what lets the loop below compare them by position.
    expect(check, result.components.size() >= circuit.components.size(), "input components kept");
    for (size_t i = 0; i < circuit.components.size() && i < result.components.size(); ++i) {
        // Load ports are exempt because joining them to a pipelined RAM changes their kind.
        expect(check,
               result.components[i].kind == circuit.components[i].kind || circuit.components[i].kind == com_load_port,
               "component " + std::to_string(i) + " keeps its kind");
        expect(check, result.components[i].permanent_id == circuit.components[i].permanent_id,
               "component " + std::to_string(i) + " keeps its id");
    }
}

// Returns each component's place in the solve order, with -1 for one that is not in it.
// check_dependencies relies on both.
std::vector<int64_t> check_order(Check& check, const PreorderResult& result) {
    const auto count = static_cast<int64_t>(result.components.size());
    std::vector<int64_t> place(static_cast<size_t>(count), -1);
    for (size_t k = 0; k < result.solve_order.size(); ++k) {
        const int64_t index = result.solve_order[k];
        expect(check, index >= 0 && index < count, "solve order holds component indexes");
        // A bad index is already recorded as a failure; skipping it keeps the writes to place in
        // range.
        if (index < 0 || index >= count) continue;
        expect(check, place[static_cast<size_t>(index)] == -1, "solve order holds each component once");
        place[static_cast<size_t>(index)] = static_cast<int64_t>(k);
    }
    // Only a circular dependency may leave components out of the order.
    if (result.compile_error != circular_dependency) {
        expect(check, static_cast<int64_t>(result.solve_order.size()) == count, "solve order holds every component");
    }
    // Sources, then the rest, then sinks; sources and sinks ascending.
    size_t k = 0;
    // Starting at -1 lets a source of any index, 0 included, come first.
    int64_t last = -1;
    for (; k < result.solve_order.size() && is_source(result.components[result.solve_order[k]].kind); ++k) {
        expect(check, result.solve_order[k] > last, "sources ascend");
        last = result.solve_order[k];
    }
    // Walks back over the sinks at the end and stops at k, so the two outer groups cannot overlap.
    size_t sinks_start = result.solve_order.size();
    while (sinks_start > k && is_sink(result.components[result.solve_order[sinks_start - 1]].kind)) --sinks_start;
    // Both ends are trimmed by now, so a source or sink found here is out of place. For source,
    // gate, source, sink the middle runs from 1 to 2, and the second source fails.
    for (size_t j = k; j < sinks_start; ++j) {
        const ComponentKind kind = result.components[result.solve_order[j]].kind;
        expect(check, !is_source(kind) && !is_sink(kind), "sources first and sinks last");
    }
    for (size_t j = sinks_start + 1; j < result.solve_order.size(); ++j) {
        expect(check, result.solve_order[j] > result.solve_order[j - 1], "sinks ascend");
    }
    return place;
}

// Every component comes after the drivers of every net it reads, and a late copy after its early version.
void check_dependencies(Check& check, const PreorderResult& result, const std::vector<int64_t>& place) {
    // A net can have several drivers. The set holds component indexes, so a component that drives
    // one net through two outputs counts once, which is how input_count is compared below.
    std::map<int64_t, std::set<int64_t>> drivers_of_slot{};
    for (size_t i = 0; i < result.components.size(); ++i) {
        const Component& component = result.components[i];
        // A custom's parts stand in the list themselves and do the driving and reading, so the
        // custom is skipped here and in the loop below.
        if (component.kind == com_custom) continue;
        for (const ValueStructure& output : component.outputs) {
            if (output.index != NO_ALLOC) drivers_of_slot[output.index.index].insert(static_cast<int64_t>(i));
        }
    }
    for (size_t i = 0; i < result.components.size(); ++i) {
        const Component& component = result.components[i];
        // A component left out by a loop has no place to compare. One that is placed must still
        // have all its drivers placed before it.
        if (place[i] == -1 || component.kind == com_custom) continue;
        if (component.is_late_version) {
            expect(check,
                   place[static_cast<size_t>(component.other_version)] != -1 &&
                       place[static_cast<size_t>(component.other_version)] < place[i],
                   "early version before its late copy");
        }
        for (const ValueStructure& input : component.inputs) {
            // An input without a slot is on no net, so it has no driver to wait for.
            if (input.index == NO_ALLOC) continue;
            auto drivers = drivers_of_slot.find(input.index.index);
            expect(check, drivers != drivers_of_slot.end(), "an input on a net reads a driven value");
            if (drivers == drivers_of_slot.end()) continue;
            expect(check, static_cast<int64_t>(drivers->second.size()) == input.input_count,
                   "input_count counts the net's driving components");
            for (int64_t driver : drivers->second) {
                // The comparison is strict, so a component that reads a net it drives itself fails
                // as well.
                expect(check, place[static_cast<size_t>(driver)] != -1 && place[static_cast<size_t>(driver)] < place[i],
                       "component " + std::to_string(i) + " after driver " + std::to_string(driver));
            }
        }
    }
}

// Readers, drivers and wires of one net name the same slot, and the set folds equal entries into
// one. The same index with another size or Z flag stays a separate entry and then fails as an
// overlap.
void collect(std::set<std::tuple<int64_t, int64_t, bool>>& slots, const Allocation& slot) {
    if (slot != NO_ALLOC) slots.insert({slot.index, slot.size.amount, slot.can_be_z});
}

void collect(std::set<std::tuple<int64_t, int64_t, bool>>& slots, const ValueStructure& value) {
    collect(slots, value.index);
    collect(slots, value.replay_index);
}

// Slots lie in the used state, after the reserved bytes, with the Z flag before them, and never overlap.
void check_slots(Check& check, const PreorderResult& result) {
    std::set<std::tuple<int64_t, int64_t, bool>> slots{};
    for (const Component& component : result.components) {
        for (const ValueStructure& value : component.inputs) collect(slots, value);
        for (const ValueStructure& value : component.outputs) collect(slots, value);
        collect(slots, component.memory);
    }
    for (const WireResult& wire : result.wire_results) collect(slots, wire.value_index);
    int64_t end_of_last = FIRST_FREE_SLOT;
    // The set is sorted by index, so one pass that remembers the furthest end is enough. A slot at
    // 20 of size 4 with a Z flag covers 19 to 23; the next may start at 24, which means index 25
    // if it has a flag too.
    for (const auto& [index, size, can_be_z] : slots) {
        const int64_t start = can_be_z ? index - 1 : index;
        expect(check, size >= 1, "slots are not empty");
        expect(check, start >= end_of_last, "slot at " + std::to_string(index) + " overlaps no other");
        // The maximum keeps the end from moving back when a small slot lies inside a larger one,
        // so later overlaps are still found.
        end_of_last = std::max(end_of_last, index + size);
    }
    expect(check, end_of_last <= result.max_value_index, "slots end inside the used state");
}

void check_indexes(Check& check, const PreorderResult& result) {
    const auto count = static_cast<int64_t>(result.components.size());
    // Index 0 stands for none, since slot 0 is the reserved component. Any other index must be in
    // range and name a component of the given kind.
    auto names = [&](int64_t index, ComponentKind kind) {
        return index == 0 || (index > 0 && index < count && result.components[static_cast<size_t>(index)].kind == kind);
    };
    expect(check, names(result.recursive_custom, com_custom), "recursive_custom names a custom");
    expect(check, names(result.critical_path_custom, com_custom), "critical_path_custom names a custom");
    for (const ComponentResult& entry : result.component_results) {
        expect(check, names(entry.parent_ram_id, com_ram), "parent_ram_id names a RAM");
    }
    // A loop ends the search for a critical path, but it must not leave a width undecided.
    if (result.compile_error == circular_dependency) {
        expect(check, result.critical_path_custom == 0, "no critical path beside a loop");
        for (const Component& component : result.components) {
            expect(check, component.word_size != AUTO_SIZE, "every width decided beside a loop");
        }
    }
}

// An empty list means that the record keeps every rule. check_order has to run before
// check_dependencies, which needs the places it returns.
std::vector<std::string> check_invariants(const Circuit& circuit, const PreorderResult& result) {
    Check check{};
    check_sizes(check, circuit, result);
    const std::vector<int64_t> place = check_order(check, result);
    check_dependencies(check, result, place);
    check_slots(check, result);
    check_indexes(check, result);
    return check.failures;
}

// ---- Random circuits -----------------------------------------------------------------------------------------

constexpr ComponentKind RANDOM_KINDS[] = {
    com_not_bit,
    com_and_bit,
    com_or_bit,
    com_xor_bit,
    com_switch_bit,
    com_register_bit,
    com_delay_line_bit,
    com_full_adder,
    com_add,
    com_not_word,
    com_mux,
    com_maker_word_2,
    com_splitter_word_2,
    com_concatenator_2,
    com_register_word,
    com_switch_word,
    com_level_input_word,
    com_level_output_word,
    com_level_input_1_pin,
    com_level_output_1_pin,
    com_static_eval,
    com_probe_wire_word,
    com_counter,
    com_register_word_config,
};

struct Generator {
    // All choices draw from this one engine, so adding, removing or reordering a pick() changes
    // the circuit that a seed gives.
    std::mt19937_64 random;
    Circuit circuit{};
    std::vector<Point> pins{};
};

// Gives a number from 0 to count - 1, so count must be at least 1. The standard does not fix how
// the distribution maps engine output, so a seed may give another circuit with another standard
// library.
int64_t pick(Generator& generator, int64_t count) {
    return std::uniform_int_distribution<int64_t>(0, count - 1)(generator.random);
}

// Collects board points without their direction, which lets add_random_wires join inputs to inputs
// and outputs to outputs.
void note_pins(Generator& generator, int64_t index) {
    const Component& component = generator.circuit.components[static_cast<size_t>(index)];
    const Prototype& entry = *share_prototype(component);
    for (const auto* pins : {&entry.early_input_pins, &entry.late_input_pins, &entry.output_pins}) {
        for (const Pin& pin : *pins) {
            if (!pin.hidden) generator.pins.push_back(pin_point(component, pin));
        }
    }
}

// Lays slots out in rows of 40, 40 points apart: slot 85 lands at (200, 80). The largest test,
// with 6000 slots, ends at (1560, 5960), which still fits in int16_t.
Point slot_position(int64_t slot) {
    return {static_cast<int16_t>(40 * (slot % 40)), static_cast<int16_t>(40 * (slot / 40))};
}

void add_random_component(Generator& generator, int64_t slot) {
    const ComponentKind kind = RANDOM_KINDS[pick(generator, std::size(RANDOM_KINDS))];
    // One component in three leaves its width to the run; the others get 8, 16, 24 or 32 bits.
    const Bits width = pick(generator, 3) == 0 ? AUTO_SIZE : Bits{8 * (1 + pick(generator, 4))};
    const int64_t index =
        add(generator.circuit, kind, slot_position(slot), width, static_cast<uint8_t>(pick(generator, 4)));
    Component& component = generator.circuit.components[static_cast<size_t>(index)];
    // The second string breaks off after its operator, so the run also meets an unfinished
    // expression. It is set before note_pins, which passes the whole component to share_prototype.
    if (kind == com_static_eval) component.custom_string = pick(generator, 2) ? "A + B" : "A *";
    note_pins(generator, index);
}

// A RAM with up to three ports stacked on it, each standing on the one below.
void add_ram_stack(Generator& generator, int64_t slot) {
    // The RAM's origin lies 20 rows below the slot's point to leave room for the ports above it.
    // Even three stores, at 10, 7 and 4, stay below that point.
    const Point base = slot_position(slot) + Point{0, 20};
    const int64_t ram = add(generator.circuit, com_ram, base, Bits{8});
    generator.circuit.components[static_cast<size_t>(ram)].buffer.size = Bytes{256};
    // One RAM in three is pipelined, which covers the change of kind of its load ports.
    if (pick(generator, 3) == 0) generator.circuit.components[static_cast<size_t>(ram)].settings = {1, 2, 0};
    int16_t top = base.y;
    int16_t height = 9;  // the first port's origin lies 9 or 10 rows above the RAM's
    for (int64_t k = pick(generator, 4); k > 0; --k) {
        const bool store = pick(generator, 2) == 0;
        top = static_cast<int16_t>(top - height - (store ? 1 : 0));
        const int64_t port = add(generator.circuit, store ? com_store_port : com_load_port, {base.x, top}, Bits{8});
        note_pins(generator, port);
        height = 2;
    }
}

// Reads the outline pins from the prototype stored under custom_id, so a ScopedCustom for that id
// must exist before a circuit is generated.
void add_custom(Generator& generator, int64_t slot, int64_t custom_id) {
    const int64_t index = ordering_test::add_custom(generator.circuit, custom_id, slot_position(slot));
    const Component& custom = generator.circuit.components[static_cast<size_t>(index)];
    for (const Pin& pin : share_prototype(custom)->early_input_pins) generator.pins.push_back(pin_point(custom, pin));
    for (const Pin& pin : share_prototype(custom)->output_pins) generator.pins.push_back(pin_point(custom, pin));
}

// Ends are drawn freely, so a wire may join two outputs, pins of different widths or a pin to
// itself. This is where the loops and wire mixes come from.
void add_random_wires(Generator& generator, int64_t count) {
    for (int64_t k = 0; k < count && generator.pins.size() > 1; ++k) {
        const Point from = generator.pins[static_cast<size_t>(pick(generator, std::ssize(generator.pins)))];
        const Point to = generator.pins[static_cast<size_t>(pick(generator, std::ssize(generator.pins)))];
        wire(generator.circuit, from, to);
        // The emptied wire stays in the list and keeps its index, and the result must still hold
        // an entry for it.
        if (pick(generator, 10) == 0) generator.circuit.wires.back().path.segments.clear();  // a deleted wire
    }
}

// The customs of the random circuits: a NOT between an input and an output, and one that holds the first.
Circuit inverter_schematic() {
    // The order of the add calls fixes the indexes: input 1, gate 2, output 3. holder_schematic
    // reads parts 1 and 3 by number, so a part added earlier would break its wires.
    Circuit inner{};
    const int64_t in = add(inner, com_cc_input, {-40, 0});
    const int64_t gate = add(inner, com_not_bit, {0, 0});
    const int64_t out = add(inner, com_cc_output, {40, 0});
    link(inner, in, 0, gate, 0);
    wire(inner, output_at(inner, gate, 0), input_at(inner, out, 0));
    return inner;
}

// The input reaches the output only through the register's late pin and then the nested inverter,
// so flattening has to handle a custom inside a custom as well as a late read.
Circuit holder_schematic(int64_t inner_id) {
    Circuit outer{};
    const int64_t in = add(outer, com_cc_input, {-40, 0});
    const int64_t reg = add(outer, com_register_bit, {0, 40});
    const int64_t nested = ordering_test::add_custom(outer, inner_id, {0, 0});
    const int64_t out = add(outer, com_cc_output, {40, 0});
    wire(outer, output_at(outer, in, 0), late_input_at(outer, reg, 1));
    // The inverter's schematic is built again only to read where its input part stands, from which
    // outline_point finds the matching pin on the nested custom.
    wire(outer, output_at(outer, reg, 0),
         outline_point(outer.components[static_cast<size_t>(nested)], inverter_schematic().components[1]));
    wire(outer, outline_point(outer.components[static_cast<size_t>(nested)], inverter_schematic().components[3]),
         input_at(outer, out, 0));
    return outer;
}

// `slots` 0 picks a small size.
Circuit random_circuit(uint64_t seed, int64_t inner_id, int64_t outer_id, int64_t slots = 0) {
    Generator generator{std::mt19937_64(seed)};
    // The small size is 5 to 44 slots.
    const int64_t size = slots != 0 ? slots : 5 + pick(generator, 40);
    for (int64_t slot = 0; slot < size; ++slot) {
        // On average one slot in twenty holds a RAM stack and one a custom; the rest hold a single
        // component.
        const int64_t roll = pick(generator, 20);
        if (roll == 0)
            add_ram_stack(generator, slot);
        else if (roll == 1)
            add_custom(generator, slot, pick(generator, 2) ? inner_id : outer_id);
        else
            add_random_component(generator, slot);
    }
    // Wires come last so that they can join pins of any two slots. Ten slots get 10 to 29 wires.
    add_random_wires(generator, size + pick(generator, 2 * size));
    return generator.circuit;
}

TEST(PreorderProperty, RandomCircuitsKeepTheInvariantsAndRepeatExactly) {
    const int64_t inner_id = 910001;
    const int64_t outer_id = 910002;
    // The holder contains the inverter, so the inverter is stored first. Destruction runs in
    // reverse and removes the holder before the part it needs.
    ScopedCustom inner(inner_id, custom_from(inverter_schematic(), "inverter"));
    ScopedCustom outer(outer_id, custom_from(holder_schematic(inner_id), "holder"));
    int circular = 0;
    int mixed = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Circuit circuit = random_circuit(seed, inner_id, outer_id);
        const PreorderResult result = order(circuit);
        EXPECT_EQ(check_invariants(circuit, result), std::vector<std::string>{});
        // Ordering the same circuit again must give an equal record, which catches results that
        // depend on leftover state or thread timing.
        EXPECT_EQ(order(circuit), result);
        circular += result.compile_error == circular_dependency;
        mixed += result.compile_error == wire_mix;
    }
    // The generator must reach both outcomes as well as clean circuits.
    EXPECT_GT(circular, 10);
    // Without these counts, a change to the generator could stop producing loops or wire mixes and
    // the test would still pass.
    EXPECT_GT(mixed, 0);
}

// Each pass cut into ranges gives what the one thread gives, uneven ranges and ranges of one item included.
TEST(PreorderProperty, RandomCircuitsOrderTheSameOnAnyNumberOfThreads) {
    const int64_t inner_id = 910001;
    const int64_t outer_id = 910002;
    ScopedCustom inner(inner_id, custom_from(inverter_schematic(), "inverter"));
    ScopedCustom outer(outer_id, custom_from(holder_schematic(inner_id), "holder"));
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Circuit circuit = random_circuit(seed, inner_id, outer_id);
        // Runs through 2 to 8 threads: seed 6 gives 8 and seed 7 gives 2.
        const auto threads = static_cast<unsigned>(2 + seed % 7);
        EXPECT_EQ(order(circuit, threads), order(circuit, 1)) << threads << " threads";
    }
}

// Large enough that the run chooses several threads by itself where the cores allow.
TEST(PreorderProperty, ALargeRandomCircuitOrdersTheSameOnAnyNumberOfThreads) {
    const int64_t inner_id = 910001;
    const int64_t outer_id = 910002;
    ScopedCustom inner(inner_id, custom_from(inverter_schematic(), "inverter"));
    ScopedCustom outer(outer_id, custom_from(holder_schematic(inner_id), "holder"));
    for (uint64_t seed : {7, 8}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Circuit circuit = random_circuit(seed, inner_id, outer_id, 6000);
        const PreorderResult one = order(circuit, 1);
        // The invariants are checked on the one-thread result alone; the equalities below carry
        // them over to five threads and to the number the run picks itself.
        EXPECT_EQ(check_invariants(circuit, one), std::vector<std::string>{});
        EXPECT_EQ(order(circuit, 5), one);
        EXPECT_EQ(order(circuit), one);
    }
}

}  // namespace
}  // namespace korvella
