// outline: moves long runs of statements of a large function into functions of their own, nested in the
// function they came from, before the program is written out. Variables that the moved code shares with
// the rest of its function go into that function's frame (`Variable::outlined`); those it alone uses
// move with it.
// - Segments (both back ends): the runs of every block of at least SEGMENT_MIN_SIZE nodes (a circuit's
//   evaluation, one cycle of it). The program calls them through its segment table, so that code compiled
//   again by the optimizing back end can take their place while the program runs (simlang.h).
// - Chunks (the optimizing back end only): segments cut into functions of at most CHUNK_MAX_SIZE nodes,
//   so that the optimizer's time stays bounded however large the circuit. They change no frame outside
//   the segment, so the segments of both back ends share one layout.
#pragma once

#include <cstdint>

#include "ir.hpp"

namespace simlang {

// Sizes count the values and statements of a piece of the program.
constexpr int SEGMENT_MIN_SIZE = 400;
constexpr int CHUNK_MAX_SIZE = 1500;

void outline_segments(Program& program);
void outline_chunks(Program& program);

// Describes the records that code of both back ends shares while the program runs: the globals, the
// frames and the segment table. Equal for both compiles of one text; the host swaps only code of the same.
uint64_t layout_fingerprint(const Program& program);

}  // namespace simlang
