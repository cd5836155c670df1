/*
 * Checks which tree the parser builds from a text, where it stops reading, which tokens it records
 * and how it refuses bad input. Trees are compared through shape, so a row states grouping and
 * operand numbers in one string. Reading advances a StreamSlice, so each text gets a fresh one.
 * The error tests run a text twice, first for the English message and then with a marker in place
 * of its translation. The last tests pin the limits on nesting and on operand names.
 */
#include "model/isa_spec/expression_parser.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/test_texts.hpp"

namespace korvella {
namespace {

// The position in the list is the operand number: %x is %0, %a is %1 and %b is %2.
const std::vector<std::string> XAB{"x", "a", "b"};
const std::vector<std::string> RD_IMM{"rd", "imm"};

struct ShapeCase {
    const char* text;
    const char* shape;
    std::vector<std::string> operands = XAB;
};

TEST(GetExpression, PrecedenceAndGrouping) {
    // From loose to tight: || then &&, comparisons, then + - & | ^, with shifts and multiplication
    // tighter still. Unlike in C, & binds tighter than ==, and & and + share a level, so 1 & 2 + 3
    // is add(and_bitwise(1, 2), 3). Equal operators in a row fill one node, sub(1, 2, 3), but
    // parentheses on the right keep their own. With a repeated name the last one wins, hence %1
    // for {"a", "a"}. A bracket touching its operand belongs to it, while after a blank it slices
    // the whole sum: 1 + %b [3].
    const ShapeCase cases[] = {
        {"1 + 2 * 3", "add(1, mul(2, 3))"},
        {"(1 + 2) * 3", "mul(add(1, 2), 3)"},
        {"1 - 2 - 3", "sub(1, 2, 3)"},
        {"1 - (2 - 3)", "sub(1, sub(2, 3))"},
        {"%x & 1 == 0", "eq(and_bitwise(%0, 1), 0)"},
        {"1 << 2 + 3", "add(lsl(1, 2), 3)"},
        {"1 + 2 << 3", "add(1, lsl(2, 3))"},
        {"1 || 2 && 3", "or_boolean(1, and_boolean(2, 3))"},
        {"1 & 2 + 3", "add(and_bitwise(1, 2), 3)"},
        {"1 + 2 & 3", "and_bitwise(add(1, 2), 3)"},
        {"1 ^ 2 | 3", "or_bitwise(xor_bitwise(1, 2), 3)"},
        {"1 < 2 < 3", "lt(lt(1, 2), 3)"},
        {"1 /u 2 / 3 %u 4 % 5", "mod(mod_u(div(div_u(1, 2), 3), 4), 5)"},
        {"1 >=u 2 != 3 <=u 4", "le_u(ne(ge_u(1, 2), 3), 4)"},
        {"1 >u 2 >> 1", "gt_u(1, lsr(2, 1))"},
        {"1 - -1", "sub(1, sub(1))"},
        {"-5", "sub(5)"},
        {"-%x * 2", "mul(sub(%0), 2)"},
        {"-%x[3]", "sub(bit_extract(%0, 3))"},
        {"!!1", "boolean(1)"},
        {"!1", "not_boolean(1)"},
        {"~1", "not_bitwise(1)"},
        {"+1", "add(1)"},
        {"+(1 + 2)", "add(1, 2)"},
        {"1 ? 2 : 3", "conditional(1, 2, 3)"},
        {"1 ? 2 : 3 ? 4 : 5", "conditional(1, 2, conditional(3, 4, 5))"},
        {"1 + 2 ? 3 : 4", "conditional(add(1, 2), 3, 4)"},
        {"1 ? 2 + 3 : 4", "conditional(1, add(2, 3), 4)"},
        {"%imm", "%1", RD_IMM},
        {"%imm[7:4]", "bit_extract(%1, 7, 4)", RD_IMM},
        {"%rd[3]", "bit_extract(%0, 3)", RD_IMM},
        {"%rd[1][0]", "bit_extract(bit_extract(%0, 1), 0)", RD_IMM},
        {"%a", "%1", {"a", "a"}},
        {"$start", "$start"},
        {"$end - $start", "sub($end, $start)"},
        {"$output[31:24]", "bit_extract(%255, 31, 24)"},
        {"asr(%a, 3)", "asr(%1, 3)"},
        {"asr( 1 , 2 )", "asr(1, 2)"},
        {"log2_u(8)", "log2_u(8)"},
        {"log2(8) + highest_bit_u(1) + highest_bit(1)", "add(log2(8), highest_bit_u(1), highest_bit(1))"},
        {"popcount(%b) * trailing_zeros(%b)", "mul(popcount(%2), trailing_zeros(%2))"},
        {"0x1F + 0b11 + 1_000 + #o7", "add(31, 3, 1000, 7)"},
        {"1 + /* two */ 2", "add(1, 2)"},
        {"1 + 2 ; a comment", "add(1, 2)"},
        {"1 + %b[3]", "add(1, bit_extract(%2, 3))"},
        {"1 + %b [3]", "bit_extract(add(1, %2), 3)"},
        {"(%x & 0xF0) | (%a & 0x0F)", "join[(and_bitwise(%0), 0, 240), (and_bitwise(%1), 0, 15)]"},
        {"  ((7))", "7"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        ReadResult<ExpRef> result = get_expression(s, c.operands);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(shape(result.value), c.shape);
        // Trailing comments and blanks must be consumed as well, not just the expression.
        EXPECT_TRUE(finished(s));
    }
}

struct RestCase {
    const char* text;
    const char* shape;
    const char* rest;
};

TEST(GetExpression, StopsBeforeWhatContinuesNoExpression) {
    // Blanks after an expression are consumed, so "1 2" leaves "2", but a line end is not and
    // stays in the rest. A line end where an operand is due makes the whole expression fail, even
    // though a number follows on the next line.
    const RestCase cases[] = {
        {"1 2", "1", "2"},
        {"%x [3]", "%0", "[3]"},
        {"1 ) x", "1", ") x"},
        {"1 + 2\n3", "add(1, 2)", "\n3"},
        {"1 +\n2", "<null>", "\n2"},
        {"%a, %b", "%1", ", %b"},
        {"asr(1, 2)x", "asr(1, 2)", "x"},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        EXPECT_EQ(shape(get_expression(s, XAB).value), c.shape);
        EXPECT_EQ(to_text(s), c.rest);
    }
    StreamSlice s = new_stream_slice("1 + 2", false);
    // The minimum power of 8 is more than + has on its left side, so reading ends after the first
    // number.
    EXPECT_EQ(shape(get_expression_bp(s, 8, XAB).value), "1");
    EXPECT_EQ(to_text(s), " + 2");  // the operator and its blank are given back
}

struct ExpressionErrorCase {
    const char* text;
    // A std::string, because some messages contain a zero byte that would cut a C string short.
    std::string error;
    int64_t id;
    std::vector<std::string> operands = XAB;
};

class ExpressionErrors : public WithTexts {};

TEST_F(ExpressionErrors, MessagesAndTextIds) {
    // At the end of the text the parser sees a zero character and puts it in the message, hence
    // the explicit length of 28. Names are case-sensitive, so %X is not %x. With an empty name
    // list even a well-formed %a counts as invalid rather than unrecognized. A function name must
    // touch its bracket: "asr (" is refused.
    const ExpressionErrorCase cases[] = {
        {"1 ? 2", "Expected ':'", 3133717795651801484},
        {"%rd[3", std::string("Expected ']' or ':', got '\0'", 28), 3133776203559781109, RD_IMM},
        {"%rd[1:2:3]", "Expected ']' or ':', got ':'", 3133776203559781109, RD_IMM},
        {"%rd[1 2]", "Expected ']' or ':', got '2'", 3133776203559781109, RD_IMM},
        {"%y", "Unrecognized identifier: %y", 3133716677833364088},
        {"%X", "Unrecognized identifier: %X", 3133716677833364088},
        {"%", "Invalid identifier: %", 3133786940018019179},
        {"%a", "Invalid identifier: %a", 3133786940018019179, {}},
        {"$begin", "Unrecognized address: $begin", 3133749919016022369},
        {"$", "Unrecognized address: $", 3133749919016022369},
        {"asr (1, 2)", "Expected '('", 3133721791372106633},
        {"asr(1)", "Expected ','", 3133762520916869207},
        {"log2(1, 2)", "Expected ')'", 3133718996202754936},
        {"(1 + 2", "Expected ')'", 3133750863314907270},
        {"99999999999999999999", "Int literal too big", 3133733551107641907},
        {"0b2", "Invalid int literal", 3133764926004981217},
        {"1 + (2 * (3 ? 4))", "Expected ':'", 3133717795651801484},
    };
    for (const ExpressionErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        ReadResult<ExpRef> result = get_expression(s, c.operands);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.value, nullptr);
        // With the marker set, the same text must fail with the marker, which ties the message to
        // this id.
        mark_text(c.id);
        StreamSlice again = new_stream_slice(c.text, false);
        EXPECT_EQ(get_expression(again, c.operands).error, marker_text(c.id));
        // Without this the next row would still see replaced texts where it expects English ones.
        replace_translation_entries({});
    }
}

TEST_F(ExpressionErrors, AnUnknownPrefixNamesTheCharacterAfterTranslation) {
    // Missing input is reported in the same way, with a zero character as the operator. The length
    // of 30 covers the 29 characters of the message and that zero.
    const std::pair<const char*, std::string> cases[] = {
        {"foo", "Unrecognized prefix operator f"},
        {"", std::string("Unrecognized prefix operator \0", 30)},
        {"1 + ", std::string("Unrecognized prefix operator \0", 30)},
        {"*2", "Unrecognized prefix operator *"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        StreamSlice s = new_stream_slice(text, false);
        EXPECT_EQ(get_expression(s, XAB).error, error);
    }
    mark_text(3133715525193700799);
    StreamSlice s = new_stream_slice("foo", false);
    // The character is added to the translated text, so the marker alone would not match.
    EXPECT_EQ(get_expression(s, XAB).error, marker_text(3133715525193700799) + "f");
}

TEST(GetExpression, RecordsEveryPieceAndGivesBackUnusedOperators) {
    StreamSlice s = new_stream_slice("asr(%x, 1) + $start[3:0] ? 1 : 0", true);
    EXPECT_EQ(get_expression(s, XAB).error, "");
    // Blanks are tokens too, and joined in order the pieces give back the whole text. The ':' of a
    // slice and that of a conditional get the same kind, as does '?'.
    const std::vector<TokenString> expected{
        {"asr", tk_operator},   {"(", tk_bracket},    {"%x", tk_field_ref}, {",", tk_separator},  {" ", tk_whitespace},
        {"1", tk_number},       {")", tk_bracket},    {" ", tk_whitespace}, {"+", tk_operator},   {" ", tk_whitespace},
        {"$start", tk_literal}, {"[", tk_bracket},    {"3", tk_number},     {":", tk_separator},  {"0", tk_number},
        {"]", tk_bracket},      {" ", tk_whitespace}, {"?", tk_separator},  {" ", tk_whitespace}, {"1", tk_number},
        {" ", tk_whitespace},   {":", tk_separator},  {" ", tk_whitespace}, {"0", tk_number},
    };
    EXPECT_EQ(collect_token_strings(s), expected);

    // While reading the right side of *, the parser meets +, which binds less tightly, and leaves
    // it to the outer level. The count is three numbers, two operators and four blanks.
    StreamSlice chain = new_stream_slice("1 * 2 + 3", true);
    get_expression(chain, XAB);
    EXPECT_EQ(collect_token_strings(chain).size(), 9u);  // "+" recorded once, after being given back
}

TEST(GetAtom, MarksWhereNoAtomStarts) {
    // Two outcomes carry an error and differ in the value. Where no atom starts, the value is a
    // placeholder 0 and the stream has not moved, so a caller can still try a prefix operator. A
    // literal that starts and then breaks gives null.
    StreamSlice minus = new_stream_slice("-1", false);
    ReadResult<ExpRef> none = get_atom(minus, XAB);
    EXPECT_EQ(none.error, "Expected an unsigned number literal");
    EXPECT_EQ(shape(none.value), "0");
    EXPECT_EQ(get_index(minus), 0);

    StreamSlice bad = new_stream_slice("0b2", false);
    ReadResult<ExpRef> failed = get_atom(bad, XAB);
    EXPECT_EQ(failed.error, "Invalid int literal");
    EXPECT_EQ(failed.value, nullptr);
    EXPECT_EQ(to_text(bad), "2");  // the literal "0b" stays consumed

    StreamSlice call = new_stream_slice("popcount(%b)+1", false);
    EXPECT_EQ(shape(get_atom(call, XAB).value), "popcount(%2)");
    EXPECT_EQ(to_text(call), "+1");
}

TEST(BindingPowers, OfTheParsedOperators) {
    EXPECT_EQ(get_binding_power_prefix(exp_op_sub), 11);
    // The right power is one above the left, which makes equal operators group from the left. The
    // prefix power of 11 lies above these pairs, so -%x * 2 negates before multiplying.
    EXPECT_EQ(get_binding_power_infix(exp_op_or_boolean), (BindingPower{1, 2}));
    EXPECT_EQ(get_binding_power_infix(exp_op_and_boolean), (BindingPower{3, 4}));
    EXPECT_EQ(get_binding_power_infix(exp_op_gt), (BindingPower{5, 6}));
    EXPECT_EQ(get_binding_power_infix(exp_op_xor_bitwise), (BindingPower{7, 8}));
    EXPECT_EQ(get_binding_power_infix(exp_op_lsr), (BindingPower{9, 10}));
    // Caught by hand because the sentence is compared too; FAIL covers the case that nothing is
    // thrown.
    try {
        get_binding_power_prefix(exp_op_asr);
        FAIL();
    } catch (const InternalError& e) {
        EXPECT_EQ(e.sentence, "Unrecognized prefix operator: exp_op_asr");
    }
    try {
        get_binding_power_infix(exp_op_not_bitwise);
        FAIL();
    } catch (const InternalError& e) {
        EXPECT_EQ(e.sentence, "Unrecognized infix operator: exp_op_not_bitwise");
    }
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class ExpressionLimits : public WithTexts {};

TEST_F(ExpressionLimits, NestingIsRefusedBeforeTheStackRunsOut) {
    const std::string too_deep = "Expression nested too deeply, at most 256 levels are allowed";
    struct Case {
        std::string text;
        bool accepted;
    };
    // 255 parentheses and the number inside make 256 levels, and one more is refused. In " & 1 +
    // 1" the operators alternate and cannot share a node, so each repeat adds two levels: 127
    // repeats give 255, 128 give 257. The runs of 100000 require the depth to be checked on the
    // way down, since measuring a finished tree would come too late.
    const Case cases[] = {
        {repeated("(", 255) + "1" + repeated(")", 255), true},
        {repeated("(", 256) + "1" + repeated(")", 256), false},
        {repeated("-", 255) + "1", true},
        {repeated("-", 256) + "1", false},
        {repeated("(", 100000), false},
        {repeated("!", 100000) + "1", false},
        {"1" + repeated(" + 1", 2000), true},  // a flat chain is not deep
        {"1" + repeated(" & 1 + 1", 127), true},
        {"1" + repeated(" & 1 + 1", 128), false},
        {"%x" + repeated("[1]", 300), false},
        {repeated("1 ? 1 : ", 300) + "1", false},
        {repeated("asr(", 300) + "1", false},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, as some texts are 100000 long.
        SCOPED_TRACE(c.text.substr(0, 40));
        StreamSlice s = new_stream_slice(c.text, false);
        ReadResult<ExpRef> result = get_expression(s, XAB);
        EXPECT_EQ(result.error, c.accepted ? "" : too_deep);
        if (c.accepted) {
            // Parentheses use up levels but leave no node, so the height may be far below the
            // limit.
            EXPECT_LE(result.value->height, 256u);
        }
    }
    mark_text(3133799900000000000);
    // These parentheses are never closed, yet the depth is what gets reported, as it is reached
    // first.
    StreamSlice s = new_stream_slice(repeated("(", 300), false);
    EXPECT_EQ(get_expression(s, XAB).error, marker_text(3133799900000000000));
}

TEST_F(ExpressionLimits, AtMost255OperandNames) {
    std::vector<std::string> names;
    // 255 names take the numbers 0 to 254. A further one would get 255, the number $output uses.
    for (int i = 0; i < 255; ++i) names.push_back("n" + std::to_string(i));
    StreamSlice s = new_stream_slice("%n254", false);
    EXPECT_EQ(shape(get_expression(s, names).value), "%254");
    names.push_back("n255");
    // Both entry points must refuse the list themselves, since either can be called directly.
    for (auto reader : {get_expression, get_atom}) {
        StreamSlice again = new_stream_slice("%n255", false);
        ReadResult<ExpRef> refused = reader(again, names);
        EXPECT_EQ(refused.error, "Too many operand names, at most 255 are allowed");
        EXPECT_EQ(refused.value, nullptr);
    }
    mark_text(3133799900000000001);
    // The text names no operand, so the length of the list alone is enough to refuse it.
    StreamSlice plain = new_stream_slice("1", false);
    EXPECT_EQ(get_expression(plain, names).error, marker_text(3133799900000000001));
}

}  // namespace
}  // namespace korvella
