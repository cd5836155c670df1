// checked_math: integer arithmetic that throws OverflowError instead of wrapping.
// Used wherever the model's sizes, indexes and distances must not silently wrap.
#pragma once

#include <concepts>
#include <string>

#include "model/core/errors.hpp"

namespace korvella {

template <std::integral T>
T checked_add(T a, T b) {
    T result{};
    if (__builtin_add_overflow(a, b, &result)) throw OverflowError("over- or underflow in addition");
    return result;
}

template <std::integral T>
T checked_sub(T a, T b) {
    T result{};
    if (__builtin_sub_overflow(a, b, &result)) throw OverflowError("over- or underflow in subtraction");
    return result;
}

template <std::integral T>
T checked_mul(T a, T b) {
    T result{};
    if (__builtin_mul_overflow(a, b, &result)) throw OverflowError("over- or underflow in multiplication");
    return result;
}

// Converts to a narrower integer type, throwing when the value does not fit.
template <std::integral To, std::integral From>
To checked_narrow(From value) {
    To result{};
    if (__builtin_add_overflow(value, From{0}, &result)) throw OverflowError("value out of range");
    return result;
}

}  // namespace korvella
