// decoder_paths: one decoding path of a generated decoder: for every normal
// operand the expression that recovers its value from the instruction words,
// and the checks that reject words this reading does not describe (fixed
// bits of the operand's kinds, repeated bits that disagree, sign bits that
// are not copies of the sign).
#pragma once

#include <cstdint>
#include <vector>

#include "model/isa_spec/decoder_gen.hpp"
#include "model/isa_spec/isa_types.hpp"

namespace korvella {

// ranges: per operand index, the instruction bits that carry its value bits.
InstructionDecodingPath build_decoding_path(const Candidate& candidate,
                                            const std::vector<std::vector<BitRange>>& ranges,
                                            const InstructionDebranched& instruction, const FieldTypes& field_types,
                                            uint32_t bit_length);

}  // namespace korvella
