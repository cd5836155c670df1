/*
 * Builds two constant tables: component kind to prototype, and module name to module text. The
 * small builders at the top each make one port, parameter or prototype shape, and make_prototypes
 * combines them into one list of pairs. That list is spread into an array indexed by kind, from
 * which get_prototype answers with a copy. The module texts take a separate path: their line ends
 * are converted once while the name table is filled, and find_builtin_module looks names up there.
 * Each table is a function-local static, so the first call builds it and later calls share the
 * result.
 */
#include "model/exports/verilog/verilog_prototypes.hpp"

#include <array>
#include <initializer_list>

#include "model/exports/verilog/verilog_builtin_texts.hpp"

namespace korvella::verilog {

namespace {

using Kind = ComponentKind;

// Leaves the width of each port at its default, which the modules pair with a WORD_WIDTH
// parameter; a port of another width needs one of the builders below.
std::vector<verilog_port> ports(std::initializer_list<const char*> names) {
    std::vector<verilog_port> result;
    for (const char* name : names) result.push_back({name, false});
    return result;
}

// An omitted port still takes up its place in the list, so the positions of the pins after it do
// not shift. com_static_indexer_config depends on this: its OUTPUT_WIDTH refers to input 1, the
// omitted size.
verilog_port omitted(const char* name) { return {name, true}; }

// For a port whose width is the same whatever WORD_WIDTH is, such as the 8-bit output of
// KR_MakerBit.
verilog_port bits(const char* name, int64_t count) { return {.name = name, .width = vpw_bits, .bits = count}; }

// Needed for control pins beside word-wide ones: the select of KR_Mux stays one bit while in0 and
// in1 follow WORD_WIDTH.
verilog_port bit(const char* name) { return bits(name, 1); }

std::vector<verilog_port> bit_ports(std::initializer_list<const char*> names) {
    std::vector<verilog_port> result;
    for (const char* name : names) result.push_back(bit(name));
    return result;
}

// The inputs of a word maker of `count` parts, each WORD_WIDTH / count bits.
std::vector<verilog_port> parts(std::initializer_list<const char*> names) {
    // The length of the name list is itself the divisor, so the list has to name all parts of the
    // word: four names with a WORD_WIDTH of 32 mean 8 bits each.
    std::vector<verilog_port> result;
    for (const char* name : names)
        result.push_back({.name = name, .width = vpw_word_part, .bits = int64_t(names.size())});
    return result;
}

// The mirror image of parts(): a splitter's input spans `count` words, so WORD_WIDTH is there the
// width of one output, while for a word maker it is the width of the whole output. With a count of
// 4 and a WORD_WIDTH of 8 the input has 32 bits.
verilog_port words(const char* name, int64_t count) { return {.name = name, .width = vpw_words, .bits = count}; }

// The parameter named here has to appear in the parameter list of the same prototype, as
// "INPUT_WIDTH" does for KR_StaticIndexer; the port holds just the name, not a width.
verilog_port parameter_wide(const char* name, const char* parameter) {
    return {.name = name, .width = vpw_parameter, .parameter = parameter};
}

verilog_param fixed(const char* name, const char* value) { return {.name = name, .kind = vpk_fixed, .value = value}; }

// Carries no value, only the kind: the number depends on the component, and this table is shared
// by all components of a kind.
verilog_param word_width() { return {.name = "WORD_WIDTH", .kind = vpk_word_width}; }

// `input` counts from 0 over the prototype's inputs, omitted ones included.
verilog_param width_of_input(const char* name, int64_t input) {
    return {.name = name, .kind = vpk_input_width, .input_index = input};
}

verilog_param label() { return {.name = "NAME", .kind = vpk_user_label}; }

// The other prototype builders end here, and is_io keeps its default. The vectors come by value so
// that temporaries can be moved into the result. The designators have to stay in the order in
// which verilog_prototype declares its members.
verilog_prototype module(const char* name, std::vector<verilog_port> inputs, std::vector<verilog_port> outputs,
                         std::vector<verilog_param> parameters, bool needs_clock = false) {
    return {.needs_clock = needs_clock,
            .module_name = name,
            .inputs = std::move(inputs),
            .outputs = std::move(outputs),
            .parameters = std::move(parameters)};
}

// Fits clocked modules whose one output has the default width. com_register_bit calls module()
// itself because its output is a fixed single bit and it takes no parameters.
verilog_prototype clocked(const char* name, std::vector<verilog_port> inputs, std::vector<verilog_param> parameters) {
    return module(name, std::move(inputs), ports({"out"}), std::move(parameters), true);
}

// Uses the same modules as word() with WORD_WIDTH pinned to 1: com_and_bit and com_and_word both
// become KR_And, so a change to such a module's ports has to be made in both rows.
verilog_prototype one_bit(const char* name, std::initializer_list<const char*> inputs) {
    return module(name, ports(inputs), ports({"out"}), {fixed("WORD_WIDTH", "1")});
}

verilog_prototype word(const char* name, std::initializer_list<const char*> inputs) {
    return module(name, ports(inputs), ports({"out"}), {word_width()});
}

// Gives each input a width parameter of its own, since the inputs may differ in width, and lets
// the output be their sum: inputs of 8 and 24 bits give an output of 32.
verilog_prototype concatenator(const char* name, std::initializer_list<const char*> inputs) {
    // Eight names set the limit: the loop below indexes this array by input, so a longer input
    // list needs more names here first.
    static const char* const WIDTH_NAMES[] = {"IN0_WIDTH", "IN1_WIDTH", "IN2_WIDTH", "IN3_WIDTH",
                                              "IN4_WIDTH", "IN5_WIDTH", "IN6_WIDTH", "IN7_WIDTH"};
    std::vector<verilog_param> widths;
    // Hides the ports() builder for the rest of this function.
    std::vector<verilog_port> ports;
    for (size_t k = 0; k < inputs.size(); ++k) {
        // The parameter and the port must use the same WIDTH_NAMES entry, as the name is all that
        // links them: in1 is IN1_WIDTH wide, and IN1_WIDTH is the width of input 1.
        widths.push_back(width_of_input(WIDTH_NAMES[k], int64_t(k)));
        ports.push_back(parameter_wide(inputs.begin()[k], WIDTH_NAMES[k]));
    }
    return module(name, ports, {{.name = "out", .width = vpw_input_sum}}, widths);
}

// A word operation whose output is one bit.
verilog_prototype comparison(const char* name) {
    // WORD_WIDTH sizes the two operands; the result is declared with bit() so that it does not
    // grow with them.
    return module(name, ports({"in0", "in1"}), {bit("out")}, {word_width()});
}

// Has no module name, as add_io turns these kinds into ports of the module; is_io alone marks the
// prototype as present.
const verilog_prototype IO_PORT{.is_io = true};

// clang-format off
std::vector<std::pair<Kind, verilog_prototype>> make_prototypes() {
    // Names no setting index, unlike the value of com_constant, which points at setting 0.
    // com_static_value and com_static_eval share it, both with WORD_WIDTH fixed at 64.
    const verilog_param last_setting_or_width{.name = "value", .kind = vpk_setting_or_width};
    return {
        {com_off, module("KR_Constant", {}, ports({"out"}), {fixed("WORD_WIDTH", "1"), fixed("value", "0")})},
        {com_on, module("KR_Constant", {}, ports({"out"}), {fixed("WORD_WIDTH", "1"), fixed("value", "1")})},
        {com_not_bit, one_bit("KR_Not", {"in"})},
        {com_and_bit, one_bit("KR_And", {"in0", "in1"})},
        {com_and_3_bit, one_bit("KR_And3", {"in0", "in1", "in2"})},
        {com_nand_bit, one_bit("KR_Nand", {"in0", "in1"})},
        {com_or_bit, one_bit("KR_Or", {"in0", "in1"})},
        {com_or_3_bit, one_bit("KR_Or3", {"in0", "in1", "in2"})},
        {com_nor_bit, one_bit("KR_Nor", {"in0", "in1"})},
        {com_xor_bit, one_bit("KR_Xor", {"in0", "in1"})},
        {com_xnor_bit, one_bit("KR_Xnor", {"in0", "in1"})},
        {com_switch_bit, module("KR_Switch", {bit("enable"), {"in"}}, ports({"out"}), {fixed("WORD_WIDTH", "1")})},
        {com_delay_line_bit, clocked("KR_DelayLine", ports({"in"}), {fixed("WORD_WIDTH", "1")})},
        {com_register_bit, module("KR_BitMemory", bit_ports({"save", "in"}), {bit("out")}, {}, true)},
        {com_full_adder, module("KR_Add", {bit("cin"), {"in0"}, {"in1"}}, {{"out"}, bit("cout")}, {fixed("WORD_WIDTH", "1")})},
        {com_maker_bit_8, module("KR_MakerBit", bit_ports({"in0", "in1", "in2", "in3", "in4", "in5", "in6", "in7"}), {bits("out", 8)}, {})},
        {com_splitter_bit_8, module("KR_SplitterBit", {bits("in", 8)}, bit_ports({"out0", "out1", "out2", "out3", "out4", "out5", "out6", "out7"}), {})},
        {com_not_word, word("KR_Not", {"in"})},
        {com_or_word, word("KR_Or", {"in0", "in1"})},
        {com_and_word, word("KR_And", {"in0", "in1"})},
        {com_nand_word, word("KR_Nand", {"in0", "in1"})},
        {com_nor_word, word("KR_Nor", {"in0", "in1"})},
        {com_xor_word, word("KR_Xor", {"in0", "in1"})},
        {com_xnor_word, word("KR_Xnor", {"in0", "in1"})},
        {com_switch_word, module("KR_Switch", {bit("enable"), {"in"}}, ports({"out"}), {word_width()})},
        {com_equal, comparison("KR_Equal")},
        {com_less_u, comparison("KR_LessU")},
        {com_less_s, comparison("KR_LessS")},
        {com_neg, word("KR_Neg", {"in"})},
        {com_add, module("KR_Add", {{"in0"}, {"in1"}, bit("cin")}, {{"out"}, bit("cout")}, {word_width()})},
        {com_mul, word("KR_Mul", {"in0", "in1"})},
        {com_div, word("KR_Div", {"in0", "in1"})},
        {com_mod, word("KR_Mod", {"in0", "in1"})},
        {com_lsl, word("KR_Lsl", {"in", "amount"})},
        {com_lsr, word("KR_Lsr", {"in", "amount"})},
        {com_rol, word("KR_Rol", {"in", "amount"})},
        {com_ror, word("KR_Ror", {"in", "amount"})},
        {com_asr, word("KR_Asr", {"in", "amount"})},
        {com_counter, clocked("KR_Counter", {bit("overwrite"), {"overwrite_value"}}, {word_width()})},
        {com_register_word, clocked("KR_Register", {bit("save"), {"save_value"}}, {word_width()})},
        {com_register_word_config, clocked("KR_Register", {omitted("size"), bit("save"), {"save_value"}}, {word_width()})},
        {com_delay_line_word, clocked("KR_DelayLine", ports({"in"}), {word_width()})},
        {com_delay_line_word_config, clocked("KR_DelayLine", {omitted("size"), {"in"}}, {word_width()})},
        {com_mux, module("KR_Mux", {bit("select"), {"in0"}, {"in1"}}, ports({"out"}), {word_width()})},
        {com_decoder_1, module("KR_Decoder1", {bit("select")}, bit_ports({"out0", "out1"}), {})},
        {com_decoder_2, module("KR_Decoder2", {bits("sel", 2)}, bit_ports({"out0", "out1", "out2", "out3"}), {})},
        {com_decoder_3, module("KR_Decoder3", {bits("sel", 3), bit("dis")}, bit_ports({"out0", "out1", "out2", "out3", "out4", "out5", "out6", "out7"}), {})},
        {com_constant, module("KR_Constant", {}, ports({"out"}), {word_width(), {.name = "value", .kind = vpk_setting, .index = 0}})},
        {com_maker_word_2, module("KR_MakerWord", parts({"in0", "in1"}), ports({"out"}), {word_width()})},
        {com_maker_word_4, module("KR_MakerWord4", parts({"in0", "in1", "in2", "in3"}), ports({"out"}), {word_width()})},
        {com_maker_word_8, module("KR_MakerWord8", parts({"in0", "in1", "in2", "in3", "in4", "in5", "in6", "in7"}), ports({"out"}), {word_width()})},
        {com_splitter_word_2, module("KR_SplitterWord", {words("in", 2)}, ports({"out0", "out1"}), {word_width()})},
        {com_splitter_word_4, module("KR_SplitterWord4", {words("in", 4)}, ports({"out0", "out1", "out2", "out3"}), {word_width()})},
        {com_splitter_word_8, module("KR_SplitterWord8", {words("in", 8)}, ports({"out0", "out1", "out2", "out3", "out4", "out5", "out6", "out7"}), {word_width()})},
        {com_concatenator_2, concatenator("KR_Concatenator2", {"in0", "in1"})},
        {com_concatenator_4, concatenator("KR_Concatenator4", {"in0", "in1", "in2", "in3"})},
        {com_concatenator_8, concatenator("KR_Concatenator8", {"in0", "in1", "in2", "in3", "in4", "in5", "in6", "in7"})},
        {com_maker_bit_2, module("KR_MakerBit2", bit_ports({"in0", "in1"}), {bits("out", 2)}, {})},
        {com_maker_bit_4, module("KR_MakerBit4", bit_ports({"in0", "in1", "in2", "in3"}), {bits("out", 4)}, {})},
        {com_splitter_bit_2, module("KR_SplitterBit2", {bits("in", 2)}, bit_ports({"out0", "out1"}), {})},
        {com_splitter_bit_4, module("KR_SplitterBit4", {bits("in", 4)}, bit_ports({"out0", "out1", "out2", "out3"}), {})},
        {com_static_value, module("KR_Constant", {}, {{"out"}, omitted("out_size")}, {fixed("WORD_WIDTH", "64"), last_setting_or_width})},
        {com_static_eval, module("KR_Constant", {omitted("A"), omitted("B")}, {{"out"}, omitted("out_size")}, {fixed("WORD_WIDTH", "64"), last_setting_or_width})},
        {com_inc, word("KR_Increment", {"in"})},
        {com_clz, module("KR_Clz", ports({"in"}), {{.name = "out", .width = vpw_count}}, {word_width()})},
        {com_ctz, module("KR_Ctz", ports({"in"}), {{.name = "out", .width = vpw_count}}, {word_width()})},
        {com_cc_input_buffer, word("KR_Buffer", {"in"})},
        {com_static_indexer, module("KR_StaticIndexer", {parameter_wide("in", "INPUT_WIDTH")}, {parameter_wide("out", "OUTPUT_WIDTH")},
            {width_of_input("INPUT_WIDTH", 0), {.name = "OUTPUT_WIDTH", .kind = vpk_word_width},
             {.name = "SHIFT", .kind = vpk_signed_setting, .index = 0}})},
        {com_static_indexer_config, module("KR_StaticIndexer", {parameter_wide("in", "INPUT_WIDTH"), omitted("size"), omitted("shift")}, {parameter_wide("out", "OUTPUT_WIDTH")},
            {width_of_input("INPUT_WIDTH", 0), width_of_input("OUTPUT_WIDTH", 1), width_of_input("SHIFT", 2)})},
        {com_probe_wire_bit, module("KR_WireProbe", {parameter_wide("in", "WORD_WIDTH")}, {}, {fixed("WORD_WIDTH", "1"), label()})},
        {com_probe_wire_word, module("KR_WireProbe", {parameter_wide("in", "WORD_WIDTH")}, {}, {width_of_input("WORD_WIDTH", 0), label()})},
        {com_cc_input, IO_PORT},
        {com_cc_output, IO_PORT},
        {com_verilog_input, IO_PORT},
        {com_verilog_output, IO_PORT},
        {com_level_input_switched, IO_PORT},
        {com_level_output_switched, IO_PORT},
    };
}
// clang-format on

// Indexed by kind; an empty module name marks a kind without prototype.
std::array<verilog_prototype, COMPONENT_KIND_COUNT> make_prototype_table() {
    // The braces give kinds missing from the list an empty prototype, which has_prototype then
    // turns down.
    std::array<verilog_prototype, COMPONENT_KIND_COUNT> table{};
    // Assignment by index means that if a kind were listed twice, the later row would win here,
    // while the list itself would keep both.
    for (const auto& [kind, prototype] : verilog_prototypes_const()) table[kind] = prototype;
    return table;
}

// Both tests are needed: with the name test alone, kinds such as com_cc_input would count as
// unsupported.
bool has_prototype(const verilog_prototype& prototype) { return prototype.is_io || !prototype.module_name.empty(); }

// Puts a CR before each LF, so "a\nb" grows from three characters to four. The texts must come
// with plain LF ends; one that already had CR LF would end up with two CRs.
std::string with_crlf(const char* text) {
    std::string result;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') result += '\r';
        result += *c;
    }
    return result;
}

}  // namespace

const std::vector<std::pair<ComponentKind, verilog_prototype>>& verilog_prototypes_const() {
    static const std::vector<std::pair<ComponentKind, verilog_prototype>> table = make_prototypes();
    return table;
}

// Returns a copy, so a caller may adjust its prototype for one component without changing the
// table.
verilog_prototype get_prototype(const Component& component) {
    static const std::array<verilog_prototype, COMPONENT_KIND_COUNT> table = make_prototype_table();
    // The range test has to come first, because the kind is used as an array index in the second
    // one.
    if (component.kind >= table.size() || !has_prototype(table[component.kind])) {
        throw VerilogGenError("Component " + to_text(component.kind) + " not supported");
    }
    return table[component.kind];
}

const InsertionTable<std::string, std::string>& verilog_modules() {
    // Filled by a lambda that is called on the spot, so the table itself can be const and nothing
    // can add to it later.
    static const InsertionTable<std::string, std::string> table = [] {
        InsertionTable<std::string, std::string> texts;
        for (const BuiltinModuleText& module : builtin_module_texts())
            insert_entry(texts, std::string(module.name), with_crlf(module.text));
        return texts;
    }();
    return table;
}

// The pointer leads into the static table, which does not change once built, so it stays valid and
// needs no freeing.
const std::string* find_builtin_module(const std::string& name) { return find_entry(verilog_modules(), name); }

}  // namespace korvella::verilog
