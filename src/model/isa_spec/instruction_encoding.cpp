/*
 * Turns operand numbers and a bit layout into 64-bit words, then words into bytes.
 * assemble_instruction first completes the number list with the virtual operands, then checks the
 * asserts against the full list, and only then places the bits; the first failure ends the work
 * and comes back as a message. write_bytes can store over bytes already written, which lets a
 * caller encode an instruction a second time in place.
 */
#include "model/isa_spec/instruction_encoding.hpp"

#include <algorithm>

#include "model/core/errors.hpp"
#include "model/isa_spec/expression_eval.hpp"
#include "model/isa_spec/expression_print.hpp"
#include "model/isa_spec/field_kinds.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_OPERAND_FAILED{3133771714150108621, "Error evaluating operand %{operand_name}: {err}"};
const TranslatableText TEXT_ASSERT_FAILED_TO_EVALUATE{3133757794055991905,
                                                      "Error evaluating assert {assertion}: {err}"};
const TranslatableText TEXT_ASSERT_NOT_MATCHED{3133730066682696902, "Assert {source} did not match"};

IsaRead<> compute_virtual_operands(const InstructionBits& bits, std::vector<uint64_t>& values, uint64_t address) {
    uint64_t size = bits.bit_length / 8;
    // Walks in operand order, so that each insertion lands on the operand's own index: with
    // operands a, virtual v, b and values 5, 7, a result of 12 for v gives 5, 12, 7.
    for (size_t i = 0; i < bits.operands.size(); ++i) {
        const OperandType& operand = bits.operands[i];
        if (operand.kind != otk_virtual) continue;
        ReadResult<uint64_t> value = eval(operand_expr(operand), values, address, size);
        if (!value.error.empty()) {
            return read_failure(TEXT_OPERAND_FAILED, {{"operand_name", operand.variable_name}, {"err", value.error}});
        }
        KV_CHECK(i <= values.size(), "a number for every operand before a virtual one");
        values.insert(values.begin() + static_cast<int64_t>(i), value.value);
    }
    return {};
}

// The names of the operands the asserts index, pattern operands included.
std::vector<std::string> operand_names(const InstructionBits& bits) {
    std::vector<std::string> names;
    names.reserve(bits.operands.size());
    for (const OperandType& operand : bits.operands) names.push_back(operand.variable_name);
    return names;
}

IsaRead<> check_asserts(const InstructionBits& bits, const std::vector<uint64_t>& values, uint64_t address) {
    uint64_t size = bits.bit_length / 8;
    for (const Assertion& assertion : bits.asserts) {
        ReadResult<uint64_t> holds = eval(assertion.exp, values, address, size);
        if (!holds.error.empty()) {
            return read_failure(TEXT_ASSERT_FAILED_TO_EVALUATE, {{"assertion", assertion.msg}, {"err", holds.error}});
        }
        if (holds.value != 0) continue;
        // An assert's own message is reported as it stands; without one the expression is printed
        // with the operand names.
        if (!assertion.msg.empty()) return read_failure(assertion.msg);
        return read_failure(TEXT_ASSERT_NOT_MATCHED, {{"source", to_str(assertion.exp, operand_names(bits))}});
    }
    return {};
}

// Bits bottom to top of a value moved down to bit 0; a value has no bits above 63.
uint64_t value_slice(uint64_t value, uint32_t top, uint32_t bottom) {
    if (bottom >= WORD_BITS) return 0;
    uint32_t width = std::min(top, WORD_BITS - 1) - bottom + 1;
    uint64_t shifted = value >> bottom;
    // A shift by 64 would be undefined, so the full width skips the mask. For value 0xABCD, top 11
    // and bottom 4, width is 8 and the result 0xBC.
    return width >= WORD_BITS ? shifted : shifted & ((uint64_t{1} << width) - 1);
}

std::vector<uint64_t> place_operands(const InstructionBits& bits, const std::vector<uint64_t>& values) {
    // Starts from the layout's words and only sets bits with OR, so the places of operands must be
    // zero there.
    std::vector<uint64_t> words = bits.words;
    uint64_t position = 0;
    // The last run holds the lowest bits, so the walk starts there with position 0. In a two-word
    // instruction, position 70 falls into words[0], shifted by 6.
    for (auto run = bits.bits.rbegin(); run != bits.bits.rend(); ++run) {
        uint64_t length = uint64_t{run->top} - run->bottom + 1;
        if (is_variable(run->id)) {
            size_t operand = to_variable_index(run->id);
            KV_CHECK(operand < values.size(), "a number for every operand of the encoding");
            KV_CHECK(position / WORD_BITS < words.size(), "runs lie within the instruction");
            uint64_t slice = value_slice(values[operand], run->top, run->bottom);
            words[words.size() - 1 - position / WORD_BITS] |= slice << (position % WORD_BITS);
        }
        // Runs without an operand count too, or the operands above them would land too low.
        position += length;
    }
    return words;
}

}  // namespace

IsaRead<std::vector<uint64_t>> assemble_instruction(const InstructionBits& bits, std::vector<uint64_t>& values,
                                                    uint64_t address) {
    IsaRead<> step = compute_virtual_operands(bits, values, address);
    if (!step.ok) return pass_failure<std::vector<uint64_t>>(step);
    step = check_asserts(bits, values, address);
    if (!step.ok) return pass_failure<std::vector<uint64_t>>(step);
    return {true, "", place_operands(bits, values)};
}

void write_bytes(std::vector<uint8_t>& output, const std::vector<uint64_t>& words, uint64_t address,
                 uint64_t byte_count, Endianness endianness) {
    if (output.size() < address + byte_count) output.resize(address + byte_count, 0);
    uint64_t i = 0;
    for (auto word = words.rbegin(); word != words.rend() && i < byte_count; ++word) {
        uint64_t bits = *word;
        for (int b = 0; b < 8 && i < byte_count; ++b, ++i) {
            // Bytes come out lowest first. For 0x1234 in two bytes at address 10, little endian
            // stores 0x34 at 10 and 0x12 at 11, big endian the reverse.
            uint64_t at = endianness == end_little ? address + i : address + byte_count - 1 - i;
            output[at] = static_cast<uint8_t>(bits & 0xFF);
            bits >>= 8;
        }
    }
}

}  // namespace korvella
