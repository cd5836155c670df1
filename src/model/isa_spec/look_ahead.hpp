// look_ahead: estimates the addresses of labels that an instruction names
// before they are declared, by reading on over the program on copies of the
// open files and adding up the sizes of the lines between. Where a line's
// size depends on addresses it assumes the widest branch and records the
// line in a span, so that the main pass can correct every estimate by the
// sizes it really writes. Also the main pass's side of that bookkeeping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/isa_spec/asm_state.hpp"

namespace korvella {

// Reads on until every name of unknown_labels (full names) has been declared
// (each is taken off) or the file the look-ahead was set up in ends.
void estimate_labels(std::vector<std::string>& unknown_labels, LookAheadState& look_ahead, LabelPrefixTrie& trie,
                     PatternCache& pattern_cache, const std::string& base_path, const IsaSpec& spec);

// The main pass's bookkeeping.
// A new look-ahead from the line that starts at line_start.
void set_up_look_ahead(AssemblyState& state, const StreamSlice& line_start);
// Drops the look-ahead: its estimates no longer describe the program.
void reset_look_ahead(AssemblyState& state);
bool look_ahead_active(const AssemblyState& state);
// The main pass passes one counted line (an instruction line or a padding).
// True when the line ends a span: its assumed size has been taken off the
// shift, and settle_span_line must add the size the line really got.
bool take_span_line(AssemblyState& state);
void settle_span_line(AssemblyState& state, bool ends_span, uint64_t written_size);
// A declared label met its estimate: the estimate is checked against the
// real address and removed. False when there was none.
bool reach_estimated_label(AssemblyState& state, const std::string& full_name, int64_t address);

}  // namespace korvella
