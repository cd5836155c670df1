#include "model/simulation/program/program_stores.hpp"

#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {

namespace {

int64_t output_width(const Component& component, int64_t output_position) {
    get_pin(component.outputs, output_position, "output");
    return get_output_word_size(component.kind, uint16_t(output_position), component.word_size).amount;
}

std::string slot(const Allocation& allocation, int64_t offset = 0) {
    return state_slot(get_state_index(allocation, offset));
}
std::string z_slot(const Allocation& allocation) { return state_slot(get_z_state_index(allocation)); }

BusValueInfo& bus_info(CodeGenContext& context, const Allocation& allocation) {
    auto found = context.bus_infos.find(allocation);
    if (found == context.bus_infos.end()) throw KeyError("key not found: " + get_id(allocation));
    return found->second;
}

// The texts one store is made of.
struct StoreTexts {
    std::string id{};           // name part of the value's variables
    std::string output_type{};  // "U8 ": the output pin's width, with the blank
    std::string value_type{};   // the value's own width, with the blank
    std::string drive{};
    std::string component_id{};
    std::string pin{};
    std::string top_id{};
};

StoreTexts store_texts(const Component& component, int64_t component_id, int64_t output_position,
                       const std::string& drive) {
    const ValueStructure& value = component.outputs[size_t(output_position)];
    return {get_id(value.index),
            "U" + std::to_string(output_width(component, output_position)) + " ",
            "U" + std::to_string(value.word_size.amount) + " ",
            drive.empty() ? "1" : drive,
            std::to_string(component_id),
            std::to_string(output_position),
            std::to_string(component.top_level_permanent_id.value)};
}

// The variables of a bus, once per generation, before its first driver.
void declare_bus(const ValueStructure& value, const StoreTexts& t, CodeGenContext& context) {
    if (context.refresh_pass) {
        add_line("store(" + slot(value.index) + ", " + t.output_type + " 0)", context);
        add_line("store(" + z_slot(value.index) + ", U1 0)", context);
        add_line("store(" + z_slot(value.replay_index) + ", U1 0)", context);
    }
    context.declared_values.insert(value.index);
    add_line("var v" + t.id + " = " + t.value_type + " 0", context);
    add_line("var and_field_" + t.id + " = ~v" + t.id, context);
    if (context.refresh_pass) {
        add_line("var component_id_" + t.id + " = 0", context);
        add_line("var component_top_id_" + t.id + " = 0", context);
        add_line("var pin_index_" + t.id + " = 0", context);
    }
}

void store_run_pass(const ValueStructure& value, const std::string& text, const StoreTexts& t,
                    CodeGenContext& context) {
    const bool was_declared = context.declared_values.contains(value.index);
    if (!was_declared) {
        context.declared_values.insert(value.index);
        if (value.kind == wck_bus) {
            add_line("var v" + t.id + " = " + t.value_type + "0", context);
            add_line("var and_field_" + t.id + " = ~v" + t.id, context);
        } else {
            add_line("var v" + t.id + " = " + t.output_type + text, context);
        }
    }
    if (value.kind == wck_bus) {
        const std::string converted = t.value_type + " (" + t.output_type + "(" + text + "))";
        add_line("if " + t.drive + " != 0 {", context);
        add_line("    v" + t.id + " |= " + converted, context);
        add_line("    and_field_" + t.id + " &= " + converted, context);
        add_line("}", context);
    } else if (was_declared) {
        add_line("v" + t.id + " = " + t.output_type + text, context);
    }
}

// Merges one driver into its bus and records a disagreement with the drivers before it.
void store_refresh_bus(const ValueStructure& value, const std::string& text, const StoreTexts& t,
                       CodeGenContext& context) {
    const std::string v = "v" + t.id;
    add_line("if " + t.drive + " != 0 {", context);
    add_line("    let value = " + t.value_type + "(" + t.output_type + "(" + text + "))", context);
    add_line("    if component_id_" + t.id + " != 0 && " + v + " != value {", context);
    add_line("        set_setting(sim_short_circuit_component_id_1, U64 component_id_" + t.id + ")", context);
    add_line("        set_setting(sim_short_circuit_component_id_2, U64 " + t.component_id + ")", context);
    add_line("        set_setting(sim_short_circuit_pin_1, U64 pin_index_" + t.id + ")", context);
    add_line("        set_setting(sim_short_circuit_pin_2, U64 " + t.pin + ")", context);
    add_line("        set_setting(sim_short_circuit_top_level_permanent_id_1, U64 component_top_id_" + t.id + ")",
             context);
    add_line("        set_setting(sim_short_circuit_top_level_permanent_id_2, U64 " + t.top_id + ")", context);
    add_line("        set_setting(sim_short_circuit_any_top_level_wire_id, U64 " +
                 std::to_string(value.any_top_level_wire_id) + ")",
             context);
    add_line("        set_setting(sim_short_circuit_value_1, U64 " + v + ")", context);
    add_line("        set_setting(sim_short_circuit_value_2, U64 value)", context);
    add_line("    }", context);
    add_line("    " + v + " |= value", context);
    add_line("    and_field_" + t.id + " &= value", context);
    add_line("    store(" + slot(value.index) + ", value)", context);
    if (value.replay_index != value.index) add_line("    store(" + slot(value.replay_index) + ", value)", context);
    add_line("    component_id_" + t.id + " = " + t.component_id, context);
    add_line("    component_top_id_" + t.id + " = " + t.top_id, context);
    add_line("    pin_index_" + t.id + " = " + t.pin, context);
    add_line("    store(" + z_slot(value.index) + ", U8 1)", context);
    add_line("    store(" + z_slot(value.replay_index) + ", U8 1)", context);
    add_line("}", context);
}

void store_refresh_pass(const ValueStructure& value, const std::string& text, const StoreTexts& t,
                        CodeGenContext& context) {
    if (value.input_count > 1 && value.kind != wck_bus) {
        internal_check_failed(__FILE__, __LINE__, "value_struct.kind == wck_bus",
                              "This should always at least pretend it could be z, as that means we can ignore a "
                              "pathological corner case that there is no point in optimizing");
    }
    if (value.kind == wck_bus) {
        store_refresh_bus(value, text, t, context);
        return;
    }
    const std::string name = "value_" + t.id;
    add_line("let " + name + " = " + text, context);
    add_line("store(" + slot(value.index) + ", " + t.output_type + "(" + name + "))", context);
    if (value.replay_index != value.index) {
        add_line("store(" + slot(value.replay_index) + ", " + t.output_type + "(" + name + "))", context);
    }
}

void check_has_memory(const Component& component, const std::string& sentence) {
    if (component.memory.index == NO_ALLOC) {
        internal_check_failed(__FILE__, __LINE__, "component.memory.index != NO_ALLOC", sentence);
    }
}

}  // namespace

bool store_output_early_return(const Component& component, int64_t output_position) {
    const ValueStructure& value = get_pin(component.outputs, output_position, "output");
    return value.index == NO_ALLOC || output_width(component, output_position) < 1;
}

void store_output(const Component& component, int64_t component_id, int64_t output_position, const std::string& value,
                  const std::string& drive, CodeGenContext& context) {
    if (store_output_early_return(component, output_position)) return;
    const ValueStructure& output = component.outputs[size_t(output_position)];
    const StoreTexts texts = store_texts(component, component_id, output_position, drive);
    if (output.kind == wck_bus) {
        BusValueInfo& info = bus_info(context, output.index);
        if (!info.slow_path_seen) {
            info.slow_path_seen = true;
            declare_bus(output, texts, context);
        }
    }
    if (context.refresh_pass) {
        store_refresh_pass(output, value, texts, context);
    } else {
        store_run_pass(output, value, texts, context);
    }
}

std::string get_output_z_value(const Allocation& allocation, const CodeGenContext& context) {
    if (allocation == NO_ALLOC) return "true";
    if (context.declared_z_values.contains(allocation)) return "!z" + get_id(allocation);
    return "false";
}

std::string get_output_z_value(const Component& component, int64_t input_position, const CodeGenContext& context) {
    const Allocation& allocation = get_pin(component.inputs, input_position, "input").index;
    if (context.declared_z_values.contains(allocation)) return get_output_z_value(allocation, context);
    if (context.declared_values.contains(allocation)) return "false";
    return "true";
}

void load_and_output(const Component& component, int64_t component_id, int64_t output_position,
                     const std::string& drive, int64_t byte_offset, CodeGenContext& context) {
    const int64_t width = output_width(component, output_position);
    if (width < 1) return;
    const std::string type = "U" + std::to_string(width);
    const ValueStructure& memory = component.memory;
    std::string value = "load(<" + type + ">, " + slot(memory.replay_index, byte_offset) + ")";
    if (!context.refresh_pass) {
        value = "value_" + std::to_string(component_id);
        add_line("let " + value + " = load(<" + type + ">, " + slot(memory.index) + ")", context);
        add_line("store(" + slot(memory.replay_index, byte_offset) + ", " + value + ") // Output cache", context);
    }
    store_output(component, component_id, output_position, value, drive, context);
}

void store_bit(const std::vector<Component>& components, int64_t position, int64_t output_position,
               const std::string& value, CodeGenContext& context) {
    (void)output_position;  // a bit's width needs no pin
    if (context.refresh_pass) return;
    const Component& component = get_list_entry(components, position);
    check_has_memory(component, to_text(component.kind) + " " + (component.is_late_version ? "true" : "false"));
    add_line("store(" + slot(component.memory.index) + ", U1 " + value + ")", context);
}

void store_word(const std::vector<Component>& components, int64_t position, int64_t output_position,
                const std::string& value, CodeGenContext& context) {
    if (context.refresh_pass) return;
    const Component& component = get_list_entry(components, position);
    check_has_memory(component, "");
    const int64_t width = output_width(component, output_position);
    if (width < 1) return;
    add_line("store(" + slot(component.memory.index) + ", U" + std::to_string(width) + " (" + value + "))", context);
}

}  // namespace korvella
