// decoder_gen: derives from one instruction branch, flattened onto its bit
// pattern, the decoder with which the disassembler recognises the branch in
// memory: the pattern's runs of bits, which instruction bits carry which bits
// of each operand, and one decoding path per way of reading the operands'
// kinds. add_branch appends a branch and, while the instruction set keeps decoders,
// generates its decoder. Reads a pattern text that the bit-pattern reader has
// already checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"

namespace korvella {

inline constexpr size_t MAX_DECODING_PATHS = 32;

// Instruction bits [low, high) carry operand value bits [value_low, value_high).
struct BitRange {
    uint64_t low = 0;
    uint64_t high = 0;
    uint64_t value_low = 0;
    uint64_t value_high = 0;
    bool operator==(const BitRange&) const = default;
};

// The pattern's runs as written, most significant first, and its width.
struct PatternRuns {
    std::vector<BitField> runs{};
    uint64_t bit_count = 0;
    bool operator==(const PatternRuns&) const = default;
};

struct PatternLayout {
    std::vector<BitField> bits{};                 // cut at word boundaries, most significant first
    std::vector<std::vector<BitRange>> ranges{};  // per operand index, from bit 0 up
    bool operator==(const PatternLayout&) const = default;
};

// One option list per leading normal operand.
using Candidate = std::vector<std::vector<FieldKind>>;

// Generation; an error leaves the decoder unusable, bit_length 0 marks a
// width that is no multiple of 8, and a decoder without paths has too many
// candidates.
IsaRead<InstructionDecoder> get_auto_instruction_decoder(const InstructionDebranched& instruction,
                                                         const FieldTypes& field_types);
// Appends the branch; a branch that gives no decoder drops the instruction set's decoders.
IsaRead<> add_branch(InstructionUnbranched& instruction, const FieldTypes& field_types, InstructionDecoders& decoders,
                     const ExpRef& cond, const std::string& bit_pattern);

// The stages of generation.
IsaRead<PatternRuns> read_pattern_runs(const InstructionDebranched& instruction);
PatternLayout lay_out_runs(const std::vector<BitField>& runs, const InstructionDebranched& instruction,
                           const FieldTypes& field_types);
// Signed options are tried one at a time, unsigned ones together; empty above
// MAX_DECODING_PATHS.
std::optional<std::vector<Candidate>> enumerate_candidates(const InstructionDebranched& instruction);

}  // namespace korvella
