// Gates and switches, one bit or a whole word wide, and the full adder.
#include <array>

#include "model/core/errors.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

// A gate's value text: `open`, its inputs joined by `joint`, then `close`.
struct GateForm {
    ComponentKind kind = com_none;
    bool word_wide = false;  // inputs read at the word size, else at one bit
    int inputs = 0;
    const char* open = "";
    const char* joint = "";
    const char* close = "";
};

// The one-bit and, or and xor are bare; the word forms put the whole operation in parentheses.
// Complements are taken at full width: the output store cuts them to the output.
constexpr std::array<GateForm, 18> GATE_FORMS = {{
    {com_off, false, 0, "0", "", ""},
    {com_on, false, 0, "1", "", ""},
    {com_not_bit, false, 1, "(U1 ~", "", ")"},
    {com_and_bit, false, 2, "", " & ", ""},
    {com_and_3_bit, false, 3, "", " & ", ""},
    {com_nand_bit, false, 2, "~(", " & ", ")"},
    {com_or_bit, false, 2, "", " | ", ""},
    {com_or_3_bit, false, 3, "", " | ", ""},
    {com_nor_bit, false, 2, "~(", " | ", ")"},
    {com_xor_bit, false, 2, "", " ^ ", ""},
    {com_xnor_bit, false, 2, "~(", " ^ ", ")"},
    {com_not_word, true, 1, "~", "", ""},
    {com_or_word, true, 2, "(", " | ", ")"},
    {com_and_word, true, 2, "(", " & ", ")"},
    {com_nand_word, true, 2, "~(", " & ", ")"},
    {com_nor_word, true, 2, "~(", " | ", ")"},
    {com_xor_word, true, 2, "(", " ^ ", ")"},
    {com_xnor_word, true, 2, "~(", " ^ ", ")"},
}};

const GateForm& gate_form(ComponentKind kind) {
    for (const GateForm& form : GATE_FORMS) {
        if (form.kind == kind) return form;
    }
    internal_fault("no gate form for " + to_text(kind));
}

}  // namespace

void add_gate_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const GateForm& form = gate_form(component.kind);
    const Bits width = form.word_wide ? component.word_size : bits(1);
    std::string value = form.open;
    value.reserve(64);
    for (int pin = 0; pin < form.inputs; ++pin) {
        if (pin > 0) value += form.joint;
        append_plain_input(value, entry, pin, width, ctx);
    }
    value += form.close;
    store_output(component, entry.component_index, 0, value, "", ctx);
}

// Drives its value only while the enable reads non-zero; on a bus the others drive meanwhile.
void add_switch_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const Bits width = component.kind == com_switch_word ? component.word_size : bits(1);
    const std::string value = plain_input(entry, 1, width, ctx);
    const std::string enable = plain_input(entry, 0, 1, ctx);
    store_output(component, entry.component_index, 0, value, enable, ctx);
}

void add_full_adder_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const std::string sum = "sum" + decimal(entry.component_index);
    add_line("var " + sum + " = U2 " + plain_input(entry, 0, 1, ctx) + " + U2 " + plain_input(entry, 1, 1, ctx) +
                 " + U2 " + plain_input(entry, 2, 1, ctx),
             ctx);
    store_output(*entry.component, entry.component_index, 0, "(" + sum + " & 1)", "", ctx);
    store_output(*entry.component, entry.component_index, 1, "(" + sum + " >> 1)", "", ctx);
}

}  // namespace korvella
