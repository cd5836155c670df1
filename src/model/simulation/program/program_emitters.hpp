// program_emitters: the small writers through which the evaluation statements
// of a circuit enter the simulation program text: indented lines, the field
// names of level pins, and the widths of masks and shift amounts. It also
// gathers the value loads and the output stores, so that the per-component
// code needs this one header.
// Every writer appends to the context it is given; none keeps state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
void add_line(const std::string& line, CodeGenContext& context);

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
