// verilog_tools: running Icarus Verilog and Verilator from the tests. Both are
// installed by scripts/install-deps; a test that cannot find one fails and says so.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_run.hpp"

namespace korvella::export_test {

using ToolRun = CommandRun;

// The tool's path on PATH, or "" when it is not installed.
inline std::string find_tool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "" : path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
    return "";
}

// Runs `command` through the shell in `folder`. The tests build every word of it from their own names.
inline ToolRun run_tool(const std::string& command, const std::string& folder) {
    return run_command("cd '" + folder + "' && " + command);
}

inline bool tools_installed() {
    const bool found = !find_tool("iverilog").empty() && !find_tool("vvp").empty() && !find_tool("verilator").empty();
    EXPECT_TRUE(found) << "iverilog, vvp and verilator are needed; scripts/install-deps installs them";
    return found;
}

inline std::string quoted_files(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& file : files) text += " '" + file + "'";
    return text;
}

// An exported module's files, top module first, through both tools with every warning on: neither has anything
// to say. Verilator has no wired-or nets, so a module that declares them is read by Icarus Verilog alone.
inline void expect_lint_clean(const std::string& folder, const std::string& top, const std::vector<std::string>& files,
                              bool has_wired_or = false) {
    const ToolRun icarus = run_tool("iverilog -Wall -o lint.vvp" + quoted_files(files), folder);
    EXPECT_EQ(icarus.status, 0);
    EXPECT_EQ(icarus.output, "");
    if (has_wired_or) return;
    const ToolRun verilator = run_tool("verilator --lint-only -Wall --top-module " + top + quoted_files(files), folder);
    EXPECT_EQ(verilator.status, 0);
    EXPECT_EQ(verilator.output, "");
}

}  // namespace korvella::export_test
