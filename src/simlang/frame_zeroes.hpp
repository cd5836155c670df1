// frame_zeroes: which variables of a frame must hold their zero when their function starts. A variable the
// function's own code declares before any read of it (the scope rules give that) needs none; one a nested
// function may read can be read before its declaration has run, and keeps it. A frame called every cycle
// (a segment whose chunks share its values) is then not cleared on every call.
#pragma once

#include <vector>

#include "ir.hpp"

namespace simlang {

// Per function: the variables of its frame that a path may read before it writes them, in index order;
// the rest of its frame is left as the stack has it. Empty for a function without a frame.
//
// Decided conservatively. A read counts as a read before the write unless every path to it, through the
// function's body and the pieces cut from it (segments and chunks, which run where they were cut), writes
// the whole variable first: both arms of a branch, not a loop's body or a branch left early. Every variable
// that another function nested in it names (or one nested in that) is read at any call, so it keeps its zero.
std::vector<std::vector<int>> frame_zeroes(const Program& program);

}  // namespace simlang
