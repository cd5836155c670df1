// disassembler: memory bytes back as instruction text, with the decoders
// that the instruction-set reader generated for every instruction branch. At each offset
// the decoders are tried in order; a byte that none accepts is shown by a
// formatter the caller picks. The coloured forms mark operand texts for the
// rich-text markup, the plain forms do not. Runs on the main thread inside a
// frame; pure, and it never throws out of the walk for a word it cannot decode.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/isa_spec/isa_types.hpp"

namespace korvella {

// The weak colours of a coloured disassembly, by field position modulo 6.
inline constexpr std::array<uint32_t, 6> COLORS{0x5B8E9E, 0x657AC3, 0x7A70A2, 0x9C5595, 0xAF805E, 0xB1B35A};

struct DecodedInstruction {
    std::string text{};
    uint32_t size = 0;  // in bytes
    std::string description{};
    bool operator==(const DecodedInstruction&) const = default;
};

struct DisassemblyLine {
    int64_t start = 0;  // offsets into the image
    int64_t end = 0;
    std::string text{};
    std::string description{};
    bool operator==(const DisassemblyLine&) const = default;
};

// A byte no decoder took: its text and description.
using ByteFormatter = std::function<std::pair<std::string, std::string>(uint8_t)>;

// "U8 " and the byte in decimal; no description.
std::pair<std::string, std::string> default_byte_formatter(uint8_t byte);

// One instruction at offset, or nothing. address is the image's first byte's.
std::optional<DecodedInstruction> decode(const InstructionDecoder& decoder, const std::vector<uint8_t>& memory,
                                         uint64_t offset, uint64_t address, const FieldTypes& field_types,
                                         bool little_endian);
std::optional<DecodedInstruction> decode_colored(const InstructionDecoder& decoder, const std::vector<uint8_t>& memory,
                                                 uint64_t offset, uint64_t address, const FieldTypes& field_types,
                                                 bool little_endian);

// Lines that cover the image without gaps, in order.
std::vector<DisassemblyLine> disassemble(const std::vector<uint8_t>& memory, const IsaSpec& spec, uint64_t address,
                                         const ByteFormatter& formatter = default_byte_formatter,
                                         bool little_endian = false);
std::vector<DisassemblyLine> disassemble_colored(const std::vector<uint8_t>& memory, const IsaSpec& spec,
                                                 uint64_t address,
                                                 const ByteFormatter& formatter = default_byte_formatter,
                                                 bool little_endian = false);

}  // namespace korvella
