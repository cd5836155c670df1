// outline: moves long runs of statements of a large function into functions of their own, nested in the
// function they came from, before the program is written out. Variables that the moved code shares with
// the rest of its function go into that function's frame (`Variable::outlined`); those it alone uses
// move with it.
// - Segments (both back ends): the runs of every block of at least SEGMENT_MIN_SIZE nodes (a circuit's
//   evaluation, one cycle of it); in a text of more than BOUNDED_SEGMENTS_TEXT_BYTES, at most
//   segment_max_size() nodes each. The program calls them through its segment table, so that code compiled
//   again by the optimizing back end can take their place while the program runs (simlang.h).
// - Chunks (the optimizing back end only): segments of more than whole_segment_max_size() nodes cut into
//   functions of at most CHUNK_MAX_SIZE nodes, so that the optimizer's time stays bounded however large the
//   circuit. They change no frame outside the segment, so the segments of both back ends share one layout.
#pragma once

#include <cstdint>
#include <vector>

#include "ir.hpp"

namespace simlang {

// Sizes count the values and statements of a piece of the program. The segments of a large program are
// bounded too, so that its C text and its optimizing compile can be cut into parts of whole segments that
// compile side by side (c_parts.hpp, simlang.h); those of a smaller one are not, as every cut makes more of
// a function's variables shared through its frame, and its compile is too short to share out.
// The bound grows with the text, one node per SEGMENT_TEXT_BYTES_PER_NODE bytes: a program text holds some
// 20 bytes a node, so a text of a few MB gets 4-5 segments of near equal size, up to SEGMENT_MAX_SIZE (from
// some 15 MiB of text on).
constexpr int SEGMENT_MIN_SIZE = 400;
constexpr int SEGMENT_MAX_SIZE = 200'000;
constexpr uint64_t BOUNDED_SEGMENTS_TEXT_BYTES = uint64_t(3) << 20;
constexpr uint64_t SEGMENT_TEXT_BYTES_PER_NODE = 80;
constexpr int CHUNK_MAX_SIZE = 1500;
// In a text of at most BOUNDED_SEGMENTS_TEXT_BYTES a segment up to this size stays one function: what its
// chunks would share through the segment's frame (a store and a load a value, where a value read far from
// where it is computed crosses a chunk's end) stays in registers and spill slots, and gcc compiles a text of
// that size in a few seconds. A larger text's segments are bounded, and one of them left whole may hold a run
// that takes gcc long (a chain of values read far on doubled the compile at 10,000 components), so all of
// them are cut.
constexpr int WHOLE_SEGMENT_MAX_SIZE = 16'384;

// The largest segment for a text of this size: 0 (no bound) up to BOUNDED_SEGMENTS_TEXT_BYTES. It depends
// on the text alone, so that both back ends, and every machine, cut a text alike.
int segment_max_size(uint64_t source_bytes);
// The largest segment that stays one function in the optimizing back end: WHOLE_SEGMENT_MAX_SIZE up to
// BOUNDED_SEGMENTS_TEXT_BYTES, else 0.
int whole_segment_max_size(uint64_t source_bytes);
// Large functions are measured and their variables placed on up to eight threads (`threads`, for the second
// form); the program is the same on any number.
void outline_segments(Program& program, int max_size = 0);
void outline_segments_on_threads(Program& program, int max_size, unsigned threads);
// Segments of more than `whole_max` nodes are cut into chunks.
void outline_chunks(Program& program, int whole_max);

// A frame holds its captured variables (in index order) in groups, each group a record of its own: a compiler
// that finds a field by walking its record's fields (libtcc does) then walks two short lists rather than one of
// thousands. The groups hold FRAME_GROUP_SIZE variables, or a multiple of it near the square root of the
// frame's count once that is larger: with groups of a fixed size, the list of groups grew with the circuit as
// the uses did, and finding the fields took a large compile most of its time. Per variable: its group in its
// function's frame, or -1 for one that lives in no frame.
constexpr int FRAME_GROUP_SIZE = 64;
int frame_group_size(int64_t captured);
std::vector<int> frame_groups(const Program& program);

// Describes the records that code of both back ends shares while the program runs: the globals, the
// frames and the segment table. Equal for both compiles of one text; the host swaps only code of the same.
uint64_t layout_fingerprint(const Program& program);

}  // namespace simlang
