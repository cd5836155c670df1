// bit_pattern: reads and checks one bit-pattern line of an instruction (fixed
// bits, don't-cares, operand letters, "%name[hi:lo]" slices, "#x" literals)
// and gives back its text; the decoder generator and the assembler read that
// text again and rely on this check. In an instruction the width must be a
// non-zero multiple of 8; a pattern body may have any width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/isa_spec/expressions.hpp"
#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

enum BitPatternUse : uint8_t {
    bpu_instruction,   // the width rules apply
    bpu_pattern_body,  // any width
};

// Bounds of slices and literals, in bits.
inline constexpr uint64_t MAX_SLICE_TOP = 32766;
inline constexpr uint64_t MAX_HEX_SLICE_TOP = 32765;
inline constexpr uint64_t MAX_HEX_BITS = 32766;

// The characters that go on a pattern; anything else ends it.
inline constexpr CharSet BIT_PATTERN_CHARS =
    char_set(" #%?0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

// One unsigned bound of a "[top:bottom]" slice; the caller checks its range.
IsaRead<uint64_t> read_slice_bound(StreamSlice& s);

// The text runs from the pattern's start to the end of its line, trailing
// blanks and comment included, LF excluded; the LF is consumed. After a width
// failure the stream is back at the start with its tokens undone.
IsaRead<std::string> get_bit_pattern(StreamSlice& s, const OperandSet& pattern_operands,
                                     const std::vector<std::string>& variable_names, BitPatternUse use);

}  // namespace korvella
