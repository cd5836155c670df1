// instruction_encoding: the last two steps of encoding an instruction: its
// virtual operands are computed and its asserts checked from the operand
// numbers, every operand's bits go into the instruction's 64-bit words, and
// the words are stored as bytes in the instruction set's byte order.
#pragma once

#include <cstdint>
#include <vector>

#include "model/isa_spec/asm_types.hpp"
#include "model/isa_spec/isa_read.hpp"

namespace korvella {

// values holds one number per non-virtual operand of bits.operands and gains
// the virtual ones in their places. The words come most significant first.
IsaRead<std::vector<uint64_t>> assemble_instruction(const InstructionBits& bits, std::vector<uint64_t>& values,
                                                    uint64_t address);
// Stores byte_count bytes of the words at address, growing the output with
// zero bytes when it is shorter.
void write_bytes(std::vector<uint8_t>& output, const std::vector<uint64_t>& words, uint64_t address,
                 uint64_t byte_count, Endianness endianness);

}  // namespace korvella
