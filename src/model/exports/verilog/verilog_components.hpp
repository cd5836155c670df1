// verilog_components: adds one component of the ordered circuit to the module
// under construction: nothing (memory ports, devices, memory probes), a
// generated memory instance, module ports, or one instance of a built-in module.
// A sequential component arrives twice, its early version (outputs) and its late
// version (late inputs); both end up in one instance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/exports/verilog/types.hpp"

namespace korvella::verilog {

// `index` is the component's position in `components`, the ordered list. VerilogGenError for a kind
// without prototype and for a memory it cannot export.
void add_comp(verilog_module& module, int64_t index, const Component& component,
              const std::vector<Component>& components);

// How wide a built-in module's port is on an instance, read from the instance's parameters.
int64_t port_width(const verilog_port& port, const verilog_instance& instance);

// The text of one parameter of a built-in instance; numbers in decimal, those past a 32-bit integer as
// sized 64-bit numbers ("64'd4294967296"), which every tool reads alike.
std::string parameter_value(const verilog_param& parameter, const Component& component);

}  // namespace korvella::verilog
