// breakpoints: the program editor's breakpoint lines turned into the code addresses at which the running
// simulation halts. A program memory's 4096-byte settings block is the breakpoint area: 16-bit word 0 holds
// the count n, words 1 to n the low 16 bits of the addresses. The simulation reads it without a lock while it
// runs. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/board/game_state.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr size_t MAX_BREAKPOINT_ADDRESSES = 2047;  // the area's words after the count

// Every line of every file in the table, through the last assembly's line information: a line without code
// or in a file absent from that assembly adds nothing, a line in a file included twice adds two addresses.
// Past 2047 addresses the rest are dropped with one log line. IndexError for an id outside the board; a
// component without a live memory has no area and nothing is written.
void set_breakpoints(const ModelContext& model_ctx, int64_t component_id, const BreakpointTable& breakpoints);

}  // namespace korvella
