/*
 * Compares the table of exported component kinds with the pin catalogue and with the built-in
 * module texts. get_prototype turns a component's kind into its ports, parameters and module name
 * or throws VerilogGenError, and find_builtin_module turns that module name into text or null. A
 * new kind therefore has to agree in all three places, and the counts checked here change with it.
 */
#include "model/exports/verilog/verilog_prototypes.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/core/prototype_list.hpp"

namespace korvella::verilog {
namespace {

// The kind is the only field these lookups need, so the rest stays at its defaults.
Component of_kind(ComponentKind kind) {
    Component component{};
    component.kind = kind;
    return component;
}

std::vector<std::string> port_names(const std::vector<verilog_port>& ports) {
    std::vector<std::string> names;
    // The omitted flag is written into the name, so one comparison covers order, names and flags.
    for (const verilog_port& port : ports) names.push_back(port.name + (port.omitted ? " (omitted)" : ""));
    return names;
}

// Every exported kind has one port per catalogue pin (early inputs, then late ones) and a module text.
TEST(VerilogPrototypes, OnePortPerPinAndAModuleForEveryKind) {
    const auto& table = verilog_prototypes_const();
    ASSERT_EQ(table.size(), 77u);
    std::set<ComponentKind> kinds;
    int ports = 0;
    for (const auto& [kind, prototype] : table) {
        SCOPED_TRACE(to_text(kind));
        // insert reports false for a kind that is already in the set, so a kind listed twice fails
        // here.
        EXPECT_TRUE(kinds.insert(kind).second);
        EXPECT_EQ(get_prototype(of_kind(kind)), prototype);
        // Ports of the module itself have no built-in module, so they are only counted; 77 - 6 =
        // 71 kinds go through the checks below.
        if (prototype.is_io) {
            ++ports;
            continue;
        }
        const Prototype& pins = get_builtin_prototype(kind);
        EXPECT_EQ(prototype.inputs.size(), pins.early_input_pins.size() + pins.late_input_pins.size());
        EXPECT_EQ(prototype.outputs.size(), pins.output_pins.size());
        EXPECT_NE(find_builtin_module(prototype.module_name), nullptr) << prototype.module_name;
        // A clock is needed exactly when the kind has late inputs.
        EXPECT_EQ(prototype.needs_clock, !pins.late_input_pins.empty());
    }
    EXPECT_EQ(ports, 6);
}

TEST(VerilogPrototypes, KindsThatShareAModule) {
    const verilog_prototype off = get_prototype(of_kind(com_off));
    const verilog_prototype on = get_prototype(of_kind(com_on));
    EXPECT_EQ(off.module_name, "KR_Constant");
    // Parameter 1 is what sets the two constants apart.
    EXPECT_EQ(off.parameters[1].value, "0");
    EXPECT_EQ(on.parameters[1].value, "1");
    // The full adder takes its carry first, the word adder last; neither needs the clock.
    EXPECT_EQ(port_names(get_prototype(of_kind(com_full_adder)).inputs),
              (std::vector<std::string>{"cin", "in0", "in1"}));
    EXPECT_EQ(port_names(get_prototype(of_kind(com_add)).inputs), (std::vector<std::string>{"in0", "in1", "cin"}));
    // An omitted port keeps its place in the list, so positions still match the catalogue's pins:
    // size at 0, save at 1 and save_value at 2.
    EXPECT_EQ(port_names(get_prototype(of_kind(com_register_word_config)).inputs),
              (std::vector<std::string>{"size (omitted)", "save", "save_value"}));
    EXPECT_EQ(port_names(get_prototype(of_kind(com_static_indexer_config)).inputs),
              (std::vector<std::string>{"in", "size (omitted)", "shift (omitted)"}));
    EXPECT_EQ(port_names(get_prototype(of_kind(com_static_eval)).outputs),
              (std::vector<std::string>{"out", "out_size (omitted)"}));
}

TEST(VerilogPrototypes, KindsWithoutPrototypeAreNotSupported) {
    // The first element spells out std::pair, and the loop takes the type of the whole list from
    // it. Kind 250 has no name, which leaves two spaces in its message.
    for (auto [kind, message] : {std::pair{com_ram, "Component com_ram not supported"},
                                 {com_halt, "Component com_halt not supported"},
                                 {com_pipelined_load_port, "Component com_pipelined_load_port not supported"},
                                 {ComponentKind(250), "Component  not supported"}}) {
        try {
            get_prototype(of_kind(kind));
            ADD_FAILURE() << message;
        } catch (const VerilogGenError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(VerilogModules, KrNotByteForByte) {
    const std::string* text = find_builtin_module("KR_Not");
    ASSERT_NE(text, nullptr);
    // The blanks on the otherwise empty line and the CR LF ends are part of the expected text, so
    // an editor that trims or converts lines breaks this check.
    EXPECT_EQ(*text,
              "module KR_Not(in, out);\r\n"
              "    // verilator lint_off UNUSEDPARAM\r\n"
              "    parameter UUID = 0;\r\n"
              "    parameter NAME = \"\";\r\n"
              "    // verilator lint_on UNUSEDPARAM\r\n"
              "    parameter WORD_WIDTH = 1;\r\n"
              "    input [WORD_WIDTH-1:0] in;\r\n"
              "    output [WORD_WIDTH-1:0] out;\r\n"
              "    \r\n"
              "    assign out = ~in;\r\n"
              "endmodule\r\n");
}

TEST(VerilogModules, FiftyThreeModulesWithCrLfLineEnds) {
    const auto& modules = verilog_modules();
    // There are fewer modules than the 71 kinds that use one, because several kinds share a
    // module.
    ASSERT_EQ(modules.entries.size(), 53u);
    for (const auto& [name, text] : modules.entries) {
        SCOPED_TRACE(name);
        // The key must be the name the text declares, since instances refer to the module by that
        // name.
        EXPECT_NE(text.find("module " + name), std::string::npos);
        EXPECT_TRUE(text.ends_with("endmodule\r\n"));
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
            // The test for at > 0 keeps text[at - 1] within the string when a text starts with a
            // line feed.
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line feed without carriage return at " << at;
        }
    }
    // This text starts with an empty line, so not every module begins directly with its
    // declaration.
    EXPECT_TRUE(find_builtin_module("KR_Constant")->starts_with("\r\nmodule KR_Constant(out);"));
    // Memory modules are generated for their ports and are not found in this table.
    EXPECT_EQ(find_builtin_module("KR_RAM_S8_L8"), nullptr);
}

}  // namespace
}  // namespace korvella::verilog
