// compiler: the whole compile of one program text, step by step: parse, check, emit C, compile
// it with libtcc and check that the code can move. Every failure comes back as one line,
// "Line N: message"; nothing is thrown to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simlang.h"

namespace simlang {

struct CompileOutcome {
    std::vector<uint8_t> code{};
    uint32_t entry = 0;
    uint64_t stack_bytes = 0;  // what a call of the entry needs (simlang.h)
    std::string error{};       // empty on success
};

CompileOutcome compile_program(std::string_view source, const SimlangRuntime* runtime);

}  // namespace simlang
