// expression_eval: the value of an expression tree as one 64-bit word, over the
// operand values of one instruction and its address. Evaluation is total:
// arithmetic wraps, shift counts are taken modulo 64, division by zero gives 0.
// Its only failures are a missing address and a missing operand.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/isa_spec/expressions.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// The start address that means "no address available".
inline constexpr uint64_t NO_ADDRESS = ~uint64_t{0};

inline constexpr uint64_t LOG2_MULTIPLIER = 0x03F6EAF2CD271461;

// For every k, the entry at ((2^(k+1) - 1) * LOG2_MULTIPLIER) >> 58 holds k.
inline constexpr std::array<uint8_t, 64> LUT = [] {
    std::array<uint8_t, 64> table{};
    for (uint64_t k = 0; k < 64; ++k) {
        uint64_t ones = k == 63 ? ~uint64_t{0} : (uint64_t{1} << (k + 1)) - 1;
        table[(ones * LOG2_MULTIPLIER) >> 58] = static_cast<uint8_t>(k);
    }
    return table;
}();

// operands: values by operand index; the first one is also what $output reads.
// start: the instruction's first byte, or NO_ADDRESS; size: its length in bytes.
ReadResult<uint64_t> eval(const ExpRef& exp, const std::vector<uint64_t>& operands, uint64_t start, uint64_t size);

// The position of the highest set bit; 0 for 0.
uint64_t log2(uint64_t x);

}  // namespace korvella
