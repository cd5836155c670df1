/*
 * Pins how one syntax line of an instruction is read into chunks, operands, range assertions and
 * tokens. read_line builds a small spec, runs get_syntax on the text and gathers what the call
 * returned or changed in a SyntaxRead, which the tables then compare. Fixed text and spaces become
 * syntax chunks, while an operand adds a chunk, an entry in the operand list and its name. A size
 * narrower than 64 bits also adds an assertion, and a pattern operand sets its bit in
 * pattern_operands and empties the decoders.
 */
#include "model/isa_spec/syntax_line.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"
#include "model/isa_spec/spec_settings.hpp"

namespace korvella {
namespace {

// A field type r, and patterns q(), p(x), p(x, y) and a second p(x).
IsaSpec syntax_spec() {
    IsaSpec spec;
    add_builtin_field_types(spec.field_types);
    spec.field_types[fk_var_0] = {"r", {{"r0", 0}, {"r1", 1}}, 1};
    // The position in this list is the index that operands refer to. The number after the name is
    // the parameter count, which together with the name selects the pattern: p with two arguments
    // is index 2, and p with one is index 1, as the first match wins over index 3.
    spec.patterns = {{"q", 0, {{"q"}, {}}}, {"p", 1, {{"p1"}, {}}}, {"p", 2, {{"p2"}, {}}}, {"p", 1, {{"p3"}, {}}}};
    // Starts with decoders present, so that a test can see a pattern operand take them away.
    spec.instruction_decoders.emplace();
    return spec;
}

// Everything get_syntax returns or changes, kept after the call for the tests to look at. After a
// failure it shows how much was already stored.
struct SyntaxRead {
    IsaRead<> result{};
    InstructionUnbranched instruction{};
    OperandSet pattern_operands{};
    std::vector<std::string> names{};
    InstructionDecoders decoders{};
    int64_t stop = 0;
    std::vector<TokenString> tokens{};
};

// pattern_limit is exclusive: a line may use the patterns whose index is below it. The default
// leaves all four patterns of the spec usable.
SyntaxRead read_line(const std::string& text, uint8_t pattern_limit = 255) {
    IsaSpec spec = syntax_spec();
    SyntaxRead read;
    // Works on a copy, as get_syntax may empty the decoders while it also reads the spec.
    read.decoders = spec.instruction_decoders;
    StreamSlice s = new_stream_slice(text, true);
    read.result =
        get_syntax(s, read.instruction, read.pattern_operands, read.names, read.decoders, spec, pattern_limit);
    read.stop = get_index(s);
    read.tokens = collect_token_strings(s);
    return read;
}

struct ChunkCase {
    const char* text;
    std::vector<Syntax> chunks;
};

TEST(SyntaxLine, FixedTextAndSpacesBecomeChunks) {
    const Syntax any{SyntaxKind::sk_any_number_of_spaces, ""};
    const Syntax some{SyntaxKind::sk_at_least_one_space, ""};
    // One space between chunks allows any number of spaces, and two or more demand at least one.
    // Tabs do not count: a lone tab gives no chunk, and space, tab, space counts as two spaces.
    // Leading spaces vanish but trailing ones give a chunk. A doubled percent sign stands for one,
    // and a semicolon is ordinary text here, not the start of a comment.
    const ChunkCase cases[] = {
        {"add %a(r), %b(r)\n",
         {{SyntaxKind::sk_fixed, "add"},
          any,
          {SyntaxKind::sk_field, "a"},
          {SyntaxKind::sk_fixed, ","},
          any,
          {SyntaxKind::sk_field, "b"}}},
        {"add  %a(r)\n", {{SyntaxKind::sk_fixed, "add"}, some, {SyntaxKind::sk_field, "a"}}},
        {"add   %a(r)\n", {{SyntaxKind::sk_fixed, "add"}, some, {SyntaxKind::sk_field, "a"}}},
        {"add \t %a(r)\n", {{SyntaxKind::sk_fixed, "add"}, some, {SyntaxKind::sk_field, "a"}}},
        {"add\t%a(r)\n", {{SyntaxKind::sk_fixed, "add"}, {SyntaxKind::sk_field, "a"}}},
        {"  add %a(r) \n", {{SyntaxKind::sk_fixed, "add"}, any, {SyntaxKind::sk_field, "a"}, any}},
        {"jmp 100%% %a(r)\n",
         {{SyntaxKind::sk_fixed, "jmp"}, any, {SyntaxKind::sk_fixed, "100%"}, any, {SyntaxKind::sk_field, "a"}}},
        {"add %a(r) ; note\n",
         {{SyntaxKind::sk_fixed, "add"},
          any,
          {SyntaxKind::sk_field, "a"},
          any,
          {SyntaxKind::sk_fixed, ";"},
          any,
          {SyntaxKind::sk_fixed, "note"}}},
        {"%a(r)=%b[q()]\r\n",
         {{SyntaxKind::sk_field, "a"}, {SyntaxKind::sk_fixed, "="}, {SyntaxKind::sk_pattern, "b"}}},
        {"nop\n", {{SyntaxKind::sk_fixed, "nop"}}},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.text);
        SyntaxRead read = read_line(c.text);
        ASSERT_TRUE(read.result.ok) << read.result.error;
        EXPECT_EQ(read.instruction.syntax, c.chunks);
        // The newline belongs to the line, so a successful read stops behind it, also after \r\n.
        EXPECT_EQ(read.stop, static_cast<int64_t>(std::string(c.text).size()));
    }
}

struct OperandCase {
    const char* text;
    std::vector<FieldKind> options;
    std::string assertion;  // empty: none
};

TEST(SyntaxLine, FieldListsAndSizes) {
    // A size adds an assertion even when the operand takes a label or a register as well, or no
    // immediate at all. Width 64 adds none, because every 64-bit value fits. A field type listed
    // twice stays twice in the options.
    const OperandCase cases[] = {
        {"%a( r | label )\n", {fk_var_0, fk_label}, ""},
        {"%a(r|r)\n", {fk_var_0, fk_var_0}, ""},
        {"%a:U0(immediate)\n", {fk_imm_0}, "le_u(highest_bit_u(%0), 0)"},
        {"%a:U8(immediate)\n", {FieldKind{135}}, "le_u(highest_bit_u(%0), 8)"},
        {"%a:U64(immediate)\n", {fk_uimm_64}, ""},
        {"%a:S64(immediate)\n", {FieldKind{255}}, ""},
        {"%a:S8(immediate|label)\n", {fk_simm(8), fk_label}, "le_u(add(asr(%0, 7), 1), 1)"},
        {"%a:U8(r)\n", {fk_var_0}, "le_u(highest_bit_u(%0), 8)"},
    };
    for (const OperandCase& c : cases) {
        SCOPED_TRACE(c.text);
        SyntaxRead read = read_line(c.text);
        ASSERT_TRUE(read.result.ok) << read.result.error;
        ASSERT_EQ(read.instruction.operands.size(), 1u);
        EXPECT_EQ(read.instruction.operands[0], field_operand("a", c.options));
        EXPECT_EQ(read.names, std::vector<std::string>{"a"});
        EXPECT_TRUE(read.decoders.has_value());
        ASSERT_EQ(read.instruction.asserts.size(), c.assertion.empty() ? 0u : 1u);
        if (!c.assertion.empty()) {
            EXPECT_EQ(shape(read.instruction.asserts[0].exp), c.assertion);
        }
    }
}

struct SyntaxRangeCase {
    const char* size;
    int64_t value;
    bool holds;
};

// The signed test is exact: S8 takes -128 to 127, not twice that.
class RangeAssertions : public WithTexts {};

// The message is built while the line is read, so the marker must be set before read_line. Signed
// and unsigned ranges have separate text ids.
TEST_F(RangeAssertions, MessagesAreTranslatedWhenTheLineIsRead) {
    mark_text(3133756352157276583);
    EXPECT_EQ(read_line("x %a:S8(immediate)\n").instruction.asserts.at(0).msg, marker_text(3133756352157276583));
    mark_text(3133745247724910259);
    EXPECT_EQ(read_line("x %a:U8(immediate)\n").instruction.asserts.at(0).msg, marker_text(3133745247724910259));
}

TEST(SyntaxLine, RangeAssertionsTestExactlyTheRange) {
    // For S8 the value is shifted right by 7 with its sign, then 1 is added and the result must be
    // at most 1 unsigned. 127 gives 0 + 1 = 1 and -128 gives -1 + 1 = 0, which hold; 128 gives 2,
    // and -129 gives -2 + 1 = -1, a huge unsigned number, so both fail. For U8 the highest set bit
    // counts from 1: 255 gives 8 and 256 gives 9.
    const SyntaxRangeCase cases[] = {
        {"U0", 0, true},           {"U0", 1, false},         {"U8", 255, true},
        {"U8", 256, false},        {"U8", -1, false},        {"S0", 0, true},
        {"S0", -1, false},         {"S1", -1, true},         {"S1", 0, true},
        {"S1", 1, false},          {"S1", -2, false},        {"S8", 127, true},
        {"S8", -128, true},        {"S8", 128, false},       {"S8", -129, false},
        {"S8", 200, false},        {"S8", -255, false},      {"S63", INT64_MIN / 2, true},
        {"S63", INT64_MIN, false}, {"U63", INT64_MAX, true}, {"U63", -1, false},
    };
    for (const SyntaxRangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + std::to_string(c.value));
        SyntaxRead read = read_line("x %a:" + std::string(c.size) + "(immediate)\n");
        ASSERT_EQ(read.instruction.asserts.size(), 1u);
        const Assertion& assertion = read.instruction.asserts[0];
        // Splits the size into its number and its letter: S8 must give a message about the 8-bit
        // signed range.
        std::string width = std::string(c.size).substr(1);
        std::string sign = c.size[0] == 'S' ? "signed" : "unsigned";
        EXPECT_EQ(assertion.msg, "Operand value outside of " + width + "-bit " + sign + " range");
        // The value stands in for operand %0. Negative ones wrap to large unsigned numbers, so -1
        // has its top bit set and fails the unsigned tests.
        ReadResult<uint64_t> holds = eval(assertion.exp, {static_cast<uint64_t>(c.value)}, 0, 1);
        EXPECT_EQ(holds.value != 0, c.holds);
    }
}

struct PatternCase {
    const char* text;
    std::vector<OperandTypePattern> alternatives;
};

TEST(SyntaxLine, PatternListsAndTheirAlternatives) {
    // Bars separate alternatives and an empty place between them is NO_PATTERN, so two bars alone
    // make three alternatives and empty brackets make one. Arguments are stored with their escapes
    // resolved, and spaces and comments may stand around an alternative.
    const PatternCase cases[] = {
        {"%a[]\n", {{NO_PATTERN, {}}}},
        {"%a[p(\"x\")|]\n", {{1, {"x"}}, {NO_PATTERN, {}}}},
        {"%a[|p('x')]\n", {{NO_PATTERN, {}}, {1, {"x"}}}},
        {"%a[ p(\"x\", `y\\tz`) /* c */ | q() ]\n", {{2, {"x", "y\tz"}}, {0, {}}}},
        {"%a[||]\n", {{NO_PATTERN, {}}, {NO_PATTERN, {}}, {NO_PATTERN, {}}}},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.text);
        SyntaxRead read = read_line(c.text);
        ASSERT_TRUE(read.result.ok) << read.result.error;
        EXPECT_EQ(read.instruction.operands, (std::vector<OperandType>{{"a", otk_pattern, {}, {}, c.alternatives}}));
        EXPECT_EQ(read.instruction.syntax, (std::vector<Syntax>{{SyntaxKind::sk_pattern, "a"}}));
        EXPECT_TRUE(read.pattern_operands.test(0));
        EXPECT_EQ(read.pattern_operands.count(), 1u);
        // A single pattern operand is enough to leave the instruction without decoders.
        EXPECT_FALSE(read.decoders.has_value());
    }
}

TEST(SyntaxLine, SizedPatternOperandGetsItsAssertionToo) {
    // b is operand 0 and a is operand 1, so the bit in the set and the %1 in the assertion must
    // both follow the position on the line, not the order of pattern operands.
    SyntaxRead read = read_line("x %b(r) %a:U4[q()]\n");
    ASSERT_TRUE(read.result.ok) << read.result.error;
    EXPECT_TRUE(read.pattern_operands.test(1));
    ASSERT_EQ(read.instruction.asserts.size(), 1u);
    EXPECT_EQ(shape(read.instruction.asserts[0].exp), "le_u(highest_bit_u(%1), 4)");
}

TEST(SyntaxLine, PatternLimitAllowsOnlyEarlierPatterns) {
    EXPECT_TRUE(read_line("%a[q()]\n", 1).result.ok);
    // With limit 1 just q at index 0 may be used. p exists at index 1, so the message is about
    // order and not about an undefined pattern.
    SyntaxRead late = read_line("%a[p(\"x\")]\n", 1);
    EXPECT_EQ(late.result.error, "Patterns can only invoke those defined before them");
    // The operand is stored after its alternatives have been read, so a failure among them leaves
    // nothing behind.
    EXPECT_EQ(late.instruction.operands.size(), 0u);
    EXPECT_EQ(read_line("%a[q()]\n", 0).result.error, "Patterns can only invoke those defined before them");
}

struct SyntaxErrorCase {
    const char* text;
    std::string error;
    int64_t stop;
};

TEST(SyntaxLine, ErrorsStopWhereTheTextDoesNotFit) {
    // The stop is where the reader gave up. A missing character is reported at the place it was
    // expected, after any skipped spaces, and an unknown or repeated name just behind that name.
    // The number of arguments is known only after the closing parenthesis, so the undefined p with
    // three parameters stops at 19, behind it. A bad escape is found once the whole string is
    // read, so it stops behind the closing quote. The end of the text does not count as a newline.
    const SyntaxErrorCase cases[] = {
        {"x % (r)\n", "Expected an identifier after '%'", 3},
        {"x %1(r)\n", "Expected an identifier after '%'", 3},
        {"%x(r) %x(r)\n", "Operand x on syntax line shadowed another operand", 8},
        {"%a:U65(immediate)\n", "Only immediates of width 0 to 64 are allowed", 6},
        {"%a: U8(immediate)\n", "Expected an U for unsigned or S for signed here", 3},
        {"%a (r)\n", "Expected either '(' or '[' after the operand name, like: a(immediate), a[pattern()]", 2},
        {"%a\n", "Expected either '(' or '[' after the operand name, like: a(immediate), a[pattern()]", 2},
        {"%a[1]\n", "Was expecting a pattern name here", 3},
        {"%a[p]\n", "Expected a '(' before the pattern parameter list", 4},
        {"%a[p(\"x\" \"y\")]\n", "Expected ',' or ')' after pattern argument", 9},
        {"%a[p(x)]\n", "Expected an opening quote (one of \", ' or `)", 5},
        {"%a[p(\"\\q\")]\n", "Invalid escape character 'q'", 9},
        {"%a[p(\"x\", \"y\", \"z\")]\n", "Pattern 'p' with 3 parameters not defined", 19},
        {"%a[q() q()]\n", "Expected a closing parenthesis after the pattern type", 7},
        {"%a()\n", "Was expecting a field name or a sized immediate here", 3},
        {"%a(zz)\n", "Field name 'zz' not defined", 5},
        {"%a(immediate)\n", "Immediate operand must have size constraint, e.g. %a:U8(immediate).", 12},
        {"%a(r r)\n", "Expected a closing parenthesis after the field type", 5},
        {"%a(r", "Expected a closing parenthesis after the field type", 4},
        {"add %a(r)", "Was expecting a newline here after syntax declaration", 9},
        {"add %a(r) x\r", "Was expecting a newline here after syntax declaration", 12},
    };
    for (const SyntaxErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        SyntaxRead read = read_line(c.text);
        EXPECT_FALSE(read.result.ok);
        EXPECT_EQ(read.result.error, c.error);
        EXPECT_EQ(read.stop, c.stop);
    }
}

// Each operand index names one bit of the 256-bit pattern-operand set.
TEST(SyntaxLine, At256OperandsTheLineIsRefused) {
    std::string line;
    // The names differ so that the shadowing check cannot fail first. The last operand has index
    // 255, the highest bit of the set.
    for (int i = 0; i < 256; ++i) line += "%o" + std::to_string(i) + "[] ";
    EXPECT_TRUE(read_line(line + "\n").result.ok);
    SyntaxRead read = read_line(line + "%x[]\n");
    EXPECT_EQ(read.result.error, "Too many operands on the syntax line, at most 256 are allowed");
    // The 257th operand is refused before it is stored, and those read earlier stay.
    EXPECT_EQ(read.instruction.operands.size(), 256u);
}

TEST(SyntaxLine, TokensOfALine) {
    SyntaxRead read = read_line("ld%% %d:U8(r|label), %s[p('x')| ] ;c\n");
    ASSERT_TRUE(read.result.ok) << read.result.error;
    // Tokens keep the source text, so the doubled percent sign stays double here although its
    // chunk holds one. The comma and the text from the semicolon on count as mnemonic text, and
    // the empty last alternative leaves just the token of its space.
    EXPECT_EQ(read.tokens,
              (std::vector<TokenString>{
                  {"ld%%", tk_mnenomic},   {" ", tk_whitespace}, {"%d", tk_identifier},  {":", tk_bracket},
                  {"U8", tk_type_name},    {"(", tk_bracket},    {"r", tk_type_name},    {"|", tk_separator},
                  {"label", tk_type_name}, {")", tk_bracket},    {",", tk_mnenomic},     {" ", tk_whitespace},
                  {"%s", tk_identifier},   {"[", tk_bracket},    {"p", tk_pattern_name}, {"(", tk_bracket},
                  {"'x'", tk_string},      {")", tk_bracket},    {"|", tk_separator},    {" ", tk_whitespace},
                  {"]", tk_bracket},       {" ", tk_whitespace}, {";c", tk_mnenomic},    {"\n", tk_whitespace},
              }));
}

}  // namespace
}  // namespace korvella
