// verilog: the entry of the hardware-description export. An ordered, flattened
// circuit becomes one module, written into the export folder with its side file
// (JSON), one memory image per memory with contents of its own, and the files of
// every built-in or generated module it instantiates (folder "builtin_components").
// Runs on the calling thread; keeps nothing between calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/exports/verilog/types.hpp"

namespace korvella::verilog {

inline constexpr const char* BUILTIN_FOLDER = "builtin_components";

// Writes the export; "" on success, else the message of what stopped it. A VerilogGenError (a kind without
// prototype, a memory port that is not whole bytes, a memory without its buffer) is logged and returned before
// anything is written; a failure of the file system returns "Failed to write <path>: <reason>".
// `components` is the ordering result's list as the build worker returns it: flattened, every pin carrying
// its slot, memories carrying their buffers. `solve_order` is not needed.
std::string export_verilog(const std::vector<Component>& components, const std::vector<int64_t>& solve_order,
                           const verilog_export_settings& settings);

// The module of a circuit, ports and side record filled, nothing written; throws VerilogGenError.
verilog_module build_verilog_module(const std::vector<Component>& components, const verilog_export_settings& settings);

// The distinct module names of the instances, each once, in instance order.
std::vector<std::string> needed_builtins(const verilog_module& module);

// {"needs_clock":true,"inputs":{"clk":1,"rst":1,"a":8},"outputs":{"b":8},"max_ram_reset_cycles":0}
std::string side_file_text(const verilog_side_info& side_info);

// One line per byte of the memory's reset contents, two upper-case hexadecimal digits each, in address order.
std::string memory_image_text(const Buffer& buffer);

}  // namespace korvella::verilog
