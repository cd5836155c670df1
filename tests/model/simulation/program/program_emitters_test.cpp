/*
 * Pins the exact text that the program emitters produce, spaces and brackets included, along with
 * the errors they throw. The helpers reader, driver and word_register build components at fixed
 * state indices, so index 300 shows up in the text as vid300, zid300 or #SIMULATION_STATE + 300. A
 * CodeGenContext carries what one call leaves for the next: the text so far, the current pass and
 * the values already declared. With refresh_pass set, outputs are stored to the simulation state;
 * in the run pass they travel in variables, and a value's first store declares its variable. Calls
 * that share a context therefore depend on their order.
 */
#include "model/simulation/program/program_emitters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "model/simulation/program/program_context.hpp"
#include "program_fixture.hpp"

namespace korvella {
namespace {

using test::compile_error;
using test::take_slot;
using test::value_at;

struct NameCase {
    const char* label;
    ComponentKind kind;
    const char* name;
};

// A character that can't stand in a name becomes an underscore, and a leading digit gets one in
// front: "1st input" gives _1st_input. An empty label stays empty and a word such as while passes
// unchanged, so neither is replaced here. The two switched kinds ignore the label and have a fixed
// name.
const NameCase NAME_CASES[] = {
    {"Carry out", com_level_output_1_pin, "carry_out"},
    {"1st input", com_level_input_1_pin, "_1st_input"},
    {"a-b", com_level_input_word, "a_b"},
    {"\xc3\xa9t\xc3\xa9", com_level_input_word, "__t__"},  // two UTF-8 bytes per letter
    {"", com_level_input_word, ""},
    {"while", com_level_output_word, "while"},
    {"Anything", com_level_input_switched, "input"},
    {"", com_level_output_switched, "output"},
};

TEST(GetPropertyName, LabelsBecomeFieldNames) {
    for (const NameCase& c : NAME_CASES) {
        SCOPED_TRACE(c.label);
        Component component;
        component.kind = c.kind;
        component.user_label = c.label;
        EXPECT_EQ(get_property_name(component), c.name);
    }
}

TEST(WidthFunctions, MasksAndShiftWidths) {
    // The size is rounded down to a power of two before one is subtracted: 10 goes to 8 and gives
    // 7, 1000 goes to 512 and gives 511. Zero and negative sizes give the largest int64_t, a mask
    // that keeps all 63 value bits.
    const std::pair<int64_t, const char*> masks[] = {{1, "0"},
                                                     {8, "7"},
                                                     {10, "7"},
                                                     {256, "255"},
                                                     {1000, "511"},
                                                     {0, "9223372036854775807"},
                                                     {-3, "9223372036854775807"}};
    for (const auto& [size, mask] : masks) EXPECT_EQ(size_to_mask(size), mask) << size;
    // The result is a number of bits, at least 1 even for width 0. Up to 32 it is the base-2
    // logarithm rounded up (9 gives 4), but widths 33 and 64 both give 7, so a plain logarithm
    // can't replace the function.
    const std::pair<int64_t, int64_t> shifts[] = {{0, 1},  {2, 1},  {3, 2},  {8, 3}, {9, 4},
                                                  {32, 5}, {33, 7}, {64, 7}, {65, 8}};
    for (const auto& [width, shift] : shifts) EXPECT_EQ(shift_mask(width), Bits{shift}) << width;
    // The argument is a width in bits and the result its largest unsigned value. Width 64 needs
    // its own care in C++, because shifting a 64-bit one by 64 is undefined; zero and negative
    // widths give 0.
    EXPECT_EQ(get_max_size(0), 0u);
    EXPECT_EQ(get_max_size(-1), 0u);
    EXPECT_EQ(get_max_size(8), 255u);
    EXPECT_EQ(get_max_size(64), 18446744073709551615u);
}

TEST(AddLine, IndentsAndEndsTheLine) {
    CodeGenContext context;
    // The indent counts spaces, not nesting levels, so 12 puts twelve spaces before the x. A
    // negative count throws instead of being treated as zero.
    context.indent = 12;
    add_line("x", context);
    EXPECT_EQ(context.text, "            x\n");
    context.indent = -4;
    EXPECT_THROW(add_line("x", context), RangeError);
}

TEST(StringLiteral, OutsideTextCannotLeaveTheLiteral) {
    EXPECT_EQ(string_literal("plain"), "\"plain\"");
    // Both kinds of quote are escaped whichever one delimits the literal, so the double quote gets
    // a backslash here although the delimiter is a single quote.
    EXPECT_EQ(string_literal("a\"b\\c'd", '\''), "'a\\\"b\\\\c\\'d'");
    // Newline, return and tab have short escapes; other control characters, 0x7f among them,
    // become \x and two hex digits.
    EXPECT_EQ(string_literal("1\n2\r3\t4\x01\x7f"), "\"1\\n2\\r3\\t4\\x01\\x7f\"");
    // Holds a quote, a brace, a line break, a store statement, a comment start and a final
    // backslash. If one of them ended the literal early, the rest would be read as program text,
    // so the check below compiles the literal in both quote styles.
    const std::string hostile = "\" }\nstore(Ptr 0, 1) // '\\";
    EXPECT_EQ(compile_error("let a = " + string_literal(hostile) + "\nlet b = " + string_literal(hostile, '\'') +
                            "\nlet c = a == b\n"),
              "");
}

// A component with one input of `word_size` bits at state index 300 (bus: its Z flag at 299).
Component reader(WireCompKind kind, int64_t word_size) {
    Component component;
    component.kind = com_not_word;
    // The third field of the allocation says whether a Z flag precedes the value, which is so for
    // a bus only.
    component.inputs.push_back(value_at({300, Bytes{8}, kind == wck_bus}, word_size, kind));
    return component;
}

// One call of input: the state of the context, the kind and word size of the value read, the width
// asked for, and the text expected. The defaults describe an undeclared normal 8-bit value read at
// its own width in the run pass.
struct InputCase {
    const char* name;
    bool refresh = false;
    bool declared = false;
    bool declared_z = false;
    WireCompKind kind = wck_normal;
    int64_t word_size = 8;
    int64_t width = 8;
    bool z_aware = false;
    const char* text = "";
};

// The refresh pass loads from the state: a wider request casts the load, a narrower one loads the
// smaller type directly. The run pass reads vid300, or a zero if nothing declared it. With z_aware
// set, the run cases keep the value's own type: width 16 on an 8-bit value still gives U8. A
// z-aware bus yields zero when its flag is off, or, in the run pass, when it has no Z variable.
const InputCase INPUT_CASES[] = {
    {"refresh, own width", true, false, false, wck_normal, 8, 8, false, "load(<U8>, #SIMULATION_STATE + 300)"},
    {"refresh, wider", true, false, false, wck_normal, 8, 16, false, "(U16 (load(<U8>, #SIMULATION_STATE + 300)))"},
    {"refresh, narrower", true, false, false, wck_normal, 8, 4, false, "(U4 (load(<U4>, #SIMULATION_STATE + 300)))"},
    {"refresh, bus with z", true, false, false, wck_bus, 8, 8, true,
     "(load(<U8>, #SIMULATION_STATE + 299) != 0 ? U64 load(<U8>, #SIMULATION_STATE + 300) : U64 0)"},
    {"run, declared", false, true, false, wck_normal, 8, 8, false, "(U8 vid300)"},
    {"run, declared, wider", false, true, false, wck_normal, 8, 16, false, "(U16 ((U8 vid300)))"},
    {"run, not declared", false, false, false, wck_normal, 8, 16, false, "(U16 ((U8 0)))"},
    {"run, not declared, z aware", false, false, false, wck_normal, 8, 16, true, "(U8 0)"},
    {"run, bus with z variable", false, true, true, wck_bus, 8, 8, true, "(zid300 ? (U8 vid300) : 0)"},
    {"run, bus without z variable", false, true, false, wck_bus, 8, 16, true, "U8 0"},
    {"run, normal value with z aware", false, true, false, wck_normal, 8, 8, true, "(U8 vid300)"},
    {"width 0 asks for one bit", true, false, false, wck_normal, 1, 0, false, "load(<U1>, #SIMULATION_STATE + 300)"},
};

TEST(Input, FormsByPassAndDeclaration) {
    for (const InputCase& c : INPUT_CASES) {
        SCOPED_TRACE(c.name);
        CodeGenContext context;
        context.refresh_pass = c.refresh;
        const Component component = reader(c.kind, c.word_size);
        // The sets are keyed by the whole allocation, so the entry must come from the component's
        // own input rather than from the bare index 300.
        if (c.declared) context.declared_values.insert(component.inputs[0].index);
        if (c.declared_z) context.declared_z_values.insert(component.inputs[0].index);
        EXPECT_EQ(input(component, 0, c.width, c.z_aware, context), c.text);
    }
}

TEST(Input, UnconnectedAndOutOfRange) {
    Component component = reader(wck_normal, 8);
    // An unconnected input reads as a constant zero of the requested type in both passes, whether
    // or not it is z-aware. Width 0 is raised to one bit, hence U1.
    component.inputs[0].index = NO_ALLOC;
    for (bool refresh : {true, false}) {
        CodeGenContext context;
        context.refresh_pass = refresh;
        EXPECT_EQ(input(component, 0, Bits{16}, true, context), "(U16 0x0)");
        EXPECT_EQ(input(component, 0, int64_t{0}, false, context), "(U1 0x0)");
    }
    // The component has a single input, so index 1 is the first one out of range.
    EXPECT_THROW(input(component, 1, Bits{8}, false, CodeGenContext{}), IndexError);
}

TEST(LoadMemoryWord, MaskedToItsWidth) {
    Component component;
    component.memory.index = {400, Bytes{8}, false};
    // A 64-bit load fills its type and needs no mask. Narrower words are masked with 2^width - 1,
    // so 8 bits give & 255.
    EXPECT_EQ(load_memory_word(component, Bits{64}), "load(<U64>, #SIMULATION_STATE + 400)");
    EXPECT_EQ(load_memory_word(component, Bits{1}), "load(<U1>, #SIMULATION_STATE + 400) & 1");
    EXPECT_EQ(load_memory_word(component, Bits{8}), "load(<U8>, #SIMULATION_STATE + 400) & 255");
    component.memory.index = NO_ALLOC;
    EXPECT_THROW(load_memory_word(component, Bits{8}), InternalError);
}

TEST(GetAddress, EntryOfThePipelineRing) {
    ValueStructure memory;
    memory.index = {500, Bytes{64}, false};
    // The ring has one entry more than its first field, and each entry takes the value's bytes
    // plus one. {0, 16 bits} gives % 1 and a stride of 2 + 1 = 3; {3, 64 bits} gives % 4 and 8 + 1
    // = 9. The last number is an offset inside the entry.
    EXPECT_EQ(get_address(memory, "n", 1, PipelineRing{0, Bits{16}}), "#SIMULATION_STATE + 500 + ((n) % 1) * 3 + 1");
    // The index text is put in brackets before the modulo; without them x + 1 % 4 would take the
    // remainder of the 1 alone. With x = 5 the address is 500 + (6 % 4) * 9 = 518.
    EXPECT_EQ(get_address(memory, "x + 1", 0, PipelineRing{3, Bits{64}}),
              "#SIMULATION_STATE + 500 + ((x + 1) % 4) * 9 + 0");
}

// A word switch (its output can be high impedance) or a word NOT, with one 8-bit output.
Component driver(ComponentKind kind, const ValueStructure& output, int64_t top_id = 77) {
    Component component;
    component.kind = kind;
    // The width has to be set, since store_output emits nothing for a component of width 0.
    component.word_size = Bits{8};
    component.top_level_permanent_id = PermanentId{top_id};
    component.outputs.push_back(output);
    return component;
}

TEST(StoreOutput, RunPassNormalValue) {
    CodeGenContext context;
    const Component gate = driver(com_not_word, value_at({300, Bytes{1}, false}, 8));
    // The first store finds vid300 undeclared and writes var; the second finds it in
    // declared_values and only assigns. A second var would declare the same name twice.
    store_output(gate, 5, 0, "a", "", context);
    store_output(gate, 5, 0, "b", "", context);
    EXPECT_EQ(context.text, "var vid300 = U8 a\nvid300 = U8 b\n");
    EXPECT_TRUE(context.declared_values.contains(gate.outputs[0].index));
}

TEST(StoreOutput, RefreshPassNormalValueWithAndWithoutReplaySlot) {
    CodeGenContext context;
    context.refresh_pass = true;
    Component gate = driver(com_not_word, value_at({300, Bytes{1}, false}, 8));
    // value_at gives the replay slot the same allocation as the value, so one store is enough.
    // Once replay_index differs, the same let is stored to both slots.
    store_output(gate, 5, 0, "a", "", context);
    EXPECT_EQ(context.text, "let value_id300 = a\nstore(#SIMULATION_STATE + 300, U8 (value_id300))\n");
    context.text.clear();
    gate.outputs[0].replay_index = {310, Bytes{1}, false};
    store_output(gate, 5, 0, "a", "", context);
    EXPECT_EQ(context.text,
              "let value_id300 = a\nstore(#SIMULATION_STATE + 300, U8 (value_id300))\n"
              "store(#SIMULATION_STATE + 310, U8 (value_id300))\n");
}

// vid300 collects the OR of the drivers, starting at 0, and and_field_id300 their AND, starting at
// all ones. Drivers 0x0F and 0x3C would leave 0x3F and 0x0C, so the two differ where drivers
// disagree. In the refresh pass component_id_id300 is 0 until a driver is active, which keeps the
// first one from being compared with the cleared bus. Each Z flag sits one byte before its value:
// 299 for 300, 309 for 310.
const char* const BUS_BOTH_PASSES =
    // refresh pass, first driver: the bus is cleared and declared
    "store(#SIMULATION_STATE + 300, U8  0)\n"
    "store(#SIMULATION_STATE + 299, U1 0)\n"
    "store(#SIMULATION_STATE + 309, U1 0)\n"
    "var vid300 = U8  0\n"
    "var and_field_id300 = ~vid300\n"
    "var component_id_id300 = 0\n"
    "var component_top_id_id300 = 0\n"
    "var pin_index_id300 = 0\n"
    "if e1 != 0 {\n"
    "    let value = U8 (U8 (a))\n"
    "    if component_id_id300 != 0 && vid300 != value {\n"
    "        set_setting(sim_short_circuit_component_id_1, U64 component_id_id300)\n"
    "        set_setting(sim_short_circuit_component_id_2, U64 4)\n"
    "        set_setting(sim_short_circuit_pin_1, U64 pin_index_id300)\n"
    "        set_setting(sim_short_circuit_pin_2, U64 0)\n"
    "        set_setting(sim_short_circuit_top_level_permanent_id_1, U64 component_top_id_id300)\n"
    "        set_setting(sim_short_circuit_top_level_permanent_id_2, U64 77)\n"
    "        set_setting(sim_short_circuit_any_top_level_wire_id, U64 9)\n"
    "        set_setting(sim_short_circuit_value_1, U64 vid300)\n"
    "        set_setting(sim_short_circuit_value_2, U64 value)\n"
    "    }\n"
    "    vid300 |= value\n"
    "    and_field_id300 &= value\n"
    "    store(#SIMULATION_STATE + 300, value)\n"
    "    store(#SIMULATION_STATE + 310, value)\n"
    "    component_id_id300 = 4\n"
    "    component_top_id_id300 = 77\n"
    "    pin_index_id300 = 0\n"
    "    store(#SIMULATION_STATE + 299, U8 1)\n"
    "    store(#SIMULATION_STATE + 309, U8 1)\n"
    "}\n"
    // run pass: declared again, then each driver merges under its drive text
    "var vid300 = U8 0\n"
    "var and_field_id300 = ~vid300\n"
    "if e1 != 0 {\n"
    "    vid300 |= U8  (U8 (a))\n"
    "    and_field_id300 &= U8  (U8 (a))\n"
    "}\n"
    "if 1 != 0 {\n"
    "    vid300 |= U8  (U8 (b))\n"
    "    and_field_id300 &= U8  (U8 (b))\n"
    "}\n";

TEST(StoreOutput, BusInBothPasses) {
    ValueStructure bus = value_at({300, Bytes{1}, true}, 8, wck_bus);
    bus.replay_index = {310, Bytes{1}, true};
    bus.input_count = 2;
    bus.any_top_level_wire_id = 9;
    const Component first = driver(com_switch_word, bus);
    CodeGenContext context;
    // A bus must be registered here before its first store; an unknown one throws KeyError, as the
    // Failures test shows.
    context.bus_infos[bus.index] = {false, 2};
    context.refresh_pass = true;
    store_output(first, 4, 0, "a", "e1", context);
    EXPECT_TRUE(context.bus_infos[bus.index].slow_path_seen);
    context.refresh_pass = false;
    // The run pass declares its variables anew, so it has to start with an empty set; the expected
    // text contains a second var vid300.
    context.declared_values.clear();
    store_output(first, 4, 0, "a", "e1", context);
    // An empty drive text stands for a driver that is always on and comes out as the condition 1
    // != 0. The variables are already declared, so only the merge is added.
    store_output(first, 6, 0, "b", "", context);
    EXPECT_EQ(context.text, BUS_BOTH_PASSES);
}

TEST(StoreOutput, NothingForAnOutputWithoutSlotOrWidth) {
    CodeGenContext context;
    Component gate = driver(com_not_word, value_at(NO_ALLOC, 8));
    // The early return must agree with store_output: where it answers true, the store leaves the
    // text untouched. A missing slot and a zero width are each enough.
    EXPECT_TRUE(store_output_early_return(gate, 0));
    store_output(gate, 1, 0, "a", "", context);
    gate = driver(com_not_word, value_at({300, Bytes{1}, false}, 8));
    gate.word_size = Bits{0};
    EXPECT_TRUE(store_output_early_return(gate, 0));
    store_output(gate, 1, 0, "a", "", context);
    EXPECT_EQ(context.text, "");
}

TEST(StoreOutput, Failures) {
    CodeGenContext context;
    Component gate = driver(com_not_word, value_at({300, Bytes{1}, false}, 8));
    EXPECT_THROW(store_output(gate, 1, 1, "a", "", context), IndexError);
    // Two drivers are allowed on a bus only; a normal value that claims two is an internal error
    // in the refresh pass.
    gate.outputs[0].input_count = 2;
    context.refresh_pass = true;
    EXPECT_THROW(store_output(gate, 1, 0, "a", "", context), InternalError);
    const Component unknown_bus = driver(com_switch_word, value_at({300, Bytes{1}, true}, 8, wck_bus));
    EXPECT_THROW(store_output(unknown_bus, 1, 0, "a", "", context), KeyError);
}

TEST(GetOutputZValue, ValueAndInputForms) {
    CodeGenContext context;
    const Component component = reader(wck_bus, 8);
    const Allocation bus = component.inputs[0].index;
    // The text is true when the value is high impedance, so it negates zid300, which is set while
    // the bus is driven. For an undeclared bus the two overloads differ: the allocation form
    // answers false, the input form true.
    EXPECT_EQ(get_output_z_value(NO_ALLOC, context), "true");
    EXPECT_EQ(get_output_z_value(bus, context), "false");
    EXPECT_EQ(get_output_z_value(component, 0, context), "true");
    context.declared_values.insert(bus);
    EXPECT_EQ(get_output_z_value(component, 0, context), "false");
    context.declared_z_values.insert(bus);
    EXPECT_EQ(get_output_z_value(bus, context), "!zid300");
    EXPECT_EQ(get_output_z_value(component, 0, context), "!zid300");
    EXPECT_THROW(get_output_z_value(component, 1, context), IndexError);
}

// A word register: its state at 400, its output cache at 408, its output at 300.
Component word_register() {
    Component component = driver(com_register_word, value_at({300, Bytes{1}, false}, 8));
    component.memory.index = {400, Bytes{8}, false};
    // Differs from the state index, so the text shows which of the two a load or store used.
    component.memory.replay_index = {408, Bytes{8}, false};
    return component;
}

TEST(LoadAndOutput, ThroughTheOutputCache) {
    CodeGenContext context;
    const Component component = word_register();
    // The run pass loads the state at 400 and copies it to the cache before it sets the output.
    load_and_output(component, 7, 0, "", 0, context);
    EXPECT_EQ(context.text,
              "let value_7 = load(<U8>, #SIMULATION_STATE + 400)\n"
              "store(#SIMULATION_STATE + 408, value_7) // Output cache\n"
              "var vid300 = U8 value_7\n");
    context = CodeGenContext{};
    context.refresh_pass = true;
    // The refresh pass reads the cache, not the state, so it repeats what was output even if
    // store_word has changed 400 since. The offset 1 is added to the address: 408 + 1 = 409.
    load_and_output(component, 7, 0, "", 1, context);
    EXPECT_EQ(context.text,
              "let value_id300 = load(<U8>, #SIMULATION_STATE + 409)\n"
              "store(#SIMULATION_STATE + 300, U8 (value_id300))\n");
    Component without_width = component;
    without_width.word_size = Bits{0};
    context.text.clear();
    load_and_output(without_width, 7, 0, "", 0, context);
    EXPECT_EQ(context.text, "");
}

TEST(StoreBitAndWord, RunPassOnly) {
    Component bit = word_register();
    bit.kind = com_register_bit;
    bit.is_late_version = true;
    // The functions take the whole list and an index into it; the plain component at 0 puts the
    // tested ones at 1 and 2.
    std::vector<Component> components{Component{}, word_register(), bit};
    CodeGenContext context;
    // Registers change in the run pass only. A store here would alter the state while it is merely
    // being shown again.
    context.refresh_pass = true;
    store_word(components, 1, 0, "x", context);
    store_bit(components, 2, 0, "y", context);
    EXPECT_EQ(context.text, "");
    context.refresh_pass = false;
    store_word(components, 1, 0, "x", context);
    store_bit(components, 2, 0, "y", context);
    EXPECT_EQ(context.text,
              "store(#SIMULATION_STATE + 400, U8 (x))\n"
              "store(#SIMULATION_STATE + 400, U1 y)\n");
    components[1].word_size = Bits{0};
    context.text.clear();
    store_word(components, 1, 0, "x", context);
    EXPECT_EQ(context.text, "");
}

TEST(StoreBitAndWord, Failures) {
    std::vector<Component> components{Component{}, word_register()};
    components[1].memory.index = NO_ALLOC;
    components[1].kind = com_register_bit;
    CodeGenContext context;
    // EXPECT_THROW checks just the type, and the sentence of the error matters too. ADD_FAILURE
    // reports the case where nothing is thrown.
    try {
        store_bit(components, 1, 0, "y", context);
        ADD_FAILURE() << "no error";
    } catch (const InternalError& error) {
        EXPECT_EQ(error.sentence, "com_register_bit false");
    }
    EXPECT_THROW(store_word(components, 1, 0, "x", context), InternalError);
    EXPECT_THROW(store_word(components, 2, 0, "x", context), IndexError);
    // With a slot in place again, the missing memory can't be what makes the last call throw; it
    // has to fail on index 3.
    components[1].memory.index = {400, Bytes{8}, false};
    EXPECT_THROW(store_word(components, 1, 3, "x", context), IndexError);
}

// The declared values' table tells values apart by every field of the key, while it grows and once cleared.
TEST(AllocationSet, KeysDifferInEveryFieldAndSurviveGrowth) {
    AllocationSet set{};
    EXPECT_FALSE(set.contains(Allocation{300, Bytes{1}, false}));
    // Fills the even indices 256 to 2254, so the odd 257 is a near miss that must not be found.
    for (int64_t index = 0; index < 1'000; ++index) set.insert(Allocation{256 + 2 * index, Bytes{1}, false});
    set.insert(Allocation{256, Bytes{1}, false});  // again: still one
    EXPECT_TRUE(set.contains(Allocation{256, Bytes{1}, false}));
    EXPECT_TRUE(set.contains(Allocation{256 + 2 * 999, Bytes{1}, false}));
    EXPECT_FALSE(set.contains(Allocation{257, Bytes{1}, false}));
    EXPECT_FALSE(set.contains(Allocation{256, Bytes{2}, false}));
    EXPECT_FALSE(set.contains(Allocation{256, Bytes{1}, true}));
    set.clear();
    EXPECT_FALSE(set.contains(Allocation{256, Bytes{1}, false}));
    // Reuses an index from before the clear with another flag: the new key must be found without
    // bringing the old one back.
    set.insert(Allocation{256, Bytes{1}, true});
    EXPECT_TRUE(set.contains(Allocation{256, Bytes{1}, true}));
    EXPECT_FALSE(set.contains(Allocation{256, Bytes{1}, false}));
}

}  // namespace
}  // namespace korvella
