/*
 * Takes circuit components one at a time and records them in the module under construction as
 * instances, ports or extra connections, or skips them. add_comp picks the path: a memory gathers
 * its ports into a generated module, IO kinds go to add_io, and the rest follow a prototype that
 * lists parameters and ports. Built-in instances get their parameters first, because port_width
 * reads widths back out of the parameter texts. An early version must be added before its late
 * version, which finds the stored instance by id and appends to it. Nets come from get_value, so
 * pins that share a slot meet on one net.
 */
#include "model/exports/verilog/verilog_components.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "model/board/memory_manager.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/exports/verilog/verilog_names.hpp"
#include "model/exports/verilog/verilog_ports.hpp"
#include "model/exports/verilog/verilog_prototypes.hpp"
#include "model/exports/verilog/verilog_ram.hpp"

namespace korvella::verilog {

namespace {

// Memory ports are built with their memory; devices and memory probes have no hardware of their own.
constexpr std::array<ComponentKind, 9> KINDS_WITHOUT_HARDWARE = {
    com_load_port,       com_store_port,       com_pipelined_load_port, com_screen, com_time, com_keyboard,
    com_segment_display, com_probe_memory_bit, com_probe_memory_word,
};

// Past a 32-bit integer an unsized number is read differently by different tools (or refused).
constexpr uint64_t LARGEST_PLAIN_NUMBER = uint64_t(std::numeric_limits<int32_t>::max());

// 2147483647 is written plain, while 2147483648 becomes 64'd2147483648.
std::string number(uint64_t value) {
    return value <= LARGEST_PLAIN_NUMBER ? std::to_string(value) : "64'd" + std::to_string(value);
}

std::string describe(const Component& component) {
    return to_text(component.kind) + " " + to_text(component.permanent_id);
}

// Throws instead of reading past the settings, so parameter_value can pass on a prototype's index
// unchecked.
uint64_t setting(const Component& component, int64_t index) {
    if (index < 0 || size_t(index) >= component.settings.size()) {
        throw VerilogGenError("Component " + describe(component) + " has no setting " + std::to_string(index));
    }
    return component.settings[size_t(index)];
}

// Built from the slot directly, because get_value would add an internal net for a slot that
// neither net table holds.
verilog_value clock_net(const Allocation& slot) { return {.is_output = false, .kind = vvk_wire, .wire_id = slot}; }

// The first clocked instance makes ensure_clk_and_rst allocate the two slots; later ones reuse
// them, so clocked instances share one clock and one reset. The slots must exist before clock_net
// reads their ids.
void connect_clock(verilog_module& module, verilog_instance& instance) {
    ensure_clk_and_rst(module);
    instance.connections.push_back({"clk", clock_net(module.clk_id), 1});
    instance.connections.push_back({"rst", clock_net(module.rst_id), 1});
}

// ---- memories ----

// A pipelined load port keeps its inputs in its late version.
const Component& port_inputs(const Component& port, const std::vector<Component>& components) {
    if (port.kind != com_pipelined_load_port) return port;
    // Index 0 is refused as well as negative ones: the late version follows its early version, so
    // it cannot be first in the list.
    KV_CHECK(port.other_version > 0 && size_t(port.other_version) < components.size(),
             "a pipelined load port has its late version in the list");
    return components[size_t(port.other_version)];
}

// The result refers into the component list, so it stays valid only while that list is unchanged.
const Component& memory_port(const PortData& data, const std::vector<Component>& components) {
    KV_CHECK(data.component_id >= 0 && size_t(data.component_id) < components.size(), "a memory port is in the list");
    return components[size_t(data.component_id)];
}

// Folds a pipelined load port into com_load_port, so the generator sees two kinds of port;
// pipelining is passed to it separately for the whole memory. A port of 16 bits passes, one of 12
// or 0 bits throws.
ram_port describe_port(const Component& memory, const Component& port) {
    const int64_t bits = port.word_size.amount;
    if (bits <= 0 || bits % 8 != 0) {
        throw VerilogGenError("Memory " + to_text(memory.permanent_id) + " has a port of " + std::to_string(bits) +
                              " bits, which is not whole bytes");
    }
    return {port.kind == com_store_port ? com_store_port : com_load_port, bits};
}

// Keeps the order of connected_port_data. connect_memory_ports walks the same list and numbers its
// connections by position, so the two must agree on which port is number j.
std::vector<ram_port> memory_ports(const Component& memory, const std::vector<Component>& components) {
    std::vector<ram_port> ports;
    for (const PortData& data : memory.connected_port_data) {
        ports.push_back(describe_port(memory, memory_port(data, components)));
    }
    return ports;
}

// A memory whose settings[0] is 1 counts as pipelined and must carry a second setting. The test
// runs before the depth is fetched, so a lone flag ends in a VerilogGenError that names the
// memory.
int64_t pipeline_depth(const Component& memory) {
    const bool flagged = !memory.settings.empty() && memory.settings[0] == 1;
    if (flagged && memory.settings.size() < 2) {
        throw VerilogGenError("Memory " + to_text(memory.permanent_id) + " has no pipeline depth");
    }
    return get_ram_pipeline_depth(memory);
}

// Connects port j under the names en<j>, addr<j> and in<j> or out<j>. On the input side pin 0 is
// the enable, pin 1 the address and pin 2 the data of a store port.
void connect_memory_ports(verilog_module& module, verilog_instance& instance, const Component& memory,
                          const std::vector<Component>& components, int64_t address_width) {
    for (size_t j = 0; j < memory.connected_port_data.size(); ++j) {
        const Component& port = memory_port(memory.connected_port_data[j], components);
        // For a pipelined load port the inputs come from the late version, while the width and the
        // output below still come from the early one.
        const Component& inputs = port_inputs(port, components);
        const std::string index = std::to_string(j);
        const int64_t data_width = port.word_size.amount;
        instance.connections.push_back({"en" + index, get_value(module, input_pin(inputs, 0), false), 1});
        instance.connections.push_back({"addr" + index, get_value(module, input_pin(inputs, 1), false), address_width});
        if (port.kind == com_store_port) {
            instance.connections.push_back({"in" + index, get_value(module, input_pin(inputs, 2), false), data_width});
        } else {
            // Passing true marks the memory as the driver of this net, which is how
            // size_nets_by_drivers learns the net's width.
            instance.connections.push_back({"out" + index, get_value(module, output_pin(port, 0), true), data_width});
        }
    }
}

// Validates the ports and the buffer before anything is added to the module, then generates the
// RAM module, and last stores an instance of it under the memory's permanent id.
void add_memory(verilog_module& module, const Component& memory, const std::vector<Component>& components) {
    const std::vector<ram_port> ports = memory_ports(memory, components);
    const int64_t size = memory.buffer.size.amount;
    // A memory the build worker has not given its buffer still holds the placeholder, not its contents.
    if (size <= 0 || memory.buffer.reset_data == 0 || memory.buffer == DEFAULT_BUFFER) {
        throw VerilogGenError("Memory " + to_text(memory.permanent_id) + " has no contents to export");
    }
    const InitialDataKind init_data = initial_data(memory);
    const bool pipeline_flag = !memory.settings.empty() && memory.settings[0] == 1;
    const int64_t address_width = memory_address_width(size);
    const generated_ram ram =
        generate_multiport_ram(module.ram_modules, ports, address_width, size, init_data,
                               memory.buffer.is_little_endian, pipeline_flag, pipeline_depth(memory));
    // The module keeps the longest reset of its memories: with 16 and 256 cycles it holds 256,
    // whichever memory came first.
    module.side_info.max_ram_reset_cycles = std::max(module.side_info.max_ram_reset_cycles, ram.reset_cycles);

    verilog_instance instance{.module_name = ram.name, .instance_name = next_instance_name(module, ram.name)};
    // Memories that start as zeroes need no contents file. The others name <permanent id>.hex, and
    // the double quotes belong to the parameter text because it is a Verilog string.
    if (init_data != ini_zeroes) {
        instance.parameters.emplace_back("MEM_FILE", "\"" + to_text(memory.permanent_id) + ".hex\"");
    }
    connect_clock(module, instance);
    connect_memory_ports(module, instance, memory, components, address_width);
    instance.parameters.emplace_back("ADDR_WIDTH", std::to_string(address_width));
    // A size of 4294967296 does not fit a 32-bit integer, so it is written as 64'd4294967296. The
    // address width above is at most 32 and can stay plain.
    instance.parameters.emplace_back("MEM_SIZE", number(uint64_t(size)));
    add_instance(module, memory.permanent_id.value, std::move(instance));
}

// ---- built-in modules ----

size_t early_input_count(const Component& component, const verilog_prototype& prototype) {
    // Divides the prototype's inputs between the two versions of a component: with 1 early pin and
    // 3 ports, add_builtin connects port 0 and add_late_inputs connects ports 1 and 2.
    const size_t early = get_builtin_prototype(component.kind).early_input_pins.size();
    KV_CHECK(early <= prototype.inputs.size(), "a prototype has a port for every early input pin");
    return early;
}

// A width parameter of an instance as a number; the module's default stands for one the prototype does not set.
int64_t width_parameter(const verilog_instance& instance, const std::string& name, int64_t default_value) {
    for (const auto& [parameter, value] : instance.parameters) {
        if (parameter == name) return std::stoll(value);
    }
    return default_value;
}

// $clog2(count + 1): the bits that hold 0 to `count`, as the zero counts declare their output.
int64_t count_bits(int64_t count) {
    // A count of 7 needs 3 bits, but 8 needs 4, since 0 to 8 are nine values.
    int64_t bits = 0;
    while ((int64_t{1} << bits) < count + 1) ++bits;
    return bits;
}

int64_t input_width_sum(const verilog_instance& instance) {
    int64_t sum = 0;
    for (const auto& [parameter, value] : instance.parameters) {
        // Nine characters leave room for exactly one between IN and _WIDTH, as in IN0_WIDTH. With
        // IN0_WIDTH at 8 and IN1_WIDTH at 4 the sum is 12.
        const bool is_input_width =
            parameter.size() == 9 && parameter.starts_with("IN") && parameter.ends_with("_WIDTH");
        if (is_input_width) sum += std::stoll(value);
    }
    return sum;
}

// Records the width the module's port has on this instance, not the width of the pin.
// size_nets_by_drivers later takes net widths from the output connections recorded here.
void connect_port(verilog_module& module, verilog_instance& instance, const verilog_port& port,
                  const ValueStructure& pin, bool is_output) {
    instance.connections.push_back({port.name, get_value(module, pin, is_output), port_width(port, instance)});
}

// The late version finds the early version's instance under the negated id and appends its late inputs.
void add_late_inputs(verilog_module& module, const Component& late, const verilog_prototype& prototype) {
    verilog_instance* instance = find_entry(module.instances, inverse(late.permanent_id).value);
    KV_CHECK(instance != nullptr, "the early version of a component comes before its late version");
    const size_t early = early_input_count(late, prototype);
    for (size_t k = early; k < prototype.inputs.size(); ++k) {
        // The late version counts its own pins from 0, so with 2 early ports, port 2 takes late
        // pin 0.
        connect_port(module, *instance, prototype.inputs[k], input_pin(late, k - early), false);
    }
}

// Parameters first: the ports' widths are read from them.
void add_builtin(verilog_module& module, int64_t index, const Component& component,
                 const verilog_prototype& prototype) {
    verilog_instance instance{.module_name = prototype.module_name,
                              .instance_name = next_instance_name(module, prototype.module_name)};
    for (const verilog_param& parameter : prototype.parameters) {
        instance.parameters.emplace_back(parameter.name, parameter_value(parameter, component));
    }
    if (prototype.needs_clock) connect_clock(module, instance);
    const size_t early = early_input_count(component, prototype);
    // The late inputs are left out here; they arrive with the late version, whose lookup needs
    // this instance already stored.
    for (size_t k = 0; k < early; ++k) {
        const verilog_port& port = prototype.inputs[k];
        // An omitted port is skipped without shifting the rest: port k still belongs to pin k.
        if (!port.omitted) connect_port(module, instance, port, input_pin(component, k), false);
    }
    for (size_t k = 0; k < prototype.outputs.size(); ++k) {
        const verilog_port& port = prototype.outputs[k];
        if (!port.omitted) connect_port(module, instance, port, output_pin(component, k), true);
    }
    // Only an input buffer may lack a permanent id; its position keys it instead.
    const int64_t key = component.permanent_id == NO_ID ? -index : component.permanent_id.value;
    add_instance(module, key, std::move(instance));
}

}  // namespace

// With WORD_WIDTH at 8, a vpw_words port of 2 is 16 bits wide, a vpw_word_part port of 2 is 4 bits
// and a vpw_count port is 4 bits. An instance without WORD_WIDTH counts as having a one-bit word.
int64_t port_width(const verilog_port& port, const verilog_instance& instance) {
    const int64_t word = width_parameter(instance, "WORD_WIDTH", 1);
    switch (port.width) {
    case vpw_word: return word;
    case vpw_bits: return port.bits;
    case vpw_words: return port.bits * word;
    case vpw_word_part: return word / port.bits;
    case vpw_count: return count_bits(word);
    // Parameter and sum widths are raised to at least 1, so a parameter of 0 still gives a one-bit
    // port.
    case vpw_parameter: return std::max<int64_t>(width_parameter(instance, port.parameter, 1), 1);
    case vpw_input_sum: return std::max<int64_t>(input_width_sum(instance), 1);
    }
    internal_fault("unknown port width");
}

void add_comp(verilog_module& module, int64_t index, const Component& component,
              const std::vector<Component>& components) {
    // Tested first, so these kinds return before a prototype is asked for.
    if (std::find(KINDS_WITHOUT_HARDWARE.begin(), KINDS_WITHOUT_HARDWARE.end(), component.kind) !=
        KINDS_WITHOUT_HARDWARE.end()) {
        return;
    }
    // A memory's module is generated from its ports and size, so it leaves before the prototype
    // lookup.
    if (component.kind == com_ram) return add_memory(module, component, components);
    const verilog_prototype prototype = get_prototype(component);
    // IO components are handled before the version test, because they become ports of the module
    // and have no built-in instance to extend.
    if (prototype.is_io) return add_io(module, component);
    if (component.is_late_version) return add_late_inputs(module, component, prototype);
    add_builtin(module, index, component, prototype);
}

std::string parameter_value(const verilog_param& parameter, const Component& component) {
    switch (parameter.kind) {
    case vpk_fixed: return parameter.value;
    case vpk_word_width: return std::to_string(component.word_size.amount);
    // The last setting, as the simulation reads it: an enclosing custom component appends the value it gives.
    case vpk_setting_or_width:
        return component.settings.empty() ? std::to_string(component.word_size.amount)
                                          : number(component.settings.back());
    case vpk_setting: return number(setting(component, parameter.index));
    // The value lands in a 32-bit integer parameter; shifts that far all give the same result.
    case vpk_signed_setting:
        // The stored unsigned value is read as signed, so one with all 64 bits set gives -1. After
        // clamping, 5000000000 gives 2147483647.
        return std::to_string(std::clamp<int64_t>(int64_t(setting(component, parameter.index)),
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
    case vpk_input_width: return std::to_string(input_pin(component, size_t(parameter.input_index)).word_size.amount);
    case vpk_output_width:
        return std::to_string(output_pin(component, size_t(parameter.output_index)).word_size.amount);
    case vpk_user_label: return verilog_string_literal(component.user_label);
    }
    internal_fault("unknown parameter kind");
}

}  // namespace korvella::verilog
