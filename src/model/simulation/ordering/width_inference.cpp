/*
 * Works out how many bits wide each component is from the nets it reads, and each net from the
 * pins that drive it. The two jobs depend on each other along the evaluation order: a net's width
 * must be set before its readers are sized, and a driver's computed width must be stored before
 * its net is set. A compile-time table gives a component kind its sizing rule, and the rules read
 * inputs through the nets. One sizing function works on the full component records, the other on
 * the compact solve facts; both return the width without storing it, while a net's width is
 * written in place.
 */
#include "model/simulation/ordering/width_inference.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "model/core/errors.hpp"
#include "model/isa_spec/expression_eval.hpp"
#include "model/isa_spec/expression_parser.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

namespace {

// The number ending a maker or concatenator rule is how many inputs it reads; for a splitter it is
// the divisor of the single input's width. sr_none must stay first, because zeroed table entries
// rely on it being 0.
enum SizeRule : uint8_t {
    sr_none,
    sr_first,       // in(0)
    sr_second,      // in(1)
    sr_max_of_two,  // max(in(0), in(1))
    sr_mux,         // max(in(1), in(2))
    sr_maker_2,
    sr_maker_4,
    sr_maker_8,
    sr_splitter_2,
    sr_splitter_4,
    sr_splitter_8,
    sr_concatenator_2,
    sr_concatenator_4,
    sr_concatenator_8,
    sr_first_or_zero,   // max(0, in(0))
    sr_static_indexer,  // min(max(0, in(1)), 2048)
    sr_fixed_8,
    sr_early_version,  // in(0) for the early version, the early version's width for the late copy
    sr_static_eval,
};

struct KindRule {
    ComponentKind kind = com_none;
    SizeRule rule = sr_none;
};

// clang-format off
constexpr std::array<KindRule, 43> KIND_RULES = {{
    {com_not_word, sr_first}, {com_neg, sr_first}, {com_inc, sr_first}, {com_clz, sr_first}, {com_ctz, sr_first},
    {com_probe_wire_word, sr_first}, {com_cc_input_buffer, sr_first},
    {com_switch_word, sr_second},
    {com_or_word, sr_max_of_two}, {com_and_word, sr_max_of_two}, {com_nand_word, sr_max_of_two},
    {com_nor_word, sr_max_of_two}, {com_xor_word, sr_max_of_two}, {com_xnor_word, sr_max_of_two},
    {com_lsl, sr_max_of_two}, {com_lsr, sr_max_of_two}, {com_equal, sr_max_of_two}, {com_less_u, sr_max_of_two},
    {com_less_s, sr_max_of_two}, {com_add, sr_max_of_two}, {com_mul, sr_max_of_two}, {com_div, sr_max_of_two},
    {com_mod, sr_max_of_two}, {com_asr, sr_max_of_two}, {com_rol, sr_max_of_two}, {com_ror, sr_max_of_two},
    {com_mux, sr_mux},
    {com_maker_word_2, sr_maker_2}, {com_maker_word_4, sr_maker_4}, {com_maker_word_8, sr_maker_8},
    {com_splitter_word_2, sr_splitter_2}, {com_splitter_word_4, sr_splitter_4}, {com_splitter_word_8, sr_splitter_8},
    {com_concatenator_2, sr_concatenator_2}, {com_concatenator_4, sr_concatenator_4},
    {com_concatenator_8, sr_concatenator_8},
    {com_cc_output, sr_first_or_zero}, {com_verilog_output, sr_first_or_zero},
    {com_static_indexer_config, sr_static_indexer},
    {com_cc_input, sr_fixed_8},
    {com_register_word_config, sr_early_version}, {com_delay_line_word_config, sr_early_version},
    {com_static_eval, sr_static_eval},
}};

// Inferred whatever their word size; every other kind only when it is AUTO_SIZE.
constexpr std::array<ComponentKind, 8> ALWAYS_INFERRED = {
    com_concatenator_2, com_concatenator_4, com_concatenator_8, com_static_eval, com_static_indexer_config,
    com_register_word_config, com_delay_line_word_config, com_cc_output};
// clang-format on

// Kinds without a row keep the width they were given.
constexpr std::array<SizeRule, COMPONENT_KIND_COUNT> SIZE_RULES = [] {
    // Value-initialised, so every entry starts as sr_none before the rows are written over it.
    std::array<SizeRule, COMPONENT_KIND_COUNT> rules{};
    // If a kind had two rows, the later would win; a kind beyond the table stops the build, since
    // this runs as a constant expression.
    for (const KindRule& row : KIND_RULES) rules[row.kind] = row.rule;
    return rules;
}();

// A kind past the table's end gets sr_none, so its width is kept and nothing is read out of
// bounds.
SizeRule rule_of(ComponentKind kind) { return kind < COMPONENT_KIND_COUNT ? SIZE_RULES[kind] : sr_none; }

bool always_inferred(ComponentKind kind) {
    return std::find(ALWAYS_INFERRED.begin(), ALWAYS_INFERRED.end(), kind) != ALWAYS_INFERRED.end();
}

// The inputs of the component being sized, read through the nets on its pins.
struct SizeInputs {
    // A view into the run's input lists, and below it a reference to the nets: neither may outlive
    // the state it was made from, and widths are read as they stand at that moment.
    std::span<const int64_t> input_clusters;
    const std::vector<Cluster>& clusters;
};

// The net must already have its width: the ordering loop emits a net's step before it releases the
// readers of that net, which keeps this true for components sized in step order.
Bits input_size(const SizeInputs& inputs, int64_t pin) {
    check_index(pin, inputs.input_clusters.size(), "input pin");
    const int64_t cluster = inputs.input_clusters[static_cast<size_t>(pin)];
    check_index(cluster, inputs.clusters.size(), "cluster");
    return inputs.clusters[static_cast<size_t>(cluster)].word_size;
}

// Takes the pins in pairs, so `count` must be even and at least 2: with 4 it compares pins 0 and
// 1, then 2 and 3.
Bits largest_input(const SizeInputs& inputs, int64_t count) {
    Bits largest = max(input_size(inputs, 0), input_size(inputs, 1));
    for (int64_t pair = 2; pair < count; pair += 2) {
        largest = max(largest, max(input_size(inputs, pair), input_size(inputs, pair + 1)));
    }
    return largest;
}

// Of AUTO_SIZE inputs a maker is AUTO_SIZE itself; scaling the sentinel would overflow.
Bits maker_size(const SizeInputs& inputs, int64_t count) {
    // Each input gets the room of the widest one: widths 8 and 5 with a count of 2 give 16, not
    // 13.
    const Bits largest = largest_input(inputs, count);
    return largest == AUTO_SIZE ? AUTO_SIZE : largest * count;
}

// Unlike a maker, adds up the inputs' own widths: 8 and 5 give 13. A negative width counts as 0,
// so it cannot shrink the total.
Bits concatenated_size(const SizeInputs& inputs, int64_t count) {
    Bits total{0};
    for (int64_t pin = 0; pin < count; ++pin) total = total + max(bits(0), input_size(inputs, pin));
    return total;
}

std::string replace_all(std::string text, char letter, const std::string& value) {
    std::string replaced{};
    for (char c : text) {
        if (c == letter)
            replaced += value;
        else
            replaced += c;
    }
    return replaced;
}

// The player's expression over the two input widths; 0 when it is no expression or cannot be evaluated.
int64_t static_eval_value(const std::string& text, Bits a, Bits b) {
    // Substituted digits contain neither letter, so the second pass cannot alter what the first
    // put in: "A+B" with widths 8 and 4 becomes "8+4".
    const std::string source =
        replace_all(replace_all(text, 'A', std::to_string(a.amount)), 'B', std::to_string(b.amount));
    StreamSlice stream = new_stream_slice(source, false);
    const ReadResult<ExpRef> read = get_expression(stream, {});
    if (!read.value) return 0;
    const ReadResult<uint64_t> value = eval(read.value, {}, NO_ADDRESS, 0);
    if (!value.error.empty()) return 0;
    // The cast comes before the clamp so that a wrapped unsigned result counts as negative: 3 - 5
    // gives -2 instead of the upper limit.
    return std::clamp(static_cast<int64_t>(value.value), -STATIC_EVAL_LIMIT, STATIC_EVAL_LIMIT);
}

Bits static_eval_size(Component& component, const SizeInputs& inputs) {
    const int64_t value = static_eval_value(component.custom_string, input_size(inputs, 0), input_size(inputs, 1));
    // Sizing also stores the value in the component's settings, a negative one as its two's
    // complement bits. This write is why the function needs the component itself and not just its
    // solve facts.
    component.settings = {static_cast<uint64_t>(value)};
    return bits(value);
}

// Every rule but the static evaluator's reads the inputs alone; the early version of a late copy is sized by its
// first input like the others.
Bits input_rule_size(SizeRule rule, const SizeInputs& inputs, Bits width) {
    switch (rule) {
    case sr_none: return width;
    case sr_first: return input_size(inputs, 0);
    case sr_second: return input_size(inputs, 1);
    case sr_max_of_two: return max(input_size(inputs, 0), input_size(inputs, 1));
    case sr_mux: return max(input_size(inputs, 1), input_size(inputs, 2));
    case sr_maker_2: return maker_size(inputs, 2);
    case sr_maker_4: return maker_size(inputs, 4);
    case sr_maker_8: return maker_size(inputs, 8);
    // Adding the divisor less one rounds the division up, so no input bit is lost: a width of 9
    // gives 5 here, then 3 and 2 for the two wider splitters.
    case sr_splitter_2: return (input_size(inputs, 0) + 1) / 2;
    case sr_splitter_4: return (input_size(inputs, 0) + 3) / 4;
    case sr_splitter_8: return (input_size(inputs, 0) + 7) / 8;
    case sr_concatenator_2: return concatenated_size(inputs, 2);
    case sr_concatenator_4: return concatenated_size(inputs, 4);
    case sr_concatenator_8: return concatenated_size(inputs, 8);
    case sr_first_or_zero: return max(bits(0), input_size(inputs, 0));
    case sr_static_indexer: return min(max(bits(0), input_size(inputs, 1)), bits(STATIC_EVAL_LIMIT));
    case sr_fixed_8: return bits(8);
    case sr_early_version: return input_size(inputs, 0);
    // Both callers handle this rule before they get here, because it needs the component's
    // expression text.
    case sr_static_eval: internal_fault("a static evaluator is sized with its component");
    }
    internal_fault("unknown size rule");
}

// The width of the component's early version, as settled so far.
template <typename Records>
Bits early_version_width(const Records& records, int64_t other_version) {
    // The early version must be sized first. The ready test ensures that order by holding a late
    // copy back until its early version has been taken.
    check_index(other_version, records.size(), "component");
    return records[static_cast<size_t>(other_version)].computed_word_size;
}

Bits rule_size(std::vector<Component>& components, Component& component, const SizeInputs& inputs, Bits width) {
    const SizeRule rule = rule_of(component.kind);
    if (rule == sr_static_eval) return static_eval_size(component, inputs);
    if (rule == sr_early_version && component.is_late_version) {
        return early_version_width(components, component.other_version);
    }
    return input_rule_size(rule, inputs, width);
}

// A given width normally wins over the rule: a com_not_word set to 16 stays 16, whereas a
// com_concatenator_2 set to 16 is still recomputed from its inputs.
bool is_inferred(ComponentKind kind, Bits width) { return always_inferred(kind) || width == AUTO_SIZE; }

}  // namespace

Bits pin_width(const Pin& pin, Bits width, const std::vector<uint64_t>& settings) {
    const bool scales =
        pin.word_size == VARIABLE_WIDTH2 || pin.word_size == VARIABLE_WIDTH4 || pin.word_size == VARIABLE_WIDTH8;
    // Caught before the multiplication, since a scaled sentinel would no longer compare equal to
    // AUTO_SIZE.
    if (scales && width == AUTO_SIZE) return AUTO_SIZE;
    return proto_word_size(pin, width, settings);
}

// The widest driving pin decides: drivers of 8 and 16 bits make a 16-bit net. A net without
// drivers stays AUTO_SIZE. Computed widths come from the solve facts, so each driver's must have
// been stored there beforehand.
void set_cluster_width(OrderingState& state, int64_t cluster_index) {
    Bits width = AUTO_SIZE;
    for (const ClusterPin& pin : cluster_pins(state, cluster_at(state, cluster_index))) {
        if (pin.is_input) continue;
        check_index(pin.component_index, state.solve_facts.size(), "component");
        const auto driver = static_cast<size_t>(pin.component_index);
        const SolveFacts& facts = state.solve_facts[driver];
        const std::vector<Pin>& outputs = catalogue_entry(facts.kind).output_pins;
        check_index(pin.pin_index, outputs.size(), "output pin");
        // Only a pin whose width is a setting reads the settings in the component.
        width = max(width, pin_width(outputs[static_cast<size_t>(pin.pin_index)], facts.computed_word_size,
                                     state.components[driver].settings));
    }
    cluster_at(state, cluster_index).word_size = width;
}

Bits infer_size(std::vector<Component>& components, const IndexLists& input_clusters,
                const std::vector<Cluster>& clusters, int64_t index, Bits width) {
    check_index(index, components.size(), "component");
    check_index(index, list_count(input_clusters), "component");
    Component& component = components[static_cast<size_t>(index)];
    Bits size = width;
    if (is_inferred(component.kind, width)) {
        const SizeInputs inputs{list_at(input_clusters, static_cast<size_t>(index)), clusters};
        size = rule_size(components, component, inputs, width);
    }
    // The kind's limits apply to given widths as well as to inferred ones.
    return get_clamped_word_size(component.kind, size, false);
}

Bits infer_solved_size(OrderingState& state, int64_t index) {
    check_index(index, state.solve_facts.size(), "component");
    check_index(index, list_count(state.input_clusters), "component");
    const SolveFacts& facts = state.solve_facts[static_cast<size_t>(index)];
    const SizeRule rule = rule_of(facts.kind);
    if (rule == sr_static_eval) {
        // Takes the full-record path because the expression and the settings live in the
        // component; the early return keeps this rule away from input_rule_size, which faults on
        // it.
        return infer_size(state.components, state.input_clusters, state.clusters, index, facts.word_size);
    }
    Bits size = facts.word_size;
    if (is_inferred(facts.kind, size)) {
        const SizeInputs inputs{list_at(state.input_clusters, static_cast<size_t>(index)), state.clusters};
        // A late copy takes its early version's computed width from the solve facts here, not from
        // the component list, so that record must be up to date.
        size = rule == sr_early_version && facts.is_late_version
                   ? early_version_width(state.solve_facts, facts.other_version)
                   : input_rule_size(rule, inputs, size);
    }
    return get_clamped_word_size(facts.kind, size, false);
}

}  // namespace korvella
