// verilog_prototypes: which built-in module each component kind becomes (with
// its ports, parameters and clock), and the texts of the built-in modules.
// Both tables are constant, built on first use and only read afterwards.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/exports/verilog/types.hpp"

namespace korvella::verilog {

// The 77 kinds that are exported, each with its prototype, in the catalogue's table order.
const std::vector<std::pair<ComponentKind, verilog_prototype>>& verilog_prototypes_const();

// A copy of the prototype of the component's kind; VerilogGenError "Component <kind> not supported" for a
// kind without one.
verilog_prototype get_prototype(const Component& component);

// The 53 built-in modules by name, each text with CR LF line ends.
const InsertionTable<std::string, std::string>& verilog_modules();

// The text of a built-in module; nothing for a name that is none.
const std::string* find_builtin_module(const std::string& name);

}  // namespace korvella::verilog
