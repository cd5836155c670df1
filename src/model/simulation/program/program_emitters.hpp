// program_emitters: the small writers through which the evaluation statements
// of a circuit enter the simulation program text: indented lines, the field
// names of level pins, and the widths of masks and shift amounts. It also
// gathers the value loads and the output stores, so that the per-component
// code needs this one header.
// Every writer appends to the context it is given; none keeps state.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"
#include "model/simulation/program/program_context.hpp"
#include "model/simulation/program/program_loads.hpp"
#include "model/simulation/program/program_stores.hpp"

namespace korvella {

// A number as the program text writes it.
std::string decimal(int64_t value);
std::string decimal(uint64_t value);
std::string decimal(Bits value);
// The program's address of a state slot.
std::string state_slot(int64_t index);

// Appends `indent` blanks, the line and a line feed; RangeError for a negative indent.
void add_line(std::string_view line, CodeGenContext& context);

// Appends a number's decimal digits, as decimal() writes them, without a string of its own. Inline,
// as the text holds hundreds of thousands of numbers.
template <class Number>
void append_decimal(std::string& text, Number value) {
    static_assert(std::is_same_v<Number, int64_t> || std::is_same_v<Number, uint64_t>, "a 64-bit number");
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, static_cast<size_t>(end.ptr - digits));
}

// One piece of add_line_of: a text as it stands, a number in decimal. Numbers are int64_t:
// a char or a bool would pass for one. A char array is a string literal, its length known.
template <class Piece>
void append_piece(std::string& text, const Piece& piece) {
    if constexpr (std::is_same_v<Piece, Bits>) {
        append_decimal(text, piece.amount);
    } else if constexpr (std::is_integral_v<Piece>) {
        static_assert(std::is_same_v<Piece, int64_t>, "a number piece is an int64_t");
        append_decimal(text, piece);
    } else if constexpr (std::is_array_v<Piece>) {
        static_assert(std::is_same_v<std::remove_extent_t<Piece>, char>, "a string literal");
        text.append(piece, std::extent_v<Piece> - 1);
    } else {
        text += std::string_view(piece);
    }
}

// The blanks of the indent that starts every line; RangeError for a negative indent.
void start_line(CodeGenContext& context);

// add_line of the pieces joined, written straight into the text: the hot rules write
// thousands of lines, and a string per line and per piece would cost more than the text.
template <class... Pieces>
void add_line_of(CodeGenContext& context, const Pieces&... pieces) {
    start_line(context);
    (append_piece(context.text, pieces), ...);
    context.text += '\n';
}

// The field name of a level pin in the Input and Output records: "input" and
// "output" for the switched pins, else the label made into a lower-case name.
// An empty label gives "" (no field).
std::string get_property_name(const Component& component);

// Outside text (labels, element ids, messages) as a string literal between
// `delimiter`s ('"' or '\''): quotes, backslashes and control bytes are escaped,
// so nothing in it can end the literal or start a statement.
std::string string_literal(std::string_view text, char delimiter = '"');

// Mask that wraps a port address into a memory of `size` words, as decimal text.
std::string size_to_mask(int64_t size);
// How many low bits of a shift amount the shifters use for a word of `width` bits.
Bits shift_mask(int64_t width);
// All ones in the low `count` bits (0 for 0 or fewer).
uint64_t get_max_size(int64_t count);

}  // namespace korvella
