// Comparisons, arithmetic, shifts, rotations and bit counts: combinational
// rules that compose one value per output from their inputs at the word size.
// The output store cuts every value to its output's width.
#include <array>

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

// A value of one or two operands: open, A, middle, B, close.
struct ArithmeticForm {
    ComponentKind kind = com_none;
    int operands = 0;
    const char* open = "";
    const char* middle = "";
    const char* close = "";
    bool signed_width = false;  // "S" and the word size stand before each operand
};

constexpr std::array<ArithmeticForm, 6> ARITHMETIC_FORMS = {{
    {com_equal, 2, "(", " == ", ")", false},
    {com_less_u, 2, "(U64 (", ") < U64 (", "))", false},
    {com_less_s, 2, "(", " < ", ")", true},
    {com_neg, 1, "(- ", "", ")", false},
    {com_mul, 2, "(", " * ", ")", false},
    {com_inc, 1, "", "", " + 1", false},
}};

const ArithmeticForm& arithmetic_form(ComponentKind kind) {
    for (const ArithmeticForm& form : ARITHMETIC_FORMS) {
        if (form.kind == kind) return form;
    }
    internal_fault("no arithmetic form for " + to_text(kind));
}

std::string operand(const ComponentCodeEntry& entry, int64_t pin, const CodeGenContext& ctx) {
    return plain_input(entry, pin, entry.component->word_size, ctx);
}

// "(S8 (a) < S8 (b))": both operands reinterpreted as signed words.
std::string signed_operand(const ComponentCodeEntry& entry, int64_t pin, const CodeGenContext& ctx) {
    return "S" + decimal(entry.component->word_size) + " (" + operand(entry, pin, ctx) + ")";
}

bool is_whole_word_shift(Bits width) {
    return width.amount == 8 || width.amount == 16 || width.amount == 32 || width.amount == 64;
}

// The shift amount read at the narrow width the word size allows.
std::string narrow_amount(const ComponentCodeEntry& entry, const CodeGenContext& ctx) {
    return plain_input(entry, 1, shift_mask(entry.component->word_size.amount), ctx);
}

void store_value(const ComponentCodeEntry& entry, const std::string& value, CodeGenContext& ctx) {
    store_output(*entry.component, entry.component_index, 0, value, "", ctx);
}

// An adder's operand: in the run pass a variable's read, used where it stands; in the refresh pass a
// load from the state area, read once into a local.
std::string sum_operand(const ComponentCodeEntry& entry, int64_t pin, const std::string& type, const std::string& name,
                        CodeGenContext& ctx) {
    const std::string value = type + operand(entry, pin, ctx);
    if (!ctx.refresh_pass) return type.empty() ? value : "(" + value + ")";
    add_line("let " + name + " = " + value, ctx);
    return name;
}

}  // namespace

void add_arithmetic_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const ArithmeticForm& form = arithmetic_form(entry.component->kind);
    const auto read = [&](int64_t pin) {
        return form.signed_width ? signed_operand(entry, pin, ctx) : operand(entry, pin, ctx);
    };
    std::string value = form.open + read(0);
    if (form.operands == 2) value += form.middle + read(1);
    value += form.close;
    store_value(entry, value, ctx);
}

// Below 64 bits the sum is taken one bit wider and the carry is its top bit. At 64 bits the carry
// comes from a comparison: the sum wrapped when it came out below the first operand, or, with the
// carry in set, equal to it. An unwired carry in adds nothing and is left out. In the cycle loop a
// 64-bit sum on an output of its own goes straight into that output's variable, which the carry reads.
void add_adder_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const Bits width = component.word_size;
    const bool wide = width.amount > 63;
    std::string sum = "sum_" + decimal(entry.component_index);
    const std::string type = wide ? "" : "U" + decimal(width + 1) + " ";
    const std::string a = sum_operand(entry, 0, type, sum + "_1", ctx);
    const std::string b = sum_operand(entry, 1, type, sum + "_2", ctx);
    const bool carries_in = get_pin(component.inputs, 2, "input").index != NO_ALLOC;
    const std::string carry_in = carries_in ? operand(entry, 2, ctx) + " & 1" : "";
    std::string total = a + " + " + b;
    if (carries_in) total = (wide ? carry_in : "(" + type + carry_in + ")") + " + " + total;
    const bool into_output =
        wide && !ctx.refresh_pass && !store_output_early_return(component, 0) && component.outputs[0].kind != wck_bus;
    if (into_output) {
        store_output(component, entry.component_index, 0, "(" + total + ")", "", ctx);
        sum = "vid" + decimal(component.outputs[0].index.index);
    } else {
        add_line("let " + sum + " = (" + total + ")", ctx);
        store_output(component, entry.component_index, 0, sum, "", ctx);
    }
    std::string carry_out = "(" + sum + " >> " + decimal(width) + ")";
    if (wide) {
        carry_out = "(" + sum + " < " + a;
        if (carries_in) carry_out += " || (" + sum + " == " + a + " && " + carry_in + " == 1)";
        carry_out += ")";
    }
    store_output(component, entry.component_index, 1, carry_out, "", ctx);
}

// Unsigned; what a zero divisor gives is the language's rule. Each operand is read once, where it stands.
void add_divider_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const std::string sign = entry.component->kind == com_div ? " / " : " % ";
    store_value(entry, "(" + operand(entry, 0, ctx) + sign + operand(entry, 1, ctx) + ")", ctx);
}

// At 8, 16, 32 and 64 bits the amount counts at full width; at other widths only its low bits.
void add_logical_shift_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Bits width = entry.component->word_size;
    const std::string shift = entry.component->kind == com_lsl ? " << " : " >> ";
    const std::string value = operand(entry, 0, ctx);
    if (is_whole_word_shift(width)) {
        store_value(entry, "(" + value + shift + operand(entry, 1, ctx) + ")", ctx);
        return;
    }
    store_value(entry, value + shift + "U" + decimal(width) + " " + narrow_amount(entry, ctx), ctx);
}

void add_rotate_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const std::string rotate = entry.component->kind == com_rol ? "rol(" : "ror(";
    const std::string value = operand(entry, 0, ctx);
    store_value(entry, rotate + value + ", " + operand(entry, 1, ctx) + ")", ctx);
}

void add_arithmetic_shift_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const std::string type = "S" + decimal(entry.component->word_size) + " ";
    const std::string value = operand(entry, 0, ctx);
    store_value(entry, "asr(" + type + value + ", " + type + narrow_amount(entry, ctx) + ")", ctx);
}

// Counts are capped at the word size, so a zero input gives the word size. Leading zeros are
// counted in 64 bits, after moving the word to the top.
void add_count_zeros_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Bits width = entry.component->word_size;
    const std::string value = operand(entry, 0, ctx);
    if (entry.component->kind == com_ctz) {
        store_value(entry, "min(ctz(" + value + "), " + decimal(width) + ")", ctx);
        return;
    }
    if (width.amount == 64) {
        store_value(entry, "clz(" + value + ")", ctx);
        return;
    }
    const int64_t shift = checked_sub(int64_t{64}, width.amount);
    store_value(entry, "min(clz(U64 " + value + " << " + decimal(shift) + "), " + decimal(width) + ")", ctx);
}

}  // namespace korvella
