/*
 * Pins the program text that the component rules and the generation loop write, as text and
 * without compiling it. Hand-made components with fixed slots go into a small scenario and a
 * context, are written once as a refresh pass and once as a fast pass, and are compared with a
 * golden document or with literals. The tests after that run whole component lists through
 * add_circuit_code and look at headers, declared values, bus counts, replayed inputs, reported
 * names and errors. The last group builds one large board and requires a pass cut into slices to
 * give the same result as an uncut one. The context carries text, declarations and bus counts from
 * pass to pass, so the order of passes matters and tests clear the text between them.
 */
#include "model/simulation/program/component_code.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/program/component_code_rules.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {
namespace {

// Slots of the hand-made components, far apart so every text names its own.
constexpr int64_t EARLY_INPUTS = 1000;
// Pins advance by SLOT_STEP, so early inputs sit at 1000, 1016, 1032 and so on. Thirteen of them
// fit before the late inputs begin, since 1000 + 12 * 16 = 1192.
constexpr int64_t LATE_INPUTS = 1200;
constexpr int64_t OUTPUTS = 2000;
constexpr int64_t MEMORY = 3000;
constexpr int64_t CACHE = 3400;
constexpr int64_t SLOT_STEP = 16;
constexpr int64_t MEMORY_ID = 77;
// Has to match make_scenario, which puts a placeholder at 0, the early half at 1, the late half or
// another placeholder at 2, and the memory at 3.
constexpr int64_t MEMORY_POSITION = 3;
constexpr int64_t BUFFER_ADDRESS = 0x100000;

// The allocation has at least the size of one bit even when the width is zero or negative, while
// word_size keeps the width as given. State and replay share one slot, so these values do not show
// which of the two a rule reads; the memory slots of make_component do differ.
ValueStructure value_at(int64_t index, Bits width, bool bus) {
    ValueStructure value{};
    value.kind = bus ? wck_bus : wck_normal;
    value.index = Allocation{index, to_bytes(max(width, bits(1))), bus};
    value.replay_index = value.index;
    value.word_size = width;
    value.input_count = 1;
    return value;
}

// A compile-time pin: only the width of its wire counts.
ValueStructure constant_pin(Bits width) {
    ValueStructure value{};
    value.word_size = width;
    return value;
}

// One component kind in one setting: its rule's text is pinned for both passes.
struct KindCase {
    // Also the title of the case's golden sections, so a renamed case no longer finds its expected
    // text. kind_cases reads the end of the name as well: "big-endian", "without memory" and
    // "sandbox" change other fields.
    std::string name{};
    ComponentKind kind = com_none;
    int64_t word_size = 8;
    std::vector<uint64_t> settings{};
    std::string label{};
    bool immutable = false;
    std::string custom_string{};
    // Applied from the first pin on; pins past the end of the list keep the width their prototype
    // gives them.
    std::vector<int64_t> input_widths{};  // widths of the input wires, where they differ from the pins'
    // Settings of the linked memory, not of the component. state_bytes reads the second one as the
    // depth of a pipelined load port, so the list needs at least two entries for that kind.
    std::vector<uint64_t> memory_settings{0, 0, 0};
    bool little_endian = true;
    bool linked = true;
    std::string level_id{};
};

// solve_order holds positions in components, not ids. Position 0 is an empty placeholder and never
// appears in the order.
struct Scenario {
    std::vector<Component> components{};
    std::vector<int64_t> solve_order{};
};

// A pipelined load port keeps depth + 1 entries, each one byte larger than its word. With 16 bits
// and a depth of 2 that is (2 + 1) * (2 + 1) = 9 bytes. Other kinds take the size from their
// prototype, or the size of their word where the prototype says it varies.
Bytes state_bytes(const Prototype& prototype, const Component& component, const KindCase& c) {
    if (component.kind == com_pipelined_load_port) {
        const int64_t depth = int64_t(c.memory_settings.at(1));
        return bytes((to_bytes(component.word_size).amount + 1) * (depth + 1));
    }
    if (prototype.state_size == MEM_VARIABLE_WIDTH) return to_bytes(component.word_size);
    return prototype.state_size;
}

// Builds one half of a component. The early half has the early inputs and the outputs, the late
// half only the late inputs. Both halves get the same id and the same MEMORY slots, which is what
// ties them together as one component with shared state.
Component make_component(const KindCase& c, bool late) {
    const Prototype& prototype = get_builtin_prototype(c.kind);
    Component component{};
    component.kind = c.kind;
    component.word_size = bits(c.word_size);
    component.permanent_id = PermanentId{5000 + int64_t(c.kind)};
    // The settings must be in place before the loop over the pins, because proto_word_size takes
    // them into account for the pin widths.
    component.settings = c.settings;
    component.user_label = c.label;
    component.is_immutable = c.immutable;
    component.custom_string = c.custom_string;
    component.is_late_version = late;
    // These positions fit make_scenario, where the early half is at 1 and the late half at 2. A
    // caller that places the halves elsewhere has to overwrite them, as every_kind_board does.
    component.other_version = late ? 1 : 2;
    component.global_input_start = 5;
    const std::vector<Pin>& inputs = late ? prototype.late_input_pins : prototype.early_input_pins;
    for (size_t pin = 0; pin < inputs.size(); ++pin) {
        Bits width = proto_word_size(inputs[pin], component.word_size, component.settings);
        if (pin < c.input_widths.size()) width = bits(c.input_widths[pin]);
        const int64_t base = late ? LATE_INPUTS : EARLY_INPUTS;
        // The slot follows the pin number, so a constant pin leaves a gap instead of moving the
        // pins after it.
        component.inputs.push_back(inputs[pin].kind == pin_constant
                                       ? constant_pin(width)
                                       : value_at(base + SLOT_STEP * int64_t(pin), width, false));
    }
    if (!late) {
        for (size_t pin = 0; pin < prototype.output_pins.size(); ++pin) {
            const Pin& output = prototype.output_pins[pin];
            if (output.kind == pin_constant) {
                component.outputs.push_back(constant_pin(component.word_size));
                continue;
            }
            const Bits width = get_output_word_size(c.kind, uint16_t(pin), component.word_size);
            // An output that can be undriven becomes a bus value; make_context later counts the
            // writers of those.
            component.outputs.push_back(
                value_at(OUTPUTS + SLOT_STEP * int64_t(pin), width, output.kind == pin_z_output));
        }
    }
    const Bytes memory_size = state_bytes(prototype, component, c);
    if (memory_size.amount > 0) {
        component.memory.index = Allocation{MEMORY, memory_size, false};
        // The replay copy of the state has slots of its own, so the text shows whether a rule
        // reads MEMORY or CACHE. A kind without state leaves component.memory at its defaults.
        component.memory.replay_index = Allocation{CACHE, memory_size, false};
        component.memory.word_size = component.word_size;
    }
    // The link is set whatever the kind is; only a case with linked switched off goes without it.
    if (c.linked) component.linked_components.push_back(LinkedComponent{PermanentId{MEMORY_ID}});
    return component;
}

Component make_memory(const KindCase& c) {
    Component memory{};
    memory.kind = com_ram;
    memory.permanent_id = PermanentId{MEMORY_ID};
    memory.settings = c.memory_settings;
    // The three addresses are made-up numbers with no bytes behind them. They differ, so that a
    // text containing one of them shows which it took.
    memory.buffer = Buffer{bytes(256), c.little_endian, BUFFER_ADDRESS, BUFFER_ADDRESS * 2, BUFFER_ADDRESS * 3};
    memory.buffer_info.size = bytes(256);
    memory.buffer_info.is_little_endian = c.little_endian;
    return memory;
}

Scenario make_scenario(const KindCase& c) {
    Scenario scenario{};
    scenario.components.push_back(Component{});
    scenario.components.push_back(make_component(c, false));
    scenario.solve_order.push_back(1);
    const Prototype& prototype = get_builtin_prototype(c.kind);
    // The placeholder keeps the memory at position 3 for kinds without late inputs. It is left out
    // of the solve order, so nothing is written for it.
    scenario.components.push_back(Component{});
    if (!prototype.late_input_pins.empty()) {
        scenario.components[2] = make_component(c, true);
        scenario.solve_order.push_back(2);
    }
    scenario.components.push_back(make_memory(c));
    return scenario;
}

std::shared_ptr<const IdIndexMap> positions_by_id(std::initializer_list<std::pair<PermanentId, int64_t>> entries) {
    auto positions = std::make_shared<IdIndexMap>();
    for (const auto& [id, position] : entries) set_key(*positions, id, position);
    return positions;
}

// Prepares the context as it has to be before the first pass: the order, the level, the position
// of the memory, and one expected use for each write to a bus. The declared values are left to
// write_pass.
CodeGenContext make_context(const Scenario& scenario, const KindCase& c) {
    CodeGenContext ctx{};
    ctx.solve_order = scenario.solve_order;
    ctx.level.level_id = c.level_id;
    ctx.component_index_by_id = positions_by_id({{PermanentId{MEMORY_ID}, MEMORY_POSITION}});
    for (int64_t position : scenario.solve_order) {
        for (const ValueStructure& output : scenario.components[size_t(position)].outputs) {
            // Keyed by allocation, so two outputs on the same slots add up to a count of 2. The
            // fast pass uses up one per writer, and the golden test expects 0 at its end.
            if (output.kind == wck_bus) ctx.bus_infos[output.index].fast_pass_uses_left += 1;
        }
    }
    return ctx;
}

// Names are given in the form the rules derive from labels: "Pin" becomes pin, and "Out Bits"
// would be out_bits, which neither table contains.
const InputPropertyNames INPUT_NAMES = {"pin", "input"};
const OutputWidths OUTPUT_WIDTHS = {{"pin", bits(8)}, {"output", bits(8)}};

// One pass over the scenario; in the fast pass every input is a value an earlier component wrote.
std::string write_pass(const Scenario& scenario, bool refresh, CodeGenContext& ctx,
                       std::vector<std::string>& names) {
    ctx.refresh_pass = refresh;
    // Declarations belong to a single pass. Left over from the previous one, they would let a rule
    // refer to a local value that this pass never wrote.
    ctx.declared_values.clear();
    ctx.declared_z_values.clear();
    ctx.indent = refresh ? 4 : 12;
    if (!refresh) {
        for (int64_t position : scenario.solve_order) {
            for (const ValueStructure& input : scenario.components[size_t(position)].inputs) {
                // The component stands alone here, so nothing before it declares its inputs.
                // Without this the fast text would read them as the constant 0 instead of names
                // such as vid1000.
                ctx.declared_values.insert(input.index);
            }
        }
    }
    // ctx.text grows over both passes; the start position cuts out what this pass added.
    const size_t start = ctx.text.size();
    for (int64_t position : scenario.solve_order) {
        const Component component = scenario.components[size_t(position)];
        const ComponentCodeEntry entry{&scenario.components, &component, position, &INPUT_NAMES, &OUTPUT_WIDTHS, &names};
        add_component_code(entry, ctx);
    }
    return ctx.text.substr(start);
}

// The rows fill KindCase by position, so a new field belongs at its end or the rows change
// meaning. Several kinds appear more than once to cover widths and settings where their text
// differs, for instance 63 and 64 bits for com_add.
std::vector<KindCase> kind_cases() {
    // A value may be wider than its component on purpose: com_constant with 300 in 8 bits must be
    // masked, and 300 & 255 leaves 44.
    std::vector<KindCase> cases = {
        {"com_off", com_off, 1},
        {"com_on", com_on, 1},
        {"com_not_bit", com_not_bit, 1},
        {"com_and_bit", com_and_bit, 1},
        {"com_and_3_bit", com_and_3_bit, 1},
        {"com_nand_bit", com_nand_bit, 1},
        {"com_or_bit", com_or_bit, 1},
        {"com_or_3_bit", com_or_3_bit, 1},
        {"com_nor_bit", com_nor_bit, 1},
        {"com_xor_bit", com_xor_bit, 1},
        {"com_xnor_bit", com_xnor_bit, 1},
        {"com_switch_bit", com_switch_bit, 1},
        {"com_delay_line_bit", com_delay_line_bit, 1},
        {"com_register_bit", com_register_bit, 1},
        {"com_full_adder", com_full_adder, 1},
        {"com_not_word", com_not_word},
        {"com_or_word", com_or_word},
        {"com_and_word", com_and_word},
        {"com_nand_word", com_nand_word},
        {"com_nor_word", com_nor_word},
        {"com_xor_word", com_xor_word},
        {"com_xnor_word", com_xnor_word},
        {"com_switch_word", com_switch_word},
        {"com_equal", com_equal},
        {"com_less_u", com_less_u},
        {"com_less_s", com_less_s},
        {"com_neg", com_neg},
        {"com_add", com_add},
        {"com_add 63 bits", com_add, 63},
        {"com_add 64 bits", com_add, 64},
        {"com_mul", com_mul},
        {"com_div", com_div},
        {"com_mod", com_mod},
        {"com_inc", com_inc},
        {"com_lsl", com_lsl},
        {"com_lsl 12 bits", com_lsl, 12},
        {"com_lsr 40 bits", com_lsr, 40},
        {"com_rol", com_rol},
        {"com_ror", com_ror},
        {"com_asr", com_asr},
        {"com_asr 64 bits", com_asr, 64},
        {"com_clz", com_clz},
        {"com_clz 64 bits", com_clz, 64},
        {"com_ctz", com_ctz},
        {"com_counter", com_counter},
        {"com_counter 64 bits", com_counter, 64},
        {"com_register_word", com_register_word},
        {"com_register_word_config", com_register_word_config},
        {"com_delay_line_word", com_delay_line_word},
        {"com_delay_line_word_config", com_delay_line_word_config},
        {"com_maker_bit_2", com_maker_bit_2, 2},
        {"com_maker_bit_4", com_maker_bit_4, 4},
        {"com_maker_bit_8", com_maker_bit_8, 8},
        {"com_splitter_bit_2", com_splitter_bit_2, 2},
        {"com_splitter_bit_4", com_splitter_bit_4, 4},
        {"com_splitter_bit_8", com_splitter_bit_8, 8},
        {"com_maker_word_2 16 bits", com_maker_word_2, 16},
        {"com_maker_word_4 32 bits", com_maker_word_4, 32},
        {"com_maker_word_8 64 bits", com_maker_word_8, 64},
        {"com_maker_word_8 12 bits", com_maker_word_8, 12},
        {"com_splitter_word_2 8 bits", com_splitter_word_2, 8},
        {"com_splitter_word_4 4 bits", com_splitter_word_4, 4},
        {"com_splitter_word_8 1 bit", com_splitter_word_8, 1},
        {"com_mux", com_mux},
        {"com_decoder_1", com_decoder_1, 1},
        {"com_decoder_2", com_decoder_2, 2},
        {"com_decoder_3", com_decoder_3, 3},
        {"com_constant 300 in 8 bits", com_constant, 8, {300}},
        {"com_static_value", com_static_value, 12},
        {"com_static_value with two settings", com_static_value, 12, {5, 9}},
        {"com_static_value of -1", com_static_value, 12, {uint64_t(-1)}},
        {"com_static_eval of -3", com_static_eval, -3},
        {"com_static_indexer offset 3", com_static_indexer, 8, {3}, "", false, "", {16}},
        {"com_static_indexer offset -3", com_static_indexer, 8, {uint64_t(-3)}, "", false, "", {16}},
        {"com_static_indexer offset 100", com_static_indexer, 8, {100}, "", false, "", {16}},
        {"com_static_indexer_config", com_static_indexer_config, 8, {}, "", false, "", {16, 8, 200}},
        {"com_concatenator_2", com_concatenator_2, 64, {}, "", false, "", {1, 63}},
        {"com_concatenator_4", com_concatenator_4, 24, {}, "", false, "", {8, 4, 4, 8}},
        {"com_concatenator_8", com_concatenator_8, 16, {}, "", false, "", {2, 2, 2, 2, 2, 2, 2, 2}},
        {"com_load_port", com_load_port, 16},
        {"com_load_port big-endian", com_load_port, 16},
        {"com_load_port without memory", com_load_port, 16},
        {"com_pipelined_load_port", com_pipelined_load_port, 16},
        {"com_store_port", com_store_port, 16},
        {"com_store_port big-endian", com_store_port, 16},
        {"com_store_port 8 bits", com_store_port, 8},
        {"com_level_output_1_pin", com_level_output_1_pin, 1, {}, "Pin"},
        {"com_level_output_2_pin", com_level_output_2_pin, 2, {}, "Out Bits"},
        {"com_level_output_3_pin", com_level_output_3_pin, 3, {}, "Pin"},
        {"com_level_output_4_pin", com_level_output_4_pin, 4, {}, "Pin"},
        {"com_level_output_8_pin", com_level_output_8_pin, 8, {}, "Pin"},
        {"com_level_output_8_pin unlabelled", com_level_output_8_pin, 8},
        {"com_level_output_word", com_level_output_word, 8, {}, "Pin"},
        {"com_cc_level_output", com_cc_level_output, 8, {}, "Pin"},
        {"com_level_output_counter", com_level_output_counter, 3, {}, "Pin"},
        {"com_level_output_switched of the level", com_level_output_switched, 8, {}, "", true},
        {"com_level_output_switched placed", com_level_output_switched, 8},
        {"com_level_input_1_pin", com_level_input_1_pin, 1, {}, "Pin"},
        {"com_level_input_word", com_level_input_word, 8, {}, "Pin"},
        {"com_level_input_word unlabelled", com_level_input_word, 8},
        {"com_level_input_2_pin", com_level_input_2_pin, 2, {}, "Pin"},
        {"com_level_input_3_pin", com_level_input_3_pin, 3, {}, "Pin"},
        {"com_level_input_4_pin", com_level_input_4_pin, 4, {}, "Pin"},
        {"com_cc_input", com_cc_input, 8, {}, "Pin"},
        {"com_cc_level_input", com_cc_level_input, 8, {}, "Pin"},
        {"com_verilog_input", com_verilog_input, 8, {}, "Pin"},
        {"com_level_input_switched of the level", com_level_input_switched, 8, {}, "", true},
        {"com_level_input_switched placed", com_level_input_switched, 8},
        {"com_level_gate", com_level_gate, 1, {1}},
        {"com_level_delay_gate", com_level_delay_gate, 1, {1, 65534}},
        {"com_level_delay_gate without delay", com_level_delay_gate, 1, {0, 70000}},
        {"com_cc_input_buffer", com_cc_input_buffer, 8},
        {"com_push_button", com_push_button, 1, {12}},
        {"com_push_button outside its area", com_push_button, 1, {8192}},
        {"com_halt", com_halt, 1, {}, "", false, "Stop `here` now"},
        {"com_screen", com_screen, 8},
        {"com_time", com_time, 64},
        {"com_time in the sandbox", com_time, 64},
        {"com_keyboard", com_keyboard, 8, {0}},
        {"com_keyboard coordinates", com_keyboard, 8, {1}},
        {"com_probe_wire_bit", com_probe_wire_bit, 1, {}, "probe\nwith a line feed"},
        {"com_ram", com_ram, 8},
    };
    // Sets the fields that lie behind input_widths in KindCase, which the rows would otherwise
    // reach only by spelling out the fields before them. Three rules go by the end of the name,
    // the pipelined load port by its kind; its depth of 2 leads to the 9 bytes in state_bytes.
    for (KindCase& c : cases) {
        if (c.name.ends_with("big-endian")) c.little_endian = false;
        if (c.name.ends_with("without memory")) c.linked = false;
        if (c.kind == com_pipelined_load_port) c.memory_settings = {1, 2, 0};
        if (c.name.ends_with("sandbox")) c.level_id = "sandbox";
    }
    return cases;
}

std::string golden_path() { return COMPONENT_CODE_GOLDEN; }

std::string read_file(const std::string& path) {
    // Opened in binary mode so that line ends reach the comparison unchanged. A file that cannot
    // be opened yields an empty string, and the golden test then fails at its first title.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Splits the golden document into its sections, keyed by their title lines.
std::map<std::string, std::string> sections_of(const std::string& document) {
    std::map<std::string, std::string> sections;
    std::string title;
    size_t pos = 0;
    while (pos < document.size()) {
        size_t end = document.find('\n', pos);
        if (end == std::string::npos) end = document.size();
        const std::string line = document.substr(pos, end - pos);
        if (line.starts_with("=== ")) {
            title = line.substr(4);
            // Creates the section even if no line follows. A case that reports no names has such
            // an empty section, and it must count in the size comparison. Two cases with the same
            // name would share one section, their texts joined.
            sections[title];
        } else {
            sections[title] += line + "\n";
        }
        pos = end + 1;
    }
    return sections;
}

TEST(ComponentCode, EveryKindHasOneRuleOrNone) {
    // An exact list rather than a minimum: the comparison below fails when a listed kind gains a
    // rule and also when an unlisted kind lacks one. A new component kind therefore needs either a
    // rule or an entry here.
    const std::vector<ComponentKind> without_rule = {
        com_none, com_custom, com_level_input_1_pin, com_level_input_word, com_level_input_2_pin,
        com_level_input_3_pin, com_level_input_4_pin, com_cc_input, com_cc_level_input, com_verilog_input,
        com_cc_output, com_verilog_output, com_probe_wire_asm, com_probe_wire_bit, com_probe_wire_word,
        com_probe_memory_bit, com_probe_memory_word, com_segment_display, com_ram, com_deleted_1, com_deleted_2,
        com_deleted_3, com_deleted_7, com_deleted_8, com_deleted_9, com_deleted_10, com_deleted_11, com_deleted_12,
        com_deleted_13, com_deleted_14, com_deleted_15, com_deleted_16, com_deleted_17, com_deleted_18,
        com_deleted_19, com_deleted_20,
    };
    for (int number = 0; number < COMPONENT_KIND_COUNT; ++number) {
        const auto kind = ComponentKind(number);
        SCOPED_TRACE(to_text(kind));
        const bool none = std::find(without_rule.begin(), without_rule.end(), kind) != without_rule.end();
        EXPECT_EQ(find_component_rule(kind) == nullptr, none);
    }
    // A number that belongs to no kind has to give nullptr as well.
    EXPECT_EQ(find_component_rule(ComponentKind(200)), nullptr);
}

// The text of every kind in both passes, against the golden document. With
// KORVELLA_UPDATE_GOLDEN set the document is rewritten instead; review the diff.
TEST(ComponentCode, GoldenTextPerKindAndPass) {
    std::string document;
    for (const KindCase& c : kind_cases()) {
        SCOPED_TRACE(c.name);
        const Scenario scenario = make_scenario(c);
        // One context serves both passes of a case, the refresh pass first, so anything that pass
        // leaves behind would show up in the fast text.
        CodeGenContext ctx = make_context(scenario, c);
        std::vector<std::string> names;
        document += "=== " + c.name + " refresh\n" + write_pass(scenario, true, ctx, names);
        // The names section is to hold what the fast pass reports, without entries from the
        // refresh pass.
        names.clear();
        document += "=== " + c.name + " fast\n" + write_pass(scenario, false, ctx, names);
        document += "=== " + c.name + " names\n";
        // The brackets make an empty name visible as [] and keep a name from being taken for a
        // title line.
        for (const std::string& name : names) document += "[" + name + "]\n";
        for (const auto& [allocation, info] : ctx.bus_infos) EXPECT_EQ(info.fast_pass_uses_left, 0) << c.name;
    }
    if (std::getenv("KORVELLA_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden_path(), std::ios::binary) << document;
        // Reported as skipped, since a run that has just written its own expectation has checked
        // nothing.
        GTEST_SKIP() << "rewrote " << golden_path();
    }
    const std::map<std::string, std::string> expected = sections_of(read_file(golden_path()));
    const std::map<std::string, std::string> actual = sections_of(document);
    // Walks the sections just produced, which finds new and changed ones. Golden sections that no
    // case produces any more are caught only by the size comparison after the loop.
    for (const auto& [title, text] : actual) {
        SCOPED_TRACE(title);
        auto found = expected.find(title);
        ASSERT_NE(found, expected.end());
        EXPECT_EQ(text, found->second);
    }
    EXPECT_EQ(actual.size(), expected.size());
}

// Whole statement texts of a few components, each produced by its kind's rule alone and pinned exactly.
struct ExampleCase {
    KindCase kind_case{};
    bool refresh = false;
    std::string expected{};
};

TEST(ComponentCode, WritesTheTextsOfTheWorkedExamples) {
    // In the store port example the address is masked with 255 because the memory has 256 bytes. A
    // 16-bit store at address 255 writes offsets 255 and 256, so the second statement puts the
    // bytes from 256 on back to zero. In the two-pin output, pin 0 gives bit 0 and pin 1 is
    // shifted left by 1.
    const ExampleCase examples[] = {
        {{"", com_level_output_2_pin, 2, {}, "Out Bits"}, false,
         ".level_output.out_bits = U2 ((U1 vid1000)) | (U2 (U1 vid1016) << 1)\n"
         ".level_output.out_bits_is_z = false || false\n"},
        {{"", com_level_gate, 1, {1}}, false, "var vid2000 = U1 1 & (U1 vid1000)\n"},
        {{"", com_constant, 8, {300}}, false, "var vid2000 = U8 ( 300 & 0b11111111)\n"},
        {{"", com_store_port, 16}, false,
         "if Bool (U1 vid1000) {\n"
         "    store(#DATA_77 + Int ((U32 vid1016) & 255), (U16 vid1032))\n\n"
         "    store(#DATA_77 + 256, U16 0)\n\n"
         "}\n"},
    };
    for (const ExampleCase& example : examples) {
        SCOPED_TRACE(to_text(example.kind_case.kind));
        const Scenario scenario = make_scenario(example.kind_case);
        CodeGenContext ctx = make_context(scenario, example.kind_case);
        ctx.refresh_pass = example.refresh;
        // Only the inputs of the early half at position 1 are declared, as that is the only
        // component written here.
        for (const ValueStructure& input : scenario.components[1].inputs) ctx.declared_values.insert(input.index);
        std::vector<std::string> names;
        const ComponentCodeEntry entry{&scenario.components, &scenario.components[1], 1, &INPUT_NAMES, &OUTPUT_WIDTHS,
                                       &names};
        // Calls the rule directly, past the generation loop, so the expected texts contain no
        // header comment and no blank lines around it.
        find_component_rule(example.kind_case.kind)(entry, ctx);
        EXPECT_EQ(ctx.text, example.expected);
    }
}

// --- The generation loop ---

Component bit_gate(ComponentKind kind, int64_t in0, int64_t in1, int64_t out, bool bus = false) {
    // Makes a two-input gate of one bit on the given slots. The slots are what connects gates: one
    // gate's out number used as another's in number makes the second read the first. The gates
    // share one id, which is enough for kinds that are not looked up by it.
    Component gate{};
    gate.kind = kind;
    gate.word_size = bits(1);
    gate.permanent_id = PermanentId{4421};
    gate.inputs = {value_at(in0, bits(1), false), value_at(in1, bits(1), false)};
    gate.outputs = {value_at(out, bits(1), bus)};
    return gate;
}

TEST(AddCircuitCode, EmptySolveOrderWritesNothing) {
    CodeGenContext ctx{};
    EXPECT_TRUE(add_circuit_code({Component{}}, true, {}, {}, ctx).empty());
    EXPECT_EQ(ctx.text, "");
    // The pass flag is set even when there is nothing to write.
    EXPECT_TRUE(ctx.refresh_pass);
}

TEST(AddCircuitCode, HeaderCommentsStayOnOneLine) {
    Component late = bit_gate(com_register_bit, 300, 310, 320);
    late.is_late_version = true;
    late.user_label = "my label";
    // The parts are the position, the kind, the width, LATE for a late half, the id and the label.
    EXPECT_EQ(component_header(late, 12), "// 12 com_register_bit 1 LATE 4421 my label");
    Component probe{};
    probe.kind = com_probe_wire_bit;
    probe.word_size = bits(1);
    probe.permanent_id = PermanentId{9};
    probe.user_label = "two\r\nlines";
    // The carriage return and the line feed become one space each, hence two spaces. A line feed
    // left in the label would end the comment, and the rest of the label would become program
    // text.
    EXPECT_EQ(component_header(probe, 3), "// 3 com_probe_wire_bit 1 9 two  lines");
}

TEST(AddCircuitCode, KindWithoutRuleGetsBlankLinesAndHeader) {
    Component probe{};
    probe.kind = com_probe_wire_bit;
    probe.word_size = bits(1);
    probe.permanent_id = PermanentId{9};
    probe.inputs = {value_at(300, bits(1), false)};
    CodeGenContext ctx{};
    ctx.solve_order = {1};
    ctx.indent = 4;
    add_circuit_code({Component{}, probe}, false, {}, {}, ctx);
    // The first line holds only the indentation of 4, and the header ends in a space because the
    // label is empty.
    EXPECT_EQ(ctx.text, "    \n\n\n    // 1 com_probe_wire_bit 1 9 \n");
}

TEST(AddCircuitCode, LaterPassesStartWithoutLocalValues) {
    CodeGenContext ctx{};
    ctx.solve_order = {1, 2};
    const std::vector<Component> components = {Component{}, bit_gate(com_and_bit, 300, 310, 320),
                                               bit_gate(com_or_bit, 320, 320, 330)};
    add_circuit_code(components, false, {}, {}, ctx);
    // Gate 1 has written vid320 earlier in the same pass, so gate 2 can name it.
    EXPECT_NE(ctx.text.find("var vid330 = U1 (U1 vid320) | (U1 vid320)"), std::string::npos);
    ctx.text.clear();
    ctx.solve_order = {2};
    add_circuit_code(components, false, {}, {}, ctx);
    // With only gate 2 in the order, nothing in this pass declares slot 320. It must read as 0,
    // although the pass before did declare it; the name would refer to a variable the new text
    // does not contain.
    EXPECT_NE(ctx.text.find("var vid330 = U1 (U1 0) | (U1 0)"), std::string::npos);
}

// Two switches on one bus: the check follows the second writer only, and the bus's count runs out.
TEST(AddCircuitCode, BusCheckFollowsTheLastWriterInTheFastPassOnly) {
    Component first = bit_gate(com_switch_bit, 300, 310, 400, true);
    Component second = bit_gate(com_switch_bit, 320, 330, 400, true);
    Component reader = bit_gate(com_and_bit, 400, 400, 410);
    const std::vector<Component> components = {Component{}, first, second, reader};
    CodeGenContext ctx{};
    ctx.solve_order = {1, 2, 3};
    // Set by hand to the number of writers, which the loop relies on to tell which write to the
    // bus is the last.
    ctx.bus_infos[first.outputs[0].index].fast_pass_uses_left = 2;
    add_circuit_code(components, true, {}, {}, ctx);
    // The refresh pass writes no check and must leave the count alone, or the fast pass after it
    // would take the first switch for the last writer.
    EXPECT_EQ(ctx.text.find("halt()"), std::string::npos);
    EXPECT_EQ(ctx.bus_infos[first.outputs[0].index].fast_pass_uses_left, 2);
    ctx.text.clear();
    add_circuit_code(components, false, {}, {}, ctx);
    EXPECT_EQ(ctx.bus_infos[first.outputs[0].index].fast_pass_uses_left, 0);
    const std::string check = "if vid400 > and_field_id400 {\n    halt()\n}\nlet zid400 = vid400 >= and_field_id400\n";
    const size_t at = ctx.text.find(check);
    ASSERT_NE(at, std::string::npos);
    // Found once and not again: the first switch, with one use still left, must not write the
    // check. The two comparisons below place it after the second switch and before the reader,
    // which can then use zid400.
    EXPECT_EQ(ctx.text.find(check, at + 1), std::string::npos);
    EXPECT_LT(at, ctx.text.find("// 3 com_and_bit"));
    EXPECT_GT(at, ctx.text.find("// 2 com_switch_bit"));
}

// Level inputs read the script's record only when it has their field, in the run pass, outside foundries.
TEST(AddCircuitCode, LevelInputsReplayUnlessLive) {
    Component input{};
    input.kind = com_level_input_word;
    input.word_size = bits(8);
    input.user_label = "A";
    input.global_input_start = 7;
    input.outputs = {value_at(300, bits(8), false)};
    const std::vector<Component> components = {Component{}, input};
    // Builds a fresh context for each combination, so neither text nor declarations of one reach
    // the next.
    const auto fast_text = [&](const InputPropertyNames& names, LevelKind level_kind) {
        CodeGenContext ctx{};
        ctx.solve_order = {1};
        ctx.level.kind = level_kind;
        add_circuit_code(components, false, names, {}, ctx);
        return ctx.text;
    };
    // A live input is also written to replay word 7, its global_input_start, and that is the word
    // the replayed form reads back. The texts are compared at their end because the header comment
    // comes before them.
    const std::string live = "var vid300 = U8 .level_input.a\n.input_replay[7] = U64 .level_input.a\n";
    const std::string replayed = "var vid300 = U8 .input_replay[7]\n";
    EXPECT_TRUE(fast_text({"a"}, LevelKind::misc).ends_with(live));
    EXPECT_TRUE(fast_text({"b"}, LevelKind::misc).ends_with(replayed));
    EXPECT_TRUE(fast_text({"a"}, LevelKind::foundry).ends_with(replayed));
    CodeGenContext refresh{};
    refresh.solve_order = {1};
    add_circuit_code(components, true, {"a"}, {}, refresh);
    // The refresh pass reads the replay word even though the script has the field a, so it shows
    // the value that was recorded instead of asking the script again.
    EXPECT_TRUE(refresh.text.ends_with("let value_id300 = .input_replay[7]\nstore(#SIMULATION_STATE + 300, U8 (value_id300))\n"));
}

// Level-pin rules report their names in the order their statements were written, in the fast pass.
TEST(AddCircuitCode, ReturnsTheReportedNamesOfTheFastPass) {
    Component named{};
    named.kind = com_level_output_1_pin;
    named.word_size = bits(1);
    named.user_label = "Done";
    named.inputs = {value_at(300, bits(1), false)};
    Component unnamed = named;
    unnamed.user_label = "";
    const std::vector<Component> components = {Component{}, named, unnamed, named};
    CodeGenContext ctx{};
    ctx.solve_order = {1, 2, 3};
    // The refresh pass writes statements for the same pins but reports no names.
    EXPECT_TRUE(add_circuit_code(components, true, {}, {{"done", bits(1)}}, ctx).empty());
    // One entry per written output: the missing label gives an empty string, and the repeated
    // label is not merged. A caller can thus recognise unnamed and duplicate pins from the list.
    EXPECT_EQ(add_circuit_code(components, false, {}, {{"done", bits(1)}}, ctx),
              (std::vector<std::string>{"done", "", "done"}));
}

TEST(AddCircuitCode, ErrorsEndTheGeneration) {
    CodeGenContext ctx{};
    ctx.solve_order = {5};
    // Position 5 lies outside a list of one component.
    EXPECT_THROW(add_circuit_code({Component{}}, true, {}, {}, ctx), IndexError);

    Component late = bit_gate(com_register_bit, 300, 310, 320);
    late.is_late_version = true;
    late.other_version = 1;
    Component early = late;
    early.is_late_version = false;
    early.memory = {};
    // The late half finds the register's state through its early half at position 1. With no
    // allocation there it has nowhere to store, and that must raise an error instead of producing
    // text.
    early.memory.index = NO_ALLOC;
    ctx.solve_order = {2};
    EXPECT_THROW(add_circuit_code({Component{}, early, late}, false, {}, {}, ctx), InternalError);

    Component port{};
    port.kind = com_store_port;
    port.word_size = bits(8);
    port.inputs.assign(5, value_at(300, bits(8), false));
    port.linked_components = {LinkedComponent{PermanentId{12}}};
    ctx.solve_order = {1};
    // Written as try and catch because the message is checked too: it has to name id 12, for which
    // the context has no position.
    try {
        add_circuit_code({Component{}, port}, false, {}, {}, ctx);
        FAIL() << "no error for a memory the table lacks";
    } catch (const KeyError& error) {
        EXPECT_STREQ(error.what(), "key not found: 12");
    }
}

// --- Passes in slices ---

// Every kind case on one board, each part on slots of its own. Inputs read the first output of parts before
// and after them in the solve order, and switches share buses with drivers far apart, so that slices read what
// slices before them declared. With `bare_port`, every second load port is on a memory without bytes and so
// stores nothing, which the walk before the slices does not foresee.
struct Board {
    std::vector<Component> components{};
    std::vector<int64_t> order{};
};

// Positions 0 to 2 of a board hold the placeholder, this memory and the memory without bytes. The
// parts start at 3, which is why the loops below begin there.
constexpr int64_t BOARD_MEMORY = 1;
// Much larger than the highest slot make_component uses, so parts cannot overlap. The first output
// of the part at position 5 moves from 2000 to 502000.
constexpr int64_t BOARD_SLOTS = 100'000;

Allocation shifted(Allocation allocation, int64_t part) {
    // NO_ALLOC and index 0 stand for values without slots and must stay as they are; shifted, they
    // would look like real allocations.
    if (allocation != NO_ALLOC && allocation.index != 0) allocation.index += BOARD_SLOTS * part;
    return allocation;
}

void shift_slots(Component& component, int64_t part) {
    // Input and output values keep one slot for state and replay. The memory has two different
    // ones, so those are shifted separately below.
    for (ValueStructure& value : component.inputs) value.index = value.replay_index = shifted(value.index, part);
    for (ValueStructure& value : component.outputs) value.index = value.replay_index = shifted(value.index, part);
    component.memory.index = shifted(component.memory.index, part);
    component.memory.replay_index = shifted(component.memory.replay_index, part);
}

// The steps build on each other: parts are placed first, then inputs are wired to outputs, then
// switches are moved onto shared buses, and last the load ports are relinked. board_context counts
// bus writers from the outputs, so it must be called on the finished board.
Board every_kind_board(int64_t copies, bool bare_port) {
    Board board{};
    board.components = {Component{}, make_memory(kind_cases().front())};
    // A copy of the memory under the next id but with an empty buffer; it is the target of the
    // ports moved by bare_port.
    Component bare = board.components[BOARD_MEMORY];
    bare.permanent_id = PermanentId{MEMORY_ID + 1};
    bare.buffer = Buffer{};
    board.components.push_back(bare);
    for (int64_t copy = 0; copy < copies; ++copy) {
        for (const KindCase& c : kind_cases()) {
            if (c.kind == com_ram) continue;
            const auto early = int64_t(board.components.size());
            board.components.push_back(make_component(c, false));
            shift_slots(board.components.back(), early);
            board.order.push_back(early);
            if (get_builtin_prototype(c.kind).late_input_pins.empty()) continue;
            Component late = make_component(c, true);
            // Shifted by the position of the early half, not its own, so that both halves still
            // meet in the same memory slots.
            shift_slots(late, early);
            // Replaces the positions 1 and 2 from make_component, which hold only for a scenario.
            late.other_version = early;
            board.components[size_t(early)].other_version = early + 1;
            board.components.push_back(late);
            board.order.push_back(early + 1);
        }
    }
    const auto parts = int64_t(board.components.size());
    for (int64_t i = 3; i < parts; ++i) {
        Component& component = board.components[size_t(i)];
        for (size_t pin = 0; pin < component.inputs.size(); ++pin) {
            // Spreads the sources over the board in a repeatable way. With 103 components, pin 1
            // of component 10 reads from (70 + 13) % 100 + 3 = 86, well after it in the list.
            const Component& source = board.components[size_t((i * 7 + int64_t(pin) * 13) % (parts - 3) + 3)];
            // Inputs without a slot stay as they are, and so do those whose source has no output,
            // such as a late half.
            if (component.inputs[pin].index.index == 0 || source.outputs.empty()) continue;
            if (source.outputs[0].index.index == 0) continue;
            component.inputs[pin] = source.outputs[0];
        }
    }
    // Each switch also drives the bus of a switch a third of the board further on.
    std::vector<int64_t> switches{};
    for (int64_t i = 3; i < parts; ++i) {
        if (board.components[size_t(i)].kind == com_switch_word) switches.push_back(i);
    }
    // Three copies give three switches and a distance of 1. The first takes the second's bus, then
    // the second takes the third's, so the second and third end up writing to the same one. With
    // fewer than three copies the distance is 0 and nothing changes.
    for (size_t k = 0; k + switches.size() / 3 < switches.size(); ++k) {
        board.components[size_t(switches[k])].outputs[0] =
            board.components[size_t(switches[k + switches.size() / 3])].outputs[0];
    }
    bool second = false;
    for (Component& component : board.components) {
        // Ports without a link are passed over. That leaves two load ports per copy, so three
        // copies have six, and the second, fourth and sixth are moved to the memory without bytes.
        if (!bare_port || component.kind != com_load_port || component.linked_components.empty()) continue;
        if (second) component.linked_components = {LinkedComponent{PermanentId{MEMORY_ID + 1}}};
        second = !second;
    }
    return board;
}

CodeGenContext board_context(const Board& board) {
    CodeGenContext ctx{};
    ctx.solve_order = board.order;
    ctx.component_index_by_id =
        positions_by_id({{PermanentId{MEMORY_ID}, BOARD_MEMORY}, {PermanentId{MEMORY_ID + 1}, BOARD_MEMORY + 1}});
    for (int64_t position : board.order) {
        for (const ValueStructure& output : board.components[size_t(position)].outputs) {
            // Switches that were put on one bus add to the same entry here, so the last of them
            // can be recognised even when another slice writes the earlier one.
            if (output.kind == wck_bus) ctx.bus_infos[output.index].fast_pass_uses_left += 1;
        }
    }
    return ctx;
}

// Both passes as the run modes write them, then what the context holds after them: the names, the buses,
// and which values a later reader finds declared.
std::string both_passes(const Board& board, const std::vector<size_t>& cuts) {
    // The same context goes through the refresh pass and then the fast pass, so state wrongly left
    // by a slice in the first would also show in the second.
    CodeGenContext ctx = board_context(board);
    ctx.indent = 4;
    std::vector<std::string> names =
        add_circuit_code_in_slices(board.components, true, INPUT_NAMES, OUTPUT_WIDTHS, cuts, ctx);
    ctx.indent = 12;
    for (const std::string& name :
         add_circuit_code_in_slices(board.components, false, INPUT_NAMES, OUTPUT_WIDTHS, cuts, ctx)) {
        names.push_back(name);
    }
    std::string after = "\n=== names:";
    for (const std::string& name : names) after += " [" + name + "]";
    after += "\n=== declared:";
    for (const Component& component : board.components) {
        for (const ValueStructure& value : component.outputs) {
            // Two characters per output: vz when value and driven state are both declared, v- for
            // the value alone and -- for neither.
            after += ctx.declared_values.contains(value.index) ? 'v' : '-';
            after += ctx.declared_z_values.contains(value.index) ? 'z' : '-';
        }
    }
    after += "\n=== buses:";
    for (const Component& component : board.components) {
        for (const ValueStructure& value : component.outputs) {
            // Looked up with find, since indexing would add entries while the result is being
            // described. Walking the components rather than the map gives the buses a fixed order.
            auto found = ctx.bus_infos.find(value.index);
            if (found == ctx.bus_infos.end()) continue;
            // Shows the uses left and adds an s where the slow path was seen, so a bus with none
            // left and that mark reads 0s.
            after +=
                " " + std::to_string(found->second.fast_pass_uses_left) + (found->second.slow_path_seen ? "s" : "");
        }
    }
    return ctx.text + after;
}

TEST(AddCircuitCode, SlicesWriteWhatOneThreadWrites) {
    for (const bool bare_port : {false, true}) {
        SCOPED_TRACE(bare_port ? "with a port that stores nothing" : "as foreseen");
        const Board board = every_kind_board(3, bare_port);
        const size_t entries = board.order.size();
        // Makes sure that the fixed cuts below, up to 200, lie inside the board.
        ASSERT_GT(entries, 300u);
        // No cuts means a single slice, the reference for the comparisons that follow.
        const std::string one_thread = both_passes(board, {});
        std::vector<size_t> every_step{};
        for (size_t step = 1; step < entries; ++step) every_step.push_back(step);
        // The sets go from a lone first or last entry, over neighbouring cuts that leave slices of
        // one entry, to a cut at every step, where nothing a component needs can come from its own
        // slice.
        const std::vector<std::vector<size_t>> cut_sets = {
            {1},
            {entries - 1},
            {entries / 2},
            circuit_cuts(entries, 3),
            circuit_cuts(entries, 8),
            {5, 6, 7, 200},
            every_step,
        };
        for (const std::vector<size_t>& cuts : cut_sets) {
            SCOPED_TRACE(cuts.size());
            EXPECT_EQ(both_passes(board, cuts), one_thread);
        }
        // Cuts out of order are no cuts.
        EXPECT_EQ(both_passes(board, {10, 5}), one_thread);
        // Cuts at the two ends would make empty slices; the result must be the same as without
        // them.
        EXPECT_EQ(both_passes(board, {0, entries}), one_thread);
    }
}

// Cut k of n slices lies at entries * k / n, rounded down. Ten entries on four threads make eight
// slices, and 10 * 1 / 8 = 1, 10 * 4 / 8 = 5 and 10 * 7 / 8 = 8 match the expected list.
TEST(AddCircuitCode, SlicesAreCutEvenlyAndOnlyForLargePasses) {
    EXPECT_EQ(circuit_cuts(10, 1), std::vector<size_t>{});
    // Two slices a thread, no more than the entries.
    EXPECT_EQ(circuit_cuts(10, 4), (std::vector<size_t>{1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(circuit_cuts(3, 8), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(circuit_cuts(0, 8), std::vector<size_t>{});
    // With a thread count of 0 the function chooses for itself: 100 entries stay whole, and a
    // million get at most 15 cuts, which is 16 slices.
    EXPECT_EQ(circuit_cuts(100, 0), std::vector<size_t>{});
    EXPECT_LE(circuit_cuts(1'000'000, 0).size(), 15u);
}

// A rule that fails in a slice fails the pass as on one thread: the first failure in solve order wins.
TEST(AddCircuitCode, SlicesFailWithTheFirstErrorInSolveOrder) {
    Board board = every_kind_board(3, false);
    const size_t entries = board.order.size();
    // Replaces the component at a step of the solve order with one that has no settings, so its
    // rule fails on setting 0. The changes stay on the board and add up over the calls.
    const auto fail_at = [&](size_t step, ComponentKind kind) {
        Component& component = board.components[size_t(board.order[step])];
        component = make_component({"", kind, 1, {}}, false);
        shift_slots(component, board.order[step]);
    };
    const auto error_of = [&](const std::vector<size_t>& cuts) {
        // The context is rebuilt for each attempt, because a failed pass may leave it half changed
        // and the replaced components alter the bus counts.
        CodeGenContext ctx = board_context(board);
        try {
            add_circuit_code_in_slices(board.components, false, INPUT_NAMES, OUTPUT_WIDTHS, cuts, ctx);
        } catch (const IndexError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    fail_at(entries - 2, com_level_gate);
    // The only failure sits just before the end, so it is reported after almost the whole board
    // has been written.
    EXPECT_EQ(error_of({}), "setting 0 of com_level_gate is missing");
    // Two failures side by side with different messages. The result must name com_constant, which
    // comes first in the order, whichever slice fails first in time.
    fail_at(entries / 2, com_constant);
    fail_at(entries / 2 + 1, com_push_button);
    const std::string one_thread = error_of({});
    EXPECT_EQ(one_thread, "setting 0 of com_constant is missing");
    // A cut at entries / 2 + 1 separates the two failing components into neighbouring slices,
    // while a cut at entries / 2 puts both at the start of the same one.
    for (const std::vector<size_t>& cuts :
         {circuit_cuts(entries, 4), circuit_cuts(entries, 24), std::vector<size_t>{entries / 2 + 1},
          std::vector<size_t>{entries / 2}}) {
        EXPECT_EQ(error_of(cuts), one_thread);
    }
}

}  // namespace
}  // namespace korvella
