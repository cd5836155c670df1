// c_parts: cuts a large C text into parts that libtcc can compile side by side and whose objects join into
// one program. Every part gets the whole prelude (types, helpers, the stack table, frames, prototypes) and some
// of the program's functions, whole; the entry's functions stay together. The functions lose `static`, so that
// one part calls what another defines, and each keeps the line numbers it has in the whole text, so that
// libtcc's messages name the same lines whichever part they come from. The parts depend on the text alone,
// never on the cores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "c_emitter.hpp"

namespace simlang {

// A part has to carry enough code to pay for its process and for the prelude it compiles again; and parts
// pay only when no one of them holds most of the code (one large function, as in a program of one segment).
constexpr uint64_t C_PART_MIN_BYTES = uint64_t(128) << 10;
constexpr size_t C_PARTS_MAX = 8;

struct CPartRule {
    uint64_t min_bytes = C_PART_MIN_BYTES;
    bool balanced = true;  // refuse parts of which the largest holds more than half the code
};

// The texts of the parts, largest first; none when the text stays whole.
std::vector<std::string> c_parts(const CProgram& c, const CPartRule& rule = {});

// The rule for this process: the one above, or, when SIMLANG_C_PART_BYTES holds a number, parts of at least
// that many bytes however unbalanced (tests set it to 1 to cut every program of several functions into parts).
CPartRule c_part_rule();

}  // namespace simlang
