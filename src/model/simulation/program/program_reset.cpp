/*
 * Writes the program's run state, the function reset_sim, and the two records for level pins. The
 * pieces are cut in the middle of functions: add_globals_and_reset_head opens reset_sim,
 * add_reset_body fills it, and add_reset_section closes it before it opens the records. The order
 * of the calls is therefore part of the syntax. While the records are written, their field names
 * and output widths are collected and returned, so that later code uses just the fields that
 * exist.
 */
#include "model/simulation/program/program_reset.hpp"

#include <algorithm>

#include "model/core/added_texts.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/program/component_code.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {

namespace {

// set_error stores a 16-bit length at the start of the error area and the bytes from offset 2 on.
// An empty text stores the length 0 and copies nothing, which is how reset_sim clears an old
// error.
void add_run_state_functions(CodeGenContext& context) {
    context.text += "\nconst #CYCLE_PAST_FAIL = " + decimal(context.level.cycle_past_fail);
    // The length is cut to what the error area holds after its 16-bit length.
    context.text +=
        "\n"
        "def max(a: TestResult, b: TestResult) TestResult {\n"
        "    return TestResult max(U64 a, U64 b)\n"
        "}\n"
        "\n"
        "def set_error(input: String) {\n"
        "\n"
        "    let len = min(input.len(), " +
        decimal(SIMULATION_ERROR_TEXT_CAPACITY) +
        ")\n"
        "\n"
        "    store(.error_buffer, U16 len)\n"
        "\n"
        "    var i = 0\n"
        "    while i < len {\n"
        "        store(.error_buffer + i + 2, U8 input[i])\n"
        "        i += 1\n"
        "    }\n"
        "}\n"
        "\n";
}

// Leaves reset_sim open for add_reset_body. Cycle -1 means that no cycle has run, so the first one
// is number 0. Of the globals declared here, last_command_id is the one reset_sim does not touch;
// mode_run compares it with the current command to notice a new one.
void add_globals_and_reset_head(CodeGenContext& context) {
    context.text +=
        "\n"
        "var cycle = -1\n"
        "var last_command_id = U64 0\n"
        "var last_level_manual_input = U64 0\n"
        "var time_component_last = U64 0\n"
        "var stamp_cycle = U64 0\n"
        "\n"
        "def reset_sim() {\n"
        "\n"
        "    .time_component_last = U64 0\n"
        "    .stamp_cycle = U64 0\n"
        "\n"
        "    set_error(\"\")\n"
        "\n"
        "    .global_seed = Seed (get_command(ctl_test) + 1) // 0 can't be seed\n"
        "\n"
        "    .last_level_manual_input = 0\n"
        "    set_setting(sim_cycle, U64 -1)\n"
        "    set_setting(sim_short_circuit_component_id_1, U64 0)\n"
        "    set_setting(sim_short_circuit_component_id_2, U64 0)\n"
        "    set_setting(sim_test_result, U64 pass)\n"
        "    .cycle = -1\n"
        "\n"
        "  \n";
}

void add_ram_reset(const Component& ram, CodeGenContext& context) {
    const std::string id = to_text(ram.permanent_id);
    // The copy starts 2048 bytes before the data and is 4096 bytes longer than the buffer, so it
    // takes in 2048 bytes on either side. A buffer of 65536 bytes gives 69632.
    const std::string reserved = decimal((ram.buffer.size + int64_t{4096}).amount);
    const InitialDataKind init = initial_data(ram);
    if (init == ini_zeroes) context.text += "    memory_clear(#DATA_" + id + " - 2048, " + reserved + ")\n";
    // A persistent RAM in the sandbox keeps its contents across resets.
    if (init == ini_persistent && context.level.level_id == "sandbox") return;
    // A persistent RAM in a level other than the sandbox gets here too and goes back to its reset
    // data.
    context.text += "    memory_copy(#RESET_DATA_" + id + " - 2048, #DATA_" + id + " - 2048, " + reserved + ")\n";
}

void add_reset_body(const SharedAreas& areas, const std::vector<Component>& components, int64_t max_value_index,
                    CodeGenContext& context) {
    // One byte past the top and the registers' notes (cleared, they match the reset's cycle number: until a cycle
    // runs, the output caches are what shows), but never past the state area.
    const RegisterStamps stamps = register_stamps(components, max_value_index);
    const int64_t top = std::max<int64_t>(max_value_index, 0) + 1;
    // With a top index of 99 and no stamps, 100 bytes are cleared. With three stamps from base 104
    // on, the end is 104 + 24 = 128.
    const int64_t cleared = std::min(stamps.count == 0 ? top : stamps.base + 8 * stamps.count, SIMULATION_STATE_SIZE);
    context.text +=
        "    memory_clear(#SIMULATION_KEYBOARD_CHARACTER, 8192)\n"
        "    memory_clear(#SIMULATION_KEYBOARD_COORDINATE, 8192)\n"
        "    memory_clear(#SIMULATION_STATE, " +
        decimal(cleared) + ")\n";
    const auto state_base = int64_t(reinterpret_cast<uintptr_t>(areas.simulation_state));
    for (const Component& component : components) {
        if (component.kind == com_screen) {
            // Byte 16 is where the third 8-byte word of the screen's state begins. The store has
            // to follow the memory_clear of the state area above, which would wipe it out again.
            const int64_t third_word = state_base + get_state_index(component.memory.index, 16);
            context.text += "    store(Ptr " + decimal(third_word) + ", 0xfffff0)\n";
        }
        // A RAM without a buffer has no constants to reset through.
        if (component.kind == com_ram && !component.is_late_version && component.buffer.data != 0) {
            add_ram_reset(component, context);
        }
    }
}

bool declares_level_input(ComponentKind kind) {
    return kind < COMPONENT_KIND_COUNT && PROTOTYPES[kind].global_input_count != 0;
}

bool declares_level_output(ComponentKind kind) {
    return kind < COMPONENT_KIND_COUNT && PROTOTYPES[kind].global_output_count != 0;
}

void add_input_fields(const std::vector<Component>& components, LevelPinFields& fields, CodeGenContext& context) {
    for (const Component& component : components) {
        if (!declares_level_input(component.kind)) continue;
        const std::string name = get_property_name(component);
        // The first pin with a name gets the field; later ones with the same name share it, since
        // a record cannot declare a field twice. An input without a width gets no field.
        if (name.empty() || fields.input_names.contains(name) || component.word_size.amount <= 0) continue;
        context.text += "    " + name + ": U" + decimal(component.word_size.amount) + ",\n";
        fields.input_names.insert(name);
        if (component.kind == com_level_input_switched) context.text += "    " + name + "_enabled: Bool,\n";
    }
}

void add_output_fields(const std::vector<Component>& components, LevelPinFields& fields, CodeGenContext& context) {
    for (const Component& component : components) {
        if (!declares_level_output(component.kind)) continue;
        const std::string name = get_property_name(component);
        if (name.empty() || fields.output_widths.contains(name)) continue;
        // Unlike an input, an output without a width still gets a field, one bit wide. The same
        // width goes into output_widths, so the record and the code that fills it agree.
        const Bits width = component.word_size.amount <= 0 ? bits(1) : component.word_size;
        context.text += "    " + name + ": U" + decimal(width.amount) + ",\n";
        context.text += "    " + name + "_is_z: Bool,\n";
        if (component.kind == com_level_output_switched) context.text += "    " + name + "_enabled: Bool,\n";
        fields.output_widths[name] = width;
    }
}

}  // namespace

std::string check_input_numbers(const std::vector<Component>& components) {
    constexpr int64_t words = SIMULATION_INPUT_REPLAY_SIZE / 8;
    for (const Component& component : components) {
        if (!declares_level_input(component.kind)) continue;
        // A pin may take several numbers, so the end of its range is tested, not its start. A
        // range that ends exactly at the last word passes. The cast makes the sum a 64-bit one.
        if (int64_t(component.global_input_start) + PROTOTYPES[component.kind].global_input_count <= words) continue;
        // Returns at the first pin that does not fit; the message names the limit and not the pin.
        return translate(TEXT_TOO_MANY_LEVEL_INPUTS, {{"max", decimal(words)}});
    }
    return "";
}

LevelPinFields add_reset_section(const SharedAreas& areas, const std::vector<Component>& components,
                                 int64_t max_value_index, CodeGenContext& context) {
    // Filled by the two field writers below, each of which also looks in it for names already
    // taken.
    LevelPinFields fields;
    add_run_state_functions(context);
    add_globals_and_reset_head(context);
    add_reset_body(areas, components, max_value_index, context);
    context.text += "\n\n}\n\ntype Input {\n";
    add_input_fields(components, fields, context);
    context.text += "}\n\ntype Output {\n";
    add_output_fields(components, fields, context);
    context.text +=
        "}\n"
        "\n"
        "var level_input = Input {}\n"
        "var level_output = Output {}\n"
        "\n";
    return fields;
}

}  // namespace korvella
