/*
 * Checks the Verilog text written for hand-built modules by comparing whole strings, so a change
 * in spacing, line order or numbering fails a test. The small helpers fill a verilog_module with
 * nets, assignments and instances, and declare, get_wire and the two forms of render turn it into
 * text. Slots tie the parts together: a value holds only a slot, and its name and width come from
 * the net registered under an equal slot. A net must therefore be added before the module is
 * rendered, though nets may be added in any order. Instances and assignments are different,
 * because their order decides which OR element each driver gets.
 */
#include "model/exports/verilog/verilog_render.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvella::verilog {
namespace {

// Size and can_be_z are fixed, so two slots made here are equal exactly when their indices are. A
// test that needs a different slot on the same index has to spell out the Allocation.
Allocation slot(int64_t index) { return {index, bytes(1), false}; }

// is_output marks the connection as a driver of the net. Left false on an output pin, the pin
// would be written as a reader, by the net's plain name instead of an OR element.
verilog_value net(int64_t index, bool is_output = false) {
    return {.is_output = is_output, .kind = vvk_wire, .wire_id = slot(index)};
}

// Sets no wire_id, so a constant refers to no net and needs no declaration.
verilog_value constant(const char* text) { return {.kind = vvk_constant, .value = text}; }

// The kind picks the table: vwk_wire goes to the internal nets, every other kind to the ports. The
// same index can thus stand in both tables at once, which the get_wire test relies on.
void add_net(verilog_module& module, int64_t index, const std::string& name, int64_t width,
             verilog_wire_kind kind = vwk_wire) {
    insert_entry(kind == vwk_wire ? module.internal_wires : module.io_wires, slot(index),
                 verilog_wire{name, width, kind});
}

// The key is the current count plus one, so the first instance gets 1, the second 2. Keys stay
// distinct because the tests never remove an instance.
void add_instance(verilog_module& module, verilog_instance instance) {
    insert_entry(module.instances, int64_t(module.instances.entries.size() + 1), std::move(instance));
}

// Sets only the slots of clock and reset. The nets behind 900 and 901 come from add_clock_ports,
// kept apart so that a test can add other ports first.
verilog_module clocked_module(const std::string& name) {
    verilog_module module{.name = name, .uses_clock = true, .clk_id = slot(900), .rst_id = slot(901)};
    return module;
}

void add_clock_ports(verilog_module& module) {
    add_net(module, 900, "clk", 1, vwk_input);
    add_net(module, 901, "rst", 1, vwk_input);
}

TEST(Declare, KeywordRangeAndName) {
    // The range runs from width - 1 down to 0, so width 8 gives [7:0], and width 1 gives no range
    // at all. The second argument turns wire into wor for internal nets only: clk and sum pass
    // true and keep their port keywords.
    EXPECT_EQ(declare({"wire_300", 8, vwk_wire}, false), "wire [7:0] wire_300");
    EXPECT_EQ(declare({"wire_300", 8, vwk_wire}, true), "wor [7:0] wire_300");
    EXPECT_EQ(declare({"wire_301", 1, vwk_wire}, false), "wire wire_301");
    EXPECT_EQ(declare({"wire_302", 2, vwk_wire}, false), "wire [1:0] wire_302");
    EXPECT_EQ(declare({"clk", 1, vwk_input}, true), "input clk");
    EXPECT_EQ(declare({"sum", 16, vwk_output}, true), "output [15:0] sum");
    EXPECT_EQ(declare({"bus", 4, vwk_inout}, false), "inout [3:0] bus");
}

TEST(GetWire, PortsFirstThenInternalNets) {
    verilog_module module{};
    add_net(module, 300, "wire_300", 8);
    add_net(module, 301, "wire_301", 8);
    // Slot 301 now names both an internal net and a port, so the lookup below shows which table
    // wins.
    add_net(module, 301, "port", 8, vwk_output);
    EXPECT_EQ(get_wire(module, slot(300)).name, "wire_300");
    EXPECT_EQ(get_wire(module, slot(301)).name, "port");
    // Written as try and catch because the message is checked too. ADD_FAILURE is reached only if
    // get_wire returns instead of throwing.
    try {
        get_wire(module, slot(999));
        ADD_FAILURE();
    } catch (const VerilogGenError& error) {
        EXPECT_STREQ(error.what(), "Unknown wire_id (index: 999, size: 1, can_be_z: false)");
    }
    // Slots are told apart on all three fields.
    EXPECT_THROW(get_wire(module, Allocation{300, bytes(1), true}), VerilogGenError);
}

// The three instances of a module whose wire_300 has two drivers, rendered in turn with one table of OR slots.
TEST(RenderInstance, OutputsOnAJoinedNetTakeTheNextOrElement) {
    verilog_module module = clocked_module("m");
    add_clock_ports(module);
    for (int64_t index = 300; index <= 305; ++index) add_net(module, index, "wire_" + std::to_string(index), 8);
    // These connections give no width, so the constant is written as a bare 0. With a port width
    // of 2 it would be 2'd0, as in the widths test below.
    const verilog_instance registered{"KR_Register",
                                      "KR_Register_0",
                                      {{"WORD_WIDTH", "8"}},
                                      {{"clk", net(900)},
                                       {"rst", net(901)},
                                       {"out", net(300, true)},
                                       {"save", net(301)},
                                       {"save_value", constant("0")}}};
    const verilog_instance inverted{
        "KR_Not", "KR_Not_1", {{"WORD_WIDTH", "8"}}, {{"in", net(302)}, {"out", net(300, true)}}};
    // No parameters are given, so the whole "# (...)" part is left out rather than written empty.
    const verilog_instance bit{
        "KR_BitMemory",
        "KR_BitMemory_2",
        {},
        {{"clk", net(900)}, {"rst", net(901)}, {"out", net(303, true)}, {"save", net(304)}, {"in", net(305)}}};
    // Drivers per net: 300 has two, so its outputs go to elements of wire_300_or, while 303 has
    // one and keeps its plain name.
    const NetCounts counts{{slot(300), 2}, {slot(303), 1}};
    // Carried from one render call to the next, which advances it: the first output on 300 takes
    // element 0 and the second element 1. The calls must therefore stay in this order, and a fresh
    // table would start again at 0.
    NetCounts or_slots;
    EXPECT_EQ(render(module, registered, counts, or_slots),
              "KR_Register # (.WORD_WIDTH(8)) KR_Register_0 (.clk(clk), .rst(rst), .out(wire_300_or[0]), "
              ".save(wire_301), .save_value(0))");
    EXPECT_EQ(render(module, inverted, counts, or_slots),
              "KR_Not # (.WORD_WIDTH(8)) KR_Not_1 (.in(wire_302), .out(wire_300_or[1]))");
    EXPECT_EQ(render(module, bit, counts, or_slots),
              "KR_BitMemory KR_BitMemory_2 (.clk(clk), .rst(rst), .out(wire_303), .save(wire_304), .in(wire_305))");
    // Without the tables every connection is written by its net's name.
    EXPECT_EQ(render(module, inverted), "KR_Not # (.WORD_WIDTH(8)) KR_Not_1 (.in(wire_302), .out(wire_300))");
    // An input on a joined net is written by the net's name, and OR slots continue from where they stand.
    or_slots = {{slot(300), 2}};
    // The same net is both read and driven here. Only the output takes an element, number 2 since
    // two are already used; the input needs the joined value and so the plain name.
    const verilog_instance reader{"KR_Not", "KR_Not_3", {}, {{"in", net(300)}, {"out", net(300, true)}}};
    EXPECT_EQ(render(module, reader, counts, or_slots), "KR_Not KR_Not_3 (.in(wire_300), .out(wire_300_or[2]))");
    EXPECT_EQ(render(module, verilog_instance{"KR_Probe", "KR_Probe_4", {}, {}}), "KR_Probe KR_Probe_4 ()");
}

TEST(RenderInstance, AConnectionToANetNobodyDeclaredFails) {
    verilog_module module{};
    // Slot 77 is in neither table. Throwing matters because Verilog may accept an undeclared name
    // in a port connection as a new one-bit wire, hiding the mistake.
    const verilog_instance instance{"KR_Not", "KR_Not_0", {}, {{"in", net(77)}}};
    EXPECT_THROW(render(module, instance), VerilogGenError);
}

// The example of an adder module: clock first, the other ports by slot, a net of two drivers joined by OR.
TEST(RenderModule, ExplicitOrJoinsANetOfTwoDrivers) {
    verilog_module module = clocked_module("adder");
    // Ports are added as b, a, clk, rst, and the clock slots are the highest, so neither insertion
    // order nor plain slot order would give the expected clk, rst, a, b.
    add_net(module, 400, "b", 8, vwk_output);
    add_net(module, 399, "a", 8, vwk_input);
    add_clock_ports(module);
    add_net(module, 300, "t", 8);
    add_instance(module, {"KR_Not", "KR_Not_0", {{"WORD_WIDTH", "8"}}, {{"in", net(399)}, {"out", net(300, true)}}});
    add_instance(module, {"KR_Not", "KR_Not_1", {{"WORD_WIDTH", "8"}}, {{"in", net(399)}, {"out", net(300, true)}}});
    add_instance(module,
                 {"KR_Buffer", "KR_Buffer_2", {{"WORD_WIDTH", "8"}}, {{"in", net(300)}, {"out", net(400, true)}}});
    // Two drivers give t_or two elements, and the last assign ORs them back into t, which the
    // buffer reads. No instance reads clk or rst, so unused_bits does; its 1'b0 keeps the
    // reduction AND at 0 whatever they carry.
    EXPECT_EQ(render(module),
              "module adder (clk, rst, a, b);\n"
              "    input clk;\n"
              "    input rst;\n"
              "    input [7:0] a;\n"
              "    output [7:0] b;\n"
              "    wire [7:0] t;\n"
              "    wire [7:0] t_or [1:0];\n"
              "    KR_Not # (.WORD_WIDTH(8)) KR_Not_0 (.in(a), .out(t_or[0]));\n"
              "    KR_Not # (.WORD_WIDTH(8)) KR_Not_1 (.in(a), .out(t_or[1]));\n"
              "    KR_Buffer # (.WORD_WIDTH(8)) KR_Buffer_2 (.in(t), .out(b));\n"
              "    assign t = t_or[0] | t_or[1];\n"
              "    wire unused_bits = &{1'b0, clk, rst};\n"
              "endmodule\n");

    // With wor the net itself ORs its drivers, so the array and the final assign disappear and
    // both outputs connect to t directly.
    module.settings.use_wor = true;
    EXPECT_EQ(render(module),
              "module adder (clk, rst, a, b);\n"
              "    input clk;\n"
              "    input rst;\n"
              "    input [7:0] a;\n"
              "    output [7:0] b;\n"
              "    wor [7:0] t;\n"
              "    KR_Not # (.WORD_WIDTH(8)) KR_Not_0 (.in(a), .out(t));\n"
              "    KR_Not # (.WORD_WIDTH(8)) KR_Not_1 (.in(a), .out(t));\n"
              "    KR_Buffer # (.WORD_WIDTH(8)) KR_Buffer_2 (.in(t), .out(b));\n"
              "    wire unused_bits = &{1'b0, clk, rst};\n"
              "endmodule\n");
}

// Assignments take the first OR elements, instances the next; a port is never joined; a constant target is
// skipped without looking at its sources.
TEST(RenderModule, AssignmentsBeforeInstancesAndPortsNeverJoined) {
    verilog_module module{.name = "m"};
    add_net(module, 257, "in", 1, vwk_input);
    add_net(module, 258, "out", 1, vwk_output);
    add_net(module, 300, "wire_300", 1);
    module.assigns.push_back({net(300), {net(257)}});
    // Slot 12345 is declared nowhere, so looking up this source would throw. The expected text has
    // no line for this assignment.
    module.assigns.push_back({constant("0"), {net(12345)}});
    // Slot 258 gets three drivers in all, two assignments and one instance, yet each is written
    // straight to out because it is a port.
    module.assigns.push_back({net(258), {net(257), net(300)}});
    module.assigns.push_back({net(258), {net(300)}});
    add_instance(module, {"KR_Not", "KR_Not_0", {}, {{"in", net(257)}, {"out", net(300, true)}}});
    add_instance(module, {"KR_Not", "KR_Not_1", {}, {{"in", net(257)}, {"out", net(300, true)}}});
    add_instance(module, {"KR_Not", "KR_Not_2", {}, {{"in", net(300)}, {"out", net(258, true)}}});
    // wire_300 has one assignment and two instances driving it, hence three elements [2:0]: the
    // assignment takes 0, the instances 1 and 2. Every input and internal bit is read, so there is
    // no unused_bits line.
    EXPECT_EQ(render(module),
              "module m (in, out);\n"
              "    input in;\n"
              "    output out;\n"
              "    wire wire_300;\n"
              "    wire wire_300_or [2:0];\n"
              "    assign wire_300_or[0] = in;\n"
              "    assign out = in | wire_300;\n"
              "    assign out = wire_300;\n"
              "    KR_Not KR_Not_0 (.in(in), .out(wire_300_or[1]));\n"
              "    KR_Not KR_Not_1 (.in(in), .out(wire_300_or[2]));\n"
              "    KR_Not KR_Not_2 (.in(wire_300), .out(out));\n"
              "    assign wire_300 = wire_300_or[0] | wire_300_or[1] | wire_300_or[2];\n"
              "endmodule\n");
}

// Adds the port's own width, which is what makes render slice, pad or size the value.
verilog_connection connection(const char* port, verilog_value value, int64_t width) { return {port, value, width}; }

// Each value fills its port exactly: a wider net gives its low bits, a narrower one is widened with 0, a constant
// is sized; an output narrower than its joined net drives the low bits of its OR element, whose high bits get 0;
// assignments fit their sources to the target. The bits nobody reads are named once.
TEST(RenderModule, EveryValueFillsItsPlaceAndUnreadBitsAreNamed) {
    verilog_module module{.name = "m"};
    add_net(module, 200, "a", 16, vwk_input);
    add_net(module, 201, "y", 4, vwk_output);
    add_net(module, 202, "b", 2, vwk_input);
    add_net(module, 300, "wire_300", 8);
    add_net(module, 301, "wire_301", 8);
    add_net(module, 302, "wire_302", 2);
    // 16 bits into 8: the target takes a[7:0], which leaves a[15:8] read by nobody.
    module.assigns.push_back({net(300), {net(200)}});
    module.assigns.push_back({net(201), {net(301), constant("0")}});
    // A 4-bit output on an 8-bit net with two drivers fills only wire_301_or[0][3:0]. Bits [7:4]
    // of that element need the extra assign of 4'd0; undriven, they would make the OR unknown
    // wherever the other driver is 0.
    add_instance(module, {"KR_Clz",
                          "KR_Clz_0",
                          {{"WORD_WIDTH", "8"}},
                          {connection("in", net(300), 8), connection("out", net(301, true), 4)}});
    // Two bits into an 8-bit port take 8 - 2 = 6 zero bits in front, written {6'd0, wire_302}.
    add_instance(module, {"KR_Not",
                          "KR_Not_1",
                          {{"WORD_WIDTH", "8"}},
                          {connection("in", net(302), 8), connection("out", net(301, true), 8)}});
    add_instance(module, {"KR_Switch",
                          "KR_Switch_2",
                          {},
                          {connection("enable", net(202), 1), connection("in", constant("0"), 2),
                           connection("out", net(302, true), 2)}});
    // y reads only the low half of wire_301, so bits [7:4] are listed as unread although both OR
    // elements drive them. b[1] is listed because enable takes only b[0].
    EXPECT_EQ(render(module),
              "module m (a, y, b);\n"
              "    input [15:0] a;\n"
              "    output [3:0] y;\n"
              "    input [1:0] b;\n"
              "    wire [7:0] wire_300;\n"
              "    wire [7:0] wire_301;\n"
              "    wire [1:0] wire_302;\n"
              "    wire [7:0] wire_301_or [1:0];\n"
              "    assign wire_300 = a[7:0];\n"
              "    assign y = wire_301[3:0] | 4'd0;\n"
              "    KR_Clz # (.WORD_WIDTH(8)) KR_Clz_0 (.in(wire_300), .out(wire_301_or[0][3:0]));\n"
              "    KR_Not # (.WORD_WIDTH(8)) KR_Not_1 (.in({6'd0, wire_302}), .out(wire_301_or[1]));\n"
              "    KR_Switch KR_Switch_2 (.enable(b[0]), .in(2'd0), .out(wire_302));\n"
              "    assign wire_301_or[0][7:4] = 4'd0;\n"
              "    assign wire_301 = wire_301_or[0] | wire_301_or[1];\n"
              "    wire unused_bits = &{1'b0, a[15:8], b[1], wire_301[7:4]};\n"
              "endmodule\n");
}

TEST(RenderModule, WithoutPortsOrClock) {
    EXPECT_EQ(render(verilog_module{.name = "empty"}), "module empty ();\nendmodule\n");
    verilog_module module{.name = "m"};
    // The target is a net that was never declared, so rendering throws, unlike a constant target,
    // which is passed over.
    module.assigns.push_back({net(5), {constant("0")}});
    EXPECT_THROW(render(module), VerilogGenError);
}

}  // namespace
}  // namespace korvella::verilog
