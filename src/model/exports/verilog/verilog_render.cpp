#include "model/exports/verilog/verilog_render.hpp"

#include <algorithm>

namespace korvella::verilog {

namespace {

std::string range(int64_t width) { return width == 1 ? "" : "[" + std::to_string(width - 1) + ":0] "; }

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

int64_t take_or_slot(NetCounts& or_slots, const Allocation& slot) { return or_slots[slot]++; }

int64_t driver_count(const NetCounts& driver_counts, const Allocation& slot) {
    auto found = driver_counts.find(slot);
    return found == driver_counts.end() ? 0 : found->second;
}

bool is_joined(const NetCounts& driver_counts, const verilog_value& value) {
    return value.kind == vvk_wire && driver_count(driver_counts, value.wire_id) > 1;
}

std::string join_sources(const verilog_module& module, const std::vector<verilog_value>& sources) {
    std::string text;
    for (const verilog_value& source : sources) text += (text.empty() ? "" : " | ") + render(module, source);
    return text;
}

std::string connection_text(const verilog_module& module, const verilog_value& value, const NetCounts& driver_counts,
                            NetCounts& or_slots) {
    if (value.is_output && is_joined(driver_counts, value)) {
        return or_element(get_wire(module, value.wire_id).name, take_or_slot(or_slots, value.wire_id));
    }
    return render(module, value);
}

std::string port_list(const std::vector<const std::pair<Allocation, verilog_wire>*>& ports) {
    std::string text;
    for (const auto* port : ports) text += (text.empty() ? "" : ", ") + port->second.name;
    return text;
}

// Assignments first, then instance outputs; ports are never joined, so they are not counted.
NetCounts count_drivers(const verilog_module& module) {
    NetCounts counts;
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
        text += "    assign " + render(module, assign.target) + " = " + join_sources(module, assign.sources) + ";\n";
    }
    for (const auto& [key, instance] : module.instances.entries) text += "    " + render(module, instance) + ";\n";
}

void append_explicit_or_body(std::string& text, const verilog_module& module) {
    const NetCounts counts = count_drivers(module);
    append_net_declarations(text, module, false);
    for (const auto& [slot, net] : module.internal_wires.entries) {
        const int64_t drivers = driver_count(counts, slot);
        if (drivers > 1)
            text += "    wire " + range(net.width) + net.name + "_or [" + std::to_string(drivers - 1) + ":0];\n";
    }
    NetCounts or_slots;
    for (const verilog_assign& assign : module.assigns) {
        if (assign.target.kind != vvk_wire) continue;
        const std::string target = is_joined(counts, assign.target)
                                       ? or_element(get_wire(module, assign.target.wire_id).name,
                                                    take_or_slot(or_slots, assign.target.wire_id))
                                       : render(module, assign.target);
        text += "    assign " + target + " = " + join_sources(module, assign.sources) + ";\n";
    }
    for (const auto& [key, instance] : module.instances.entries) {
        text += "    " + render(module, instance, counts, or_slots) + ";\n";
    }
    for (const auto& [slot, net] : module.internal_wires.entries) {
        const int64_t drivers = driver_count(counts, slot);
        if (drivers <= 1) continue;
        std::string elements;
        for (int64_t k = 0; k < drivers; ++k) elements += (k == 0 ? "" : " | ") + or_element(net.name, k);
        text += "    assign " + net.name + " = " + elements + ";\n";
    }
}

}  // namespace

std::string declare(const verilog_wire& net, bool use_wor) {
    return keyword(net.kind, use_wor) + range(net.width) + net.name;
}

verilog_wire get_wire(const verilog_module& module, const Allocation& slot) {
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
                connection_text(module, connection.value, driver_counts, or_slots) + ")";
        first = false;
    }
    return text + ")";
}

std::string render(const verilog_module& module, const verilog_instance& instance) {
    NetCounts none;
    return render(module, instance, {}, none);
}

std::vector<const std::pair<Allocation, verilog_wire>*> port_order(const verilog_module& module) {
    std::vector<const std::pair<Allocation, verilog_wire>*> clock;
    std::vector<const std::pair<Allocation, verilog_wire>*> others;
    for (const auto& entry : module.io_wires.entries) {
        const bool is_clock = module.uses_clock && (entry.first == module.clk_id || entry.first == module.rst_id);
        if (!is_clock) others.push_back(&entry);
    }
    if (module.uses_clock) {
        for (const Allocation& slot : {module.clk_id, module.rst_id}) {
            auto found = module.io_wires.positions.find(slot);
            if (found != module.io_wires.positions.end()) clock.push_back(&module.io_wires.entries[found->second]);
        }
    }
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
