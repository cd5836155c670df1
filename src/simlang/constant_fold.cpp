/*
 * Evaluates operators on constants held as 64-bit patterns, with narrow signed values
 * sign-extended. Arithmetic runs in uint64_t, where overflow wraps instead of being undefined, and
 * wrap_to then brings the result back to the width of its type. Operands must arrive already
 * extended, because comparisons, division and right shifts use the upper bits as they stand.
 */
#include "constant_fold.hpp"

#include "diagnostics.hpp"

namespace simlang {
namespace {

// Drops the sign extension: an 8-bit -1 becomes 255. Width 64 is split off because shifting a
// 64-bit one by 64 is undefined.
uint64_t low_bits(const TypeTable& types, uint64_t value, int type) {
    int n = type_bits(types, type);
    return n >= 64 ? value : value & ((uint64_t(1) << n) - 1);
}

bool is_negative(const TypeTable& types, uint64_t value, int type) {
    return is_signed_integer(types, type) && int64_t(value) < 0;
}

uint64_t divide(const TypeTable& types, bool remainder, uint64_t a, uint64_t b, int type) {
    if (b == 0) return 0;
    if (!is_signed_integer(types, type)) return remainder ? a % b : a / b;
    // The smallest 64-bit value divided by -1 overflows in C++, so the quotient is an unsigned
    // negation. In 8 bits, -128 / -1 gives 128, which wraps to -128.
    if (int64_t(b) == -1) return remainder ? 0 : wrap_to(types, 0 - a, type);
    int64_t x = int64_t(a), y = int64_t(b);
    return uint64_t(remainder ? x % y : x / y);
}

bool compare(const TypeTable& types, BinaryOp op, uint64_t a, uint64_t b, int type) {
    // TYPE_TIME is ordered as signed although it is named apart from the signed integers.
    bool is_signed = is_signed_integer(types, type) || type == TYPE_TIME;
    bool less = is_signed ? int64_t(a) < int64_t(b) : a < b;
    bool greater = is_signed ? int64_t(a) > int64_t(b) : a > b;
    switch (op) {
    case bo_eq: return a == b;
    case bo_ne: return a != b;
    case bo_lt: return less;
    case bo_le: return !greater;
    case bo_gt: return greater;
    case bo_ge: return !less;
    default: compiler_fault("not a comparison");
    }
}

}  // namespace

uint64_t fold_shift(const TypeTable& types, bool left, uint64_t value, uint64_t count, int type) {
    int n = type_bits(types, type);
    // Counts from the width up never reach the C++ shift, which is undefined from 64 on. An 8-bit
    // -5 shifted right by 9 gives -1, while 5 gives 0.
    if (count >= uint64_t(n)) return !left && is_negative(types, value, type) ? wrap_to(types, ~uint64_t(0), type) : 0;
    if (left) return wrap_to(types, value << count, type);
    if (is_signed_integer(types, type)) return uint64_t(int64_t(value) >> count);
    return value >> count;
}

uint64_t fold_asr(const TypeTable& types, uint64_t value, uint64_t count, int type) {
    int n = type_bits(types, type);
    int64_t as_signed = int64_t(wrap_to(types, value, integer_type(true, n)));
    // The sign bit of the type's own width fills in, even for an unsigned type: 8-bit 0x80 by 1 is
    // -128 >> 1 = -64, stored as 0xC0. Big counts act as n - 1.
    int64_t shifted = as_signed >> (count >= uint64_t(n) ? n - 1 : count);
    return wrap_to(types, uint64_t(shifted), type);
}

uint64_t fold_rotate(const TypeTable& types, bool left, uint64_t value, uint64_t count, int type) {
    int n = type_bits(types, type);
    uint64_t v = low_bits(types, value, type);
    uint64_t c = count % uint64_t(n);
    // With c at 0 the opposite shift below would be by n, undefined for 64 bits.
    if (c == 0) return value;
    uint64_t rotated = left ? (v << c) | (v >> (uint64_t(n) - c)) : (v >> c) | (v << (uint64_t(n) - c));
    return wrap_to(types, rotated, type);
}

int64_t fold_count_zeros(bool leading, uint64_t value) {
    // Zero has no set bit to end the loops below.
    if (value == 0) return 64;
    int64_t count = 0;
    if (leading) {
        for (int bit = 63; ((value >> bit) & 1) == 0; --bit) ++count;
    } else {
        for (int bit = 0; ((value >> bit) & 1) == 0; ++bit) ++count;
    }
    return count;
}

int64_t fold_popcount(const TypeTable& types, uint64_t value, int type) {
    uint64_t v = low_bits(types, value, type);
    int64_t count = 0;
    // Each round clears the lowest set bit.
    for (; v != 0; v &= v - 1) ++count;
    return count;
}

uint64_t fold_binary(const TypeTable& types, BinaryOp op, uint64_t a, uint64_t b, int type) {
    switch (op) {
    case bo_add: return wrap_to(types, a + b, type);
    case bo_sub: return wrap_to(types, a - b, type);
    case bo_mul: return wrap_to(types, a * b, type);
    case bo_div: return divide(types, false, a, b, type);
    case bo_mod: return divide(types, true, a, b, type);
    // Bitwise operators on two extended operands give an extended result, so they need no wrap.
    case bo_and: return a & b;
    case bo_or: return a | b;
    case bo_xor: return a ^ b;
    case bo_shl: return fold_shift(types, true, a, b, type);
    case bo_shr: return fold_shift(types, false, a, b, type);
    case bo_eq: case bo_ne: case bo_lt: case bo_le: case bo_gt: case bo_ge: return compare(types, op, a, b, type);
    case bo_land: return a != 0 && b != 0;
    case bo_lor: return a != 0 || b != 0;
    case bo_concat: break;
    }
    compiler_fault("operator cannot be folded");
}

uint64_t fold_unary(const TypeTable& types, UnaryOp op, uint64_t a, int type) {
    switch (op) {
    case uo_negate: return wrap_to(types, 0 - a, type);
    case uo_complement: return wrap_to(types, ~a, type);
    case uo_not: return a == 0;
    }
    compiler_fault("unknown unary operator");
}

uint64_t fold_convert(const TypeTable& types, uint64_t bits, int from, int to) {
    (void)from;
    // Bool is tested before any narrowing, so 256 becomes true though its low byte is zero.
    if (to == TYPE_BOOL) return bits != 0;
    if (is_integer(types, to)) return wrap_to(types, bits, to);
    return bits;
}

}  // namespace simlang
