// verilog_render: the text of the finished module: the header with its port
// list, the port declarations, the internal nets, the assignments, the
// instances and the closing keyword, and the pieces it is made of (one net's
// declaration, one value, one instance). Nets with several drivers are either
// declared wired-or, or given an array with one element per driver that is
// ORed into the net. Reads the module; changes nothing in it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/exports/verilog/types.hpp"

namespace korvella::verilog {

// Driver counts, or the next free element of each net's OR array (0 for a net not in the table).
using NetCounts = std::unordered_map<Allocation, int64_t, AllocationHash>;

// One net: "wire [7:0] wire_300", "input clk"; no indentation, no semicolon. use_wor turns internal nets "wor".
std::string declare(const verilog_wire& net, bool use_wor);

// The port or internal net of a slot (ports first); VerilogGenError "Unknown wire_id (index: ...)" for none.
verilog_wire get_wire(const verilog_module& module, const Allocation& slot);

std::string render(const verilog_wire& net);
std::string render(const verilog_module& module, const verilog_value& value);
// An output on a net with more than one driver is written as the net's next free OR element, taken from
// or_slots; every other connection by its value's text. Each value is cut to, or widened with 0 to, its port's
// width (constants sized); an output narrower than its net drives the net's low bits, and the module text also
// drives the bits above with 0.
std::string render(const verilog_module& module, const verilog_instance& instance, const NetCounts& driver_counts,
                   NetCounts& or_slots);
std::string render(const verilog_module& module, const verilog_instance& instance);

// The ports in declaration order: clk and rst first when the module uses the clock, then the others by the
// state index of their slot.
std::vector<const std::pair<Allocation, verilog_wire>*> port_order(const verilog_module& module);

// The whole module; every line ends with one line feed. Its last net, UNREAD_BITS_NET, names every bit that
// nothing in the module reads.
std::string render(const verilog_module& module);

}  // namespace korvella::verilog
