/*
 * Checks how a pattern's text becomes runs of bits, 64-bit words of fixed bits and a total width,
 * and how a nested pattern is folded into the instruction around it. lay_out calls get_bit_pattern
 * with no substitutions, and pattern_bits uses such a call to prepare a nested pattern. That
 * result goes either straight to into_virtual_operands or, as a PatternSubstitution built by the
 * folding tests, into a second get_bit_pattern. Operands are referred to by index, so much of the
 * checking is about how indexes move when nested operands are put in front.
 */
#include "model/isa_spec/bit_layout.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/asm_test_helpers.hpp"
#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/field_kinds.hpp"
#include "model/isa_spec/pattern_operands.hpp"

namespace korvella {
namespace {

constexpr BitFieldKind Z = bfk_zero;
constexpr BitFieldKind O = bfk_one;

// Both ends are inclusive, so run(Z, 3, 0) is four zero bits. A fixed run normally counts down to
// 0, but one cut at a word boundary keeps its positions within the whole run, as in run(Z, 69,
// 68).
BitField run(BitFieldKind id, uint32_t top, uint32_t bottom, bool direct = false) { return {id, top, bottom, direct}; }

// Operand bits written as letters are marked direct; the same bits taken through a %name reference
// are not, which is the sole difference from ref.
BitField letters(size_t operand, uint32_t top, uint32_t bottom) {
    return {to_bit_field_kind(operand), top, bottom, true};
}

BitField ref(size_t operand, uint32_t top, uint32_t bottom) { return {to_bit_field_kind(operand), top, bottom, false}; }

// Unsigned immediates of the given widths, named a, b, ...
InstructionDebranched with_operands(const std::string& pattern, std::vector<std::pair<std::string, int>> widths) {
    // The order of the pairs sets the operand indexes that letters and ref use in the expected
    // runs.
    std::vector<OperandType> operands;
    for (const auto& [name, width] : widths) operands.push_back(field_operand(name, {fk_uimm(width)}));
    return pattern_instruction(pattern, operands);
}

// For patterns without nested ones, so both lists start empty. They are named variables because
// get_bit_pattern may rewrite the values, as the folding tests show.
IsaRead<InstructionBits> lay_out(const InstructionDebranched& instruction, BitPatternUse use) {
    static const IsaSpec spec = read_spec("[instructions]\nnop\n00000000\n");
    std::vector<OperandValue> values;
    std::vector<PatternSubstitution> substitutions;
    return get_bit_pattern(instruction.bit_pattern, spec, instruction, values, substitutions, use);
}

// The runs go from the highest bit to the lowest. The words hold fixed bits only, with operand
// bits as 0, and the first word is the one that may be partly filled.
struct LayoutCase {
    const char* name;
    std::string pattern;
    std::vector<std::pair<std::string, int>> operands;
    std::vector<BitField> bits;
    std::vector<uint64_t> words;
};

// Letters are numbered from the right: with a width of 8, "aaaa0000aaaa" gives bits 7 to 4 and
// then 3 to 0, and six letters for a width of 4 start over as 1 to 0 before 3 to 0. Runs are cut
// where 64-bit words meet, counted from the lowest bit: 70 zeros and a 60-bit field make 130 bits,
// so the words hold 2, 64 and 64 bits and the zeros split into 2, 64 and 4.
const LayoutCase LAYOUT_CASES[] = {
    {"a hex literal", "#x5", {}, {run(Z, 0, 0), run(O, 0, 0), run(Z, 0, 0), run(O, 0, 0)}, {5}},
    {"a slice above the literal pads with zeros",
     "#x5[7:0]",
     {},
     {run(Z, 4, 0), run(O, 0, 0), run(Z, 0, 0), run(O, 0, 0)},
     {5}},
    {"a slice wholly above the literal", "#x5[7:6]", {}, {run(Z, 1, 0)}, {0}},
    {"a slice inside the literal", "#xF0[5:2]", {}, {run(O, 1, 0), run(Z, 1, 0)}, {0xC}},
    {"spaces do not break a run", "#x8 000", {}, {run(O, 0, 0), run(Z, 5, 0)}, {0x40}},
    {"hex bits merge with single bits", "00#x1", {}, {run(Z, 4, 0), run(O, 0, 0)}, {1}},
    {"underscores add nothing", "#x1_0", {}, {run(Z, 2, 0), run(O, 0, 0), run(Z, 3, 0)}, {0x10}},
    {"no digits, no bits", "#x", {}, {}, {}},
    {"letter runs take the lowest bits last",
     "aaaa0000aaaa",
     {{"a", 8}},
     {letters(0, 7, 4), run(Z, 3, 0), letters(0, 3, 0)},
     {0}},
    {"letters past the width repeat it", "aaaaaa", {{"a", 4}}, {letters(0, 1, 0), letters(0, 3, 0)}, {0}},
    {"runs between runs",
     "aa01aa00",
     {{"a", 4}},
     {letters(0, 3, 2), run(Z, 0, 0), run(O, 0, 0), letters(0, 1, 0), run(Z, 1, 0)},
     {0x10}},
    {"a letter names the last operand it begins", "rrrr", {{"rd", 4}, {"rs", 4}}, {letters(1, 3, 0)}, {0}},
    {"spaces within a letter run", "aa aa", {{"a", 4}}, {letters(0, 3, 0)}, {0}},
    {"a reference closes the open run", "0%r[0:0]0", {{"r", 4}}, {run(Z, 0, 0), ref(0, 0, 0), run(Z, 0, 0)}, {0}},
    {"a field across the 64-bit boundary",
     "%a[7:0]" + std::string(60, '0'),
     {{"a", 8}},
     {ref(0, 7, 4), ref(0, 3, 0), run(Z, 59, 0)},
     {0, 0}},
    {"letters across the 64-bit boundary",
     std::string(16, 'i') + std::string(56, '0'),
     {{"i", 16}},
     {letters(0, 15, 8), letters(0, 7, 0), run(Z, 55, 0)},
     {0, 0}},
    {"a long fixed run is cut at every boundary",
     std::string(70, '0') + "%a[59:0]",
     {{"a", 64}},
     {run(Z, 69, 68), run(Z, 67, 4), run(Z, 3, 0), ref(0, 59, 0)},
     {0, 0, 0}},
    {"a comment ends the pattern", "00000000 ; 1111", {}, {run(Z, 7, 0)}, {0}},
    {"blanks and comments may stand before a slice", "#x00 /* c */ [3:0]1", {}, {run(Z, 3, 0), run(O, 0, 0)}, {1}},
    {"a tab ends the pattern", "0000\t1111", {}, {run(Z, 3, 0)}, {0}},
    {"empty", "", {}, {}, {}},
};

TEST(BitLayout, ReadsAndPlacesTheRuns) {
    for (const LayoutCase& c : LAYOUT_CASES) {
        SCOPED_TRACE(c.name);
        IsaRead<InstructionBits> bits = lay_out(with_operands(c.pattern, c.operands), bpu_pattern_body);
        ASSERT_TRUE(bits.ok) << bits.error;
        EXPECT_EQ(bits.value.bits, c.bits);
        uint32_t width = 0;
        // Summing the expected runs ties bit_length to them, so the two cannot drift apart; no
        // runs must mean a width of 0.
        for (const BitField& field : c.bits) width += field.top - field.bottom + 1;
        EXPECT_EQ(bits.value.bit_length, width);
        EXPECT_EQ(bits.value.words, c.words);
    }
}

// 72 bits need two words. The first holds the top 8 bits, 1000 0000 or 0x80, and the second holds
// 56 zeros followed by eight ones, 0xFF.
TEST(BitLayout, FixedOnesFillTheWordsFromTheTop) {
    IsaRead<InstructionBits> bits =
        lay_out(with_operands("1" + std::string(63, '0') + "11111111", {}), bpu_pattern_body);
    ASSERT_TRUE(bits.ok);
    EXPECT_EQ(bits.value.words, (std::vector<uint64_t>{0x80, 0xFF}));
}

TEST(BitLayout, InstructionWidthRulesAndUnknownNames) {
    struct Case {
        std::string pattern;
        std::string error;
    } cases[] = {
        {"", "Instruction 'op' is missing the bit field definition"},
        {"000000000000", "The width of instruction 'op' is 12 bits, but only multiples of 8 are supported"},
        {"0000 %foo[3:0]", "Expected a valid operand name, got 'foo' among @[\"a\", \"b\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        IsaRead<InstructionBits> bits = lay_out(with_operands(c.pattern, {{"a", 4}, {"b", 4}}), bpu_instruction);
        EXPECT_FALSE(bits.ok);
        EXPECT_EQ(bits.error, c.error);
    }
    // The same 12 bits that are refused for an instruction are fine for a pattern body, which need
    // not fill whole bytes.
    EXPECT_TRUE(lay_out(with_operands("000000000000", {}), bpu_pattern_body).ok);
    mark_text(3133776017808702292);
    EXPECT_EQ(lay_out(with_operands("0000", {}), bpu_instruction).error, marker_text(3133776017808702292));
    replace_translation_entries({});
}

// The encoding of a matched pattern, as composition receives it.
InstructionBits pattern_bits(const std::string& pattern, std::vector<OperandType> operands) {
    IsaRead<InstructionBits> bits = lay_out(pattern_instruction(pattern, std::move(operands)), bpu_pattern_body);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_TRUE(bits.ok) << bits.error;
    return bits.value;
}

TEST(IntoVirtualOperands, OneWordOperandRebuildsTheBits) {
    InstructionBits low = pattern_bits("aaaa0000", {field_operand("a", {fk_uimm(4)})});
    // The last argument is the index at which the nested operands will start. Operand 0 is
    // therefore %5, and its four bits are shifted left by 4 because four zeros stand below them.
    into_virtual_operands(low, "m", 5);
    ASSERT_EQ(low.operands.size(), 2u);
    EXPECT_EQ(low.operands[0].variable_name, "m/a");
    EXPECT_EQ(low.operands[1].variable_name, "m");
    EXPECT_EQ(shape(low.operands[1].expr), "lsl(bit_extract(%5, 3, 0), 4)");
    EXPECT_EQ(low.bit_length, 8u);

    InstructionBits ones =
        pattern_bits("1111bbbb", {field_operand("a", {fk_uimm(4)}), field_operand("b", {fk_uimm(4)})});
    // Starting at 3, b at index 1 becomes %4. The four ones on top are 0xF0, or 240, joined by or;
    // a is declared but unused in the pattern, so it adds no term.
    into_virtual_operands(ones, "m", 3);
    EXPECT_EQ(shape(ones.operands.back().expr), "or_bitwise(240, lsl(bit_extract(%4, 3, 0), 0))");

    InstructionBits fixed_only = pattern_bits("00??", {});
    into_virtual_operands(fixed_only, "m", 0);
    ASSERT_EQ(fixed_only.operands.size(), 1u);
    // Zero bits and don't-care bits add no term, which leaves the constant 0.
    EXPECT_EQ(shape(fixed_only.operands[0].expr), "0");
}

TEST(IntoVirtualOperands, OneOperandPerWord) {
    struct Case {
        size_t width;
        size_t words;
        uint32_t top_bits;
    } cases[] = {{64, 1, 64}, {72, 2, 8}, {128, 2, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        InstructionBits bits = pattern_bits(std::string(c.width, '1'), {});
        into_virtual_operands(bits, "w", 0);
        EXPECT_EQ(bits.operands.size(), c.words);
        // After the call bit_length is the width of the top word alone: 72 bits make two operands
        // and leave 8, while 128 leave a full 64.
        EXPECT_EQ(bits.bit_length, c.top_bits);
    }
}

TEST(IntoVirtualOperands, NoBitsStillLeaveAnOperandForThePatternsPlace) {
    // Without bits there is no word to build an operand from, yet a constant 0 under the name "_"
    // is still added.
    InstructionBits nothing = pattern_bits("", {});
    into_virtual_operands(nothing, "p", 2);
    ASSERT_EQ(nothing.operands.size(), 1u);
    EXPECT_EQ(nothing.operands[0].variable_name, "p/_");
    EXPECT_EQ(shape(nothing.operands[0].expr), "0");
    EXPECT_EQ(nothing.bit_length, 0u);

    // With operands of its own the last one must not take the pattern's place.
    InstructionBits checked = pattern_bits("", {field_operand("x", {fk_uimm(4)})});
    into_virtual_operands(checked, "p", 2);
    ASSERT_EQ(checked.operands.size(), 2u);
    EXPECT_EQ(checked.operands[0].variable_name, "p/x");
    EXPECT_EQ(checked.operands[0].kind, otk_normal);
    EXPECT_EQ(checked.operands[1].variable_name, "p/_");
}

TEST(OffsetAllRefs, MovesOperandReferencesOnly) {
    ExpRef number = exp_num(7);
    ExpRef start = exp_address(addr_current);
    EXPECT_EQ(offset_all_refs(number, 3), number);
    EXPECT_EQ(offset_all_refs(start, 3), start);
    EXPECT_EQ(offset_all_refs(ExpRef{}, 3), nullptr);
    // 260 does not fit in a byte, so a shifted index must not wrap at 256.
    EXPECT_EQ(shape(offset_all_refs(exp_var(250), 10)), "%260");
    ExpRef sum = exp_op(exp_op_add, {exp_var(0), start, exp_num(1)});
    EXPECT_EQ(shape(offset_all_refs(sum, 2)), "add(%2, $start, 1)");
    ExpRef join = exp_op(exp_op_or_bitwise, {exp_op(exp_op_and_bitwise, {exp_var(0), exp_num(0xF)}),
                                             exp_op(exp_op_and_bitwise, {exp_var(1), exp_num(0xF0)})});
    // Makes sure the two masked operands were really merged into a join node, since the next check
    // is there to prove that references inside its parts are moved too.
    ASSERT_EQ(join->exp_kind, exp_op_bit_join);
    EXPECT_EQ(shape(offset_all_refs(join, 4)), "join[(and_bitwise(%4), 0, 15), (and_bitwise(%5), 0, 240)]");
}

// A nested pattern folded into the enclosing instruction.
struct Folded {
    InstructionDebranched instruction{};
    std::vector<PatternSubstitution> substitutions{};
    // Holds no entry for the pattern operand: it starts as just the 9 of r and becomes 1, 9 once
    // the value of p/x is put in front.
    std::vector<OperandValue> values{};
};

OperandType pattern_operand(const std::string& name) { return {name, otk_pattern, {}, {}, {{0, {}}}}; }

// The nested pattern is one x bit above nested_width - 1 zeros, so the width must be at least 1. A
// width of 8 makes one word, and 100 makes two, the upper one having 36 bits. The substitution
// names operand 1, which is p, and gives x the value 1.
Folded fold(const std::string& pattern, size_t nested_width) {
    Folded f;
    f.instruction = pattern_instruction(pattern, {field_operand("r", {fk_uimm(4)}), pattern_operand("p")});
    InstructionBits nested = pattern_bits("x" + std::string(nested_width - 1, '0'), {field_operand("x", {fk_uimm(1)})});
    f.substitutions.push_back({1, nested, {fixed(1)}});
    f.values = {fixed(9)};
    return f;
}

IsaRead<InstructionBits> lay_out_folded(Folded& f) {
    static const IsaSpec spec = read_spec("[instructions]\nnop\n00000000\n");
    return get_bit_pattern(f.instruction.bit_pattern, spec, f.instruction, f.values, f.substitutions, bpu_pattern_body);
}

// With 100 nested bits the upper word covers 99 to 64 and the lower 63 to 0. So %p[70:10] takes 6
// to 0 of the upper and 63 to 10 of the lower, 61 bits in all; with rrrr that makes 65, and r is
// cut after its first bit. Bits above the nested width are filled with zeros.
struct ReferenceCase {
    const char* name;
    size_t nested_width;
    std::string reference;
    std::vector<BitField> bits;
};

// One nested word: operands p/x, r, p. Two: p/x, the top word, r, p.
const ReferenceCase REFERENCE_CASES[] = {
    {"one word whole", 8, "%p", {letters(1, 3, 0), ref(2, 7, 0)}},
    {"one word sliced", 8, "%p[3:0]", {letters(1, 3, 0), ref(2, 3, 0)}},
    {"above the pattern", 8, "%p[11:0]", {letters(1, 3, 0), run(Z, 3, 0), ref(2, 7, 0)}},
    {"two words whole", 100, "%p", {letters(2, 3, 0), ref(1, 35, 0), ref(3, 63, 0)}},
    {"two words sliced", 100, "%p[70:10]", {letters(2, 3, 3), letters(2, 2, 0), ref(1, 6, 0), ref(3, 63, 10)}},
    {"only the lower word", 100, "%p[40:10]", {letters(2, 3, 0), ref(3, 40, 10)}},
};

TEST(PatternComposition, LaysTheWordsOfANestedPattern) {
    for (const ReferenceCase& c : REFERENCE_CASES) {
        SCOPED_TRACE(c.name);
        Folded f = fold("rrrr" + c.reference, c.nested_width);
        IsaRead<InstructionBits> bits = lay_out_folded(f);
        ASSERT_TRUE(bits.ok) << bits.error;
        EXPECT_EQ(bits.value.bits, c.bits);
        EXPECT_EQ(f.values, (std::vector<OperandValue>{fixed(1), fixed(9)}));
    }
}

TEST(PatternComposition, CombinesOperandsAndAssertsInOrder) {
    Folded f = fold("rrrr%p", 8);
    // Both conditions say %0, each in its own numbering. Once x is put first, the nested one still
    // means %0, while r moves to %1. Nested assertions come before the instruction's own.
    f.instruction.asserts = {{exp_op(exp_op_ne, {exp_var(0), exp_num(3)}), "own"}};
    f.substitutions[0].bits.asserts = {{exp_op(exp_op_ne, {exp_var(0), exp_num(0)}), "nested"}};
    IsaRead<InstructionBits> bits = lay_out_folded(f);
    ASSERT_TRUE(bits.ok) << bits.error;
    std::vector<std::string> names;
    for (const OperandType& operand : bits.value.operands) names.push_back(operand.variable_name);
    EXPECT_EQ(names, (std::vector<std::string>{"p/x", "r", "p"}));
    EXPECT_EQ(bits.value.operands[2].kind, otk_virtual);
    // x is the top one of eight bits, so its single bit is shifted left by 7.
    EXPECT_EQ(shape(bits.value.operands[2].expr), "lsl(bit_extract(%0, 0, 0), 7)");
    ASSERT_EQ(bits.value.asserts.size(), 2u);
    EXPECT_EQ(bits.value.asserts[0].msg, "nested");
    EXPECT_EQ(shape(bits.value.asserts[0].exp), "ne(%0, 0)");
    EXPECT_EQ(shape(bits.value.asserts[1].exp), "ne(%1, 3)");
}

TEST(PatternComposition, PatternWithoutBits) {
    Folded f;
    // A slice of a pattern without bits is still as wide as it says, so [3:0] gives four zeros,
    // while the plain %p adds nothing. The operand added for p keeps r at index 1.
    f.instruction = pattern_instruction("%p[3:0] %p rrrr", {pattern_operand("p"), field_operand("r", {fk_uimm(4)})});
    f.substitutions.push_back({0, pattern_bits("", {}), {}});
    f.values = {fixed(2)};
    IsaRead<InstructionBits> bits = lay_out_folded(f);
    ASSERT_TRUE(bits.ok) << bits.error;
    EXPECT_EQ(bits.value.bits, (std::vector<BitField>{run(Z, 3, 0), letters(1, 3, 0)}));
}

// Each expanded pattern brings its 200 operands and one more for itself. One pattern makes 201,
// which fits; two make 402, over the limit of 252. The patterns have no bits, so width plays no
// part.
TEST(PatternComposition, TooManyOperandsOnceExpanded) {
    std::vector<OperandType> many;
    for (int i = 0; i < 200; ++i) many.push_back(field_operand("n" + std::to_string(i), {fk_uimm(1)}));
    Folded f;
    f.instruction = pattern_instruction("%p", {pattern_operand("p")});
    InstructionBits nested = pattern_bits("", many);
    f.substitutions.push_back({0, nested, std::vector<OperandValue>(200, fixed(0))});
    EXPECT_TRUE(lay_out_folded(f).ok);

    Folded g;
    g.instruction = pattern_instruction("%p %q", {pattern_operand("p"), pattern_operand("q")});
    g.substitutions.push_back({0, nested, std::vector<OperandValue>(200, fixed(0))});
    g.substitutions.push_back({1, nested, std::vector<OperandValue>(200, fixed(0))});
    IsaRead<InstructionBits> bits = lay_out_folded(g);
    EXPECT_FALSE(bits.ok);
    EXPECT_EQ(bits.error, "The instruction has 402 operands once its patterns are expanded, but at most 252 fit");
}

}  // namespace
}  // namespace korvella
