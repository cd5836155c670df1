/*
 * Builds the small pieces of program text: names made from labels, escaped literals, indented
 * lines, and the numbers for masks and state addresses. start_line writes the blanks for add_line
 * here and for add_line_of in the header, so both share one indent check. The other functions
 * return their result and leave the context alone.
 */
#include "model/simulation/program/program_emitters.hpp"

#include "model/core/errors.hpp"

namespace korvella {

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Works byte by byte, so a multi-byte UTF-8 letter becomes several underscores. "Carry Out" gives
// "carry_out", and "8bit" gives "_8bit". Different labels can give the same name, so callers must
// expect duplicates.
std::string label_to_name(const std::string& label) {
    std::string name;
    name.reserve(label.size() + 1);
    for (char c : label) {
        const bool keep = is_ascii_letter(c) || is_ascii_digit(c) || c == '_';
        name += keep ? char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '_';
    }
    if (!name.empty() && is_ascii_digit(name.front())) name.insert(name.begin(), '_');
    return name;
}

char hex_digit(int value) { return "0123456789abcdef"[value & 15]; }

}  // namespace

std::string string_literal(std::string_view text, char delimiter) {
    std::string literal(1, delimiter);
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control bytes below; the unsigned copy keeps them out of it.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': literal += "\\\\"; continue;
        case '"': literal += "\\\""; continue;
        case '\'': literal += "\\'"; continue;
        case '\n': literal += "\\n"; continue;
        case '\r': literal += "\\r"; continue;
        case '\t': literal += "\\t"; continue;
        default: break;
        }
        if (byte < 0x20 || byte == 0x7f) {
            literal += "\\x";
            literal += hex_digit(byte >> 4);
            literal += hex_digit(byte);
            continue;
        }
        literal += c;
    }
    literal += delimiter;
    return literal;
}

void start_line(CodeGenContext& context) {
    // Tested before the cast, which would turn -1 into a huge count of blanks.
    if (context.indent < 0) throw RangeError("indent " + std::to_string(context.indent) + " is negative");
    context.text.append(size_t(context.indent), ' ');
}

void add_line(std::string_view line, CodeGenContext& context) {
    start_line(context);
    context.text += line;
    context.text += '\n';
}

std::string get_property_name(const Component& component) {
    if (component.kind == com_level_input_switched) return "input";
    if (component.kind == com_level_output_switched) return "output";
    return label_to_name(component.user_label);
}

std::string size_to_mask(int64_t size) {
    // For a size of 256 the loop shifts 55 times until the size turns negative, which leaves 255.
    // A size of 1 gives 0.
    uint64_t mask = 0x7fff'ffff'ffff'ffffULL;
    // Doubling as a 64-bit shift: the size turns negative once its top bit is reached.
    while (size > 0) {
        mask >>= 1;
        size = int64_t(uint64_t(size) << 1);
    }
    return std::to_string(mask);
}

Bits shift_mask(int64_t width) {
    if (width <= 2) return bits(1);
    if (width <= 4) return bits(2);
    if (width <= 8) return bits(3);
    if (width <= 16) return bits(4);
    if (width <= 32) return bits(5);
    if (width <= 64) return bits(7);
    return bits(8);
}

uint64_t get_max_size(int64_t count) {
    if (count <= 0) return 0;
    // Shifting a 64-bit value by 64 is undefined in C++, so the full mask needs its own case.
    if (count >= 64) return ~uint64_t{0};
    return (uint64_t{1} << count) - 1;
}

std::string decimal(int64_t value) { return std::to_string(value); }
std::string decimal(uint64_t value) { return std::to_string(value); }
std::string decimal(Bits value) { return std::to_string(value.amount); }

std::string state_slot(int64_t index) { return "#SIMULATION_STATE + " + decimal(index); }

}  // namespace korvella
