// constant_fold: computes operators on known values at compile time, with exactly the results
// that the emitted C gives at run time (wrapping, division by zero, big shifts).
#pragma once

#include <cstdint>

#include "ir.hpp"

namespace simlang {

// Both operands have `operand_type`; the result is in the representation of the result type.
uint64_t fold_binary(const TypeTable& types, BinaryOp op, uint64_t a, uint64_t b, int operand_type);
uint64_t fold_unary(const TypeTable& types, UnaryOp op, uint64_t a, int type);
// Value of an integer, Bool, Ptr, Time, Seed or enum constant converted to another such type.
uint64_t fold_convert(const TypeTable& types, uint64_t bits, int from, int to);
uint64_t fold_shift(const TypeTable& types, bool left, uint64_t value, uint64_t count, int type);
uint64_t fold_asr(const TypeTable& types, uint64_t value, uint64_t count, int type);
uint64_t fold_rotate(const TypeTable& types, bool left, uint64_t value, uint64_t count, int type);
// Zero bits of the value as 64 bits (signed values sign-extended), from the top or the bottom.
int64_t fold_count_zeros(bool leading, uint64_t value);
int64_t fold_popcount(const TypeTable& types, uint64_t value, int type);

}  // namespace simlang
