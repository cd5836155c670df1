#include "model/isa_spec/instruction_encoding.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/asm_test_helpers.hpp"
#include "model/isa_spec/field_kinds.hpp"

namespace korvella {
namespace {

BitField operand_run(size_t operand, uint32_t top, uint32_t bottom) {
    return {to_bit_field_kind(operand), top, bottom, false};
}

// Two 8-bit operands a and b, laid as a[7:4] 0000 b[7:0] a[3:0].
InstructionBits split_operand() {
    InstructionBits bits;
    bits.bits = {operand_run(0, 7, 4), {bfk_one, 3, 0, false}, operand_run(1, 7, 0), operand_run(0, 3, 0)};
    bits.bit_length = 24;
    bits.words = {0x00F000};
    bits.operands = {field_operand("a", {fk_uimm(8)}), field_operand("b", {fk_uimm(8)})};
    return bits;
}

TEST(AssembleInstruction, PlacesEverySliceOfEveryOperand) {
    std::vector<uint64_t> values{0xA5, 0x1FF};
    IsaRead<std::vector<uint64_t>> words = assemble_instruction(split_operand(), values, 0);
    ASSERT_TRUE(words.ok);
    // b keeps only its run's 8 bits; no error for the ninth.
    EXPECT_EQ(words.value, std::vector<uint64_t>{0xAFFF5});
}

TEST(AssembleInstruction, VirtualOperandsSeeTheAddressAndTheSize) {
    InstructionBits bits;
    bits.bits = {operand_run(1, 15, 0)};
    bits.bit_length = 16;
    bits.words = {0};
    bits.operands = {field_operand("t", {fk_label}),
                     virtual_operand("d", exp_op(exp_op_sub, {exp_var(0), exp_address(addr_next)}))};
    std::vector<uint64_t> values{0x110};
    IsaRead<std::vector<uint64_t>> words = assemble_instruction(bits, values, 0x100);
    ASSERT_TRUE(words.ok);
    EXPECT_EQ(words.value, std::vector<uint64_t>{0xE});
    EXPECT_EQ(values, (std::vector<uint64_t>{0x110, 0xE}));
}

TEST(AssembleInstruction, AssertsAndTheirMessages) {
    InstructionBits bits = split_operand();
    std::vector<std::pair<Assertion, std::string>> cases = {
        {{exp_num(2), ""}, ""},
        {{exp_op(exp_op_eq, {exp_var(0), exp_num(1)}), "needs one"}, "needs one"},
        {{exp_op(exp_op_eq, {exp_var(1), exp_num(1)}), ""}, "Assert (%b == 1) did not match"},
        {{exp_var(7), "m"}, "Error evaluating assert m: Operand 7 not found"},
    };
    for (const auto& [assertion, error] : cases) {
        SCOPED_TRACE(error);
        bits.asserts = {assertion};
        std::vector<uint64_t> values{0, 0};
        IsaRead<std::vector<uint64_t>> words = assemble_instruction(bits, values, 0);
        EXPECT_EQ(words.ok, error.empty());
        EXPECT_EQ(words.ok ? "" : words.error, error);
    }
    bits.asserts = {};
    bits.operands.push_back(virtual_operand("v", exp_address(addr_current)));
    std::vector<uint64_t> values{0, 0};
    EXPECT_EQ(assemble_instruction(bits, values, ~uint64_t{0}).error,
              "Error evaluating operand %v: Instruction pointer not available");
}

TEST(AssembleInstruction, ValueBitsAbove63AreZero) {
    InstructionBits bits;
    bits.bits = {operand_run(0, 71, 64), operand_run(0, 63, 0)};
    bits.bit_length = 72;
    bits.words = {0, 0};
    bits.operands = {field_operand("x", {fk_uimm(64)})};
    std::vector<uint64_t> values{~uint64_t{0}};
    EXPECT_EQ(assemble_instruction(bits, values, 0).value, (std::vector<uint64_t>{0, ~uint64_t{0}}));
}

struct WriteCase {
    const char* name;
    std::vector<uint64_t> words;
    uint64_t byte_count;
    Endianness endianness;
    std::vector<uint8_t> expected;
};

const WriteCase WRITE_CASES[] = {
    {"big", {0x1234}, 2, end_big, {0xEE, 0xEE, 0xEE, 0xEE, 0x12, 0x34, 0xEE}},
    {"little", {0x1234}, 2, end_little, {0xEE, 0xEE, 0xEE, 0xEE, 0x34, 0x12, 0xEE}},
    {"72 bits big", {0xAB, 0x0102030405060708}, 9, end_big, {0xEE, 0xEE, 0xEE, 0xEE, 0xAB, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"72 bits little",
     {0xAB, 0x0102030405060708},
     9,
     end_little,
     {0xEE, 0xEE, 0xEE, 0xEE, 8, 7, 6, 5, 4, 3, 2, 1, 0xAB}},
};

TEST(WriteBytes, StoresTheWordsInTheSpecsByteOrder) {
    for (const WriteCase& c : WRITE_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> output(7, 0xEE);
        write_bytes(output, c.words, 4, c.byte_count, c.endianness);
        std::vector<uint8_t> expected = c.expected;
        if (expected.size() < 7) expected.resize(7, 0xEE);
        EXPECT_EQ(output, expected);
    }
    std::vector<uint8_t> gap{9};
    write_bytes(gap, {0x1234}, 3, 2, end_big);
    EXPECT_EQ(gap, bytes_of({9, 0, 0, 0x12, 0x34}));
}

}  // namespace
}  // namespace korvella
