// call_facts: what both back ends need to know of a checked program's calls: which functions can reach
// themselves (they check the stack), and what a call pushes for its arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "ir.hpp"

namespace simlang {

// Bytes of a value of the type as both back ends keep it: 8 for every scalar, 16 for a string.
uint64_t value_bytes(const TypeTable& types, int type);
// What a call may push for the function's arguments: records and arrays travel in memory.
uint64_t argument_bytes(const Program& p, int function);
// Functions that can reach themselves through calls.
std::vector<bool> find_recursive(const Program& p);

}  // namespace simlang
