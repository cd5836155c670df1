// jit_emitter: the optimizing back end. Writes a checked program (segments moved out, segments cut into
// chunks) into a libgccjit context, statement for statement as c_emitter writes C, and compiles it at -O2
// into an object for the same stack measurement and position check. The globals, frames and segment table
// keep c_emitter's layout. Recursive functions are checked before each call rather than when entered
// (gcc's code keeps no frame pointer to read); what is checked is the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ir.hpp"
#include "simlang.h"
#include "stack_use.hpp"
#include "tcc_driver.hpp"

namespace simlang {

// Which segments a compile writes out: the segments of the program, in table order, cut into `parts`
// groups of as near equal counts as can be, and the group `part`. One part is the whole program.
struct SegmentPart {
    int part = 0;
    int parts = 1;
};

// Whether the segment at `index` of `count` lies in the part.
bool is_in_part(SegmentPart part, int index, int count);

struct JitProgram {
    TccObject object{};  // fd -1 with the error when compiling failed
    StackTable stack_table{};
    std::vector<std::string> segment_functions{};  // in table order; only the part's
    std::vector<int> segment_indexes{};            // their places in the table
    std::vector<int> declared_variables{};         // the globals' and frames' fields declared, in index order
    bool cancelled = false;
};

// Looks at `*cancel` between functions; once it is set, stops and says so. Segments outside the part, and
// their pieces, are compiled empty: only the part's table entries are taken.
JitProgram compile_jit_program(const Program& program, const SimlangRuntime* runtime, const volatile uint64_t* cancel,
                               SegmentPart part = {});

}  // namespace simlang
