// Components that join values into a wider one or take one apart (makers,
// splitters, concatenators) and those that select by a small number (the
// multiplexer and the decoders). Pin 0 is always the least significant part.
#include <array>

#include "model/core/errors.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

struct PartCount {
    ComponentKind kind = com_none;
    int64_t parts = 0;
};

// Parts of the makers, splitters and concatenators; outputs of the decoders.
constexpr std::array<PartCount, 18> PART_COUNTS = {{
    {com_maker_bit_2, 2},     {com_maker_bit_4, 4},     {com_maker_bit_8, 8},     {com_splitter_bit_2, 2},
    {com_splitter_bit_4, 4},  {com_splitter_bit_8, 8},  {com_maker_word_2, 2},    {com_maker_word_4, 4},
    {com_maker_word_8, 8},    {com_splitter_word_2, 2}, {com_splitter_word_4, 4}, {com_splitter_word_8, 8},
    {com_concatenator_2, 2},  {com_concatenator_4, 4},  {com_concatenator_8, 8},  {com_decoder_1, 2},
    {com_decoder_2, 4},       {com_decoder_3, 8},
}};

int64_t part_count(ComponentKind kind) {
    for (const PartCount& entry : PART_COUNTS) {
        if (entry.kind == kind) return entry.parts;
    }
    internal_fault("no part count for " + to_text(kind));
}

}  // namespace

// Pin 0 enters unmasked at one bit; the others at eight bits, masked to their bit 0 from four
// pins up. The 8-bit value is narrowed by the output store.
void add_bit_maker_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const int64_t parts = part_count(entry.component->kind);
    std::string value = "(U8 " + plain_input(entry, 0, 1, ctx);
    if (parts == 2) {
        value += " | (U8 " + plain_input(entry, 1, 8, ctx) + " << 1))";
        store_value(entry, 0, value, ctx);
        return;
    }
    for (int64_t pin = 1; pin < parts; ++pin) {
        value += " | ((" + plain_input(entry, pin, 8, ctx) + " & 1) << " + decimal(pin) + ")";
    }
    store_value(entry, 0, value + ")", ctx);
}

// The input is read once into a local; each output takes one bit of it.
void add_bit_splitter_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const int64_t parts = part_count(entry.component->kind);
    const std::string name = "input_" + decimal(entry.component_index);
    add_line("let " + name + " = " + plain_input(entry, 0, parts, ctx), ctx);
    store_value(entry, 0, name, ctx);
    for (int64_t output = 1; output < parts; ++output) {
        store_value(entry, output, "(" + name + " >> " + decimal(output) + ") & 1", ctx);
    }
}

// Each part is read at W / N bits and shifted to its place. The joints and the typed shift
// amounts of the 2- and 4-part forms are written exactly as the 8-part form is not.
void add_word_maker_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const int64_t parts = part_count(component.kind);
    const std::string type = "U" + decimal(component.word_size) + " ";
    const Bits part = component.word_size / parts;
    const std::string amount_type = parts == 8 ? "" : type + " ";
    std::string value = "(" + type + plain_input(entry, 0, part, ctx);
    for (int64_t pin = 1; pin < parts; ++pin) {
        const std::string joint = pin == 1 ? " | ((" : pin == 2 ? ") |((" : ") | ((";
        value += joint + type + plain_input(entry, pin, part, ctx) + ") << " + amount_type + decimal(part * pin);
    }
    store_value(entry, 0, value + "))", ctx);
}

// Output k is bits k W .. (k + 1) W - 1 of the input, which every output reads again; the cut to W
// bits is the whole mask.
void add_word_splitter_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const int64_t parts = part_count(component.kind);
    const std::string type = "U" + decimal(component.word_size);
    const std::string value = plain_input(entry, 0, component.word_size * parts, ctx);
    store_value(entry, 0, "(" + type + " " + value + ")", ctx);
    for (int64_t output = 1; output < parts; ++output) {
        store_value(entry, output, "(" + type + " (" + value + " >> " + decimal(component.word_size * output) + "))",
                    ctx);
    }
}

// Each input keeps the width of its wire and starts where the one below it ends.
void add_concatenator_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const int64_t parts = part_count(component.kind);
    if (int64_t(component.inputs.size()) < parts) {
        throw IndexError(to_text(component.kind) + " has " + decimal(int64_t(component.inputs.size())) + " inputs");
    }
    const std::string type = "U" + decimal(component.word_size) + " ";
    std::string value = "(" + type;
    Bits start{0};
    for (int64_t pin = 0; pin < parts; ++pin) {
        const Bits width = max(bits(0), component.inputs[size_t(pin)].word_size);
        const std::string part = plain_input(entry, pin, width, ctx);
        if (pin == 0) value += part;
        if (pin >= 1) value += (pin == 1 ? " | ((" : ") | ((") + type + part + ") << " + decimal(start);
        start = start + width;
    }
    store_value(entry, 0, value + "))", ctx);
}

// Select 0 passes value 0; relies on "&" binding before "==" and the conditional binding loosest.
void add_mux_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const std::string select = plain_input(entry, 0, 1, ctx);
    const std::string first = plain_input(entry, 1, entry.component->word_size, ctx);
    const std::string second = plain_input(entry, 2, entry.component->word_size, ctx);
    store_value(entry, 0, select + " & 1 == 0 ? " + first + " : " + second, ctx);
}

// The selector goes into a local; output k is 1 when it equals k. The 3-bit decoder's disable
// sets the local to 8, which no output equals.
void add_decoder_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const int64_t outputs = part_count(entry.component->kind);
    const std::string name = "val" + decimal(entry.component_index);
    if (entry.component->kind == com_decoder_3) {
        const std::string disable = plain_input(entry, 1, 1, ctx);
        const std::string selector = plain_input(entry, 0, 3, ctx);
        add_line("var " + name + " = ((((" + disable + ") & 1) == 1) ? 8 : U8 (" + selector + " & 0b111))", ctx);
    } else {
        const int64_t width = entry.component->kind == com_decoder_1 ? 1 : 2;
        add_line("var " + name + " = " + plain_input(entry, 0, width, ctx), ctx);
    }
    for (int64_t output = 0; output < outputs; ++output) {
        store_value(entry, output, "(U64 (" + name + " == " + decimal(output) + "))", ctx);
    }
}

}  // namespace korvella
