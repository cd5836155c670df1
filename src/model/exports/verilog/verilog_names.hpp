// verilog_names: turning outside text (schematic names, component labels) into
// hardware-description identifiers and string literals, and the names an
// exported port or module may not take. Pure functions over constant tables.
#pragma once

#include <string>
#include <string_view>

namespace korvella::verilog {

// The net that names every bit no part of the module reads (unconnected outputs, unread high bits): Verilator
// takes a name holding "unused" as meant to go unread.
inline constexpr std::string_view UNREAD_BITS_NET = "unused_bits";

// Never empty; only ASCII letters, digits and "_"; starts with a letter and never ends with "_".
std::string make_verilog_safe(std::string_view text);

// Names a port or the module may not take: the reserved words of Verilog-2005 and SystemVerilog
// (Verilator reads .v files as SystemVerilog), "clk", "rst", the internal nets' "wire_<n>" forms, UNREAD_BITS_NET
// and every name beginning "KR_" (built-in and generated modules and all instances).
bool is_reserved_verilog_name(std::string_view name);

// The module's name: the schematic name made safe, behind "io_" when that is reserved.
std::string module_name_for(std::string_view schematic_name);

// A string literal with its double quotes; quote, backslash and line feed get their escapes, other control
// bytes a three-digit octal escape.
std::string verilog_string_literal(std::string_view text);

}  // namespace korvella::verilog
