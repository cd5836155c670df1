/*
 * Runs parse_isa_spec over whole instruction-set texts and checks both outcomes: the line and
 * wording of a failure, and the tokens and records of a success. The failing texts sit in one
 * table that goes row by row through a shared helper, and a further test replaces translation
 * entries to see what a failure falls back to. The successful texts are a sample spec with four
 * sections and some short instruction lists. The second argument of the parser asks for
 * instruction decoders and the third for tokens. An empty error message means success, so a text
 * that fails must never end up with one.
 */
#include "model/isa_spec/spec_parser.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/isa_test_helpers.hpp"
#include "model/isa_spec/pattern_text.hpp"
#include "model/isa_spec/sample_specs.hpp"

namespace korvella {
namespace {

// Builds operands numbered from zero, each with the type label and a blank after it:
// many_operands(2) gives "%o0(label) %o1(label) ", and a count of 0 gives an empty string. The
// numbers keep the names distinct, since a repeated name is an error of its own and would hide the
// limit under test. The last operand is count - 1, so 253 operands end at %o252, the name that the
// bit-pattern row in the table refers to.
std::string many_operands(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "%o" + std::to_string(i) + "(label) ";
    return text;
}

// Puts the tests on error texts on the WithTexts fixture and adds no state of its own. The tests
// of successful parses further down use plain TEST and do without it.
class SpecMessages : public WithTexts {};

// Every message an instruction-set text can lead to, with its line and text id.
TEST_F(SpecMessages, EachWithItsLineAndId) {
    const MessageCase cases[] = {
        // The instruction set's frame and its sections.
        {"empty text", "", 1, 3133725123045290962, "Was expecting the [instructions] header here"},
        {"sections out of order", "; c\n\n[fields]\n\n[settings]\n", 5, 3133725123045290962,
         "Was expecting the [instructions] header here"},
        {"settings header", "[settings] x\n", 1, 3133735468867558322, "Expected newline after section header"},
        {"fields header", "[fields] x\n", 1, 3133772620639818015, "Expected newline after section header"},
        {"patterns header", "[patterns] x\n", 1, 3133745267257140327, "Expected newline after section header"},
        {"instructions header", "[instructions] x\n", 1, 3133762103010038950, "Expected newline after section header"},
        {"instructions not apart", "[instructions]\nnop\n00000000\nnop\n00000000\n", 4, 3133729837913233106,
         "Expected newline between instructions"},
        // [settings]
        {"no option name", "[settings]\nname = 'x'\n= 1\n", 3, 3133725249187420360,
         "Expected the name of an option or start of the next section"},
        {"no =", "[settings]\nname 'x'\n", 2, 3133779195048703101, "Expected an '=' here"},
        {"setting twice", "[settings]\nname = 'a'\nname = 'b'\n", 3, 3133739427635035157, "Duplicate setting 'name'"},
        {"unknown setting", "[settings]\nName = 'a'\n", 2, 3133711703098452145, "Unknown setting name Name"},
        {"two settings on a line", "[settings]\nname = 'a' variant = 'b'\n", 2, 3133785972591916322,
         "Expected newline after setting assignment"},
        {"longer word than big", "[settings]\nendianness = bigger\n", 2, 3133785972591916322,
         "Expected newline after setting assignment"},
        {"unquoted name", "[settings]\nname = x\n", 2, 3133727682737127628,
         "Expected an opening quote (one of \", ' or `)"},
        {"unclosed name", "\n[settings]\nname = 'x\n", 3, 3133775565287060042, "Unexpected EOF while parsing a string"},
        {"endianness word", "[settings]\nendianness = Little\n", 2, 3133719807940646400,
         "Expected one of {big, little}, got {Little}"},
        {"quoted endianness", "[settings]\nendianness = 'big'\n", 2, 3133773113688099439,
         "Expected one of {big, little}"},
        {"empty line comment", "[settings]\nline_comments = [\n  ';',\n  ''\n]\n", 5, 3133718304638469397,
         "Expected a non-empty string to start line comments"},
        {"unquoted line comment", "[settings]\nline_comments = [#]\n", 2, 3133727682737127628,
         "Expected an opening quote (one of \", ' or `)"},
        {"line comments not a list", "[settings]\nline_comments = ';'\n", 2, 3133733890983338825,
         "Expected a list of strings"},
        {"line comments unclosed", "[settings]\nline_comments = [';'\n\n", 2, 3133733890983338825,
         "Expected a list of strings"},
        {"empty block start", "[settings]\nblock_comments = {'': '*/'}\n", 2, 3133759115040206693,
         "Expected a non-empty string to start block comments"},
        {"empty block end", "[settings]\nblock_comments = {\n'/*': '',\n}\n", 4, 3133770205284263092,
         "Expected a non-empty string to end block comments"},
        {"table entry without comma", "[settings]\nblock_comments = {\n  '/*': '*/'\n}\n", 2, 3133755929094649794,
         "Expected a table of strings"},
        {"table entry without colon", "[settings]\nblock_comments = {'/*' '*/'}\n", 2, 3133755929094649794,
         "Expected a table of strings"},
        // [fields]
        {"no type name", "[fields]\nreg\n r0 0\n\n", 5, 3133757773886232356, "Expected a name for the field type"},
        {"built-in type name", "[fields]\nlabel\n\n", 2, 3133762712568576067, "Duplicate field type name: label"},
        {"blank in a value name", "[fields]\nop\n 'a b' 01\n", 3, 3133767219559926029,
         "Field names can not contain whitespace characters"},
        {"header right after a value", "[fields]\nreg\n r0 0\n[instructions]\n", 4, 3133768587613470552,
         "Expected a field value name"},
        {"text ends after a value line", "[fields]\nreg\n r0 0\n", 4, 3133768587613470552,
         "Expected a field value name"},
        {"no bit pattern", "[fields]\nreg\n r0 x\n", 3, 3133740392382190976, "Expected a bit pattern for r0"},
        {"65 bits", "[fields]\nreg\n r0 " + std::string(65, '1') + "\n", 3, 3133772400465574342,
         "Only up to 64-bit field lengths supported"},
        {"widths differ", "[fields]\nreg\n r0 0000\n r1 000\n", 4, 3133768462760531745,
         "The bit pattern of r1 is 3 bits long, expected 4"},
        // [patterns]
        {"no keyword", "[patterns]\n", 2, 3133773627734748417, "Expected keyword 'pattern' before the pattern name"},
        {"no pattern name", "[patterns]\npattern (x)\n", 2, 3133772958581072457, "Expected a name for the pattern"},
        {"no parameter list", "[patterns]\npattern p x\n", 2, 3133761772889138477,
         "Expected a '(' before the pattern parameter list"},
        {"parameter list unclosed", "[patterns]\npattern p(a\n x\n", 2, 3133742907704133778,
         "Expected a ')' after the pattern parameter list"},
        {"blank before )", "[patterns]\npattern p(a )\n", 2, 3133747258389995911,
         "Expected ',' between pattern parameters"},
        {"trailing comma", "[patterns]\npattern p(a,)\n", 2, 3133775146029145419,
         "Expected a name for the pattern parameter"},
        {"text after the definition", "[patterns]\npattern p() x\n", 2, 3133763072912015761,
         "Expected newline before pattern body"},
        {"no body", "[patterns]\npattern p()\n x\n", 4, 3133743708359021513, "Pattern must have a body"},
        // Syntax lines.
        {"no operand name", "[instructions]\nop % \n", 2, 3133764093416909416, "Expected an identifier after '%'"},
        {"operand twice", "[instructions]\nop %a(label) %a(label)\n", 2, 3133768533544457789,
         "Operand a on syntax line shadowed another operand"},
        {"size above 64", "[instructions]\nop %a:U65(immediate)\n", 2, 3133761352853872444,
         "Only immediates of width 0 to 64 are allowed"},
        {"size letter", "[instructions]\nop %a:X8(immediate)\n", 2, 3133743326454052643,
         "Expected an U for unsigned or S for signed here"},
        {"no list", "[instructions]\nop %a\n", 2, 3133742160516340132,
         "Expected either '(' or '[' after the operand name, like: a(immediate), a[pattern()]"},
        {"no pattern name in a list", "[instructions]\nop %a[1]\n", 2, 3133716564670893367,
         "Was expecting a pattern name here"},
        {"arguments apart", "[patterns]\npattern p(x)\n{x}\n[instructions]\nop %a[p('a' 'b')]\n", 5,
         3133755537815420873, "Expected ',' or ')' after pattern argument"},
        {"unknown pattern", "[instructions]\nop %a[p()]\n", 2, 3133763957561177031,
         "Pattern 'p' with 0 parameters not defined"},
        {"pattern list unclosed", "[patterns]\npattern p()\nx\n[instructions]\nop %a[p() p()]\n", 5,
         3133727111936748508, "Expected a closing parenthesis after the pattern type"},
        {"empty field list", "[instructions]\nop %a()\n", 2, 3133778591996283483,
         "Was expecting a field name or a sized immediate here"},
        {"unknown field type", "[instructions]\nop %a(reg)\n", 2, 3133751752498682665, "Field name 'reg' not defined"},
        {"unsized immediate", "[instructions]\nop %a(immediate)\n", 2, 3133790809893168338,
         "Immediate operand must have size constraint, e.g. %a:U8(immediate)."},
        {"field list unclosed", "[instructions]\nop %a(label label)\n", 2, 3133755444523984237,
         "Expected a closing parenthesis after the field type"},
        {"syntax line at the end", "[instructions]\nop %a(label)", 2, 3133752710717731997,
         "Was expecting a newline here after syntax declaration"},
        {"too many operands", "[instructions]\nop " + many_operands(257) + "\n", 2, 3133799900000000400,
         "Too many operands on the syntax line, at most 256 are allowed"},
        // Virtual operands, asserts and when lines.
        {"no virtual name", "[instructions]\nop\n% = 1\n", 3, 3133777449878176461, "Expected an identifier after '%'"},
        {"virtual shadows", "[instructions]\nop %a(label)\n%a = 1\n", 3, 3133755289908013299,
         "Virtual operand a shadowed another operand on syntax line"},
        {"virtual expression", "[instructions]\nop\n%v = %v\n", 3, 3133733504435568130,
         "Could not interpret virtual operand %v: Invalid identifier: %v"},
        {"text after a virtual", "[instructions]\nop\n%v = 1 2\n", 3, 3133720574862674671,
         "Expected newline after virtual field"},
        {"assert unclosed", "[instructions]\nop\nassert(1\n", 3, 3133718247681204565, "Expected ')' after assertion"},
        {"text after an assert", "[instructions]\nop\nassert(1) x\n", 3, 3133720574862674671,
         "Expected newline after virtual field"},
        {"assert expression", "[instructions]\nop %a(label)\nassert(%b)\n", 3, 3133716677833364088,
         "Unrecognized identifier: %b"},
        {"when without blank", "[instructions]\nop\nwhen(1): 00000000\n", 3, 3133768066163358870,
         "Expected whitespace after 'when'"},
        {"when expression", "[instructions]\nop\nwhen %x: 00000000\n", 3, 3133759877879891546,
         "Could not interpret 'when'-condition expression: Invalid identifier: %x"},
        {"when without colon", "[instructions]\nop\nwhen 1 00000000\n", 3, 3133723037984432484,
         "Expected ':' after 'when'-condition"},
        // Bit patterns.
        {"long hex", "[instructions]\nop\n#x" + std::string(8192, '0') + "\n", 3, 3133748321097736953,
         "Expected hex number not to exceed 32767 digits"},
        {"hex top", "[instructions]\nop\n#x[32766:0]\n", 3, 3133783804207975330,
         "Expected top bound not to exceed 32767"},
        {"hex slice colon", "[instructions]\nop\n#x1[7]\n", 3, 3133762334191081955,
         "Expected slice syntax after base-16 number reference in bit pattern"},
        {"hex bottom", "[instructions]\nop\n#x1[3:4]\n", 3, 3133770814401439344,
         "Expected top bound not to be less than bottom bound"},
        {"hex slice unclosed", "[instructions]\nop\n#x1[7:0\n", 3, 3133740815956642962,
         "Expected slice syntax after base-16 number reference in bit pattern"},
        {"hex slice flipped", "[instructions]\nop\n00000000 #x[:]\n", 3, 3133752261961290701,
         "Flipped slice syntax after base-16 number reference in bit pattern"},
        {"no reference name", "[instructions]\nop\n0000 % 000\n", 3, 3133767707174963301,
         "Expected an identifier after '%'"},
        {"unknown reference", "[instructions]\nop\n%zz[7:0]\n", 3, 3133711824708197936,
         "Expected a valid field/pattern name, got 'zz'"},
        {"reference without slice", "[instructions]\nop %a(label)\n%a 0\n", 3, 3133763246722572594,
         "Expected slice syntax after field reference in bit pattern"},
        {"reference without top", "[instructions]\nop %a(label)\n%a[:4]\n", 3, 3133781691406697268,
         "Expected top bound in slice syntax after field reference in bit pattern"},
        {"reference top", "[instructions]\nop %a(label)\n%a[32767:0]\n", 3, 3133745631078896174,
         "Expected top bound not to exceed 32767"},
        {"reference slice colon", "[instructions]\nop %a(label)\n%a[7]\n", 3, 3133779975911393070,
         "Expected slice syntax after field/pattern reference in bit pattern"},
        {"reference bottom", "[instructions]\nop %a(label)\n%a[3:5]\n", 3, 3133725285447732570,
         "Expected top bound not to be less than bottom bound"},
        {"reference slice unclosed", "[instructions]\nop %a(label)\n%a[7:0\n", 3, 3133777234329031993,
         "Expected slice syntax after field/pattern reference in bit pattern"},
        {"unknown letter", "[instructions]\nop\nzzzzzzzz\n", 3, 3133777851254343918,
         "No operand starts with character 'z'."},
        {"text after a pattern", "[instructions]\nop\n0000-0000\n", 3, 3133759388744207582,
         "Was expecting a newline at the end of the bit pattern"},
        {"width not bytes", "[instructions]\nop\n\n  0000000\n", 4, 3133787843223218582,
         "The width of the instruction is 7 bits, but only multiples of 8 are supported"},
        {"no bits", "[instructions]\nop\n", 3, 3133748639756889210, "The width of the instruction cannot be 0"},
        {"operand without bit-field kind", "[instructions]\nop " + many_operands(253) + "\n%o252[7:0]\n", 3,
         3133799900000000401, "Operand o252 cannot be part of a bit pattern, only the first 252 can"},
    };
    for (const MessageCase& c : cases) expect_spec_message(c);
}

// Pins the line number apart from the wording, for one fault found in the middle of the text and
// one found at its end.
TEST_F(SpecMessages, LineOfTheStreamWhereReadingStopped) {
    EXPECT_EQ(parse_isa_spec("[instructions]\nnop\n0000000\n", false, false).error.line, 3);
    EXPECT_EQ(parse_isa_spec("\n\n[instructions]\nop\n", false, false).error.line, 5);
}

// A language that translates a message to nothing must not turn a failure
// into a success.
TEST_F(SpecMessages, EmptyTranslationsStillFail) {
    // Entries are keyed by the text id less TEXT_ID_BASE, so the subtraction is needed for the
    // entry to match the message. This is the id from the "instructions not apart" row.
    replace_translation_entries({{3133729837913233106 - TEXT_ID_BASE, ""}});
    // With an empty translation the message falls back to its own English text, and the line stays
    // 4. Were the empty string passed on, callers that test for an empty message would take the
    // failed parse for a good one.
    EXPECT_EQ(parse_isa_spec("[instructions]\nnop\n00000000\nnop\n00000000\n", false, false).error,
              (LineMessage{4, "Expected newline between instructions"}));
    // This id belongs to the unrecognized identifier, here the undeclared %b inside an assert.
    replace_translation_entries({{3133716677833364088 - TEXT_ID_BASE, ""}});
    EXPECT_EQ(parse_isa_spec("[instructions]\nop %a(label)\nassert(%b)\n", false, false).error,
              (LineMessage{3, "Could not read the instruction set"}));
}

// Compares the complete token list in order, so a change in how the parser splits or labels text
// shows up here even when the parsed records stay the same.
TEST(SpecParser, TokensOfAWholeSpec) {
    // Tokens are collected because the third argument is true. The decoders asked for by the
    // second one play no part in this test.
    SpecParseResult parsed = parse_isa_spec(TOKEN_SAMPLE_SPEC, true, true);
    // A failed parse ends the test here, so that the cause is shown and not a long difference
    // between token lists.
    ASSERT_EQ(parsed.error.message, "");
    // No two neighbours in this list share a kind: ")]" is one bracket token, and "\n# " joins the
    // line break with the description mark. The tk_new_instruction tokens have empty text and mark
    // where a pattern or an instruction begins. The kind depends on the place: the operand is the
    // identifier "%r" on the syntax line but the field name "r" among the bits. Those bits add up
    // to two whole bytes: seven zeros, one bit for r, since reg values are one digit wide, and
    // eight for %v, whose pattern body is "vvvvvvvv".
    EXPECT_EQ(parsed.tokens, (std::vector<TokenString>{
                                 {"; top", tk_comment},
                                 {"\n", tk_whitespace},
                                 {"[settings]", tk_header},
                                 {"\n", tk_whitespace},
                                 {"name", tk_identifier},
                                 {" ", tk_whitespace},
                                 {"=", tk_operator},
                                 {" ", tk_whitespace},
                                 {"\"S\"", tk_string},
                                 {"\n", tk_whitespace},
                                 {"line_comments", tk_identifier},
                                 {" ", tk_whitespace},
                                 {"=", tk_operator},
                                 {" ", tk_whitespace},
                                 {"[", tk_bracket},
                                 {"\";\"", tk_string},
                                 {"]", tk_bracket},
                                 {"\n\n", tk_whitespace},
                                 {"[fields]", tk_header},
                                 {"\n", tk_whitespace},
                                 {"reg", tk_type_name},
                                 {"\n ", tk_whitespace},
                                 {"r0", tk_field_name},
                                 {" ", tk_whitespace},
                                 {"0", tk_number},
                                 {"\n ", tk_whitespace},
                                 {"r1", tk_field_name},
                                 {" ", tk_whitespace},
                                 {"1", tk_number},
                                 {"\n\n", tk_whitespace},
                                 {"[patterns]", tk_header},
                                 {"\n", tk_whitespace},
                                 {"", tk_new_instruction},
                                 {"pattern", tk_keyword},
                                 {" ", tk_whitespace},
                                 {"imm", tk_pattern_name},
                                 {"(", tk_bracket},
                                 {"w", tk_pattern_variable},
                                 {")", tk_bracket},
                                 {"\n", tk_whitespace},
                                 {" %v:", tk_text},
                                 {"{", tk_bracket},
                                 {"w", tk_pattern_variable_ref},
                                 {"}", tk_bracket},
                                 {"(immediate)", tk_text},
                                 {"\n", tk_whitespace},
                                 {" vvvvvvvv", tk_text},
                                 {"\n\n", tk_whitespace},
                                 {"[instructions]", tk_header},
                                 {"\n", tk_whitespace},
                                 {"", tk_new_instruction},
                                 {"ld", tk_mnenomic},
                                 {" ", tk_whitespace},
                                 {"%r", tk_identifier},
                                 {"(", tk_bracket},
                                 {"reg", tk_type_name},
                                 {")", tk_bracket},
                                 {",", tk_mnenomic},
                                 {" ", tk_whitespace},
                                 {"%v", tk_identifier},
                                 {"[", tk_bracket},
                                 {"imm", tk_pattern_name},
                                 {"(", tk_bracket},
                                 {"\"U8\"", tk_string},
                                 {")]", tk_bracket},
                                 {"\n", tk_whitespace},
                                 {"when", tk_keyword},
                                 {" ", tk_whitespace},
                                 {"1", tk_number},
                                 {":", tk_separator},
                                 {" ", tk_whitespace},
                                 {"0000000", tk_bit_0},
                                 {"r", tk_field_name},
                                 {" ", tk_whitespace},
                                 {"%v", tk_field_ref},
                                 {"\n# ", tk_whitespace},
                                 {"d", tk_text},
                             }));
    // The same text without the third argument must give an empty list, so a caller that doesn't
    // ask for tokens gets none.
    EXPECT_TRUE(parse_isa_spec(TOKEN_SAMPLE_SPEC, true, false).tokens.empty());
}

// Follows the sample text into the records it produces, section by section: settings, field types,
// patterns and then the instruction that uses them.
TEST(SpecParser, WholeSpecRecords) {
    // Decoders are asked for on purpose, so that their absence at the end of the test comes from
    // the pattern operand and not from the argument.
    SpecParseResult parsed = parse_isa_spec(TOKEN_SAMPLE_SPEC, true, false);
    const IsaSpec& spec = parsed.spec;
    EXPECT_EQ(spec.name, "S");
    EXPECT_EQ(spec.line_comments, std::vector<std::string>{";"});
    // The first type declared under [fields] gets the key fk_var_0, which the built-in types leave
    // free. Its width of 1 comes from the single digit in the bit patterns of r0 and r1.
    EXPECT_EQ(spec.field_types.at(fk_var_0), (FieldType{"reg", {{"r0", 0}, {"r1", 1}}, 1}));
    // The size is asserted before the element is read, because indexing an empty vector is
    // undefined behaviour. The instructions below are guarded in the same way.
    ASSERT_EQ(spec.patterns.size(), 1u);
    EXPECT_EQ(spec.patterns[0].name, "imm");
    // resolve puts the argument where the body had {w}, so " %v:{w}(immediate)" becomes "
    // %v:U8(immediate)". The double newline at the end is kept because the blank line before
    // [instructions] counts as part of the pattern body.
    EXPECT_EQ(resolve(spec.patterns[0].pattern, {"U8"}), " %v:U8(immediate)\n vvvvvvvv\n\n");
    ASSERT_EQ(spec.instructions.size(), 1u);
    const InstructionUnbranched& ld = spec.instructions[0];
    // Operands keep the order of the syntax line, so r is 0 and v is 1. The last member names the
    // pattern by its index, 0, together with its arguments, here "U8" without the quotes it had in
    // the text.
    EXPECT_EQ(ld.operands[1], (OperandType{"v", otk_pattern, {}, {}, {{0, {"U8"}}}}));
    EXPECT_EQ(ld.chunks.size(), 1u);
    // The "# " that introduces a description is not part of the stored text.
    EXPECT_EQ(ld.description, "d");
    // A pattern operand leaves the instruction set without decoders.
    EXPECT_FALSE(spec.instruction_decoders.has_value());
}

// Pairs a text that must parse with the number of instructions it must yield.
struct SeparationCase {
    const char* text;
    size_t instructions;
};

TEST(SpecParser, InstructionsAreSeparatedByALineBreakOfTheirOwn) {
    // A blank line separates, and so does a line that holds only a comment, because the comment
    // goes and its line break stays. A description line such as "# d" also does, with no blank
    // line after it. The texts may end right after the bits or the description without a newline,
    // and a section without instructions is valid.
    const SeparationCase cases[] = {
        {"[instructions]\n", 0},
        {"[instructions] ; c\n\n/* c */\n", 0},
        {"[instructions]\nnop\n00000000\n\nnop\n00000000", 2},
        {"[instructions]\nnop\n00000000\n; c\nnop\n00000000\n\n ; end\n", 2},
        {"[instructions]\nnop\n00000000\n# d\nnop\n00000000\n# e", 2},
    };
    for (const SeparationCase& c : cases) {
        // Adds the text to failure output, since the rows have no names.
        SCOPED_TRACE(c.text);
        SpecParseResult parsed = parse_isa_spec(c.text, true, false);
        // Stops at the first text that fails to parse, as the counts below would say nothing about
        // it.
        ASSERT_EQ(parsed.error.message, "");
        EXPECT_EQ(parsed.spec.instructions.size(), c.instructions);
        // There is one decoder for each instruction. Reading through the optional needs it to hold
        // a value, which it does here because decoders are asked for and no row has a pattern
        // operand.
        EXPECT_EQ(parsed.spec.instruction_decoders->size(), c.instructions);
    }
    // No header follows [instructions]: a bracketed line is an instruction.
    EXPECT_EQ(parse_isa_spec("[instructions]\n[fields]\n00000000\n", true, false).error.message, "");
}

}  // namespace
}  // namespace korvella
