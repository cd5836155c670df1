// c_emitter: spells a checked program out as C for libtcc. Integers live in 64-bit C values,
// normalised to their width after every operation; the program's variables live in one record
// on the entry's stack, so the code needs no writable static storage.
#pragma once

#include <string>
#include <vector>

#include "ir.hpp"
#include "simlang.h"

namespace simlang {

struct CProgram {
    std::string text{};
    // Source line of each C line (index 0 is C line 1), for messages about the C.
    std::vector<int> source_lines{};
};

// The entry point the host calls: void sl_entry(void).
constexpr const char* C_ENTRY_NAME = "sl_entry";

CProgram emit_c(const Program& program, const SimlangRuntime* runtime);

}  // namespace simlang
