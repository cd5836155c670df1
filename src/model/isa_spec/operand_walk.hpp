// operand_walk: reads assembly text against one instruction's syntax chunk
// by chunk: fixed text, blanks, field operands (value names, constants,
// numbers, labels, relative offsets) and pattern operands, whose candidate
// bodies are matched as instructions of their own. Gives every complete
// reading, or one error ranked by how far the text got. Serves whole lines and
// pattern bodies; only a whole line must end after its last chunk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/isa_spec/asm_types.hpp"

namespace korvella {

enum MatchUse : uint8_t {
    mu_line,     // the text must end after the last chunk
    mu_pattern,  // the rest of the line follows
};

// The error priority of operand k is OPERAND_PRIORITY_BASE + 256 k, above
// every priority of the fixed-syntax test.
inline constexpr int64_t OPERAND_PRIORITY_BASE = 0xFF0000;
// Pattern operands whose alternatives match in many ways multiply a line's
// readings; past this many continuations the line is refused.
inline constexpr int64_t MAX_READINGS_PER_LINE = 4096;

// What one line's matching reads and keeps. The instruction set, the constants and the
// cache outlive the call; the budget belongs to one line.
struct MatchContext {
    const IsaSpec* spec = nullptr;
    const ConstantTable* constants = nullptr;
    PatternCache* pattern_cache = nullptr;
    int64_t token_base = 0;  // tokens before the line; matches keep what follows
    int64_t readings_left = MAX_READINGS_PER_LINE;
    bool exhausted = false;  // the line had too many readings
};

// The walk from one chunk on. values and names hold what they held before
// the call when it returns; the stream's position afterwards is no result.
std::vector<InstIncompleteParseResult> parse_instruction_syntax_part(StreamSlice& s, const std::vector<Syntax>& syntax,
                                                                     const std::vector<OperandType>& operands,
                                                                     size_t chunk_index, size_t operand_index,
                                                                     MatchContext& ctx,
                                                                     std::vector<OperandValue>& values,
                                                                     std::vector<OperandName>& names, MatchUse use);

int64_t operand_priority(size_t operand_index);
// A constant of the line, or the name of a value of any field type.
bool is_defined(std::string_view name, const IsaSpec& spec, const ConstantTable& constants);
// The cache key of an invocation: "" for the empty alternative, otherwise the
// index in decimal and the arguments, each after a NUL.
std::string pattern_key(const OperandTypePattern& pattern);
// The error a line gets when its readings ran out.
InstIncompleteParseResult readings_exhausted();

}  // namespace korvella
