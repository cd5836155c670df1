// verilog_ports: the small builders under the per-component code: the clock
// and reset nets, the value one pin carries (registering its net on first
// sight), fresh slots and unique names for module ports, and the six kinds
// that become ports of the module instead of instances. All of them change
// only the module under construction.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"
#include "model/exports/verilog/types.hpp"

namespace korvella::verilog {

// floor(log2 x): 1 gives 0, 4096 gives 12; 0 gives 0.
int64_t fastLog2(uint64_t x);

// The address bits a memory of `size` bytes reads, as the simulation masks them: floor(log2 size), at least 1
// and at most the 32 bits of the address input; 300 bytes give 8.
int64_t memory_address_width(int64_t size);

// A module for a schematic: its name made safe, every table empty, its own slots above `slot_top`.
verilog_module new_verilog_module(const verilog_export_settings& settings, int64_t slot_top);

// Sets uses_clock and gives clk_id and rst_id one-byte slots, once.
void ensure_clk_and_rst(verilog_module& module);

// The constant "0" for an unconnected pin; otherwise the pin's net (entered as "wire_<state index>" with the
// pin's width when it is neither a port nor a known net; see size_nets_by_drivers).
verilog_value get_value(verilog_module& module, const ValueStructure& pin, bool is_output);

// Once every component is in: each internal net that something drives takes the width of its widest driver
// (an instance's output port, or what an assignment drives it with), so no driver is cut; a net nothing drives
// keeps the width of the first pin that reached it. Readers take the net's low bits, or the net widened with 0.
void size_nets_by_drivers(verilog_module& module);

// A fresh slot for a new port and a name no port has yet: base, else base_1, base_2 ...; a base that is, or
// whose numbered forms are, reserved (is_reserved_verilog_name) is taken behind "io_".
std::pair<Allocation, std::string> next_io_id(verilog_module& module, const std::string& base, Bytes size);

// Ports, assignments and the switch instance of a component whose prototype has is_io set;
// VerilogGenError "Unknown IO component <kind>" for any other kind.
void add_io(verilog_module& module, const Component& component);

// Instances: the next instance name of a module ("KR_Register_12": the count of instances so far), and
// storing one; VerilogGenError when the key is taken.
std::string next_instance_name(const verilog_module& module, const std::string& module_name);
void add_instance(verilog_module& module, int64_t key, verilog_instance instance);

// Pin k of a component; VerilogGenError when it has none.
const ValueStructure& input_pin(const Component& component, size_t k);
const ValueStructure& output_pin(const Component& component, size_t k);

}  // namespace korvella::verilog
