// c_value_slots: the C variables that a function's local values share. libtcc gives every C variable a stack
// slot of its own, so a segment of a large circuit's cycle writes a slot for each of its values, megabytes of
// stack a cycle that the caches hold instead of the code. Values whose lives do not overlap take turns in a few
// variables declared before all others; the first of them also lie within the 128 bytes below the frame's base
// that an 8-bit offset reaches, 4 bytes an access instead of 7.
#pragma once

#include <vector>

#include "ir.hpp"

namespace simlang {

struct ValueSlots {
    std::vector<int> slot{};    // per variable: the shared variable it lives in, or -1 for its own
    std::vector<int> counts{};  // per function: how many shared variables it declares
};

// A value takes a shared variable when it is an unsigned scalar local of its function that no nested function
// names and that is not fused (c_fused_values.hpp). It holds the variable from its declaration to the last
// statement of its own block that names it: a read in a nested block or through a value fused into a later
// statement counts at the statement that holds it. A declaration takes the lowest variable free there; one
// whose value was last named in the declaration itself is free, as C reads it before the store.
ValueSlots value_slots(const Program& program, const std::vector<int>& fused);

}  // namespace simlang
