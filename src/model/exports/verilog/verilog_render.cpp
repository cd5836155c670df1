/*
 * Turns a finished module description into Verilog text: header, port declarations, then a body in
 * one of two styles. With use_wor the internal nets are wired-or and take several drivers
 * directly; without it the drivers are counted first, and a net with more than one gets an array
 * whose elements are ORed into it. That second style rests on the count and the writing passes
 * visiting the same drivers, since a shared table hands out array elements one by one. Both styles
 * end with a net that gathers the bits without a reader.
 */
#include "model/exports/verilog/verilog_render.hpp"

#include <algorithm>

#include "model/exports/verilog/verilog_names.hpp"

namespace korvella::verilog {

namespace {

// A one-bit net is declared without a range, and the space after the bracket belongs to the
// result, so callers put the name directly behind it. Width 8 gives "[7:0] ".
std::string range(int64_t width) { return width == 1 ? "" : "[" + std::to_string(width - 1) + ":0] "; }

// Only internal nets change with use_wor; ports keep their direction keyword in both styles.
const char* keyword(verilog_wire_kind kind, bool use_wor) {
    switch (kind) {
    case vwk_wire: return use_wor ? "wor " : "wire ";
    case vwk_input: return "input ";
    case vwk_output: return "output ";
    case vwk_inout: return "inout ";
    }
    internal_fault("unknown net kind");
}

std::string or_element(const std::string& net, int64_t element) { return net + "_or[" + std::to_string(element) + "]"; }

// The table's operator[] starts an unknown net at 0, so the first driver gets element 0, the next
// one element 1. Each call uses up an element, so it must run exactly once per driver written.
int64_t take_or_slot(NetCounts& or_slots, const Allocation& slot) { return or_slots[slot]++; }

int64_t driver_count(const NetCounts& driver_counts, const Allocation& slot) {
    auto found = driver_counts.find(slot);
    return found == driver_counts.end() ? 0 : found->second;
}

// A port has no entry in the driver counts, so it is never joined, and an empty table turns
// joining off altogether.
bool is_joined(const NetCounts& driver_counts, const verilog_value& value) {
    return value.kind == vvk_wire && driver_count(driver_counts, value.wire_id) > 1;
}

std::string low_bits(const std::string& net, int64_t width) {
    return net + (width == 1 ? "[0]" : "[" + std::to_string(width - 1) + ":0]");
}

// A net of `net_width` bits in a place of `width`: its low bits, or the net with 0 above it; as it is for 0.
std::string fitted_net(const std::string& net, int64_t net_width, int64_t width) {
    if (width <= 0 || width == net_width) return net;
    // For a net of 8 bits, a place of 5 gives net[4:0] and a place of 12 gives {4'd0, net}. A
    // select is written only when the net is wider than the place, so a one-bit net, declared
    // without a range, is never indexed.
    if (width < net_width) return low_bits(net, width);
    return "{" + std::to_string(width - net_width) + "'d0, " + net + "}";
}

// Every value fills its place exactly, so neither tool has a width to warn about.
std::string fitted(const verilog_module& module, const verilog_value& value, int64_t width) {
    // The value's text goes directly behind the 'd, so it has to be plain decimal digits. A width
    // of 0 or less leaves the constant unsized.
    if (value.kind == vvk_constant) return width > 0 ? std::to_string(width) + "'d" + value.value : value.value;
    const verilog_wire net = get_wire(module, value.wire_id);
    return fitted_net(net.name, net.width, width);
}

int64_t target_width(const verilog_module& module, const verilog_assign& assign) {
    return get_wire(module, assign.target.wire_id).width;
}

std::string join_sources(const verilog_module& module, const verilog_assign& assign) {
    const int64_t width = target_width(module, assign);
    std::string text;
    for (const verilog_value& source : assign.sources) {
        text += (text.empty() ? "" : " | ") + fitted(module, source, width);
    }
    return text;
}

// An output narrower than its net drives the net's (or its OR element's) low bits; `fills` gets the line that
// drives the bits above with 0.
std::string output_text(const verilog_module& module, const verilog_connection& connection,
                        const NetCounts& driver_counts, NetCounts& or_slots, std::string& fills) {
    const verilog_wire net = get_wire(module, connection.value.wire_id);
    // The OR element is taken before the width is looked at, because a narrow output needs its
    // element's upper bits driven as well: an undriven bit would be z and spoil the OR.
    const std::string target = is_joined(driver_counts, connection.value)
                                   ? or_element(net.name, take_or_slot(or_slots, connection.value.wire_id))
                                   : net.name;
    if (connection.width <= 0 || connection.width >= net.width) return target;
    const int64_t above = net.width - connection.width;
    // A 5-bit output on an 8-bit net gets "[7:5] = 3'd0"; a 7-bit one leaves a single bit, written
    // "[7]" and not as a range. The output itself is then connected to the low bits only.
    const std::string high = net.width - 1 == connection.width
                                 ? std::to_string(connection.width)
                                 : std::to_string(net.width - 1) + ":" + std::to_string(connection.width);
    fills += "    assign " + target + "[" + high + "] = " + std::to_string(above) + "'d0;\n";
    return low_bits(target, connection.width);
}

std::string connection_text(const verilog_module& module, const verilog_connection& connection,
                            const NetCounts& driver_counts, NetCounts& or_slots, std::string& fills) {
    if (connection.value.is_output && connection.value.kind == vvk_wire) {
        return output_text(module, connection, driver_counts, or_slots, fills);
    }
    return fitted(module, connection.value, connection.width);
}

std::string instance_text(const verilog_module& module, const verilog_instance& instance,
                          const NetCounts& driver_counts, NetCounts& or_slots, std::string& fills) {
    std::string text = instance.module_name + " ";
    if (!instance.parameters.empty()) {
        std::string parameters;
        for (const auto& [name, value] : instance.parameters) {
            parameters += (parameters.empty() ? "." : ", .") + name + "(" + value + ")";
        }
        text += "# (" + parameters + ") ";
    }
    text += instance.instance_name + " (";
    bool first = true;
    for (const verilog_connection& connection : instance.connections) {
        text += (first ? "." : ", .") + connection.port + "(" +
                connection_text(module, connection, driver_counts, or_slots, fills) + ")";
        first = false;
    }
    return text + ")";
}

void append_instances(std::string& text, const verilog_module& module, const NetCounts& driver_counts,
                      NetCounts& or_slots) {
    // The fill lines are whole assign statements and cannot stand inside an instance's port list,
    // so they are collected over all instances and written after the last one.
    std::string fills;
    for (const auto& [key, instance] : module.instances.entries) {
        text += "    " + instance_text(module, instance, driver_counts, or_slots, fills) + ";\n";
    }
    text += fills;
}

// ---- bits nobody reads ----

using ReadWidths = std::unordered_map<Allocation, int64_t, AllocationHash>;

void note_read(const verilog_module& module, ReadWidths& read, const verilog_value& value, int64_t width) {
    if (value.kind != vvk_wire) return;
    const int64_t net_width = get_wire(module, value.wire_id).width;
    int64_t& known = read[value.wire_id];
    // The widest reader counts: readers of 3 and 5 bits on an 8-bit net leave 5. A width of 0 or
    // less stands for the whole net, and a reader wider than the net counts no more than the net
    // has, which keeps the unread range from running backwards.
    known = std::max(known, width <= 0 ? net_width : std::min(width, net_width));
}

// Readers take a net's low bits: per net, how many of them the widest reader takes.
ReadWidths read_widths(const verilog_module& module) {
    ReadWidths read;
    for (const verilog_assign& assign : module.assigns) {
        // Both body writers skip assignments whose target is no wire, so their sources must not
        // count as read here either.
        if (assign.target.kind != vvk_wire) continue;
        for (const verilog_value& source : assign.sources)
            note_read(module, read, source, target_width(module, assign));
    }
    for (const auto& [key, instance] : module.instances.entries) {
        for (const verilog_connection& connection : instance.connections) {
            if (!connection.value.is_output) note_read(module, read, connection.value, connection.width);
        }
    }
    return read;
}

// Expects read to be below the net's width. For an 8-bit net, 0 gives the bare name, 7 gives
// net[7] and 5 gives net[7:5]; the bare name also covers one-bit nets, which have no range to
// index.
std::string unread_part(const verilog_wire& net, int64_t read) {
    if (read == 0) return net.name;
    if (read == net.width - 1) return net.name + "[" + std::to_string(read) + "]";
    return net.name + "[" + std::to_string(net.width - 1) + ":" + std::to_string(read) + "]";
}

// Unconnected outputs and unread high bits are part of the circuit; naming them in one net that Verilator knows
// by its name as meant to go unused says so, instead of a warning per net.
void append_unread_bits(std::string& text, const verilog_module& module) {
    const ReadWidths read = read_widths(module);
    std::string parts;
    const auto add = [&](const Allocation& slot, const verilog_wire& net) {
        auto found = read.find(slot);
        const int64_t taken = found == read.end() ? 0 : found->second;
        if (taken < net.width) parts += ", " + unread_part(net, taken);
    };
    // Of the ports only inputs are looked at: an output is there for the world outside the module,
    // so having no reader inside says nothing about it.
    for (const auto& [slot, net] : module.io_wires.entries) {
        if (net.kind == vwk_input) add(slot, net);
    }
    for (const auto& [slot, net] : module.internal_wires.entries) add(slot, net);
    // The leading 1'b0 makes the reduction AND constantly 0 whatever the listed bits are, and it
    // lets each part begin with a comma. Without unread bits the net is left out.
    if (!parts.empty()) text += "    wire " + std::string(UNREAD_BITS_NET) + " = &{1'b0" + parts + "};\n";
}

std::string port_list(const std::vector<const std::pair<Allocation, verilog_wire>*>& ports) {
    std::string text;
    for (const auto* port : ports) text += (text.empty() ? "" : ", ") + port->second.name;
    return text;
}

// Assignments first, then instance outputs; ports are never joined, so they are not counted.
NetCounts count_drivers(const verilog_module& module) {
    NetCounts counts;
    // Targets outside the internal nets are passed over. The passes that write assignments and
    // instance outputs rely on this count for the size of each OR array.
    const auto count = [&](const verilog_value& value) {
        if (value.kind == vvk_wire && contains_key(module.internal_wires, value.wire_id)) ++counts[value.wire_id];
    };
    for (const verilog_assign& assign : module.assigns) count(assign.target);
    for (const auto& [key, instance] : module.instances.entries) {
        for (const verilog_connection& connection : instance.connections) {
            if (connection.value.is_output) count(connection.value);
        }
    }
    return counts;
}

void append_net_declarations(std::string& text, const verilog_module& module, bool use_wor) {
    for (const auto& [slot, net] : module.internal_wires.entries) text += "    " + declare(net, use_wor) + ";\n";
}

void append_wired_or_body(std::string& text, const verilog_module& module) {
    append_net_declarations(text, module, true);
    for (const verilog_assign& assign : module.assigns) {
        if (assign.target.kind != vvk_wire) continue;
        text += "    assign " + render(module, assign.target) + " = " + join_sources(module, assign) + ";\n";
    }
    // With an empty count table no net is joined, so outputs are connected to the nets by name and
    // the wor declaration does the OR. The slot table is there only to fill the parameter.
    NetCounts none;
    append_instances(text, module, {}, none);
    append_unread_bits(text, module);
}

void append_explicit_or_body(std::string& text, const verilog_module& module) {
    const NetCounts counts = count_drivers(module);
    append_net_declarations(text, module, false);
    // The arrays are declared ahead of the statements that use them. One assignment and two
    // instance outputs on a net make 3 drivers and the array [2:0].
    for (const auto& [slot, net] : module.internal_wires.entries) {
        const int64_t drivers = driver_count(counts, slot);
        if (drivers > 1)
            text += "    wire " + range(net.width) + net.name + "_or [" + std::to_string(drivers - 1) + ":0];\n";
    }
    // One table serves the assignments and the instances, so the instances go on where the
    // assignments stopped. A second table would start at 0 again, drive some elements twice and
    // leave others undriven.
    NetCounts or_slots;
    for (const verilog_assign& assign : module.assigns) {
        if (assign.target.kind != vvk_wire) continue;
        const std::string target = is_joined(counts, assign.target)
                                       ? or_element(get_wire(module, assign.target.wire_id).name,
                                                    take_or_slot(or_slots, assign.target.wire_id))
                                       : render(module, assign.target);
        text += "    assign " + target + " = " + join_sources(module, assign) + ";\n";
    }
    append_instances(text, module, counts, or_slots);
    for (const auto& [slot, net] : module.internal_wires.entries) {
        const int64_t drivers = driver_count(counts, slot);
        if (drivers <= 1) continue;
        std::string elements;
        // Every element up to the counted number is ORed in, so each must have been handed out
        // above.
        for (int64_t k = 0; k < drivers; ++k) elements += (k == 0 ? "" : " | ") + or_element(net.name, k);
        text += "    assign " + net.name + " = " + elements + ";\n";
    }
    append_unread_bits(text, module);
}

}  // namespace

std::string declare(const verilog_wire& net, bool use_wor) {
    return keyword(net.kind, use_wor) + range(net.width) + net.name;
}

verilog_wire get_wire(const verilog_module& module, const Allocation& slot) {
    // The result is a copy, so changing it does not touch the module. A slot found in neither
    // table throws, which stops the rendering of the whole module.
    if (const verilog_wire* port = find_entry(module.io_wires, slot)) return *port;
    if (const verilog_wire* net = find_entry(module.internal_wires, slot)) return *net;
    throw VerilogGenError("Unknown wire_id " + to_text(slot));
}

std::string render(const verilog_wire& net) { return net.name; }

std::string render(const verilog_module& module, const verilog_value& value) {
    switch (value.kind) {
    case vvk_constant: return value.value;
    case vvk_wire: return render(get_wire(module, value.wire_id));
    }
    internal_fault("unknown value kind");
}

std::string render(const verilog_module& module, const verilog_instance& instance, const NetCounts& driver_counts,
                   NetCounts& or_slots) {
    // Fill lines are dropped here, since the result is a single instance; only the module's text
    // carries them.
    std::string fills;
    return instance_text(module, instance, driver_counts, or_slots, fills);
}

std::string render(const verilog_module& module, const verilog_instance& instance) {
    NetCounts none;
    return render(module, instance, {}, none);
}

// The pointers lead into module.io_wires, so they hold only while the module lives and its port
// entries are not changed.
std::vector<const std::pair<Allocation, verilog_wire>*> port_order(const verilog_module& module) {
    std::vector<const std::pair<Allocation, verilog_wire>*> clock;
    std::vector<const std::pair<Allocation, verilog_wire>*> others;
    for (const auto& entry : module.io_wires.entries) {
        const bool is_clock = module.uses_clock && (entry.first == module.clk_id || entry.first == module.rst_id);
        if (!is_clock) others.push_back(&entry);
    }
    if (module.uses_clock) {
        // This loop fixes the order clk, then rst, whatever their order in the table; a slot
        // without a port is skipped.
        for (const Allocation& slot : {module.clk_id, module.rst_id}) {
            auto found = module.io_wires.positions.find(slot);
            if (found != module.io_wires.positions.end()) clock.push_back(&module.io_wires.entries[found->second]);
        }
    }
    // The sort is stable, so ports with the same state index keep the order of the table and the
    // header comes out the same each time.
    std::stable_sort(others.begin(), others.end(), [](const auto* a, const auto* b) {
        return get_state_index(a->first, 0) < get_state_index(b->first, 0);
    });
    clock.insert(clock.end(), others.begin(), others.end());
    return clock;
}

std::string render(const verilog_module& module) {
    const auto ports = port_order(module);
    std::string text = "module " + module.name + " (" + port_list(ports) + ");\n";
    for (const auto* port : ports) text += "    " + declare(port->second, module.settings.use_wor) + ";\n";
    if (module.settings.use_wor) {
        append_wired_or_body(text, module);
    } else {
        append_explicit_or_body(text, module);
    }
    return text + "endmodule\n";
}

}  // namespace korvella::verilog
