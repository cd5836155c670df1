// verilog_builtin_texts: the texts of the built-in modules, as written in the
// source (line feeds only). verilog_prototypes serves them with the CR LF line
// ends their files carry.
#pragma once

#include <span>

namespace korvella::verilog {

struct BuiltinModuleText {
    const char* name = "";
    const char* text = "";
};

// The 53 modules, each once, in a fixed order.
std::span<const BuiltinModuleText> builtin_module_texts();

}  // namespace korvella::verilog
