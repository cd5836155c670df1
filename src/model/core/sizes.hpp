// sizes: the bit and byte size types and the word-size sentinels.
// Bits and Bytes never mix; every operation that can overflow throws OverflowError.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <string>

namespace korvella {

struct Bits {
    int64_t amount = 0;
    auto operator<=>(const Bits&) const = default;
};

struct Bytes {
    int64_t amount = 0;
    auto operator<=>(const Bytes&) const = default;
};

// Word-size sentinels sit at the ends of the signed range, far from real widths.
inline constexpr Bits AUTO_SIZE{std::numeric_limits<int64_t>::min()};
inline constexpr Bits VARIABLE_WIDTH{std::numeric_limits<int64_t>::max()};
inline constexpr Bits VARIABLE_WIDTH2{std::numeric_limits<int64_t>::max() - 1};
inline constexpr Bits VARIABLE_WIDTH4{std::numeric_limits<int64_t>::max() - 2};
inline constexpr Bits VARIABLE_WIDTH8{std::numeric_limits<int64_t>::max() - 3};
inline constexpr Bits VARIABLE_WIDTH_ALT{std::numeric_limits<int64_t>::max() - 4};
inline constexpr Bytes MEM_VARIABLE_WIDTH{std::numeric_limits<int64_t>::max()};
inline constexpr Bits MAX_WIRE_WIDTH{64};

// Construction without checks.
Bits bits(int64_t amount);
Bytes bytes(int64_t amount);

// Checked arithmetic of bit counts.
Bits operator+(Bits a, Bits b);
Bits operator+(Bits a, int64_t b);
Bits operator*(Bits a, int64_t k);
Bits operator/(Bits a, int64_t divisor);  // truncates toward zero
Bits min(Bits a, Bits b);
Bits max(Bits a, Bits b);

// Checked arithmetic of byte counts.
Bytes operator+(Bytes a, Bytes b);
Bytes operator+(Bytes a, int64_t b);
Bytes operator-(Bytes a, Bytes b);
Bytes operator*(Bytes a, int64_t k);
Bytes max(Bytes a, Bytes b);

// Conversions: n bits take (n + 7) div 8 bytes.
Bytes to_bytes(Bits size);
Bits to_bits(Bytes size);

std::string to_text(Bits size);
std::string to_text(Bytes size);

}  // namespace korvella
