/*
 * Builds decoders from patterns and runs them on instruction words, to show which checks and value
 * expressions each decoding path holds. A word is matched against the paths in turn; a path whose
 * check fails is passed over, and an empty result means that none fitted. Slots are numbered with
 * the instruction words first, the most significant in slot 0, and the operand values after them.
 * The last test does the same with decoders that come from a parsed specification.
 */
#include "model/isa_spec/decoder_paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"
#include "model/isa_spec/sample_specs.hpp"
#include "model/isa_spec/spec_settings.hpp"

namespace korvella {
namespace {

using Values = std::optional<std::vector<uint64_t>>;

// Decoded values are unsigned words, so -3 is expected as 0xFFFFFFFFFFFFFFFD.
uint64_t as_word(int64_t value) { return static_cast<uint64_t>(value); }

// low: values 000 to 011; high: values 100 and 101; five: first value 5.
FieldTypes path_types() {
    FieldTypes types;
    add_builtin_field_types(types);
    types[fk_var(0)] = {"low", {{"l0", 0}, {"l1", 1}, {"l2", 2}, {"l3", 3}}, 3};
    types[fk_var(1)] = {"high", {{"h4", 4}, {"h5", 5}}, 3};
    types[fk_var(2)] = {"five", {{"v5", 5}, {"v6", 6}}, 3};
    // With no values and width 0, this type has neither a first value to fill bits from nor a
    // width to divide by.
    types[fk_var(3)] = {"none", {}, 0};
    return types;
}

InstructionDecoder decoder_for(const std::string& pattern, std::vector<OperandType> operands) {
    IsaRead<InstructionDecoder> read =
        get_auto_instruction_decoder(pattern_instruction(pattern, std::move(operands)), path_types());
    EXPECT_TRUE(read.ok) << read.error;
    return read.value;
}

std::vector<std::string> check_messages(const InstructionDecoder& decoder) {
    std::vector<std::string> messages;
    // Only the first path is looked at, and at() throws if the decoder has none.
    for (const Assertion& check : decoder.paths.at(0).asserts) messages.push_back(check.msg);
    return messages;
}

struct PathCase {
    const char* name;
    const char* pattern;
    std::vector<FieldKind> options;
    std::vector<std::string> checks;
    std::vector<std::pair<uint64_t, Values>> words;  // 16-bit words and what they decode to
};

TEST(DecodingPaths, ChecksRejectWordsTheReadingDoesNotDescribe) {
    // Bits that no value of the operand can change become checks: low stops at 011, so 0x7 is
    // refused for its bit 2. Bits the pattern leaves out come from the first value instead: high
    // starts with 100, so a lone 1 decodes as 101, which is 5. For a signed field the bits above
    // the sign bit must repeat it: 0x00FD has bit 7 set but zeros above, and is refused.
    const PathCase cases[] = {
        {"constant top bit of a field type",
         "0000 0000 0000 0aaa",
         {fk_var(0)},
         {"Fixed bits in %a do not match"},
         {{0x3, Values{{3}}}, {0x7, std::nullopt}}},
        {"bits left out of the pattern come from the first value",
         "0000 0000 0000 000%a[0:0]",
         {fk_var(1)},
         {},
         {{0x1, Values{{5}}}, {0x0, Values{{4}}}}},
        {"repeated letters",
         "aaaa 0000 aaaa 0000",
         {fk_uimm(4)},
         {"Repeat field references do not match"},
         {{0xA0A0, Values{{10}}}, {0xA0B0, std::nullopt}}},
        {"signed field of its own width",
         "0000 0000 %a[7:0]",
         {fk_simm(8)},
         {},
         {{0xFD, Values{{as_word(-3)}}}, {0x7F, Values{{127}}}}},
        {"signed field in wider bits",
         "%a[15:0]",
         {fk_simm(8)},
         {"Sign extension bits do not match"},
         {{0xFFFD, Values{{as_word(-3)}}}, {0x007F, Values{{127}}}, {0x00FD, std::nullopt}, {0xFF7F, std::nullopt}}},
        {"signed field above its sign bit",
         "0000 0000 %a[7:4] %a[3:0]",
         {fk_simm(4)},
         {"Sign extension bits do not match", "Repeat field references do not match"},
         {{0xFD, Values{{as_word(-3)}}}, {0x05, Values{{5}}}, {0x0D, std::nullopt}, {0xF5, std::nullopt}}},
        {"unsigned field in wider bits",
         "0000 0000 %a[7:0]",
         {fk_uimm(4)},
         {"Fixed bits in %a do not match"},
         {{0x0F, Values{{15}}}, {0x1F, std::nullopt}}},
        {"label", "0000 0000 %a[7:0]", {fk_label}, {}, {{0xFF, Values{{255}}}}},
        {"generic immediate takes every value", "0000 0000 %a[7:0]", {fk_imm_0}, {}, {{0x2A, Values{{42}}}}},
        {"field type without values: no value fits, no division by its width",
         "0000 0000 0000 aaaa",
         {fk_var(3)},
         {"Fixed bits in %a do not match"},
         {{0x0, Values{{0}}}, {0x9, std::nullopt}}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        InstructionDecoder decoder = decoder_for(c.pattern, {field_operand("a", c.options)});
        ASSERT_EQ(decoder.paths.size(), 1u);
        EXPECT_EQ(check_messages(decoder), c.checks);
        for (const auto& [instruction, values] : c.words) {
            SCOPED_TRACE(instruction);
            EXPECT_EQ(decode_words(decoder, {instruction}), values);
        }
    }
}

class DecodingPathTexts : public WithTexts {};

TEST_F(DecodingPathTexts, CheckMessagesHaveTheirIds) {
    for (int64_t id : {3133720981379307111, 3133732763965727763, 3133719678805612580}) {
        SCOPED_TRACE(id);
        mark_text(id);
        // The two decoders give three messages between them, one for each id, so the marked text
        // must turn up exactly once.
        InstructionDecoder fixed = decoder_for("0000 0000 %a[7:0]", {field_operand("a", {fk_uimm(4)})});
        InstructionDecoder sign = decoder_for("0000 0000 %a[7:4] %a[3:0]", {field_operand("a", {fk_simm(4)})});
        std::vector<std::string> messages = check_messages(fixed);
        for (const std::string& message : check_messages(sign)) messages.push_back(message);
        EXPECT_EQ(std::count(messages.begin(), messages.end(), marker_text(id)), 1);
    }
}

TEST(DecodingPaths, ExpressionShapes) {
    // Shifting left and then arithmetically right by 64 - 8 = 56 copies bit 7 into all higher
    // bits.
    InstructionDecoder sign = decoder_for("%a[7:0]", {field_operand("a", {fk_simm(8)})});
    EXPECT_EQ(shape(sign.paths[0].exprs[0].expr), "asr(lsl(or_bitwise(0, lsl(bit_extract(%255, 7, 0), 0)), 56), 56)");
    // A 4-bit operand in eight bits leaves value bits 4 to 7, mask 240, which must be 0.
    InstructionDecoder fixed = decoder_for("%a[7:0]", {field_operand("a", {fk_uimm(4)})});
    EXPECT_EQ(shape(fixed.paths[0].asserts[0].exp), "eq(and_bitwise(%1, 240), 0)");
    // A wider instruction is read from its words, the most significant in slot 0.
    InstructionDecoder wide = decoder_for("1111 %a[63:0] 0000", {field_operand("a", {fk_uimm_64})});
    EXPECT_EQ(wide.paths[0].operands[0].exp, 2u);
    EXPECT_EQ(shape(wide.paths[0].exprs[0].expr),
              "or_bitwise(0, lsl(or_bitwise(bit_extract(%1, 63, 4), lsl(bit_extract(%0, 3, 0), 60)), 0))");
}

TEST(DecodingPaths, OperandsThePatternLeavesOutDecodeAsTheirFirstValue) {
    InstructionDecoder decoder = decoder_for(
        "0000 aaaa 0000 0000",
        {field_operand("a", {fk_uimm(4)}), field_operand("b", {fk_var(2)}), field_operand("c", {fk_uimm(8)})});
    const InstructionDecodingPath& path = decoder.paths.at(0);
    EXPECT_EQ(path.operands, (std::vector<DecodingOperand>{{{fk_uimm(4)}, 1}, {{fk_var(2)}, 2}, {{fk_uimm(8)}, 3}}));
    // Bits 8 to 11 of the word are C, which is 12. b falls back to 5, the first value of its type,
    // and the immediate c to 0.
    EXPECT_EQ(decode_words(decoder, {0x0C00}), (Values{{12, 5, 0}}));
}

TEST(DecodingPaths, SignedAlternativesAreSeparatePaths) {
    InstructionDecoder decoder = decoder_for("%a[7:0]", {field_operand("a", {fk_uimm(4), fk_simm(8)})});
    ASSERT_EQ(decoder.paths.size(), 2u);
    EXPECT_EQ(decoder.paths[0].operands[0].options, std::vector<FieldKind>{fk_uimm(4)});
    EXPECT_EQ(decoder.paths[1].operands[0].options, std::vector<FieldKind>{fk_simm(8)});
    // 0x0F fits the unsigned 4-bit path, which comes first. 0xFF has bits 4 to 7 set, so that path
    // refuses it and the signed one reads -1.
    EXPECT_EQ(decode_words(decoder, {0x0F}), (Values{{15}}));
    EXPECT_EQ(decode_words(decoder, {0xFF}), (Values{{as_word(-1)}}));
}

// Operand values have 64 bits; a slice that names bits above them decodes
// the bits it can and never shifts by 64 or more.
TEST(DecodingPaths, ValueBitsAbove63AreNeitherReadNorChecked) {
    InstructionDecoder wide = decoder_for("%a[71:0]", {field_operand("a", {fk_uimm_64})});
    EXPECT_EQ(wide.bit_length, 72u);
    // The first word holds only value bits 64 to 71, so 0xAB has no effect on the result.
    EXPECT_EQ(decode_words(wide, {0xAB, 0x1122334455667788}), (Values{{0x1122334455667788}}));
    InstructionDecoder above = decoder_for("%a[127:64]", {field_operand("a", {fk_uimm(8)})});
    // This slice names no bit below 64, so the value is 0 whatever the word holds.
    EXPECT_EQ(decode_words(above, {0xFFFFFFFFFFFFFFFF}), (Values{{0}}));
    InstructionDecoder sign = decoder_for("%a[71:0]", {field_operand("a", {fk_simm(8)})});
    EXPECT_EQ(decode_words(sign, {0x00, as_word(-3)}), (Values{{as_word(-3)}}));
    // Bits 8 to 63 are still checked against the sign: bit 7 of 0xFD is set and they are 0. The
    // test before it passes with 0x00 in the first word because bits above 63 are left out of the
    // check.
    EXPECT_EQ(decode_words(sign, {0x00, 0x00000000000000FD}), std::nullopt);
}

// One operand written as many letters gets a range per letter; its value
// expression must stay shallow enough to evaluate and free.
TEST(DecodingPaths, ManyRangesGiveAShallowExpression) {
    InstructionDecoder decoder = decoder_for(std::string(40000, 'a'), {field_operand("a", {fk_uimm(1)})});
    ASSERT_EQ(decoder.paths.size(), 1u);
    EXPECT_LT(decoder.paths[0].exprs[0].expr->height, 8u);
    // Every letter stands for the same single bit, so one is read and the other 39999 are
    // compared. The 40000 bits fill 625 words.
    EXPECT_EQ(decoder.paths[0].asserts.size(), 39999u);
    std::vector<uint64_t> words(625, 0);
    EXPECT_EQ(decode_words(decoder, words), (Values{{0}}));
    // Sets instruction bit 1 while bit 0 stays 0, so two copies of the operand differ.
    words.back() = 2;
    EXPECT_EQ(decode_words(decoder, words), std::nullopt);
}

// Our own instruction set decoded from hand-computed words; each instruction
// is also refused with a wrong fixed, sign or repeat bit.

struct SampleCase {
    const char* name;
    // Index into the decoder list of the parsed specification.
    size_t decoder;
    std::vector<uint64_t> words;
    Values values;
};

TEST(SampleDecoders, RecoverHandComputedWords) {
    SpecParseResult parsed = parse_isa_spec(DECODER_SAMPLE_SPEC, true, false);
    ASSERT_EQ(parsed.error.message, "");
    ASSERT_TRUE(parsed.spec.instruction_decoders.has_value());
    const std::vector<InstructionDecoder>& decoders = *parsed.spec.instruction_decoders;
    ASSERT_EQ(decoders.size(), 6u);
    EXPECT_EQ(decoders[5].bit_length, 72u);
    EXPECT_EQ(decoders[5].description, "Loads %x into %a.");
    // In the big case x is spread over both words: the low digit A of 0xFA is its top four bits,
    // and the first 15 digits of the second word are the rest, giving 0xA123456789ABCDEF. The dup
    // case reads r2 from two copies, and changing A to 9 makes them differ.
    const SampleCase cases[] = {
        {"mov r2, r3", 0, {0x0B}, Values{{2, 3}}},
        {"mov: wrong fixed bit", 0, {0x8B}, std::nullopt},
        {"addi r1, -3", 1, {0x51FD}, Values{{1, as_word(-3)}}},
        {"addi r3, 127", 1, {0x537F}, Values{{3, 127}}},
        {"addi: wrong fixed bit", 1, {0x55FD}, std::nullopt},
        {"lo l3", 2, {0x63}, Values{{3}}},
        {"lo: bit that every low value has 0", 2, {0x67}, std::nullopt},
        {"dup r2", 3, {0xBA00}, Values{{2}}},
        {"dup: repeat bits differ", 3, {0xB900}, std::nullopt},
        {"neg -3", 4, {0xAFFD}, Values{{as_word(-3)}}},
        {"neg 5", 4, {0xA005}, Values{{5}}},
        {"neg: sign bits differ", 4, {0xA7FD}, std::nullopt},
        {"big r1, x across the word boundary", 5, {0xFA, 0x123456789ABCDEF4}, Values{{1, 0xA123456789ABCDEF}}},
        {"big: wrong fixed bits", 5, {0x7A, 0x123456789ABCDEF4}, std::nullopt},
        {"big: wrong low fixed bits", 5, {0xFA, 0x123456789ABCDEF5}, std::nullopt},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_words(decoders[c.decoder], c.words), c.values);
    }
}

}  // namespace
}  // namespace korvella
