/*
 * Places small circuits, orders them, builds a module from the ordered components and compares
 * rendered instances with exact expected text. Positions returned by placing are used again as
 * indices into the ordered components, and net names are read from the pins there, so the expected
 * text follows whatever nets the ordering assigned. Memories also need a buffer attached between
 * ordering and building. Two table-driven tests at the end skip the circuit and check port widths
 * and parameter texts on hand-made instances and components.
 */
#include "model/exports/verilog/verilog_components.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "model/exports/verilog/board_circuit.hpp"
#include "model/exports/verilog/verilog.hpp"
#include "model/exports/verilog/verilog_ports.hpp"
#include "model/exports/verilog/verilog_prototypes.hpp"
#include "model/exports/verilog/verilog_render.hpp"

namespace korvella::verilog {
namespace {

using namespace export_test;

const verilog_export_settings SETTINGS{"/unused", "top", false};

// The number comes from the pin's index, so index 300 reads as wire_300. The text must match the
// renderer's own spelling of nets.
std::string net_name(const ValueStructure& pin) { return "wire_" + std::to_string(pin.index.index); }

// The rendered instance stored under a key.
std::string instance_text(const verilog_module& module, int64_t key) {
    const verilog_instance* instance = find_entry(module.instances, key);
    // A missing key gives a readable text, so a failing comparison shows "(none)" instead of
    // dereferencing null.
    return instance == nullptr ? "(none)" : render(module, *instance);
}

// Returns the message of the VerilogGenError that stopped the build, or an empty text when the
// build succeeds. Other exception types pass through and fail the calling test.
std::string failure_of(const std::vector<Component>& components) {
    try {
        build_verilog_module(components, SETTINGS);
    } catch (const VerilogGenError& error) {
        return error.what();
    }
    return "";
}

// Gives the ordered memories the buffers the build worker would, and frees them again.
struct Buffers {
    // Handles of the buffers allocated here, one per attached memory. They are released when the
    // scope ends, also when an ASSERT leaves the test early.
    std::vector<Buffer> held{};
    // Takes a reference into the ordered list, so the later build sees the buffer; attaching to a
    // copy would have no effect there. The memory's buffer_info must already be filled in, as the
    // allocation is made from it. Call it once per memory and before building.
    void attach(Component& memory) {
        memory.buffer = buf_alloc(memory.buffer_info);
        held.push_back(memory.buffer);
    }
    ~Buffers() {
        for (const Buffer& buffer : held) dealloc(buffer);
    }
};

// A register's late inputs follow its output; the clock comes first. An open input reads the constant 0.
TEST(AddComp, ARegisterIsOneInstanceOfBothVersions) {
    BoardCircuit circuit{};
    const int64_t stored = place(circuit, com_register_word, 8);
    const int64_t on = place(circuit, com_on, 1);
    const int64_t shown = place(circuit, com_verilog_output, 8, "value");
    // Pins are given as source, output pin, target, input pin. Input 1 of the register stays open,
    // which is why .save_value reads 8'd0 below.
    link(circuit, on, 0, stored, 0);
    link(circuit, stored, 0, shown, 0);
    const PreorderResult order = order_circuit(circuit);
    const verilog_module module = build_verilog_module(order.components, SETTINGS);
    const Component& early = order.components[size_t(stored)];
    // The ordering splits the register in two: the early version owns the output and the key of
    // the instance, the late one holds the inputs. other_version is the late one's position in the
    // same list.
    const Component& late = order.components[size_t(early.other_version)];
    EXPECT_EQ(instance_text(module, early.permanent_id.value),
              "KR_Register # (.WORD_WIDTH(8)) KR_Register_0 (.clk(clk), .rst(rst), .out(" + net_name(early.outputs[0]) +
                  "), .save(" + net_name(late.inputs[0]) + "), .save_value(8'd0))");
    // The placed output component is not counted, so it adds no instance of its own.
    EXPECT_EQ(module.instances.entries.size(), 2u);  // the register and the constant
    EXPECT_TRUE(module.uses_clock);
}

// The size pin of the automatic register configures it: no connection, and the late pins still pair up.
TEST(AddComp, OmittedPortsGetNoConnection) {
    BoardCircuit circuit{};
    const int64_t stored = place(circuit, com_register_word_config, 8);
    // Input 0 is the size pin, so the constant drives input 1, which must come out as .save. If
    // the omitted port were not skipped while pairing, the wire would land on the wrong name.
    link(circuit, place(circuit, com_on, 1), 0, stored, 1);
    const PreorderResult order = order_circuit(circuit);
    const verilog_module module = build_verilog_module(order.components, SETTINGS);
    const std::string text = instance_text(module, order.components[size_t(stored)].permanent_id.value);
    EXPECT_EQ(text.find(".size("), std::string::npos) << text;
    EXPECT_NE(text.find(".save(wire_"), std::string::npos) << text;
    // The closing "))" in the searched text also pins .save_value as the last connection.
    EXPECT_NE(text.find(".save_value(2'd0))"), std::string::npos) << text;
}

// An output nobody reads still gets its net; the first instance is numbered 0.
TEST(AddComp, UnreadOutputsStillGetTheirNet) {
    BoardCircuit circuit{};
    const int64_t inverter = place(circuit, com_not_word, 8);
    const PreorderResult order = order_circuit(circuit);
    const verilog_module module = build_verilog_module(order.components, SETTINGS);
    const ValueStructure& output = order.components[size_t(inverter)].outputs[0];
    EXPECT_EQ(instance_text(module, order.components[size_t(inverter)].permanent_id.value),
              "KR_Not # (.WORD_WIDTH(8)) KR_Not_0 (.in(8'd0), .out(" + net_name(output) + "))");
    // The net is looked up by the full index of the pin, not by its number alone.
    EXPECT_TRUE(contains_key(module.internal_wires, output.index));
    EXPECT_FALSE(module.uses_clock);
}

TEST(AddComp, KindsWithoutHardwareAddNothing) {
    for (ComponentKind kind : {com_load_port, com_store_port, com_pipelined_load_port, com_screen, com_time,
                               com_keyboard, com_segment_display, com_probe_memory_bit, com_probe_memory_word}) {
        Component component{};
        component.kind = kind;
        component.permanent_id = PermanentId{5};
        // The input carries a real net, so the empty internal_wires below shows that these kinds
        // do not even register what they read.
        component.inputs = {ValueStructure{.index = {300, bytes(1), false}, .word_size = bits(8)}};
        // A fresh module for each kind keeps one kind's additions from showing up under the next.
        verilog_module module = new_verilog_module(SETTINGS, 0);
        add_comp(module, 1, component, {Component{}, component});
        EXPECT_TRUE(module.internal_wires.entries.empty() && module.instances.entries.empty()) << to_text(kind);
    }
}

TEST(AddComp, AnInputBufferWithoutIdIsKeyedByItsPosition) {
    // Seven default components fill positions 0 to 6, so the buffer sits at 7 and its key is the
    // negated position, -7. No permanent id is set on it.
    std::vector<Component> components(8);
    components[7].kind = com_cc_input_buffer;
    components[7].word_size = bits(4);
    // A default input counts as open and reads a zero as wide as the word: 4'd0.
    components[7].inputs = {ValueStructure{}};
    components[7].outputs = {ValueStructure{.index = {300, bytes(1), false}, .word_size = bits(4)}};
    const verilog_module module = build_verilog_module(components, SETTINGS);
    EXPECT_EQ(instance_text(module, -7), "KR_Buffer # (.WORD_WIDTH(4)) KR_Buffer_0 (.in(4'd0), .out(wire_300))");
}

TEST(AddComp, KindsWithoutPrototypeStopTheExport) {
    std::vector<Component> components(2);
    components[1].kind = com_halt;
    EXPECT_EQ(failure_of(components), "Component com_halt not supported");
}

// A load port above a store port: en, addr and out of port 0, then en, addr and in of port 1; the address
// width rounds down as the simulation masks addresses, the storage has the memory's size, and an image adds
// MEM_FILE before them.
TEST(AddComp, AMemoryConnectsItsPortsInTheirOrder) {
    BoardCircuit circuit{};
    // Ports are listed from the bottom up: the load port is listed second, lies on top and so
    // becomes port 0. For the address width, 1000 lies between 512 and 1024, which gives 9 bits,
    // while MEM_SIZE keeps the full 1000.
    const MemoryStack stack = place_memory(circuit, 1000, true, ini_hex_editor, {com_store_port, com_load_port}, 16);
    PreorderResult order = order_circuit(circuit);
    Buffers buffers{};
    Component& memory = order.components[size_t(stack.memory)];
    buffers.attach(memory);
    const verilog_module module = build_verilog_module(order.components, SETTINGS);
    const Component& store = order.components[size_t(stack.ports[0])];
    const Component& load = order.components[size_t(stack.ports[1])];
    EXPECT_EQ(instance_text(module, memory.permanent_id.value),
              "KR_RAM_NRST_L16_S16 # (.MEM_FILE(\"" + to_text(memory.permanent_id) +
                  ".hex\"), .ADDR_WIDTH(9), .MEM_SIZE(1000)) KR_RAM_NRST_L16_S16_0 (.clk(clk), .rst(rst), .en0(1'd0), "
                  ".addr0(9'd0), .out0(" +
                  net_name(load.outputs[0]) + "), .en1(1'd0), .addr1(9'd0), .in1(16'd0))");
    // The store port does have an output, yet the expected text holds no out1: the exporter leaves
    // it unconnected.
    EXPECT_FALSE(store.outputs.empty());
    ASSERT_TRUE(contains_key(module.ram_modules, std::string("KR_RAM_NRST_L16_S16")));
    // This memory is loaded from an image and adds no reset cycles, unlike the zeroed ones in the
    // next test.
    EXPECT_EQ(module.side_info.max_ram_reset_cycles, 0);
}

TEST(AddComp, AMemoryWithTheResetMachineRaisesTheResetCycles) {
    BoardCircuit circuit{};
    const MemoryStack large = place_memory(circuit, 1024, true, ini_zeroes, {com_store_port}, 8);
    const MemoryStack small = place_memory(circuit, 256, true, ini_zeroes, {com_store_port}, 8);
    PreorderResult order = order_circuit(circuit);
    Buffers buffers{};
    // Both memories need contents, since one without a buffer stops the whole build.
    buffers.attach(order.components[size_t(large.memory)]);
    buffers.attach(order.components[size_t(small.memory)]);
    const verilog_module module = build_verilog_module(order.components, SETTINGS);
    // The larger memory decides: 1024, not the sum 1280 and not the 256 of the one placed second.
    EXPECT_EQ(module.side_info.max_ram_reset_cycles, 1024);
    EXPECT_EQ(instance_text(module, order.components[size_t(small.memory)].permanent_id.value).find("MEM_FILE"),
              std::string::npos);
}

// A pipelined load port keeps its inputs in its late version; the module is the pipelined one.
TEST(AddComp, APipelinedLoadPortReadsItsLateVersion) {
    BoardCircuit circuit{};
    // With the extra {1, 3, 0} argument the requested load port ends up as a pipelined one, which
    // is asserted below before its other version is used.
    const MemoryStack stack = place_memory(circuit, 256, true, ini_zeroes, {com_load_port}, 8, {1, 3, 0});
    const int64_t on = place(circuit, com_on, 1);
    link(circuit, on, 0, stack.ports[0], 0);
    PreorderResult order = order_circuit(circuit);
    Buffers buffers{};
    buffers.attach(order.components[size_t(stack.memory)]);
    const Component& port = order.components[size_t(stack.ports[0])];
    ASSERT_EQ(port.kind, com_pipelined_load_port);
    const Component& late = order.components[size_t(port.other_version)];
    const verilog_module module = build_verilog_module(order.components, SETTINGS);
    // The enable net comes from the late version, the output net from the early one; both meet in
    // the one instance of the memory.
    EXPECT_EQ(instance_text(module, order.components[size_t(stack.memory)].permanent_id.value),
              "KR_RAM_DRAM_P3_L8 # (.ADDR_WIDTH(8), .MEM_SIZE(256)) KR_RAM_DRAM_P3_L8_0 (.clk(clk), .rst(rst), .en0(" +
                  net_name(late.inputs[0]) + "), .addr0(8'd0), .out0(" + net_name(port.outputs[0]) + "))");
}

TEST(AddComp, MemoriesThatCannotBeExported) {
    BoardCircuit circuit{};
    const MemoryStack stack = place_memory(circuit, 256, true, ini_zeroes, {com_load_port}, 16);
    PreorderResult order = order_circuit(circuit);
    const std::string id = to_text(order.components[size_t(stack.memory)].permanent_id);
    // No buffer is attached yet, so the build must refuse. The id is read from the ordered
    // component because it is part of the message.
    EXPECT_EQ(failure_of(order.components), "Memory " + id + " has no contents to export");
    Buffers buffers{};
    buffers.attach(order.components[size_t(stack.memory)]);
    // The width is changed after ordering, directly in the list the build reads. 12 bits are one
    // and a half bytes. The buffer is attached first so that the build gets past the missing
    // contents.
    order.components[size_t(stack.ports[0])].word_size = bits(12);
    EXPECT_EQ(failure_of(order.components), "Memory " + id + " has a port of 12 bits, which is not whole bytes");
}

struct PortWidthCase {
    ComponentKind kind;
    const char* port;
    std::vector<std::pair<std::string, std::string>> parameters;
    int64_t width;
};

// Counting zeros of 8 bits can yield 0 to 8, nine values, hence 4 bits; 7 bits yield 0 to 7 and
// need 3, 64 bits need 7. A maker of four parts splits 16 into 4 each, a splitter into eight words
// of 8 reads 64. The concatenator's output is the sum 3 + 0 + 5 + 1 = 9, yet its zero-width input
// is still a port of 1 bit. The indexer's shift changes neither width.
const PortWidthCase PORT_WIDTH_CASES[] = {
    {com_add, "in1", {{"WORD_WIDTH", "8"}}, 8},
    {com_add, "cin", {{"WORD_WIDTH", "8"}}, 1},
    {com_decoder_3, "sel", {}, 3},
    {com_register_bit, "out", {}, 1},
    {com_maker_bit_4, "out", {}, 4},
    {com_clz, "out", {{"WORD_WIDTH", "8"}}, 4},
    {com_ctz, "out", {{"WORD_WIDTH", "7"}}, 3},
    {com_clz, "out", {{"WORD_WIDTH", "64"}}, 7},
    {com_maker_word_4, "in2", {{"WORD_WIDTH", "16"}}, 4},
    {com_splitter_word_8, "in", {{"WORD_WIDTH", "8"}}, 64},
    {com_concatenator_4, "out", {{"IN0_WIDTH", "3"}, {"IN1_WIDTH", "0"}, {"IN2_WIDTH", "5"}, {"IN3_WIDTH", "1"}}, 9},
    {com_concatenator_4, "in1", {{"IN0_WIDTH", "3"}, {"IN1_WIDTH", "0"}, {"IN2_WIDTH", "5"}, {"IN3_WIDTH", "1"}}, 1},
    {com_static_indexer, "in", {{"INPUT_WIDTH", "16"}, {"OUTPUT_WIDTH", "12"}, {"SHIFT", "-3"}}, 16},
    {com_static_indexer, "out", {{"INPUT_WIDTH", "16"}, {"OUTPUT_WIDTH", "12"}, {"SHIFT", "-3"}}, 12},
    {com_static_value, "out", {{"WORD_WIDTH", "64"}, {"value", "5"}}, 64},
};

// Searches the inputs, then the outputs, and returns a copy because the prototype is local. An
// unknown name throws, so a misspelled table row fails instead of testing nothing.
verilog_port prototype_port(ComponentKind kind, const std::string& name) {
    Component component{};
    component.kind = kind;
    const verilog_prototype prototype = verilog::get_prototype(component);
    for (const std::vector<verilog_port>* side : {&prototype.inputs, &prototype.outputs}) {
        for (const verilog_port& port : *side) {
            if (port.name == name) return port;
        }
    }
    throw std::runtime_error("no port " + name);
}

// Ports are as wide as the module texts declare them for the instance's parameters.
TEST(PortWidth, ReadFromTheInstancesParameters) {
    for (const PortWidthCase& c : PORT_WIDTH_CASES) {
        SCOPED_TRACE(to_text(c.kind) + " " + c.port);
        const verilog_instance instance{.parameters = c.parameters};
        EXPECT_EQ(port_width(prototype_port(c.kind, c.port), instance), c.width);
    }
}

struct ParameterCase {
    const char* what;
    verilog_param parameter;
    std::vector<uint64_t> settings;
    const char* text;
};

// A setting up to 2147483647, the largest signed 32-bit value, is written plainly; one more gets
// the 64'd prefix, because a plain decimal is a signed number in Verilog. Signed settings are
// limited instead: -5000000000 becomes -2147483648, where wrapping would give -705032704. The
// setting-or-width kind takes the last setting, 9 of {5, 9}, and falls back to the word width 12
// when there is none. Labels become quoted strings with quotes and line ends escaped.
const ParameterCase PARAMETER_CASES[] = {
    {"fixed", {.name = "N", .kind = vpk_fixed, .value = "64"}, {}, "64"},
    {"word width", {.name = "N", .kind = vpk_word_width}, {}, "12"},
    {"no setting: the width", {.name = "N", .kind = vpk_setting_or_width}, {}, "12"},
    {"the last setting", {.name = "N", .kind = vpk_setting_or_width}, {5, 9}, "9"},
    {"setting", {.name = "N", .kind = vpk_setting, .index = 1}, {5, 2147483647}, "2147483647"},
    {"a setting past 32 bits", {.name = "N", .kind = vpk_setting, .index = 0}, {2147483648}, "64'd2147483648"},
    {"all ones", {.name = "N", .kind = vpk_setting, .index = 0}, {~0ull}, "64'd18446744073709551615"},
    {"signed", {.name = "N", .kind = vpk_signed_setting, .index = 0}, {uint64_t(-3)}, "-3"},
    {"signed past 32 bits",
     {.name = "N", .kind = vpk_signed_setting, .index = 0},
     {uint64_t(-5000000000)},
     "-2147483648"},
    {"input width", {.name = "N", .kind = vpk_input_width, .input_index = 1}, {}, "7"},
    {"output width", {.name = "N", .kind = vpk_output_width, .output_index = 0}, {}, "3"},
    {"label", {.name = "NAME", .kind = vpk_user_label}, {}, "\"say \\\"hi\\\"\\n\""},
};

TEST(ParameterValue, TextsByKind) {
    Component component{};
    component.kind = com_probe_wire_word;
    component.word_size = bits(12);
    component.user_label = "say \"hi\"\n";
    // The widths 12, 2, 7 and 3 all differ, so a value taken from the wrong pin or from the word
    // shows up in the text.
    component.inputs = {ValueStructure{.word_size = bits(2)}, ValueStructure{.word_size = bits(7)}};
    component.outputs = {ValueStructure{.word_size = bits(3)}};
    for (const ParameterCase& c : PARAMETER_CASES) {
        SCOPED_TRACE(c.what);
        // One component serves every row; only its settings are replaced.
        component.settings = c.settings;
        EXPECT_EQ(parameter_value(c.parameter, component), c.text);
    }
    component.settings = {};
    // A plain setting has no fallback: an index beyond the settings throws, while the
    // setting-or-width kind would use the width.
    EXPECT_THROW(parameter_value({.name = "N", .kind = vpk_setting, .index = 0}, component), VerilogGenError);
}

}  // namespace
}  // namespace korvella::verilog
