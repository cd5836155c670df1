/*
 * Builds the ports and nets of the exported module, and holds the helpers that name and store
 * instances. add_io turns an IO component into ports, joined to the circuit by assignments or by a
 * KR_Switch instance. Nets are keyed by slot: get_value creates an internal net the first time a
 * slot is asked for, and later pins on that slot share it. Those first widths are provisional, so
 * size_nets_by_drivers has to run once the instances and assignments are in place.
 */
#include "model/exports/verilog/verilog_ports.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "model/exports/verilog/verilog_names.hpp"

namespace korvella::verilog {

namespace {

verilog_value net_value(const Allocation& slot, bool is_output) {
    return {.is_output = is_output, .kind = vvk_wire, .wire_id = slot};
}

// Looks at port names only. Clashes with internal nets are ruled out elsewhere, since next_io_id
// keeps ports off the reserved wire_<n> names.
bool is_port_name_taken(const verilog_module& module, const std::string& name) {
    return std::any_of(module.io_wires.entries.begin(), module.io_wires.entries.end(),
                       [&](const auto& entry) { return entry.second.name == name; });
}

// Turns a pin number past the end into a VerilogGenError that names the component and the side,
// instead of an out-of-range read.
const ValueStructure& pin_of(const std::vector<ValueStructure>& pins, size_t k, const Component& component,
                             const char* side) {
    if (k >= pins.size()) {
        throw VerilogGenError("Component " + to_text(component.kind) + " " + to_text(component.permanent_id) +
                              " has no " + side + " pin " + std::to_string(k));
    }
    return pins[k];
}

// Stores the port right after naming it, because next_io_id finds taken names by searching
// io_wires.
Allocation add_port(verilog_module& module, const std::string& base, Bytes size, int64_t width,
                    verilog_wire_kind kind) {
    auto [slot, name] = next_io_id(module, base, size);
    insert_entry(module.io_wires, slot, verilog_wire{name, width, kind});
    return slot;
}

// An empty label is handled here, as make_verilog_safe would turn it into "unnamed".
std::string port_base(const Component& component, bool is_input) {
    if (!component.user_label.empty()) return make_verilog_safe(component.user_label);
    return is_input ? "in" : "out";
}

void add_plain_input(verilog_module& module, const Component& component) {
    const Allocation port = add_port(module, port_base(component, true), to_bytes(component.computed_word_size),
                                     component.word_size.amount, vwk_input);
    // The port is the source and the net of the component's output pin the target, so parts
    // reading that pin see the outside value.
    module.assigns.push_back({get_value(module, output_pin(component, 0), false), {net_value(port, false)}});
}

void add_plain_output(verilog_module& module, const Component& component) {
    const Allocation port = add_port(module, port_base(component, false), to_bytes(component.computed_word_size),
                                     component.word_size.amount, vwk_output);
    // The reverse of the input case: the port is the target and the net at the component's input
    // pin the source.
    module.assigns.push_back({net_value(port, false), {get_value(module, input_pin(component, 0), false)}});
}

// The enable port tells the outside world in which cycles the circuit reads or presents the value.
Allocation add_enable_port(verilog_module& module, const std::string& base, const ValueStructure& enable) {
    // The name grows from the base, not from the final name of the data port. Two inputs labelled
    // "a" give a, a_en, a_1 and a_en_1.
    const Allocation port = add_port(module, base + "_en", bytes(1), 1, vwk_output);
    module.assigns.push_back({net_value(port, false), {get_value(module, enable, false)}});
    return port;
}

void add_switch(verilog_module& module, const Component& component, int64_t width, verilog_value enable,
                verilog_value in, verilog_value out) {
    verilog_instance instance{.module_name = "KR_Switch", .instance_name = next_instance_name(module, "KR_Switch")};
    instance.parameters.emplace_back("WORD_WIDTH", std::to_string(width));
    instance.connections = {{"enable", enable, 1}, {"in", in, width}, {"out", out, width}};
    add_instance(module, component.permanent_id.value, std::move(instance));
}

// Pin 0 is the enable here. It feeds both the switch and the enable port, and the switch passes
// the data port on to the component's output net.
void add_switched_input(verilog_module& module, const Component& component) {
    const std::string base = port_base(component, true);
    const Allocation data =
        add_port(module, base, to_bytes(component.computed_word_size), component.word_size.amount, vwk_input);
    add_enable_port(module, base, input_pin(component, 0));
    add_switch(module, component, component.word_size.amount, get_value(module, input_pin(component, 0), false),
               net_value(data, false), get_value(module, output_pin(component, 0), true));
}

// Pin 0 is the value and pin 1 the enable, unlike the switched input. The width comes from the
// value pin, and the switch drives the data port.
void add_switched_output(verilog_module& module, const Component& component) {
    const std::string base = port_base(component, false);
    const int64_t width = input_pin(component, 0).word_size.amount;
    const Allocation data = add_port(module, base, to_bytes(input_pin(component, 0).word_size), width, vwk_output);
    add_enable_port(module, base, input_pin(component, 1));
    add_switch(module, component, width, get_value(module, input_pin(component, 1), false),
               get_value(module, input_pin(component, 0), false), net_value(data, true));
}

// The widest value among an assignment's sources; 0 when none is a net.
int64_t widest_source(const verilog_module& module, const verilog_assign& assign) {
    // Ports are searched before internal nets. Constants and slots found in neither table add
    // nothing, so an assignment from a constant alone gives 0, which size_nets_by_drivers ignores.
    int64_t widest = 0;
    for (const verilog_value& source : assign.sources) {
        if (source.kind != vvk_wire) continue;
        const verilog_wire* net = find_entry(module.io_wires, source.wire_id);
        if (net == nullptr) net = find_entry(module.internal_wires, source.wire_id);
        if (net != nullptr) widest = std::max(widest, net->width);
    }
    return widest;
}

}  // namespace

// Rounds down: 256 gives 8 and 1000 gives 9. Both 0 and 1 give 0.
int64_t fastLog2(uint64_t x) {
    int64_t log = 0;
    while (x > 1) {
        x >>= 1;
        ++log;
    }
    return log;
}

// The lower bound keeps an address at least one bit wide, even for a size of 1. Negative sizes are
// raised to 0 first, because as unsigned numbers they would be huge.
int64_t memory_address_width(int64_t size) {
    return std::clamp<int64_t>(fastLog2(uint64_t(std::max<int64_t>(size, 0))), 1, 32);
}

verilog_module new_verilog_module(const verilog_export_settings& settings, int64_t slot_top) {
    verilog_module module{.name = module_name_for(settings.schematic_name), .settings = settings};
    // Slots for ports, clock and reset are handed out from slot_top upward, or from
    // FIRST_FREE_SLOT if that is higher, which keeps them apart from circuit slots below slot_top.
    module.slots.next_index = std::max(FIRST_FREE_SLOT, slot_top);
    return module;
}

// Can be called for each clocked instance: after the first call the flag is set and the ids stay
// as they are.
void ensure_clk_and_rst(verilog_module& module) {
    if (module.uses_clock) return;
    module.uses_clock = true;
    module.clk_id = allocate_memory(module.slots, 1, false);
    module.rst_id = allocate_memory(module.slots, 1, false);
}

verilog_value get_value(verilog_module& module, const ValueStructure& pin, bool is_output) {
    // A pin without a slot reads as the constant 0 and creates no net. This holds for output pins
    // too, and the value is then not marked as an output.
    if (pin.index == NO_ALLOC) return {.is_output = false, .kind = vvk_constant, .value = "0"};
    if (!contains_key(module.io_wires, pin.index) && !contains_key(module.internal_wires, pin.index)) {
        const std::string name = "wire_" + std::to_string(get_state_index(pin.index, 0));
        // The width of the first pin seen is kept for now, even if that pin only reads the net.
        insert_entry(module.internal_wires, pin.index, verilog_wire{name, pin.word_size.amount, vwk_wire});
    }
    return net_value(pin.index, is_output);
}

// Gives each driven internal net the width of its widest driver: a net created 8 bits wide, with
// drivers of 16 and 32 bits, ends at 32.
void size_nets_by_drivers(verilog_module& module) {
    std::unordered_map<Allocation, int64_t, AllocationHash> widest;
    const auto drive = [&](const verilog_value& value, int64_t width) {
        // Ports keep their declared width, so values outside internal_wires are passed over along
        // with constants and widths of 0 or less.
        if (value.kind != vvk_wire || width <= 0 || !contains_key(module.internal_wires, value.wire_id)) return;
        int64_t& known = widest[value.wire_id];
        known = std::max(known, width);
    };
    for (const auto& [key, instance] : module.instances.entries) {
        for (const verilog_connection& connection : instance.connections) {
            if (connection.value.is_output) drive(connection.value, connection.width);
        }
    }
    // widest_source reads the widths stored at creation, since new ones are written only in the
    // loop below. The order of the assignments therefore does not matter.
    for (const verilog_assign& assign : module.assigns) drive(assign.target, widest_source(module, assign));
    for (auto& [slot, net] : module.internal_wires.entries) {
        auto found = widest.find(slot);
        // A net without a recorded driver keeps the width get_value gave it.
        if (found != widest.end()) net.width = found->second;
    }
}

// Reserves a slot and picks a free name but does not store the port; the caller must insert it
// before asking again, or the same name could be given twice.
std::pair<Allocation, std::string> next_io_id(verilog_module& module, const std::string& base, Bytes size) {
    const Allocation slot = allocate_memory(module.slots, size.amount, false);
    // Whether base_<n> is reserved does not depend on n, so base_1 stands for all of them.
    const bool reserved = is_reserved_verilog_name(base) || is_reserved_verilog_name(base + "_1");
    const std::string stem = reserved ? "io_" + base : base;
    std::string candidate = stem;
    // The bare stem is tried first, then numbers from 1: with "a" and "a_1" taken, the result is
    // "a_2".
    for (int64_t counter = 1; is_port_name_taken(module, candidate); ++counter) {
        candidate = stem + "_" + std::to_string(counter);
    }
    return {slot, candidate};
}

void add_io(verilog_module& module, const Component& component) {
    switch (component.kind) {
    case com_cc_input:
    case com_verilog_input: return add_plain_input(module, component);
    case com_cc_output:
    case com_verilog_output: return add_plain_output(module, component);
    case com_level_input_switched: return add_switched_input(module, component);
    case com_level_output_switched: return add_switched_output(module, component);
    // Reached when a prototype is marked as IO but its kind has no case here.
    default: throw VerilogGenError("Unknown IO component " + to_text(component.kind));
    }
}

const ValueStructure& input_pin(const Component& component, size_t k) {
    return pin_of(component.inputs, k, component, "input");
}

const ValueStructure& output_pin(const Component& component, size_t k) {
    return pin_of(component.outputs, k, component, "output");
}

// The number is the count of instances stored so far, across all module names: after KR_Switch_0
// the next instance ends in _1. Add the instance before requesting another name, or the number
// repeats.
std::string next_instance_name(const verilog_module& module, const std::string& module_name) {
    return module_name + "_" + std::to_string(module.instances.entries.size());
}

void add_instance(verilog_module& module, int64_t key, verilog_instance instance) {
    // insert_entry reports a key already in use by returning false, so a second component with the
    // same id stops the export instead of being lost.
    if (!insert_entry(module.instances, key, std::move(instance))) {
        throw VerilogGenError("Two components share the id " + std::to_string(key));
    }
}

}  // namespace korvella::verilog
