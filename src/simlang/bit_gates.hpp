// bit_gates: gates over the bits of one word, computed from the word. A program that splits a word into 0/1
// values, a variable each, and joins them with ands, ors and complements (an instruction's decoder lines, a
// test for zero) costs a shift and a mask per bit and an operation per gate, which neither back end merges. An
// and of bits and complements of one word is ((word & mask) == want), an or of them its negation: a
// declaration whose value is such a gate takes that compare instead. Values are exactly as before.
#pragma once

#include "ir.hpp"

namespace simlang {

// Rewrites the values of those declarations in place. The optimizing tier runs it once the segments are cut
// and before its chunks are: only a function's own plain variables that nothing assigns after their
// declaration are followed, so the word read in place of its bits holds the value the bits were taken from,
// and no variable moves into a segment's frame. The fast tier keeps the gates as written: libtcc keeps the
// bits' variables and the gates no one reads any more, and the compares cost it more than they spare.
void combine_bit_gates(Program& program);

}  // namespace simlang
