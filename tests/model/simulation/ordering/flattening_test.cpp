/*
 * Checks how customs are replaced by copies of their parts before a circuit is ordered. The tests
 * look either at the finished result of order or at the working state straight after flattening,
 * where the wires and the id index can still be seen. Parts are appended behind the board's
 * components, level by level, and the custom itself stays in the list. Entry 0 is an empty
 * component, so the board starts at index 1 and expected sizes are one higher than the parts
 * suggest.
 */
#include "model/simulation/ordering/flattening.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// Input pin at (-40, 0), output pin at (40, 0), and whatever the caller puts between them.
struct PinnedSchematic {
    // The circuit has to be declared first: members are initialized in declaration order, and both
    // adds write into it. The pins take indexes 1 and 2, so the first part a caller adds gets 3.
    Circuit circuit{};
    int64_t input = add(circuit, com_cc_input, {-40, 0});
    int64_t output = add(circuit, com_cc_output, {40, 0});
};

Circuit pass_through() {
    PinnedSchematic inner{};
    wire(inner.circuit, output_at(inner.circuit, inner.input, 0), input_at(inner.circuit, inner.output, 0));
    return inner.circuit;
}

Circuit inverter() {
    PinnedSchematic inner{};
    // Lands at index 3, behind the two pins; tests that need the gate's stored id read
    // components[3].
    const int64_t gate = add(inner.circuit, com_not_bit, {0, 0});
    link(inner.circuit, inner.input, 0, gate, 0);
    wire(inner.circuit, output_at(inner.circuit, gate, 0), input_at(inner.circuit, inner.output, 0));
    return inner.circuit;
}

// The indexes come back in ascending order, so with several instances the first match belongs to
// the instance that was expanded first.
std::vector<int64_t> indexes_of_kind(const std::vector<Component>& components, ComponentKind kind) {
    std::vector<int64_t> found{};
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].kind == kind) found.push_back(static_cast<int64_t>(i));
    }
    return found;
}

TEST(Flattening, CustomInputBecomesABufferAndItsOutputABridge) {
    const Circuit inner = pass_through();
    ScopedCustom scoped(940001, custom_from(inner, "pass"));
    Circuit circuit{};
    const int64_t custom = add_custom(circuit, 940001, {0, 0});
    const int64_t source = add(circuit, com_not_bit, {-20, 0});
    const int64_t reader = add(circuit, com_not_bit, {20, 0});
    // Taken after the last add, because it refers into the component list and growing that list
    // could leave it dangling.
    const Component& record = circuit.components[static_cast<size_t>(custom)];
    const int64_t in_wire = wire(circuit, output_at(circuit, source, 0), outline_point(record, inner.components[1]));
    const int64_t out_wire = wire(circuit, outline_point(record, inner.components[2]), input_at(circuit, reader, 0));
    const PreorderResult result = order(circuit);

    // The empty entry, the custom, the source, the reader and one buffer for the input pin. The
    // output pin adds no component, only the bridge.
    ASSERT_EQ(result.components.size(), 5u);
    const Component& buffer = result.components[4];
    EXPECT_EQ(buffer.kind, com_cc_input_buffer);
    EXPECT_EQ(buffer.top_level_permanent_id, record.permanent_id);
    EXPECT_EQ(buffer.word_size, Bits{8});
    const Allocation in_value = result.wire_results[static_cast<size_t>(in_wire)].value_index;
    const Allocation out_value = result.wire_results[static_cast<size_t>(out_wire)].value_index;
    // The buffer reads the net of the wire outside the input pin and drives the net outside the
    // output pin. Its output reaches that second net through the inner wire and the bridge, which
    // merge with the board wire into one value.
    EXPECT_EQ(buffer.inputs[0].index, in_value);
    EXPECT_EQ(buffer.outputs[0].index, out_value);
    EXPECT_EQ(result.component_results[static_cast<size_t>(reader)].inputs[0].index, out_value);
    EXPECT_LT(place_in(result.solve_order, source), place_in(result.solve_order, 4));
    EXPECT_LT(place_in(result.solve_order, 4), place_in(result.solve_order, reader));
    // The custom shows the values of the board wires at its pins.
    const ComponentResult& shown = result.component_results[static_cast<size_t>(custom)];
    EXPECT_EQ(shown.inputs[0].index, in_value);
    EXPECT_EQ(shown.outputs[0].index, out_value);
    EXPECT_EQ(shown.outputs[0].input_count, 1);
}

TEST(Flattening, WorkingListsHoldThePartsAfterTheBoard) {
    ScopedCustom scoped(940002, custom_from(pass_through(), "pass"));
    Circuit circuit{};
    add_custom(circuit, 940002, {0, 0});
    const OrderingState state = flattened_state(circuit);
    ASSERT_EQ(state.components.size(), 3u);
    EXPECT_EQ(state.components[2].kind, com_cc_input_buffer);
    ASSERT_EQ(state.wires.size(), 2u);  // the copied inner wire, then the output's bridge
    EXPECT_EQ(state.wires[0].custom_parent_id, circuit.components[1].permanent_id);
    // Only the segments are compared, so the bridge's end points play no part in the check.
    EXPECT_EQ(state.wires[1].path.segments, teleport_path({}, {}).segments);
}

TEST(Flattening, EachInstanceGetsItsOwnIdsAndLayer) {
    const Circuit inner = inverter();
    ScopedCustom scoped(940003, custom_from(inner, "inverter"));
    Circuit circuit{};
    const int64_t first = add_custom(circuit, 940003, {0, 0});
    const int64_t second = add_custom(circuit, 940003, {0, 0});  // same place, another layer
    const PreorderResult result = order(circuit);

    // Both copies of the gate lie at the same place, so position alone cannot tell them apart. The
    // different input nets checked at the end show that the instances were not joined.
    const std::vector<int64_t> gates = indexes_of_kind(result.components, com_not_bit);
    ASSERT_EQ(gates.size(), 2u);
    const PermanentId stored = inner.components[3].permanent_id;
    int64_t k = 0;
    for (int64_t instance : {first, second}) {
        const Component& gate = result.components[static_cast<size_t>(gates[static_cast<size_t>(k++)])];
        const PermanentId instance_id = circuit.components[static_cast<size_t>(instance)].permanent_id;
        // A part's id is mixed from its instance's id and its stored id, which keeps the two
        // copies distinct although both come from the same stored gate.
        EXPECT_EQ(gate.permanent_id, mix(instance_id, stored));
        EXPECT_EQ(gate.parent_permanent_id, instance_id);
        EXPECT_EQ(gate.top_level_permanent_id, instance_id);
    }
    EXPECT_NE(result.components[static_cast<size_t>(gates[0])].inputs[0].index,
              result.components[static_cast<size_t>(gates[1])].inputs[0].index);
}

TEST(Flattening, NestedPartsFollowTheirCustomAndKeepTheTopLevelId) {
    ScopedCustom inner(940004, custom_from(inverter(), "inverter"));
    Circuit holder{};
    add(holder, com_register_bit, {0, 40});
    const int64_t nested = add_custom(holder, 940004, {0, 0});
    ScopedCustom outer(940005, custom_from(holder, "holder"));
    Circuit circuit{};
    const int64_t top = add_custom(circuit, 940005, {0, 0});
    const OrderingState state = flattened_state(circuit);

    const PermanentId top_id = circuit.components[static_cast<size_t>(top)].permanent_id;
    // The id of a nested custom builds on the id of the custom around it, so parts one level
    // deeper mix in this result and not the stored id.
    const PermanentId nested_id = mix(top_id, holder.components[static_cast<size_t>(nested)].permanent_id);
    // The outer parts (register, nested custom), then the nested custom's (input buffer, NOT).
    const std::vector<ComponentKind> kinds{com_none,   com_custom,          com_register_bit,
                                           com_custom, com_cc_input_buffer, com_not_bit};
    ASSERT_EQ(state.components.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(state.components[i].kind, kinds[i]);
    EXPECT_EQ(state.components[3].permanent_id, nested_id);
    // Parent and top-level ids differ from the second level on: the NOT's parent is the nested
    // custom, while its top-level id is still that of the custom on the board.
    EXPECT_EQ(state.components[5].parent_permanent_id, nested_id);
    for (size_t i = 2; i < kinds.size(); ++i) EXPECT_EQ(state.components[i].top_level_permanent_id, top_id);
    EXPECT_EQ(state.custom_index_by_id.at(nested_id), 3);
}

// A custom that holds itself is caught before its first expansion: ids that are exclusive ors of the stored
// ids could otherwise span 2 to the 20 instances here.
TEST(Flattening, CustomHoldingItselfIsReportedAndNotExpanded) {
    Circuit looping{};
    for (int16_t k = 0; k < 20; ++k) {
        const int64_t part = add_custom(looping, 940006, {static_cast<int16_t>(20 * k), 0});
        // One separate bit per part, so each choice of parts gives another exclusive or, such as 1
        // and 2 giving 3. Waiting for an id to repeat would therefore let the expansion grow far
        // too long.
        looping.components[static_cast<size_t>(part)].permanent_id = PermanentId{int64_t{1} << k};
    }
    ScopedCustom scoped(940006, custom_from(looping, "looping"));
    Circuit holder{};
    add(holder, com_not_bit, {0, 20});
    add_custom(holder, 940006, {0, 0});
    ScopedCustom outer(940007, custom_from(holder, "holder"));

    Circuit circuit{};
    const int64_t direct = add_custom(circuit, 940006, {0, 0});
    EXPECT_EQ(order(circuit).recursive_custom, direct);
    // Just the empty entry and the custom itself; none of its 20 parts were added.
    EXPECT_EQ(order(circuit).components.size(), 2u);

    Circuit through{};
    add_custom(through, 940007, {0, 0});
    const PreorderResult result = order(through);
    // An index into the flattened list, not the board's: 1 is the outer custom, 2 the holder's
    // NOT, 3 the looping custom.
    EXPECT_EQ(result.recursive_custom, 3);  // the holder's copy of the looping custom
    EXPECT_EQ(result.components.size(), 4u);
    EXPECT_EQ(result.compile_error, no_error);
}

TEST(Flattening, SecondCustomWithTheSameIdIsNotExpanded) {
    ScopedCustom scoped(940008, custom_from(inverter(), "inverter"));
    Circuit circuit{};
    add_custom(circuit, 940008, {0, 0});
    const int64_t twin = add_custom(circuit, 940008, {0, 20});
    // Equal instance ids would give the parts of both customs equal mixed ids. The twin is
    // reported in the same field as a custom that holds itself, and only the first one's NOT
    // exists.
    circuit.components[static_cast<size_t>(twin)].permanent_id = circuit.components[1].permanent_id;
    const PreorderResult result = order(circuit);
    EXPECT_EQ(result.recursive_custom, twin);
    EXPECT_EQ(indexes_of_kind(result.components, com_not_bit).size(), 1u);
}

TEST(Flattening, RamPartSharesOneFilePerCustomAndStaticValuesTakeTheInstancesWidth) {
    Circuit inner{};
    const int64_t ram = add(inner, com_ram, {0, 0});
    const int64_t value = add(inner, com_static_value, {0, 40});
    ScopedCustom scoped(940009, custom_from(inner, "Memory box"));
    const std::string saved_root = global_save_base_path;
    global_save_base_path = "/saves";

    Circuit circuit{};
    const int64_t sized = add_custom(circuit, 940009, {0, 0});
    add_custom(circuit, 940009, {0, 100});
    // The width is keyed by the part's stored id and set on one instance only; the other keeps the
    // default.
    circuit.components[static_cast<size_t>(sized)].custom_explicit_word_sizes = {
        {inner.components[static_cast<size_t>(value)].permanent_id, Bits{16}}};
    const OrderingState state = flattened_state(circuit);
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // carry the changed global into later tests.
    global_save_base_path = saved_root;

    // The file name uses the RAM's stored id and not the mixed one, which is why both instances
    // get the same path.
    const std::string path = "/saves/schematics/foundry/Memory box/" +
                             to_text(inner.components[static_cast<size_t>(ram)].permanent_id) + ".bin";
    const std::vector<int64_t> rams = indexes_of_kind(state.components, com_ram);
    const std::vector<int64_t> values = indexes_of_kind(state.components, com_static_value);
    ASSERT_EQ(rams.size(), 2u);
    ASSERT_EQ(values.size(), 2u);
    for (int64_t index : rams) EXPECT_EQ(state.components[static_cast<size_t>(index)].inlined_ram_custom_path, path);
    EXPECT_EQ(state.components[static_cast<size_t>(values[0])].settings, std::vector<uint64_t>{16});
    EXPECT_TRUE(state.components[static_cast<size_t>(values[1])].settings.empty());
}

TEST(Flattening, CustomPastTheLimitIsABuildErrorAndStaysUnexpanded) {
    ScopedCustom scoped(940010, custom_from(inverter(), "inverter"));
    Circuit circuit{};
    add_custom(circuit, 940010, {0, 0});
    // The steps are run by hand here, because the limit has to be lowered between start_ordering
    // and flatten_customs.
    OrderingState state = start_ordering(circuit.components, circuit.wires, test_services());
    state.max_flattened_parts = 6;
    PreorderResult result{};
    flatten_customs(state, result);
    EXPECT_EQ(result.build_error,
              "The circuit is too large to simulate: its custom components expand to more than 6 parts");
    // The custom is still listed, but none of its parts are.
    EXPECT_EQ(state.components.size(), 2u);
}

TEST(Flattening, UnknownCustomExpandsToNothing) {
    Circuit circuit{};
    const int64_t custom = add_custom(circuit, 940099, {0, 0});
    const PreorderResult result = order(circuit);
    EXPECT_EQ(result.components.size(), 2u);
    EXPECT_TRUE(result.component_results[static_cast<size_t>(custom)].inputs.empty());
    // Index 0 is the empty entry, so 0 can mean that no custom was found to be recursive.
    EXPECT_EQ(result.recursive_custom, 0);
}

}  // namespace
}  // namespace korvella
