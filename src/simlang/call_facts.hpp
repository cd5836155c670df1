// call_facts: what both back ends need to know of a checked program: which functions can reach themselves
// (they check the stack), what a call pushes for its arguments, and which values are plain.
#pragma once

#include <cstdint>
#include <vector>

#include "ir.hpp"

namespace simlang {

// Bytes of a value of the type as both back ends keep it: 8 for every scalar, 16 for a string; every field of a
// record lies on 8 bytes.
uint64_t value_bytes(const TypeTable& types, int type);
// What a call may push for the function's arguments: records and arrays travel in memory.
uint64_t argument_bytes(const Program& p, int function);
// Functions that can reach themselves through calls.
std::vector<bool> find_recursive(const Program& p);
// Every type but strings, records, arrays and void: what one machine word holds.
bool is_scalar_type(const TypeTable& types, int type);
// Whether a value can be computed whether or not it is needed: no call, no load, no string built, nothing
// that can fault; and cheap enough to compute both arms of a choice.
bool is_plain(const Program& p, int value, int depth = 0);

}  // namespace simlang
