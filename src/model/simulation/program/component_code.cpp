/*
 * Turns components, taken in solve order, into the statements of the simulation program. A table
 * built at compile time maps a component kind to the function that writes its statements.
 * add_circuit_steps walks a stretch of the order and hands each entry to add_component_code, which
 * writes the header, any level-input statements, the kind's rule and, outside the refresh pass,
 * the bus checks. The text and the per-bus counts of drivers still to come live in the shared
 * CodeGenContext, so entries have to be written in order. The small helpers in between give the
 * kind rules checked settings, input texts and stores.
 */
#include "model/simulation/program/component_code.hpp"

#include <array>

#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

struct KindRule {
    ComponentKind kind = com_none;
    ComponentRule rule = nullptr;
};

// The kinds missing here add no statements: the level inputs (served by the level-input step),
// memories (served by their ports), probes, displays without logic, customs and retired kinds.
constexpr KindRule KIND_RULES[] = {
    {com_off, add_gate_code},
    {com_on, add_gate_code},
    {com_not_bit, add_gate_code},
    {com_and_bit, add_gate_code},
    {com_and_3_bit, add_gate_code},
    {com_nand_bit, add_gate_code},
    {com_or_bit, add_gate_code},
    {com_or_3_bit, add_gate_code},
    {com_nor_bit, add_gate_code},
    {com_xor_bit, add_gate_code},
    {com_xnor_bit, add_gate_code},
    {com_switch_bit, add_switch_code},
    {com_delay_line_bit, add_delay_line_bit_code},
    {com_register_bit, add_register_bit_code},
    {com_full_adder, add_full_adder_code},
    {com_not_word, add_gate_code},
    {com_or_word, add_gate_code},
    {com_and_word, add_gate_code},
    {com_nand_word, add_gate_code},
    {com_nor_word, add_gate_code},
    {com_xor_word, add_gate_code},
    {com_xnor_word, add_gate_code},
    {com_switch_word, add_switch_code},
    {com_equal, add_arithmetic_code},
    {com_less_u, add_arithmetic_code},
    {com_less_s, add_arithmetic_code},
    {com_neg, add_arithmetic_code},
    {com_add, add_adder_code},
    {com_mul, add_arithmetic_code},
    {com_div, add_divider_code},
    {com_mod, add_divider_code},
    {com_inc, add_arithmetic_code},
    {com_lsl, add_logical_shift_code},
    {com_lsr, add_logical_shift_code},
    {com_rol, add_rotate_code},
    {com_ror, add_rotate_code},
    {com_asr, add_arithmetic_shift_code},
    {com_clz, add_count_zeros_code},
    {com_ctz, add_count_zeros_code},
    {com_counter, add_counter_code},
    {com_register_word, add_register_word_code},
    {com_register_word_config, add_register_word_code},
    {com_delay_line_word, add_delay_line_word_code},
    {com_delay_line_word_config, add_delay_line_word_code},
    {com_maker_bit_2, add_bit_maker_code},
    {com_maker_bit_4, add_bit_maker_code},
    {com_maker_bit_8, add_bit_maker_code},
    {com_splitter_bit_2, add_bit_splitter_code},
    {com_splitter_bit_4, add_bit_splitter_code},
    {com_splitter_bit_8, add_bit_splitter_code},
    {com_maker_word_2, add_word_maker_code},
    {com_maker_word_4, add_word_maker_code},
    {com_maker_word_8, add_word_maker_code},
    {com_splitter_word_2, add_word_splitter_code},
    {com_splitter_word_4, add_word_splitter_code},
    {com_splitter_word_8, add_word_splitter_code},
    {com_mux, add_mux_code},
    {com_decoder_1, add_decoder_code},
    {com_decoder_2, add_decoder_code},
    {com_decoder_3, add_decoder_code},
    {com_constant, add_constant_code},
    {com_static_value, add_static_value_code},
    {com_static_eval, add_static_eval_code},
    {com_static_indexer, add_static_indexer_code},
    {com_static_indexer_config, add_static_indexer_code},
    {com_concatenator_2, add_concatenator_code},
    {com_concatenator_4, add_concatenator_code},
    {com_concatenator_8, add_concatenator_code},
    {com_pipelined_load_port, add_pipelined_load_port_code},
    {com_load_port, add_load_port_code},
    {com_store_port, add_store_port_code},
    {com_level_output_1_pin, add_level_output_pins_code},
    {com_level_output_2_pin, add_level_output_pins_code},
    {com_level_output_3_pin, add_level_output_pins_code},
    {com_level_output_4_pin, add_level_output_pins_code},
    {com_level_output_8_pin, add_level_output_pins_code},
    {com_level_output_word, add_level_output_word_code},
    {com_cc_level_output, add_level_output_word_code},
    {com_level_output_switched, add_level_output_switched_code},
    {com_level_output_counter, add_level_output_counter_code},
    {com_level_input_switched, add_level_input_switched_code},
    {com_level_gate, add_level_gate_code},
    {com_level_delay_gate, add_level_delay_gate_code},
    {com_cc_input_buffer, add_input_buffer_code},
    {com_push_button, add_push_button_code},
    {com_halt, add_halt_code},
    {com_screen, add_screen_code},
    {com_time, add_time_code},
    {com_keyboard, add_keyboard_code},
};

// Indexed by kind. A kind listed twice above stops the build here.
constexpr std::array<ComponentRule, COMPONENT_KIND_COUNT> make_rule_table() {
    // Value-initialised, so a kind without an entry in KIND_RULES keeps a null rule, which
    // find_component_rule passes on as "writes nothing".
    std::array<ComponentRule, COMPONENT_KIND_COUNT> table{};
    for (const KindRule& entry : KIND_RULES) {
        // A throw reached during constant evaluation is a compile error, so this never runs in the
        // program. Without it the later of two entries would silently replace the earlier one.
        if (table[entry.kind] != nullptr) throw "a component kind has two rules";
        table[entry.kind] = entry.rule;
    }
    return table;
}

constexpr std::array<ComponentRule, COMPONENT_KIND_COUNT> RULES = make_rule_table();

// How many steps ahead a record is asked for. In a stretch of steps 0 to 9, step 5 asks for the
// record of step 9, and steps 6 to 9 ask for none.
constexpr size_t PREFETCH_AHEAD = 4;

// The fields the header and the pins are read from; a position outside the list is left alone.
void prefetch_record(const std::vector<Component>& components, int64_t position) {
    // A prefetch is only a hint, so a bad position is skipped quietly here; the lookup when that
    // step is written deals with it.
    if (position < 0 || position >= int64_t(components.size())) return;
    const Component& component = components[size_t(position)];
    // Only addresses are taken, so nothing is loaded and waited for. The fields are asked for one
    // by one because they may lie on different cache lines of the record.
    __builtin_prefetch(&component.kind);
    __builtin_prefetch(&component.inputs);
    __builtin_prefetch(&component.user_label);
    __builtin_prefetch(&component.word_size);
}

// The label on the header's one line.
void append_one_line(std::string& text, const std::string& label) {
    // A line break would end the comment, and the rest of the label would be read as program text.
    // Each break character becomes one space, so a "\r\n" pair leaves two.
    for (char c : label) text += c == '\r' || c == '\n' ? ' ' : c;
}

// Appends to text without a line end. Index 12, width 8, permanent id 40 and label "sum" give "//
// 12 KIND 8 40 sum", with KIND standing for the kind's name; a late version reads "8 LATE 40"
// instead.
void append_component_header(std::string& text, const Component& component, int64_t component_index) {
    text += "// ";
    append_decimal(text, component_index);
    text += ' ';
    text += kind_name_view(component.kind);
    text += ' ';
    append_decimal(text, component.word_size.amount);
    text += component.is_late_version ? " LATE " : " ";
    append_decimal(text, component.permanent_id.value);
    text += ' ';
    append_one_line(text, component.user_label);
}

bool is_level_input(ComponentKind kind) { return get_builtin_prototype(kind).global_input_count != 0; }

// After the last driver of a bus in the run pass: two drivers that disagree stop the run, and the
// bus counts as driven when any driver drove it.
void add_bus_checks(const Component& component, CodeGenContext& ctx) {
    for (const ValueStructure& output : component.outputs) {
        if (output.kind != wck_bus) continue;
        auto found = ctx.bus_infos.find(output.index);
        // Every bus output must have been counted in bus_infos beforehand; a missing entry is an
        // error, since the last driver could not be told without the count.
        if (found == ctx.bus_infos.end()) throw KeyError("key not found: " + get_id(output.index));
        BusValueInfo& info = found->second;
        // The count is tested before it is lowered, so 1 means this output is the last driver.
        // With three drivers it reads 3, 2, 1, and only the third writes the checks, when all
        // stores to the bus stand above them.
        if (info.fast_pass_uses_left == 1 && ctx.declared_values.contains(output.index)) {
            KV_CHECK(output.index.index != 0, "slot 0 names no value");
            const int64_t id = output.index.index;
            // For id 7 the text is "if vid7 > and_field_id7 {", then the halt, then "let zid7 =
            // vid7 >= and_field_id7". Once the greater case has halted, zid7 is true just when the
            // two are equal.
            add_line_of(ctx, "if vid", id, " > and_field_id", id, " {");
            add_line_of(ctx, "    halt()");
            add_line_of(ctx, "}");
            ctx.declared_z_values.insert(output.index);
            add_line_of(ctx, "let zid", id, " = vid", id, " >= and_field_id", id);
        }
        // Lowered for every bus output, even when no check was written, so that the count stays in
        // step with the drivers passed.
        info.fast_pass_uses_left -= 1;
    }
}

}  // namespace

void store_value(const ComponentCodeEntry& entry, int64_t output, std::string_view value, CodeGenContext& ctx) {
    store_output(*entry.component, entry.component_index, output, value, "", ctx);
}

// Positions count from 0. With two settings, position 2 throws an error naming the position and
// the kind instead of reading past the end.
uint64_t get_component_setting(const Component& component, size_t position) {
    if (position >= component.settings.size()) {
        throw IndexError("setting " + std::to_string(position) + " of " + to_text(component.kind) + " is missing");
    }
    return component.settings[position];
}

// Digits only, with no prefix: 4 gives "1111" and 0 gives an empty text. A negative count has to
// be refused before the cast, which would turn it into a huge length.
std::string binary_ones(Bits count) {
    if (count.amount < 0) throw RangeError("a mask of " + decimal(count) + " bits");
    return std::string(size_t(count.amount), '1');
}

std::string plain_input(const ComponentCodeEntry& entry, int64_t pin, Bits width, const CodeGenContext& ctx) {
    return input(*entry.component, pin, width, false, ctx);
}

std::string plain_input(const ComponentCodeEntry& entry, int64_t pin, int64_t width, const CodeGenContext& ctx) {
    return input(*entry.component, pin, width, false, ctx);
}

// Adds to what text already holds, which spares a rule that builds a longer expression a temporary
// string.
void append_plain_input(std::string& text, const ComponentCodeEntry& entry, int64_t pin, Bits width,
                        const CodeGenContext& ctx) {
    append_input(text, *entry.component, pin, width, false, ctx);
}

ComponentRule find_component_rule(ComponentKind kind) {
    // Checked because the kind indexes the table directly; a value past the last kind gets null,
    // like a kind without a rule.
    if (size_t(kind) >= RULES.size()) return nullptr;
    return RULES[kind];
}

std::string component_header(const Component& component, int64_t component_index) {
    std::string text{};
    append_component_header(text, component, component_index);
    return text;
}

void add_component_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    add_line("\n\n", ctx);
    // The header goes straight into ctx.text rather than through add_line, so the line is opened
    // here and its end is added by hand below.
    start_line(ctx);
    append_component_header(ctx.text, component, entry.component_index);
    ctx.text += '\n';
    // This does not exclude the rule on the next line: a kind with both gets its level-input
    // statements first.
    if (is_level_input(component.kind)) add_level_input_code(entry, ctx);
    if (ComponentRule rule = find_component_rule(component.kind)) rule(entry, ctx);
    // Must come after the rule, as the check compares values that this component's own stores may
    // still change. The refresh pass skips it and so leaves the driver counts untouched.
    if (!ctx.refresh_pass) add_bus_checks(component, ctx);
}

// Covers steps begin up to but not including end; an empty stretch writes nothing. The order must
// hold at least end entries. Text and names are appended, so successive stretches on one context
// continue each other.
void add_circuit_steps(const std::vector<Component>& components, const std::vector<int64_t>& order, size_t begin,
                       size_t end, const InputPropertyNames& input_property_names, const OutputWidths& output_widths,
                       std::vector<std::string>& reported_names, CodeGenContext& ctx) {
    for (size_t step = begin; step < end; ++step) {
        // The solve order jumps about the list: ask for a later record while this one is written.
        if (step + PREFETCH_AHEAD < end) prefetch_record(components, order[step + PREFETCH_AHEAD]);
        const int64_t component_index = order[step];
        const Component& component = get_list_entry(components, component_index);
        // The entry only points at the caller's objects and lasts for this one step, so a rule
        // must not keep its address.
        const ComponentCodeEntry entry{&components,           &component,     component_index,
                                       &input_property_names, &output_widths, &reported_names};
        add_component_code(entry, ctx);
    }
}

}  // namespace korvella
