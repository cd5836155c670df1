/*
 * Implements the arithmetic and conversions of bit and byte counts on plain values. Sums,
 * differences and products go through the checked helpers, while division makes its own two tests
 * before it divides.
 */
#include "model/core/sizes.hpp"

#include <algorithm>

#include "model/core/checked_math.hpp"

namespace korvella {

Bits bits(int64_t amount) { return {amount}; }

Bytes bytes(int64_t amount) { return {amount}; }

Bits operator+(Bits a, Bits b) { return {checked_add(a.amount, b.amount)}; }

Bits operator+(Bits a, int64_t b) { return {checked_add(a.amount, b)}; }

Bits operator*(Bits a, int64_t k) { return {checked_mul(a.amount, k)}; }

Bits operator/(Bits a, int64_t divisor) {
    if (divisor == 0) throw OverflowError("division by zero");
    // The lowest value divided by -1 would be 2^63, one more than int64_t can hold. AUTO_SIZE is
    // exactly that lowest value.
    if (divisor == -1 && a.amount == std::numeric_limits<int64_t>::min()) {
        throw OverflowError("over- or underflow in division");
    }
    return {a.amount / divisor};
}

// Sentinels count as plain numbers here: AUTO_SIZE wins against any other size, VARIABLE_WIDTH
// against none.
Bits min(Bits a, Bits b) { return a.amount <= b.amount ? a : b; }

Bits max(Bits a, Bits b) { return a.amount >= b.amount ? a : b; }

Bytes operator+(Bytes a, Bytes b) { return {checked_add(a.amount, b.amount)}; }

Bytes operator+(Bytes a, int64_t b) { return {checked_add(a.amount, b)}; }

Bytes operator-(Bytes a, Bytes b) { return {checked_sub(a.amount, b.amount)}; }

Bytes operator*(Bytes a, int64_t k) { return {checked_mul(a.amount, k)}; }

Bytes max(Bytes a, Bytes b) { return a.amount >= b.amount ? a : b; }

// Adding 7 first rounds a part byte up: 8 bits give 15 / 8 = 1, 9 bits give 16 / 8 = 2.
Bytes to_bytes(Bits size) { return {checked_add(size.amount, int64_t{7}) / 8}; }

Bits to_bits(Bytes size) { return {checked_mul(size.amount, int64_t{8})}; }

std::string to_text(Bits size) { return std::to_string(size.amount); }

std::string to_text(Bytes size) { return std::to_string(size.amount); }

}  // namespace korvella
