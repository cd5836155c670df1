/*
 * Each test builds a small board circuit, orders it, and passes the ordered components to the
 * exporter, then reads the written files back from a scratch folder and compares them as text. An
 * empty string from export_order means success, and any other string is the error message.
 * Memories need one more step between ordering and export: their buffers are filled on the ordered
 * components, because those are what the exporter reads. One test stops at the module structure
 * and looks at slots instead of files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "model/exports/verilog/board_circuit.hpp"
#include "model/exports/verilog/verilog.hpp"
#include "model/exports/verilog/verilog_prototypes.hpp"
#include "support/scratch_folder.hpp"

namespace korvella::verilog {
namespace {

using namespace export_test;

// Builds, orders and exports small circuits into a scratch folder.
class ExportVerilog : public testing::Test {
protected:
    ScratchFolder folder{};
    // Every buffer handed out by give_buffer is owned here until the fixture is destroyed.
    std::vector<Buffer> buffers{};

    // This also runs when an ASSERT leaves a test early, so the buffers are freed after a failure
    // too.
    ~ExportVerilog() override {
        for (const Buffer& buffer : buffers) dealloc(buffer);
    }

    // `where` is taken relative to the scratch folder, so a test can aim the export at a path that
    // cannot be created.
    verilog_export_settings settings(const std::string& name, const std::string& where = "export") const {
        return {folder.path(where), name, false};
    }

    // Memories get buffers as the build worker gives them; `contents` are in address order.
    void give_buffer(Component& memory, const ByteString& contents = {}) {
        // The size comes from buffer_info, which must be filled in before the call. The new buffer
        // replaces whatever the component held.
        memory.buffer = buf_alloc(memory.buffer_info);
        buffers.push_back(memory.buffer);
        set_component_reset_data(memory.buffer, contents);
    }

    // Components and solve order come from the same PreorderResult, so the two always belong
    // together.
    static std::string export_order(const PreorderResult& order, const verilog_export_settings& settings) {
        return export_verilog(order.components, order.solve_order, settings);
    }
};

// Two inverters on a register: one built-in file per module, the module itself, and the side file.
BoardCircuit registered_inverter() {
    BoardCircuit circuit{};
    const int64_t input = place(circuit, com_verilog_input, 8, "a");
    const int64_t first = place(circuit, com_not_word, 8);
    const int64_t second = place(circuit, com_not_word, 8);
    const int64_t stored = place(circuit, com_register_word, 8);
    const int64_t output = place(circuit, com_verilog_output, 8, "b");
    link(circuit, input, 0, first, 0);
    link(circuit, first, 0, second, 0);
    // Input 0 of the register is held at one by com_on, and input 1 takes the value. This constant
    // is what brings KR_Constant.v into the list of built-in files.
    link(circuit, place(circuit, com_on, 1), 0, stored, 0);
    link(circuit, second, 0, stored, 1);
    link(circuit, stored, 0, output, 0);
    return circuit;
}

TEST_F(ExportVerilog, WritesTheModuleItsSideFileAndItsBuiltInModules) {
    const PreorderResult order = order_circuit(registered_inverter());
    ASSERT_EQ(export_order(order, settings("Double not")), "");
    // The space in the schematic name becomes z_, in the file names as well as in the module name.
    const std::string module = folder.read("export/Doublez_not.v");
    // The register needs a clock, so clk and rst come first in the port list, ahead of the
    // circuit's own a and b.
    EXPECT_TRUE(module.starts_with("module Doublez_not (clk, rst, a, b);\n    input clk;\n")) << module;
    // The generated module has bare line feeds, unlike the built-in modules, which keep CR LF.
    EXPECT_EQ(module.find('\r'), std::string::npos);
    EXPECT_EQ(folder.read("export/Doublez_not.json"),
              "{\"needs_clock\":true,\"inputs\":{\"clk\":1,\"rst\":1,\"a\":8},\"outputs\":{\"b\":8},"
              "\"max_ram_reset_cycles\":0}");
    std::vector<std::string> builtins;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("export/builtin_components"))) {
        builtins.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(builtins.begin(), builtins.end());
    // Four instances (two inverters, a register and a constant) need only three files, since both
    // inverters use KR_Not.
    EXPECT_EQ(builtins, (std::vector<std::string>{"KR_Constant.v", "KR_Not.v", "KR_Register.v"}));
    EXPECT_EQ(folder.read("export/builtin_components/KR_Not.v"), *find_builtin_module("KR_Not"));
}

TEST_F(ExportVerilog, ACombinationalCircuitHasNoClock) {
    BoardCircuit circuit{};
    // With empty labels the ports fall back to the names in and out.
    const int64_t input = place(circuit, com_verilog_input, 4, "");
    const int64_t output = place(circuit, com_verilog_output, 4, "");
    link(circuit, input, 0, output, 0);
    const PreorderResult order = order_circuit(circuit);
    ASSERT_EQ(export_order(order, settings("wire")), "");
    // The schematic name is a keyword, so module and files are called io_wire. The net inside
    // carries its slot number, here 256.
    EXPECT_EQ(folder.read("export/io_wire.v"),
              "module io_wire (in, out);\n"
              "    input [3:0] in;\n"
              "    output [3:0] out;\n"
              "    wire [3:0] wire_256;\n"
              "    assign wire_256 = in;\n"
              "    assign out = wire_256;\n"
              "endmodule\n");
    EXPECT_EQ(folder.read("export/io_wire.json"),
              "{\"needs_clock\":false,\"inputs\":{\"in\":4},\"outputs\":{\"out\":4},\"max_ram_reset_cycles\":0}");
    // The folder for built-in modules is made even when the circuit uses none.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("export/builtin_components")));
}

// Memory images hold one byte a line in address order: a big-endian buffer keeps address k at position
// size - 1 - k, so its image reads the buffer from the last byte to the first.
TEST_F(ExportVerilog, MemoryImagesInAddressOrder) {
    BoardCircuit circuit{};
    const MemoryStack little = place_memory(circuit, 8, true, ini_hex_editor, {com_load_port}, 8);
    const MemoryStack big = place_memory(circuit, 8, false, ini_assembler, {com_load_port}, 8);
    const MemoryStack zeroed = place_memory(circuit, 8, true, ini_zeroes, {com_load_port}, 8);
    PreorderResult order = order_circuit(circuit);
    // The buffers go to the components inside `order`, found by their index there; filling the
    // ones on the board would not reach the export.
    give_buffer(order.components[size_t(little.memory)], {0x0a, 0xff, 0x00, 1, 2, 3, 4, 5});
    give_buffer(order.components[size_t(big.memory)], {3, 2, 1, 0, 0, 0, 0, 0xab});
    give_buffer(order.components[size_t(zeroed.memory)]);
    const Buffer& big_buffer = order.components[size_t(big.memory)].buffer;
    // For address 0 of 8 bytes the position is 8 - 1 - 0 = 7, where the first given byte, 3, has
    // to lie. With this checked first, a wrong image further down points to the export and not to
    // the filling of the buffer.
    EXPECT_EQ(*reinterpret_cast<const uint8_t*>(static_cast<intptr_t>(big_buffer.reset_data + 7)), 3)
        << "the buffer holds address 0 last";
    ASSERT_EQ(export_order(order, settings("memories")), "");
    // An image is named after the permanent id of its memory and holds two upper-case hex digits a
    // line.
    EXPECT_EQ(folder.read("export/" + to_text(order.components[size_t(little.memory)].permanent_id) + ".hex"),
              "0A\nFF\n00\n01\n02\n03\n04\n05\n");
    EXPECT_EQ(folder.read("export/" + to_text(order.components[size_t(big.memory)].permanent_id) + ".hex"),
              "03\n02\n01\n00\n00\n00\n00\nAB\n");
    // A zero-filled memory needs no image, as its module clears the storage itself.
    EXPECT_FALSE(folder.exists("export/" + to_text(order.components[size_t(zeroed.memory)].permanent_id) + ".hex"));
    // Byte order and the presence of an image both change the module, so the three memories use
    // three different built-in files.
    EXPECT_TRUE(folder.exists("export/builtin_components/KR_RAM_NRST_L8.v"));
    EXPECT_TRUE(folder.exists("export/builtin_components/KR_RAM_BE_NRST_L8.v"));
    EXPECT_TRUE(folder.exists("export/builtin_components/KR_RAM_L8.v"));
}

// The ports' slots come after every slot of the circuit, so no port takes the place of one of its nets.
TEST_F(ExportVerilog, PortSlotsLieAboveTheCircuit) {
    const PreorderResult order = order_circuit(registered_inverter());
    // `top` becomes the first index past every allocated pin, which is the pin's index plus its
    // size. Unconnected pins hold NO_ALLOC and are left out.
    int64_t top = 0;
    for (const Component& component : order.components) {
        for (const auto* pins : {&component.inputs, &component.outputs}) {
            for (const ValueStructure& pin : *pins) {
                if (pin.index != NO_ALLOC) top = std::max(top, pin.index.index + pin.index.size.amount);
            }
        }
    }
    const verilog_module module = build_verilog_module(order.components, settings("slots"));
    // The four ports are clk, rst, a and b.
    ASSERT_EQ(module.io_wires.entries.size(), 4u);
    for (const auto& [slot, port] : module.io_wires.entries) EXPECT_GE(slot.index, top) << port.name;
}

// A failed export says why and leaves the disk untouched: not even the folder is made.
TEST_F(ExportVerilog, AKindWithoutPrototypeWritesNothing) {
    BoardCircuit circuit{};
    // The inverter could be exported by itself, so this shows that one unsupported kind stops the
    // export before anything is written for the others.
    place(circuit, com_not_word, 8);
    place(circuit, com_halt, 1);
    const PreorderResult order = order_circuit(circuit);
    EXPECT_EQ(export_order(order, settings("halting")), "Component com_halt not supported");
    EXPECT_FALSE(folder.exists("export"));
}

TEST_F(ExportVerilog, FileSystemFailuresAreReportedWithThePath) {
    const PreorderResult order = order_circuit(registered_inverter());
    // An ordinary file stands where a parent folder is needed, so the folder cannot be created and
    // the message names the folder.
    folder.write("plain_file", "");
    EXPECT_EQ(export_order(order, settings("x", "plain_file/export")),
              "Failed to write " + folder.path("plain_file/export") + ": Not a directory");
    // Here the folder exists, but a directory occupies the name of the module file, so the message
    // names that file.
    std::filesystem::create_directories(folder.path("taken/x.v"));
    EXPECT_EQ(export_order(order, settings("x", "taken")),
              "Failed to write " + folder.path("taken/x.v") + ": Is a directory");
}

// A second export rewrites the module and the side file, and brings built-in files up to date; the same
// circuit gives the same text.
TEST_F(ExportVerilog, ExportingAgainReplacesOutdatedFiles) {
    const PreorderResult order = order_circuit(registered_inverter());
    ASSERT_EQ(export_order(order, settings("again")), "");
    const std::string first = folder.read("export/again.v");
    folder.write("export/again.v", "old");
    // The file exists but its text differs, so an export that skipped every existing file would
    // fail the last check.
    folder.write("export/builtin_components/KR_Not.v", "module KR_Not(); endmodule\r\n");
    ASSERT_EQ(export_order(order, settings("again")), "");
    EXPECT_EQ(folder.read("export/again.v"), first);
    EXPECT_EQ(folder.read("export/builtin_components/KR_Not.v"), *find_builtin_module("KR_Not"));
}

}  // namespace
}  // namespace korvella::verilog
