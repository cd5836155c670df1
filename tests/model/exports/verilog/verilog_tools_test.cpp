// The module texts the export writes, read by the standard tools with every warning on: Icarus Verilog compiles
// each in Verilog-2005 mode, and Verilator lints each, and neither has anything to say.
#include "model/exports/verilog/verilog_tools.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/exports/verilog/board_circuit.hpp"
#include "model/exports/verilog/verilog.hpp"
#include "model/exports/verilog/verilog_prototypes.hpp"
#include "model/exports/verilog/verilog_ram.hpp"
#include "support/scratch_folder.hpp"

namespace korvella::verilog {
namespace {

using namespace export_test;

// Icarus Verilog reads all texts in one run (its messages name the file); Verilator lints each module alone.
void expect_accepted(const InsertionTable<std::string, std::string>& modules) {
    const ScratchFolder folder{};
    std::vector<std::string> files;
    for (const auto& [name, text] : modules.entries) files.push_back(folder.write(name + ".v", text));
    const ToolRun compiled = run_tool("iverilog -Wall -g2005 -o /dev/null" + quoted_files(files), folder.path());
    EXPECT_EQ(compiled.status, 0) << compiled.output;
    EXPECT_EQ(compiled.output, "");
    for (const auto& [name, text] : modules.entries) {
        const ToolRun linted = run_tool("verilator --lint-only -Wall '" + name + ".v'", folder.path());
        EXPECT_EQ(linted.status, 0) << name << "\n" << linted.output;
        EXPECT_EQ(linted.output, "") << name;
    }
}

TEST(VerilogTools, AcceptEveryBuiltInModule) {
    if (!tools_installed()) return;
    expect_accepted(verilog_modules());
}

TEST(VerilogTools, AcceptEveryStyleOfGeneratedMemory) {
    if (!tools_installed()) return;
    const ram_port load8{com_load_port, 8}, load32{com_load_port, 32}, store16{com_store_port, 16};
    const std::vector<ram_port> ports{store16, load32, load8, {com_store_port, 8}};
    InsertionTable<std::string, std::string> modules;
    for (bool little : {true, false}) {
        for (auto [flag, depth] : {std::pair{false, int64_t{0}}, {true, int64_t{2}}}) {
            for (int64_t width : {8, 12, 20}) {
                generate_multiport_ram(modules, ports, width, 3 << (width - 1), ini_zeroes, little, flag, depth);
            }
            generate_multiport_ram(modules, ports, 8, 300, ini_file, little, flag, depth);
        }
    }
    generate_multiport_ram(modules, {load8}, 12, 4096, ini_zeroes, true, false, 0);
    generate_multiport_ram(modules, {store16}, 8, 256, ini_zeroes, true, false, 0);
    generate_multiport_ram(modules, {}, 8, 256, ini_zeroes, true, false, 0);
    EXPECT_EQ(modules.entries.size(), 19u);
    expect_accepted(modules);
}

// Every kind the export instantiates, with all its pins open: each connection is a constant or a net sized by a
// port-width rule alone, so a rule that differs from its module's text shows as a warning.
TEST(VerilogTools, EveryKindAloneExportsLintClean) {
    if (!tools_installed()) return;
    for (int64_t width : {8, 12}) {
        SCOPED_TRACE(width);
        BoardCircuit circuit{};
        for (const auto& [kind, prototype] : verilog_prototypes_const()) {
            if (!prototype.is_io) place(circuit, kind, width);
        }
        const PreorderResult order = order_circuit(circuit);
        const ScratchFolder folder{};
        const verilog_export_settings settings{folder.path(), "kinds", false};
        ASSERT_EQ(export_verilog(order.components, order.solve_order, settings), "");
        std::vector<std::string> files{"kinds.v"};
        for (const std::string& name : needed_builtins(build_verilog_module(order.components, settings))) {
            files.push_back(std::string(BUILTIN_FOLDER) + "/" + name + ".v");
        }
        expect_lint_clean(folder.path(), "kinds", files);
    }
}

}  // namespace
}  // namespace korvella::verilog
