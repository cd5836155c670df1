/*
 * Checks how a module is put together before it is written out. new_verilog_module fixes the name
 * and the first free slot, then add_io, get_value and add_instance fill the tables of ports, nets
 * and instances, and render turns them into text. Net widths are corrected by size_nets_by_drivers
 * once all drivers are known. The circuit pins used with these modules lie at slots 300 to 303,
 * below CIRCUIT_TOP, so they cannot meet the slots handed to ports.
 */
#include "model/exports/verilog/verilog_ports.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/exports/verilog/verilog_render.hpp"

namespace korvella::verilog {
namespace {

constexpr int64_t CIRCUIT_TOP = 1000;  // slots of the circuit end here; the export's own start above

// The slot is one byte whatever the width; only word_size carries the number of bits.
ValueStructure pin(int64_t index, int64_t width) {
    return {.index = {index, bytes(1), false}, .word_size = bits(width)};
}

Component io_component(ComponentKind kind, const std::string& label, int64_t width, std::vector<ValueStructure> inputs,
                       std::vector<ValueStructure> outputs) {
    Component component{};
    component.kind = kind;
    // Every component gets the same id, so a test that adds two instances to one module must
    // change one of them.
    component.permanent_id = PermanentId{77};
    component.user_label = label;
    component.word_size = bits(width);
    component.computed_word_size = bits(width);
    component.inputs = std::move(inputs);
    component.outputs = std::move(outputs);
    return component;
}

// Names come in the order of the table's entries, so the comparisons check the order of the ports
// too.
std::vector<std::string> port_names(const verilog_module& module) {
    std::vector<std::string> names;
    for (const auto& [slot, port] : module.io_wires.entries) names.push_back(port.name);
    return names;
}

verilog_module fresh_module() { return new_verilog_module({"/x", "top", false}, CIRCUIT_TOP); }

TEST(FastLog2, RoundsDown) {
    // Zero answers 0 like one does, although it has no logarithm; the largest value answers 63,
    // its top bit.
    const std::pair<uint64_t, int64_t> cases[] = {{0, 0},     {1, 0},      {2, 1},      {3, 1},     {4, 2},
                                                  {4096, 12}, {65535, 15}, {65536, 16}, {~0ull, 63}};
    for (auto [x, log] : cases) EXPECT_EQ(fastLog2(x), log) << x;
}

// The bits of the largest power of two within the memory, as the simulation masks its addresses; the address
// input has 32 bits.
TEST(MemoryAddressWidth, RoundsDownWithinTheAddressInput) {
    constexpr int64_t GIB = int64_t{1} << 30;
    // One byte still gets an address bit. 300 rounds down to 256 = 2^8 and gives 8, and 16 GiB
    // would need 34 bits but stops at 32.
    const std::pair<int64_t, int64_t> cases[] = {{1, 1},   {2, 1},    {3, 1},      {256, 8},      {300, 8},
                                                 {511, 8}, {1000, 9}, {65536, 16}, {4 * GIB, 32}, {16 * GIB, 32}};
    for (auto [size, width] : cases) EXPECT_EQ(memory_address_width(size), width) << size;
}

TEST(NewVerilogModule, NameFromTheSchematicAndSlotsAboveTheCircuit) {
    verilog_module module = new_verilog_module({"/x", "module", true}, CIRCUIT_TOP);
    EXPECT_EQ(module.name, "io_module");
    EXPECT_FALSE(module.uses_clock);
    EXPECT_EQ(module.clk_id, NO_ALLOC);
    ensure_clk_and_rst(module);
    const Allocation clk = module.clk_id;
    EXPECT_EQ(clk.index, CIRCUIT_TOP);
    EXPECT_EQ(module.rst_id.index, CIRCUIT_TOP + 1);
    ensure_clk_and_rst(module);  // once only
    EXPECT_EQ(module.clk_id, clk);
    // The clock and reset took slots 1000 and 1001, and the second call took none, so 1002 is
    // next.
    EXPECT_EQ(module.slots.next_index, CIRCUIT_TOP + 2);
    // A circuit top of 0 is raised to FIRST_FREE_SLOT.
    EXPECT_EQ(new_verilog_module({}, 0).slots.next_index, FIRST_FREE_SLOT);
}

TEST(NextIoId, NumbersTakenNamesAndAvoidsReservedOnes) {
    verilog_module module = fresh_module();
    // The caller enters the port in io_wires, so that the following calls find its name taken.
    const auto take = [&](const std::string& base) {
        auto [slot, name] = next_io_id(module, base, bytes(1));
        insert_entry(module.io_wires, slot, verilog_wire{name, 1, vwk_input});
        return slot;
    };
    const Allocation first = take("x");
    take("x");
    take("x");
    take("in");
    take("in");
    take("wire");
    take("clk");
    take("KR_Not");
    take("KR");
    take("wire_3");
    // The first user of a name keeps it and later ones count from 1. KR is not reserved by itself,
    // yet it goes behind io_ as well: a numbered KR_1 would start with the reserved KR_.
    EXPECT_EQ(port_names(module), (std::vector<std::string>{"x", "x_1", "x_2", "in", "in_1", "io_wire", "io_clk",
                                                            "io_KR_Not", "io_KR", "io_wire_3"}));
    EXPECT_EQ(first.index, CIRCUIT_TOP);
    const auto [later, name] = next_io_id(module, "y", bytes(4));
    EXPECT_GT(later.index, first.index);
    EXPECT_EQ(later.size, bytes(4));
}

TEST(GetValue, ConstantsNetsAndPorts) {
    verilog_module module = fresh_module();
    // An unconnected pin reads as the constant 0 and creates no net.
    EXPECT_EQ(get_value(module, ValueStructure{}, true), (verilog_value{.kind = vvk_constant, .value = "0"}));
    const verilog_value first = get_value(module, pin(300, 8), true);
    EXPECT_EQ(first, (verilog_value{.is_output = true, .kind = vvk_wire, .wire_id = {300, bytes(1), false}}));
    // The net already exists with width 8, so asking again with 16 changes nothing.
    get_value(module, pin(300, 16), false);  // the first pin fixed the width
    ASSERT_EQ(module.internal_wires.entries.size(), 1u);
    EXPECT_EQ(module.internal_wires.entries[0].second, (verilog_wire{"wire_300", 8, vwk_wire}));
    // Slot 301 now belongs to a port, so get_value refers to that port and adds no internal net.
    insert_entry(module.io_wires, Allocation{301, bytes(1), false}, verilog_wire{"a", 8, vwk_input});
    EXPECT_EQ(get_value(module, pin(301, 8), false).wire_id.index, 301);
    EXPECT_EQ(module.internal_wires.entries.size(), 1u);
}

TEST(AddIo, PlainInputsAndOutputsAssignThroughTheirPorts) {
    verilog_module module = fresh_module();
    add_io(module, io_component(com_verilog_input, "", 8, {}, {pin(300, 8)}));
    // The label equals the default name the first input already took, so this port becomes in_1.
    add_io(module, io_component(com_cc_input, "in", 8, {ValueStructure{}}, {pin(301, 8)}));
    add_io(module, io_component(com_cc_output, "total sum", 16, {pin(302, 16)}, {}));
    // With nothing connected the output is assigned a zero of its own width, 4'd0.
    add_io(module, io_component(com_verilog_output, "", 4, {ValueStructure{}}, {}));
    // Nets that are driven but never read, here 300 and 301, are gathered in unused_bits; net 302
    // is read by an assignment and stays out.
    EXPECT_EQ(render(module),
              "module top (in, in_1, totalz_sum, out);\n"
              "    input [7:0] in;\n"
              "    input [7:0] in_1;\n"
              "    output [15:0] totalz_sum;\n"
              "    output [3:0] out;\n"
              "    wire [7:0] wire_300;\n"
              "    wire [7:0] wire_301;\n"
              "    wire [15:0] wire_302;\n"
              "    assign wire_300 = in;\n"
              "    assign wire_301 = in_1;\n"
              "    assign totalz_sum = wire_302;\n"
              "    assign out = 4'd0;\n"
              "    wire unused_bits = &{1'b0, wire_300, wire_301};\n"
              "endmodule\n");
}

// The enable port shows when the circuit reads or presents the value; a switch stands between.
TEST(AddIo, SwitchedPortsGetAnEnablePortAndASwitch) {
    verilog_module module = fresh_module();
    add_io(module, io_component(com_level_input_switched, "", 8, {pin(300, 1)}, {pin(301, 8)}));
    Component output = io_component(com_level_output_switched, "", 16, {pin(302, 16), pin(303, 1)}, {});
    // Instances are keyed by permanent id and a repeated key throws, so the second switch needs an
    // id of its own.
    output.permanent_id = PermanentId{78};
    add_io(module, output);
    // Both enable ports are outputs, even that of the input, because the circuit drives them. Net
    // 303 is declared before 302, so the enable is looked up before the value.
    EXPECT_EQ(render(module),
              "module top (in, in_en, out, out_en);\n"
              "    input [7:0] in;\n"
              "    output in_en;\n"
              "    output [15:0] out;\n"
              "    output out_en;\n"
              "    wire wire_300;\n"
              "    wire [7:0] wire_301;\n"
              "    wire wire_303;\n"
              "    wire [15:0] wire_302;\n"
              "    assign in_en = wire_300;\n"
              "    assign out_en = wire_303;\n"
              "    KR_Switch # (.WORD_WIDTH(8)) KR_Switch_0 (.enable(wire_300), .in(in), .out(wire_301));\n"
              "    KR_Switch # (.WORD_WIDTH(16)) KR_Switch_1 (.enable(wire_303), .in(wire_302), .out(out));\n"
              "    wire unused_bits = &{1'b0, wire_301};\n"
              "endmodule\n");
    EXPECT_TRUE(contains_key(module.instances, int64_t{77}));
    EXPECT_TRUE(contains_key(module.instances, int64_t{78}));
}

TEST(AddIo, OtherKindsAndMissingPinsFail) {
    verilog_module module = fresh_module();
    try {
        add_io(module, io_component(com_ram, "", 8, {}, {}));
        // Reached only if add_io returns without throwing.
        ADD_FAILURE();
    } catch (const VerilogGenError& error) {
        EXPECT_STREQ(error.what(), "Unknown IO component com_ram");
    }
    try {
        // Only pin 0 is given, so the search for the enable at pin 1 fails, and the message names
        // kind, id and pin.
        add_io(module, io_component(com_level_output_switched, "", 8, {pin(300, 8)}, {}));
        ADD_FAILURE();
    } catch (const VerilogGenError& error) {
        EXPECT_STREQ(error.what(), "Component com_level_output_switched 77 has no input pin 1");
    }
}

// Whichever pin reached a net first, its widest driver sets its width: an instance's output port or the port an
// input's assignment drives it from. A net nothing drives keeps its width.
TEST(SizeNetsByDrivers, TheWidestDriverSetsTheWidth) {
    verilog_module module = fresh_module();
    // This reader creates the net with width 1, which the drivers added below must widen.
    const verilog_value driven = get_value(module, pin(300, 1), false);  // a reader first
    get_value(module, pin(301, 4), false);
    get_value(module, pin(302, 2), false);
    add_instance(module, 1, {"KR_Not", "KR_Not_0", {}, {{"out", get_value(module, pin(300, 8), true), 8}}});
    add_instance(module, 2, {"KR_Not", "KR_Not_1", {}, {{"out", get_value(module, pin(300, 8), true), 12}}});
    // The input port is wider than both drivers, but it only reads the net; counting it would give
    // 16 instead of 12.
    add_instance(module, 3, {"KR_Not", "KR_Not_2", {}, {{"in", driven, 16}}});
    add_io(module, io_component(com_verilog_input, "", 16, {}, {pin(302, 16)}));
    // Drivers added after this call would not be counted, so it comes after all instances and
    // ports.
    size_nets_by_drivers(module);
    EXPECT_EQ(find_entry(module.internal_wires, driven.wire_id)->width, 12);
    EXPECT_EQ(find_entry(module.internal_wires, pin(301, 4).index)->width, 4);
    EXPECT_EQ(find_entry(module.internal_wires, pin(302, 2).index)->width, 16);
}

TEST(AddInstance, NamesCountTheInstancesAndKeysAreUnique) {
    verilog_module module = fresh_module();
    EXPECT_EQ(next_instance_name(module, "KR_Not"), "KR_Not_0");
    add_instance(module, 5, {"KR_Not", "KR_Not_0", {}, {}});
    // The number counts all instances of the module, not those of one kind, so the first register
    // is number 1.
    EXPECT_EQ(next_instance_name(module, "KR_Register"), "KR_Register_1");
    // The instance name is new, but key 5 is taken, and the key decides.
    EXPECT_THROW(add_instance(module, 5, {"KR_Not", "KR_Not_1", {}, {}}), VerilogGenError);
}

}  // namespace
}  // namespace korvella::verilog
