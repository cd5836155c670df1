// Where the circuit meets its level: level inputs (fed by the level script's
// input record or replayed from the input replay array), level outputs
// (handed to the script through the output record, and reported by name for
// the output history), the switched pins, the level-map gates and the input
// buffers of custom components.
#include <algorithm>
#include <array>

#include "model/core/errors.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

inline constexpr uint64_t NO_BEST_DELAY = 65535;

struct PinCount {
    ComponentKind kind = com_none;
    int64_t pins = 0;
};

// Level inputs with one output pin per bit; the others put their whole word on output 0.
constexpr std::array<PinCount, 3> LEVEL_INPUT_BIT_PINS = {{
    {com_level_input_2_pin, 2},
    {com_level_input_3_pin, 3},
    {com_level_input_4_pin, 4},
}};

// Level outputs that pack one bit per input pin.
constexpr std::array<PinCount, 5> LEVEL_OUTPUT_BIT_PINS = {{
    {com_level_output_1_pin, 1},
    {com_level_output_2_pin, 2},
    {com_level_output_3_pin, 3},
    {com_level_output_4_pin, 4},
    {com_level_output_8_pin, 8},
}};

template <size_t N>
int64_t find_pin_count(const std::array<PinCount, N>& table, ComponentKind kind) {
    for (const PinCount& entry : table) {
        if (entry.kind == kind) return entry.pins;
    }
    return 0;
}

// A level input takes its value from the script only in the run pass, when the script's input
// record has its field and the level is no foundry; otherwise it replays what was recorded.
bool is_live_input(const ComponentCodeEntry& entry, const std::string& name, const CodeGenContext& ctx) {
    return !ctx.refresh_pass && entry.input_property_names->contains(name) && ctx.level.kind != LevelKind::foundry;
}

void store_value(const ComponentCodeEntry& entry, int64_t output, const std::string& value, const std::string& drive,
                 CodeGenContext& ctx) {
    store_output(*entry.component, entry.component_index, output, value, drive, ctx);
}

std::string field(const std::string& record, const std::string& name) { return "." + record + "." + name; }

// Appends the name the caller writes the output history from; an empty name is reported too,
// so positions stay those of the level's outputs.
bool report_output_name(const ComponentCodeEntry& entry, const std::string& name) {
    entry.reported_names->push_back(name);
    return !name.empty();
}

Bits output_width(const ComponentCodeEntry& entry, const std::string& name) {
    auto found = entry.output_widths->find(name);
    if (found == entry.output_widths->end()) throw KeyError("key not found: " + name);
    return found->second;
}

// The player's switched output hands each enabled value to the script's judge at once.
void add_placed_switched_output_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const std::string enable = "enable" + decimal(entry.component_index);
    add_line("let " + enable + " = " + plain_input(entry, 1, 1, ctx), ctx);
    add_line(".input_replay[2] = U64 " + enable, ctx);
    add_line("if " + enable + " == 1 && !.halt_run {", ctx);
    add_line("    // " + to_text(component.kind), ctx);
    add_line("    let value = " + plain_input(entry, 0, component.word_size, ctx), ctx);
    add_line("    #if in_scope(check_output_switched) {", ctx);
    add_line("        var arch_output = value", ctx);
    add_line("        .level_output.output = arch_output", ctx);
    add_line("        let result = check_output_switched(Int arch_output)", ctx);
    add_line("        handle_test_result(result)", ctx);
    add_line("    } else {", ctx);
    add_line("        .level_output.output = value", ctx);
    add_line("    }", ctx);
    add_line("}", ctx);
}

// The player's switched input asks the script for a value in each enabled cycle and keeps it.
void add_placed_switched_input_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const std::string index = decimal(entry.component_index);
    const std::string enable = "enable_" + index;
    const std::string result = "result_" + index;
    const std::string type = "U" + decimal(component.word_size);
    const std::string kept = "#SIMULATION_STATE + " + decimal(get_state_index(component.memory.replay_index, 0));
    add_line("let " + enable + " = " + plain_input(entry, 0, 1, ctx), ctx);
    add_line("var " + result + " = " + type + " 0", ctx);
    if (ctx.refresh_pass) {
        add_line(result + " = load(<" + type + ">, " + kept + ")", ctx);
    } else {
        add_line("#if in_scope(get_input_switched) {", ctx);
        add_indented(ctx, [&] {
            add_line("if " + enable + " == 1 {", ctx);
            add_indented(ctx, [&] {
                add_line(result + " = " + type + " get_input_switched()", ctx);
                add_line("store(" + kept + ", " + result + ")", ctx);
            });
            add_line("}", ctx);
        });
        add_line("}", ctx);
    }
    store_value(entry, 0, result, enable, ctx);
}

}  // namespace

void add_level_input_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (component.kind == com_level_input_switched) return;
    const std::string name = get_property_name(component);
    const std::string replayed = ".input_replay[" + decimal(int64_t(component.global_input_start)) + "]";
    const std::string given = field("level_input", name);
    const int64_t bit_pins = find_pin_count(LEVEL_INPUT_BIT_PINS, component.kind);
    if (!is_live_input(entry, name, ctx)) {
        store_value(entry, 0, replayed, "", ctx);
        for (int64_t pin = 1; pin < bit_pins; ++pin) store_value(entry, pin, replayed + " >> " + decimal(pin), "", ctx);
        return;
    }
    store_value(entry, 0, bit_pins == 0 ? given : given + " & 1", "", ctx);
    for (int64_t pin = 1; pin < bit_pins; ++pin) {
        store_value(entry, pin, "(" + given + " >> " + decimal(pin) + ") & 1", "", ctx);
    }
    add_line(replayed + " = U64 " + given, ctx);
}

// Run pass only: bit i of the value is input pin i.
void add_level_output_pins_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    if (ctx.refresh_pass) return;
    const Component& component = *entry.component;
    const std::string name = get_property_name(component);
    if (!report_output_name(entry, name)) return;
    const int64_t pins = find_pin_count(LEVEL_OUTPUT_BIT_PINS, component.kind);
    const std::string type = "U" + decimal(component.word_size);
    std::string value = field("level_output", name) + " = " + type + " (" + plain_input(entry, 0, 1, ctx) + ")";
    std::string z = field("level_output", name) + "_is_z = " + get_output_z_value(component, 0, ctx);
    for (int64_t pin = 1; pin < pins; ++pin) {
        value += " | (" + type + " " + plain_input(entry, pin, 1, ctx) + " << " + decimal(pin) + ")";
        z += " || " + get_output_z_value(component, pin, ctx);
    }
    add_line(value, ctx);
    add_line(z, ctx);
}

void add_level_output_word_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    if (ctx.refresh_pass) return;
    const Component& component = *entry.component;
    const std::string name = get_property_name(component);
    if (!report_output_name(entry, name)) return;
    add_line(field("level_output", name) + " = U" + decimal(component.word_size) + " (" +
                 plain_input(entry, 0, component.word_size, ctx) + ")",
             ctx);
    add_line(field("level_output", name) + "_is_z = " + get_output_z_value(component, 0, ctx), ctx);
}

// Adds its three bits into a 3-bit number; an undriven bus pin counts as 0.
void add_level_output_counter_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    if (ctx.refresh_pass) return;
    const Component& component = *entry.component;
    const std::string name = get_property_name(component);
    if (!report_output_name(entry, name)) return;
    std::string value = field("level_output", name) + " = ";
    std::string z = field("level_output", name) + "_is_z = ";
    for (int64_t pin = 0; pin < 3; ++pin) {
        if (component.inputs.size() <= size_t(pin)) throw IndexError("com_level_output_counter has no pin " + decimal(pin));
        const std::string bit = input(component, pin, 1, true, ctx);
        value += pin == 0 ? "(U3 " + bit + ")" : " + (U3 " + bit + " << " + decimal(pin) + ")";
        z += (pin == 0 ? "" : " || ") + get_output_z_value(component.inputs[size_t(pin)].index, ctx);
    }
    add_line(value, ctx);
    add_line(z, ctx);
}

// The level's own switched output is a field of the output record; the one the player placed
// is judged by the script directly and reports no name.
void add_level_output_switched_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    if (ctx.refresh_pass) return;
    const Component& component = *entry.component;
    if (!component.is_immutable) {
        add_placed_switched_output_code(entry, ctx);
        return;
    }
    const std::string name = get_property_name(component);
    report_output_name(entry, name);
    const Bits width = output_width(entry, name);
    add_line(field("level_output", name) + " = U" + decimal(width) + " (" + plain_input(entry, 0, width, ctx) + ")",
             ctx);
    add_line(field("level_output", name) + "_is_z = " + get_output_z_value(component, 0, ctx), ctx);
    add_line(field("level_output", name) + "_enabled = " + plain_input(entry, 1, 1, ctx) + " == 1", ctx);
}

// The level's own switched input drives the script's value while enabled and tells the script
// whether it was taken.
void add_level_input_switched_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_immutable) {
        add_placed_switched_input_code(entry, ctx);
        return;
    }
    const std::string name = get_property_name(component);
    entry.reported_names->push_back(name);
    const std::string enable = "enable_" + decimal(entry.component_index);
    add_line("let " + enable + " = " + plain_input(entry, 0, 1, ctx), ctx);
    store_value(entry, 0, field("level_input", name), enable, ctx);
    add_line(field("level_input", name) + "_enabled = Bool " + enable, ctx);
}

// Lets its input bit through when the level's number is 1.
void add_level_gate_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const std::string gate = decimal(get_component_setting(*entry.component, 0));
    store_value(entry, 0, gate + " & " + plain_input(entry, 0, 1, ctx), "", ctx);
}

// Output 1 carries the level's best delay; 65535 and above mean none, and then it does not drive.
void add_level_delay_gate_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    add_level_gate_code(entry, ctx);
    const uint64_t delay = std::min(get_component_setting(*entry.component, 1), NO_BEST_DELAY);
    if (delay != NO_BEST_DELAY) {
        store_value(entry, 1, decimal(delay), "1", ctx);
        return;
    }
    store_value(entry, 1, decimal(NO_BEST_DELAY), "0", ctx);
}

void add_input_buffer_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    store_value(entry, 0, plain_input(entry, 0, entry.component->word_size, ctx), "", ctx);
}

}  // namespace korvella
