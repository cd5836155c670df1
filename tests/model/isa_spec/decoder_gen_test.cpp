/*
 * Follows a bit pattern on its way to an instruction decoder, stage by stage. The text is read as
 * runs of one kind, the runs are laid out over the instruction's bits and 64-bit words, and the
 * operand options are combined into candidates, which become decoding paths. The last test adds
 * branches to an instruction and watches its optional decoder list. Some inputs come back as a
 * failed read with a message, others throw InternalError.
 */
#include "model/isa_spec/decoder_gen.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/field_kinds.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"
#include "model/isa_spec/spec_settings.hpp"

namespace korvella {
namespace {

FieldTypes builtin_types() {
    FieldTypes types;
    add_builtin_field_types(types);
    types[fk_var_0] = {"empty", {}, 0};
    return types;
}

const BitField ZERO{bfk_zero, 0, 0, false};

// For a constant run not cut at a word, top is its length minus one, so run(bfk_zero, 3) is four 0
// bits. For a slice, the bounds are the value bits named in the brackets.
BitField run(BitFieldKind id, uint32_t top, uint32_t bottom = 0, bool direct = false) {
    return {id, top, bottom, direct};
}

BitField letters(uint32_t top, uint32_t bottom = 0, BitFieldKind id = bfk_var_0) { return {id, top, bottom, true}; }

struct RunCase {
    const char* pattern;
    std::vector<BitField> runs;
    uint64_t bit_count;
};

TEST(DecoderRuns, PatternsReadAsRunsOfOneKind) {
    // Neighbouring bits of one kind merge across tokens and spaces, so 0#x0 is one run of 1 + 4
    // zeros. #x5 is 0101, and its bits 2 to 1 are 1, then 0. Underscores add no bits and hex
    // without digits counts as 0, so #x[9:8]#x_1_ is 00 and 0001: five zeros and a one. A
    // semicolon ends the pattern.
    const RunCase cases[] = {
        {"0000aaaa", {run(bfk_zero, 3), letters(3)}, 8},
        {"#xF[7:0]", {run(bfk_zero, 3), run(bfk_one, 3)}, 8},
        {"#xFF[3:0]", {run(bfk_one, 3)}, 4},
        {"#xA5",
         {run(bfk_one, 0), run(bfk_zero, 0), run(bfk_one, 0), run(bfk_zero, 1), run(bfk_one, 0), run(bfk_zero, 0),
          run(bfk_one, 0)},
         8},
        {"#x5[2:1]", {run(bfk_one, 0), run(bfk_zero, 0)}, 2},
        {"01#x3", {run(bfk_zero, 0), run(bfk_one, 0), run(bfk_zero, 1), run(bfk_one, 1)}, 6},
        {"0#x0", {run(bfk_zero, 4)}, 5},
        {"aa aa", {letters(3)}, 4},
        {"00 00 ??", {run(bfk_zero, 3), run(bfk_wildcard, 1)}, 6},
        {"%a[3:0]aaaa", {run(bfk_var_0, 3), letters(3)}, 8},
        {"aa%a[9:2] 0 ; c", {letters(1), run(bfk_var_0, 9, 2), run(bfk_zero, 0)}, 11},
        {"#x[9:8]#x_1_", {run(bfk_zero, 4), run(bfk_one, 0)}, 6},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        IsaRead<PatternRuns> read =
            read_pattern_runs(pattern_instruction(c.pattern, {field_operand("a", {fk_uimm(4)})}));
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.value.runs, c.runs);
        EXPECT_EQ(read.value.bit_count, c.bit_count);
    }
}

// A letter belongs to the last operand whose name begins with it.
TEST(DecoderRuns, LettersBelongToTheLastOperandTheyBegin) {
    // Both names begin with r, so the letters go to rs, which is operand 1 counting from 0.
    InstructionDebranched instruction =
        pattern_instruction("rrrr 0000", {field_operand("rd", {fk_uimm(4)}), field_operand("rs", {fk_uimm(4)})});
    EXPECT_EQ(read_pattern_runs(instruction).value.runs,
              (std::vector<BitField>{letters(3, 0, BitFieldKind{1}), run(bfk_zero, 3)}));
}

class DecoderMessages : public WithTexts {};

// Texts the bit-pattern reader refuses first; the generator still names them.
TEST_F(DecoderMessages, ForTextTheReaderWouldHaveRefused) {
    struct Case {
        const char* pattern;
        int64_t id;
        std::string error;
    };
    const Case cases[] = {
        {"%zz[3:0]", 3133776494975412451, "Expected a valid operand name, got 'zz' among @[\"a\", \"b\"]"},
        {"%a 0", 3133748942522553057, "Expected slice syntax after field/pattern reference in bit pattern"},
        {"%a[32767:0]", 3133724713798894610, "Expected top bound not to exceed 32767"},
        {"%a[3]", 3133715904571494199, "Expected slice syntax after field/pattern reference in bit pattern"},
        {"%a[3:4]", 3133731223930569837, "Expected top bound not to be less than bottom bound"},
        {"%a[3:0", 3133728197258085607, "Expected slice syntax after field/pattern reference in bit pattern"},
        {"%a[x:0]", 3133771666516845083, "Expected an unsigned number literal"},
    };
    std::vector<OperandType> operands{field_operand("a", {fk_uimm(4)}), field_operand("b", {fk_uimm(4)})};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        InstructionDebranched instruction = pattern_instruction(c.pattern, operands);
        IsaRead<InstructionDecoder> read = get_auto_instruction_decoder(instruction, builtin_types());
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, c.error);
        // Three of the cases share the same English words, so only a marked text shows that the
        // right message id was used.
        mark_text(c.id);
        EXPECT_EQ(get_auto_instruction_decoder(instruction, builtin_types()).error, marker_text(c.id));
        // The next case first compares with the unmarked text.
        replace_translation_entries({});
    }
    // A letter that begins no operand name, and an operand that is itself a pattern, throw instead
    // of failing the read.
    EXPECT_THROW(read_pattern_runs(pattern_instruction("zzzzzzzz", operands)), InternalError);
    InstructionDebranched with_pattern = pattern_instruction("00000000", {{"p", otk_pattern, {}, {}, {{}}}});
    EXPECT_THROW(get_auto_instruction_decoder(with_pattern, builtin_types()), InternalError);
}

struct LayoutCase {
    const char* pattern;
    FieldKind a_kind;
    std::vector<BitField> bits;
    // Each range holds the first and past-the-end instruction bit, counted from the right, then
    // the same for the value bits.
    std::vector<BitRange> a_ranges;
};

TEST(DecoderLayout, LettersNumberFromTheRightAndRunsAreCutAtWords) {
    // Letters start again at value bit 0 once the operand's width is used up: six letters for 4
    // bits are value bits 0 to 3, then 0 to 1. The type of width 0 does not wrap. In the first
    // 72-bit pattern a covers instruction bits 60 to 67, so its run is cut at bit 64 while its
    // range stays whole.
    const LayoutCase cases[] = {
        {"0000aaaa", fk_uimm(4), {run(bfk_zero, 3), letters(3)}, {{0, 4, 0, 4}}},
        {"aaaa0000aaaa", fk_uimm(4), {letters(3), run(bfk_zero, 3), letters(3)}, {{0, 4, 0, 4}, {8, 12, 0, 4}}},
        {"aaaaaa00", fk_uimm(4), {letters(1), letters(3), run(bfk_zero, 1)}, {{2, 6, 0, 4}, {6, 8, 0, 2}}},
        {"aaa0aaa", fk_uimm(8), {letters(5, 3), ZERO, letters(2)}, {{0, 3, 0, 3}, {4, 7, 3, 6}}},
        {"0000aaaa", fk_var_0, {run(bfk_zero, 3), letters(3)}, {{0, 4, 0, 4}}},
        {"1111 %a[7:0] #x0[59:0]",
         fk_uimm(8),
         {run(bfk_one, 3), run(bfk_var_0, 7, 4), run(bfk_var_0, 3, 0), run(bfk_zero, 59)},
         {{60, 68, 0, 8}}},
        {"#x0[71:0]", fk_uimm(8), {run(bfk_zero, 71, 64), run(bfk_zero, 63)}, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        InstructionDebranched instruction = pattern_instruction(c.pattern, {field_operand("a", {c.a_kind})});
        PatternLayout layout = lay_out_runs(read_pattern_runs(instruction).value.runs, instruction, builtin_types());
        EXPECT_EQ(layout.bits, c.bits);
        // An operand the pattern leaves out still has its own, empty list.
        ASSERT_EQ(layout.ranges.size(), 1u);
        EXPECT_EQ(layout.ranges[0], c.a_ranges);
    }
}

TEST(DecoderGeneration, WidthsThatAreNoBytesGiveNoDecoder) {
    // 12 bits are no whole number of bytes. The read still succeeds, but with bit_length 0 and no
    // paths.
    InstructionDebranched instruction = pattern_instruction("0000 aaaa 0000", {field_operand("a", {fk_uimm(4)})});
    IsaRead<InstructionDecoder> read = get_auto_instruction_decoder(instruction, builtin_types());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.value.bit_length, 0u);
    EXPECT_EQ(read.value.syntax, instruction.syntax);
    EXPECT_TRUE(read.value.paths.empty());
}

std::vector<std::string> candidate_text(const std::vector<Candidate>& candidates) {
    std::vector<std::string> texts;
    for (const Candidate& candidate : candidates) {
        std::string text;
        for (const std::vector<FieldKind>& options : candidate) {
            text += "(";
            for (FieldKind kind : options) {
                text += (kind >= fk_simm_1 ? "s" : "u") + std::to_string(immediate_width(kind));
            }
            text += ")";
        }
        texts.push_back(text);
    }
    return texts;
}

TEST(DecoderCandidates, SignedOptionsAreTriedOneAtATime) {
    // The unsigned choice comes first even where it is listed last, as for b, and the first
    // operand changes fastest. Three choices for a and two for b give 6 candidates. Neither v nor
    // c, which follows the virtual operand, takes part.
    InstructionDebranched instruction =
        pattern_instruction("00000000", {field_operand("a", {fk_uimm(8), fk_simm(8), fk_simm(16)}),
                                         field_operand("b", {fk_simm(4), fk_uimm(4)}), virtual_operand("v", exp_num(1)),
                                         field_operand("c", {fk_uimm(2), fk_simm(2)})});
    std::optional<std::vector<Candidate>> candidates = enumerate_candidates(instruction);
    ASSERT_TRUE(candidates.has_value());
    EXPECT_EQ(candidate_text(*candidates),
              (std::vector<std::string>{"(u8)(u4)", "(s8)(u4)", "(s16)(u4)", "(u8)(s4)", "(s8)(s4)", "(s16)(s4)"}));
    InstructionDebranched lone = pattern_instruction("00000000", {field_operand("a", {fk_simm(8)})});
    EXPECT_EQ(candidate_text(*enumerate_candidates(lone)), std::vector<std::string>{"(s8)"});
}

TEST(DecoderCandidates, AtMost32Paths) {
    std::vector<OperandType> operands;
    // Each operand doubles the count: five give 2^5 = 32 paths, the most allowed, and a sixth
    // would give 64.
    for (int i = 0; i < 5; ++i) operands.push_back(field_operand("o" + std::to_string(i), {fk_uimm(8), fk_simm(8)}));
    InstructionDebranched five = pattern_instruction("00000000", operands);
    EXPECT_EQ(get_auto_instruction_decoder(five, builtin_types()).value.paths.size(), 32u);
    operands.push_back(field_operand("o5", {fk_uimm(8), fk_simm(8)}));
    InstructionDebranched six = pattern_instruction("00000000", operands);
    EXPECT_FALSE(enumerate_candidates(six).has_value());
    // Too many candidates are no error: width and fixed bits are kept, and only the paths are
    // missing.
    IsaRead<InstructionDecoder> read = get_auto_instruction_decoder(six, builtin_types());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.value.bit_length, 8u);
    EXPECT_EQ(read.value.bits, std::vector<BitField>{run(bfk_zero, 7)});
    EXPECT_TRUE(read.value.paths.empty());
}

TEST(AddBranch, AppendsTheBranchAndItsDecoder) {
    InstructionUnbranched instruction;
    instruction.syntax = {{SyntaxKind::sk_fixed, "op"}};
    instruction.operands = {field_operand("a", {fk_uimm(4)})};
    InstructionDecoders decoders;
    EXPECT_TRUE(add_branch(instruction, builtin_types(), decoders, exp_num(1), "0000aaaa").ok);
    EXPECT_EQ(instruction.chunks.size(), 1u);
    EXPECT_FALSE(decoders.has_value());

    decoders.emplace();
    ASSERT_TRUE(add_branch(instruction, builtin_types(), decoders, exp_num(1), "1111aaaa").ok);
    EXPECT_EQ(decoders->size(), 1u);
    // The chunk is added even though its decoder fails, so three chunks are expected below.
    IsaRead<> failed = add_branch(instruction, builtin_types(), decoders, exp_num(1), "%zz[7:0]");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(instruction.chunks.size(), 3u);
    EXPECT_EQ(decoders->size(), 1u);
    // Four bits are no whole byte, so no decoder can be made and the entire list is dropped. The
    // valid branch added next does not bring it back.
    ASSERT_TRUE(add_branch(instruction, builtin_types(), decoders, exp_num(1), "aaaa").ok);
    EXPECT_FALSE(decoders.has_value());
    ASSERT_TRUE(add_branch(instruction, builtin_types(), decoders, exp_num(1), "0000aaaa").ok);
    EXPECT_FALSE(decoders.has_value());
    EXPECT_EQ(instruction.chunks.size(), 5u);
}

}  // namespace
}  // namespace korvella
