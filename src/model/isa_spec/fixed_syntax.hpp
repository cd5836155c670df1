// fixed_syntax: the cheap test of an assembly line against one instruction's
// fixed text before its operands are read: the text up to the first operand
// must follow exactly, and every later fixed text and required blank must
// occur further on in the same line, in order. Reads on a copy of the stream;
// tokens that skipped blanks record are the caller's to undo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// Priority -1: not even the start matches; 0: the start matched in part;
// 1, 2, ...: the chunk after the first operand that was not found.
struct PreParseResult {
    int64_t priority = 0;
    std::string error{};  // empty: the line may match
    bool operator==(const PreParseResult&) const = default;
};

PreParseResult pre_parse_instruction(const StreamSlice& s, const std::vector<Syntax>& syntax, const IsaSpec& spec);

}  // namespace korvella
