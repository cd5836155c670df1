// c_fused_values: the local values the C text writes into their one reader instead of into a variable of
// their own. libtcc keeps every C variable in memory, so a value stored by one statement and loaded by the
// next costs a store and a load (some 14 bytes of machine code); written as a sub-expression of its reader it
// stays in a register. In a circuit's cycle code most such values are gates that feed one other gate.
#pragma once

#include <vector>

#include "ir.hpp"

namespace simlang {

// A fused declaration gets no C variable; its value is written where it is read. The longest chain of values
// fused one into the next, so that the expressions stay shallow for the emitter and for libtcc.
constexpr int FUSED_CHAIN_MAX = 8;

// Per variable: the value written in place of its one read, or -1 where it keeps its variable.
//
// A declaration `var x = e` is fused when x is a scalar local of its function that no nested function names,
// named once in the whole function (no other write, one read), and that read lies in a later statement of the
// same block: a declaration, an assignment to a variable, a store, or the condition of an `if`. Both e and that
// statement's values are pure (no call, no store, no helper, loads from constant addresses only). A reader past
// other statements takes e only where e (with the values fused into it) reads nothing those statements could
// change: locals that nothing assigns after their declaration, which lies before e's. A load, or a variable
// outside the function's own locals, only goes into the next statement. So e computed at its reader's place is
// the value it had at its own.
std::vector<int> fused_values(const Program& program);

}  // namespace simlang
