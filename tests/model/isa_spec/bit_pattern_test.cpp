/*
 * Checks the reading of a bit pattern from a stream: the text kept, the error, the index where
 * reading stops and the tokens. read_pattern passes a list of operand names and a set marking
 * index 3 as a pattern operand, and collects the outcome in a PatternRead. The use decides the
 * width rules: an instruction needs a positive multiple of 8 bits, while a pattern body may have
 * any width, even none. Syntax errors stop near the text at fault, but a broken width rule goes
 * back to the start.
 */
#include "model/isa_spec/bit_pattern.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/isa_test_helpers.hpp"

namespace korvella {
namespace {

// Operands dst, src, imm and the pattern operand pat (index 3).
const std::vector<std::string> NAMES{"dst", "src", "imm", "pat"};

// The index must match the place of pat in NAMES. It is what lets %pat stand without a slice,
// where %imm is refused.
OperandSet pattern_set() {
    OperandSet set;
    set.set(3);
    return set;
}

struct PatternRead {
    IsaRead<std::string> result{};
    int64_t stop = 0;
    std::vector<TokenString> tokens{};
};

PatternRead read_pattern(const std::string& text, BitPatternUse use = bpu_instruction,
                         const std::vector<std::string>& names = NAMES) {
    StreamSlice s = new_stream_slice(text, true);
    PatternRead read;
    read.result = get_bit_pattern(s, pattern_set(), names, use);
    read.stop = get_index(s);
    read.tokens = collect_token_strings(s);
    return read;
}

// The expected pattern is the source text as written, with leading blanks, comments and even a
// '\r' kept; only the closing newline is left out.
struct PatternAcceptCase {
    const char* text;
    std::string pattern;
};

TEST(BitPattern, AcceptedPatternsAndTheirText) {
    // Hex digits right after a literal belong to it, so "#xFdd dddd" is 12 + 4 = 16 bits. A
    // missing bottom bound means 0, so %imm[7:] is 8 bits wide. Without a top bound the width of
    // %pat is not known yet, so "%pat 0" passes although a single fixed bit is not a whole byte.
    const PatternAcceptCase cases[] = {
        {"0000 1111\n", "0000 1111"},
        {"0001 dddd ssss 0000\n", "0001 dddd ssss 0000"},
        {"  ????????", "  ????????"},
        {"#x_F_F\n", "#x_F_F"},
        {"#x 00000000\n", "#x 00000000"},
        {"#xFdd dddd\n", "#xFdd dddd"},
        {"#xF dddd\n", "#xF dddd"},
        {"#x1[7:0]\n", "#x1[7:0]"},
        {"#xF[ 23 /* top */ : 16 ]#xFFFF\n", "#xF[ 23 /* top */ : 16 ]#xFFFF"},
        {"#xAB[:]\n", "#xAB[:]"},
        {"#x[32765:32758]\n", "#x[32765:32758]"},
        {"%imm[7:]\n", "%imm[7:]"},
        {"%imm[32766:32759]\n", "%imm[32766:32759]"},
        {"%pat 0\n", "%pat 0"},
        {"%pat[:4] 0\n", "%pat[:4] 0"},
        {"%pat[:] 0\n", "%pat[:] 0"},
        {"%pat[3:0] 0000\n", "%pat[3:0] 0000"},
        {"0000 0000\t; note\r\n", "0000 0000\t; note\r"},
        {"00000000 /* c */\n", "00000000 /* c */"},
    };
    for (const PatternAcceptCase& c : cases) {
        SCOPED_TRACE(c.text);
        PatternRead read = read_pattern(c.text);
        ASSERT_TRUE(read.result.ok) << read.result.error;
        EXPECT_EQ(read.result.value, c.pattern);
        EXPECT_EQ(read.stop, static_cast<int64_t>(std::string(c.text).size()));
    }
}

// Four bits a digit makes 8191 digits 32764 bits, within 32767, while 8192 digits would make
// 32768. The extra 0000 brings the accepted case to 32768 bits, a multiple of 8, so that the width
// rule does not refuse it.
TEST(BitPattern, HexLiteralLimits) {
    EXPECT_TRUE(read_pattern("#x" + std::string(8191, '0') + " 0000\n").result.ok);
    EXPECT_EQ(read_pattern("#x" + std::string(8192, '0') + "\n").result.error,
              "Expected hex number not to exceed 32767 digits");
}

struct PatternErrorCase {
    const char* text;
    std::string error;
    int64_t stop;
};

TEST(BitPattern, ErrorsStayWhereTheTextDoesNotFit) {
    // The stop counts what was read before the error: "%imm[3:5]" stops at 8, after both bounds,
    // because they can only be compared then. A field's bracket must follow its name at once, so a
    // blank before it is an error. An empty literal has no top bit to fall back on, so even #x[:0]
    // fails on its bounds.
    const PatternErrorCase cases[] = {
        {"\t00000000\n", "Was expecting a newline at the end of the bit pattern", 1},
        {"0000\t0000\n", "Was expecting a newline at the end of the bit pattern", 5},
        {"0000-0000\n", "Was expecting a newline at the end of the bit pattern", 4},
        {"0000 zzzz\n", "No operand starts with character 'z'.", 6},
        {"0000 #X00\n", "No operand starts with character '#'.", 6},
        {"0000 2000\n", "No operand starts with character '2'.", 6},
        {"#x[32766:0]\n", "Expected top bound not to exceed 32767", 8},
        {"#x1[7]\n", "Expected slice syntax after base-16 number reference in bit pattern", 5},
        {"#x1[7:0\n", "Expected slice syntax after base-16 number reference in bit pattern", 7},
        {"#x1[3:4]\n", "Expected top bound not to be less than bottom bound", 7},
        {"#x[:0]\n", "Expected top bound not to be less than bottom bound", 5},
        {"0000 #x[:]\n", "Flipped slice syntax after base-16 number reference in bit pattern", 10},
        {"% 0\n", "Expected an identifier after '%'", 1},
        {"%1[0:0]\n", "Expected an identifier after '%'", 1},
        {"%zz[3:0]\n", "Expected a valid field/pattern name, got 'zz'", 3},
        {"%imm\n", "Expected slice syntax after field reference in bit pattern", 4},
        {"%imm [3:0]\n", "Expected slice syntax after field reference in bit pattern", 4},
        {"%imm[:4]\n", "Expected top bound in slice syntax after field reference in bit pattern", 5},
        {"%imm[32767:0]\n", "Expected top bound not to exceed 32767", 10},
        {"%imm[3:5]\n", "Expected top bound not to be less than bottom bound", 8},
        {"%imm[7]\n", "Expected slice syntax after field/pattern reference in bit pattern", 6},
        {"%imm[7:0\n", "Expected slice syntax after field/pattern reference in bit pattern", 8},
        {"%imm[x:0]\n", "Expected an unsigned number literal", 5},
        {"%imm[99999999999999999999:0]\n", "Int literal too big", 25},
    };
    for (const PatternErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        PatternRead read = read_pattern(c.text);
        EXPECT_FALSE(read.result.ok);
        EXPECT_EQ(read.result.error, c.error);
        EXPECT_EQ(read.stop, c.stop);
    }
}

struct WidthCase {
    const char* text;
    std::string error;  // in an instruction; a pattern body takes every one
};

TEST(BitPattern, WidthRulesRewindInAnInstructionOnly) {
    const WidthCase cases[] = {
        {"0000 111\n", "The width of the instruction is 7 bits, but only multiples of 8 are supported"},
        {"\n", "The width of the instruction cannot be 0"},
        {"#x[:]", "Flipped slice syntax after base-16 number reference in bit pattern"},
        {"%imm[32766:0]\n", "The width of the instruction is 32767 bits, but only multiples of 8 are supported"},
        {"#x1[7:0] 0\n", "The width of the instruction is 9 bits, but only multiples of 8 are supported"},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.text);
        PatternRead read = read_pattern(c.text);
        EXPECT_EQ(read.result.error, c.error);
        // Tells the width rules from the one syntax error in the table, #x[:], which must fail in
        // a pattern body as well and is not expected to rewind.
        bool width_rule = c.error.find("width") != std::string::npos;
        if (width_rule) {
            EXPECT_EQ(read.stop, 0);
            // Going back also drops the tokens already made, as if the line had never been read.
            EXPECT_TRUE(read.tokens.empty());
        }
        EXPECT_EQ(read_pattern(c.text, bpu_pattern_body).result.ok, width_rule);
    }
    PatternRead empty = read_pattern("", bpu_pattern_body);
    EXPECT_TRUE(empty.result.ok);
    EXPECT_EQ(empty.result.value, "");
}

// Only operands with a BitFieldKind of their own can be named by a pattern.
TEST(BitPattern, OperandsBeyondTheBitFieldKindsAreRefused) {
    std::vector<std::string> names{"early"};
    // From index 1 on, the number in a name is its index, so o251 is the last of the 252 that fit
    // and o252 the first beyond. "early" has a first letter of its own, so that the letter e still
    // reaches index 0.
    for (int i = 1; i < 253; ++i) names.push_back("o" + std::to_string(i));
    EXPECT_TRUE(read_pattern("%o251[7:0]\n", bpu_instruction, names).result.ok);
    EXPECT_EQ(read_pattern("%o252[7:0]\n", bpu_instruction, names).result.error,
              "Operand o252 cannot be part of a bit pattern, only the first 252 can");
    // A letter stands for the last operand it begins.
    EXPECT_EQ(read_pattern("0000 000o\n", bpu_instruction, names).result.error,
              "Operand o252 cannot be part of a bit pattern, only the first 252 can");
    EXPECT_TRUE(read_pattern("0000 000e\n", bpu_instruction, names).result.ok);
}

TEST(BitPattern, Tokens) {
    PatternRead read = read_pattern("0000 1111 ??ss #xA[3:0] %imm[7:0] ; c\n");
    ASSERT_TRUE(read.result.ok) << read.result.error;
    EXPECT_EQ(read.tokens,
              (std::vector<TokenString>{
                  {"0000", tk_bit_0},       {" ", tk_whitespace},  {"1111", tk_bit_1},     {" ", tk_whitespace},
                  {"??", tk_bit_dont_care}, {"ss", tk_field_name}, {" ", tk_whitespace},   {"#xA", tk_number},
                  {"[", tk_bracket},        {"3", tk_number},      {":", tk_separator},    {"0", tk_number},
                  {"]", tk_bracket},        {" ", tk_whitespace},  {"%imm", tk_field_ref}, {"[", tk_bracket},
                  {"7", tk_number},         {":", tk_separator},   {"0", tk_number},       {"]", tk_bracket},
                  {" ", tk_whitespace},     {"; c", tk_comment},   {"\n", tk_whitespace},
              }));
}

}  // namespace
}  // namespace korvella
