/*
 * Checks how one line of assembly is matched against an instruction's syntax: which operand values
 * come out, which error is kept, and how pattern operands split a line into several readings. A
 * small instruction set is read into a Walker, which lends its spec, constants and pattern cache
 * to the matcher through a MatchContext. Tables of cases cover plain field operands, and the
 * PatternOperands tests cover alternatives, nesting, caching and the limit on readings. Constants
 * have to be in the walker before a match, and pattern bodies stay in its cache from one match to
 * the next.
 */
#include "model/isa_spec/operand_walk.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/asm_test_helpers.hpp"
#include "model/isa_spec/instruction_match.hpp"

namespace korvella {
namespace {

// Field values are the binary numbers beside the names, so r1 is 1, r10 is 2 and r2 is 3; that is
// where fixed(3) for r2 comes from below. The order of the patterns matters as well: off is
// pattern 0, and that index is part of the cache key checked in BodiesAreReadOncePerKey.
const char* const WALK_SPEC = R"([settings]
line_comments = [";"]

[fields]
reg
 r1 01
 r10 10
 r2 11

cc
 z 0
 nz 1

[patterns]
pattern off(sign)
 {sign}%o:U8(immediate)
 oooooooo
pattern mem()
 [%r(reg)%p[off("+")|]]
 %r[1:0] 000000 %p
pattern two()
 %x(reg)
 %x[1:0] 000000
pattern twin()
 %y(reg)
 %y[1:0] 111111
pattern twox()
 %x(reg)x
 %x[1:0] 101010
pattern bad(type)
 %v({type})
 vv
pattern pair()
 %a(reg),%b(reg)
 aabb

[instructions]
mov %a(reg), %b(reg)
0001aabb

t %a(reg)%b(cc)
000000aa 0000000b

j %t:U8(label|immediate)
01000000 %t[7:0]

k %t:U8(immediate|label)
01000001 %t[7:0]

s %v:S4(immediate)
0011vvvv

ld %d(reg), %m[mem()]
1011dd00 %m

q %p[two()|twox()]x
01100000 %p

u %p[two()|twin()]
01110000 %p

w %p[bad("nosuch")]
11110000 %p

v %a(reg) %p[pair()]
11000000 aa000000 %p
)";

// A context holds pointers to these three members, so the walker has to outlive it, and a change
// to spec, constants or cache takes effect in the next match.
struct Walker {
    IsaSpec spec = read_spec(WALK_SPEC);
    ConstantTable constants{};
    PatternCache cache{{"", InstructionDebranched{}}};

    MatchContext context() { return MatchContext{&spec, &constants, &cache}; }

    // Finds an instruction by the first piece of its syntax, which is the mnemonic in these specs.
    // The reference points into spec.instructions and dangles once spec is replaced.
    const InstructionUnbranched& instruction(const std::string& mnemonic) const {
        for (const InstructionUnbranched& candidate : spec.instructions) {
            if (candidate.syntax.front().text == mnemonic) return candidate;
        }
        throw std::runtime_error("no instruction " + mnemonic);
    }

    // Tries the text against this one instruction only. The context is a local, so its exhausted
    // flag is lost on return; TooManyReadingsEndTheLine builds its own context to look at it.
    std::vector<InstIncompleteParseResult> match(const std::string& mnemonic, const std::string& text) {
        StreamSlice s = new_stream_slice(text, false);
        MatchContext ctx = context();
        return parse_instruction(s, instruction(mnemonic), ctx);
    }
};

// Priority of an error at operand k: 0xFF0000 is 16711680, so base(1) is 16711936. The step of 256
// leaves room for small additions, and base(0) + 1 still ranks below base(1).
int64_t base(int64_t k) { return 0xFF0000 + 256 * k; }

struct ReadCase {
    const char* name;
    const char* mnemonic;
    const char* text;
    std::vector<OperandValue> values;
    // How each operand was written. A value name keeps its text, while a constant is listed by its
    // value, so acc gives tk_const with "3".
    std::vector<OperandName> names;
};

// The cases rely on the constants that ReadsFieldOperands sets. In r10 the shorter name r1 fits
// too, but would leave a stray 0. In r1z the whole word is a constant, but not one of type reg, so
// the walk reads r1 and then z. The backward jump lists its number as unsigned 64-bit: 2^64 - 8 is
// 18446744073709551608.
const ReadCase READ_CASES[] = {
    {"value names", "mov", "mov r1, r2", {fixed(1), fixed(3)}, {{tk_field_name, "r1"}, {tk_field_name, "r2"}}},
    {"the longest value name wins",
     "mov",
     "mov r10, r1",
     {fixed(2), fixed(1)},
     {{tk_field_name, "r10"}, {tk_field_name, "r1"}}},
    {"a name needs no boundary", "t", "t r1nz", {fixed(1), fixed(1)}, {{tk_field_name, "r1"}, {tk_field_name, "nz"}}},
    {"a constant of the field's own type",
     "mov",
     "mov acc, r1",
     {fixed(3), fixed(1)},
     {{tk_const, "3"}, {tk_field_name, "r1"}}},
    {"a constant of another type gives way to a value name",
     "t",
     "t r1z",
     {fixed(1), fixed(0)},
     {{tk_field_name, "r1"}, {tk_field_name, "z"}}},
    {"immediate before label", "k", "k loop", {label_ref("loop")}, {{tk_label, "loop"}}},
    {"label before immediate", "j", "j 5", {fixed(5)}, {{tk_number, "5"}}},
    {"relative forward", "j", "j .+8", {relative(8)}, {{tk_number, "8"}}},
    {"relative backward", "j", "j .-8", {relative(-8)}, {{tk_number, "18446744073709551608"}}},
    {"signed literal", "s", "s -8", {fixed(static_cast<uint64_t>(-8))}, {{tk_number, "-8"}}},
    {"constant that extends", "k", "k small", {fixed(9)}, {{tk_const, "9"}}},
    {"trailing comment",
     "mov",
     "mov r1, r2 ; note",
     {fixed(1), fixed(3)},
     {{tk_field_name, "r1"}, {tk_field_name, "r2"}}},
};

TEST(OperandWalk, ReadsFieldOperands) {
    Walker walker;
    // acc has the type and the value of r2, so only the recorded name tells the two apart.
    walker.constants["acc"] = {fk_var_0, false, 3};
    walker.constants["r1z"] = {static_cast<FieldKind>(1), false, 0};
    // A 4-bit constant is accepted for the 8-bit operand of k, because widening it leaves its
    // value 9 unchanged.
    walker.constants["small"] = {fk_uimm(4), false, 9};
    for (const ReadCase& c : READ_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<InstIncompleteParseResult> results = walker.match(c.mnemonic, c.text);
        ASSERT_EQ(results.size(), 1u);
        ASSERT_FALSE(results[0].is_err) << results[0].error;
        EXPECT_EQ(results[0].values, c.values);
        EXPECT_EQ(results[0].names, c.names);
        // A successful reading consumes the whole text, including the blank and the comment in the
        // trailing comment case.
        EXPECT_EQ(results[0].end_index, static_cast<int64_t>(std::string(c.text).size()));
    }
}

struct WalkErrorCase {
    const char* name;
    const char* mnemonic;
    const char* text;
    std::string error;
    int64_t priority;
};

// An out-of-range value scores one more than a plain mismatch at the same operand. For j 300 the
// label option fails with base(0), then the immediate option fails with base(0) + 1 and its
// message is kept. The base counts the operands already read: t r1 z fails at operand 1, and text
// left over after both operands of mov gives base(2). U8 allows 0 to 255 and S4 allows -8 to 7.
const WalkErrorCase ERROR_CASES[] = {
    {"range of a later option replaces a label message", "j", "j 300",
     "Value 300 outside of range for unsigned 8-bit immediate", base(0) + 1},
    {"a sign on an unsigned option", "k", "k -5", "Value -5 outside of range for unsigned 8-bit immediate",
     base(0) + 1},
    {"a plus sign on an unsigned option", "k", "k +1", "Value +1 outside of range for unsigned 8-bit immediate",
     base(0) + 1},
    {"signed range", "s", "s 8", "Value 8 outside of range for signed 4-bit immediate", base(0) + 1},
    {"a value name is no label", "j", "j r1", "Was expecting a label name here", base(0)},
    {"a constant is no label", "j", "j acc", "Was expecting a label name here", base(0)},
    {"a point without a number stops at once", "j", "j .x", "Expected a signed number literal", base(0)},
    {"a literal beyond 64 bits stops at once", "k", "k 18446744073709551616", "Int literal too big", base(0)},
    {"not a value of the type", "mov", "mov foo, r1", "'foo' is not a 'reg'", base(0)},
    {"nothing that could be a value", "mov", "mov 5, r1", "Missing a 'reg' operand here", base(0)},
    {"neither number nor name", "s", "s *", "Expected either a number or a symbol", base(0)},
    {"a sign before a constant's name stays", "s", "s -neg", "Expected either a number or a symbol", base(0)},
    {"a name that is no constant", "s", "s loop", "Undefined constant loop", base(0)},
    {"text after the instruction", "mov", "mov r1, r2 x", "Unknown code found after instruction: mov r1, r2", base(2)},
    {"a value name must start right at the operand", "t", "t r1 z", "Missing a 'cc' operand here", base(1)},
};

TEST(OperandWalk, RanksFieldErrors) {
    Walker walker;
    walker.constants["acc"] = {fk_var_0, false, 3};
    // neg has to be defined here, or s -neg could also fail for naming an unknown constant and
    // would say nothing about the sign.
    walker.constants["neg"] = {fk_simm(4), false, 2};
    for (const WalkErrorCase& c : ERROR_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<InstIncompleteParseResult> results = walker.match(c.mnemonic, c.text);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].is_err);
        EXPECT_EQ(results[0].error, c.error);
        EXPECT_EQ(results[0].error_priority, c.priority);
        // A failed reading reports position 0, not the place where the walk stopped.
        EXPECT_EQ(results[0].end_index, 0);
    }
}

TEST(OperandWalk, FixedTextAndBlanksOnTheirOwn) {
    Walker walker;
    const InstructionUnbranched& mov = walker.instruction("mov");
    // The instruction set's one blank is optional; here it is required.
    std::vector<Syntax> syntax = mov.syntax;
    // Piece 1 is the blank after mov. With the optional kind, movr1 would get past this point
    // without the whitespace error.
    syntax[1].kind = SyntaxKind::sk_at_least_one_space;
    struct Case {
        const char* text;
        std::string error;
        int64_t priority;
    } cases[] = {
        {"add r1, r2", "Unknown instruction", base(0)},
        {"mov r1 r2", "Expected ',' after 'mov r1'", base(1)},
        {"movr1, r2", "Expected whitespace here", base(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        // Both lists go in with one entry to show that a failed walk takes back just what it
        // added. In mov r1 r2 the value 1 is read before the missing comma is noticed, yet only 42
        // is left afterwards.
        std::vector<OperandValue> values{fixed(42)};
        std::vector<OperandName> names{{tk_number, "42"}};
        MatchContext ctx = walker.context();
        std::vector<InstIncompleteParseResult> results =
            parse_instruction_syntax_part(s, syntax, mov.operands, 0, 0, ctx, values, names, mu_line);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].error, c.error);
        EXPECT_EQ(results[0].error_priority, c.priority);
        EXPECT_EQ(values, std::vector<OperandValue>{fixed(42)});
        EXPECT_EQ(names.size(), 1u);
    }
}

TEST(OperandWalk, MessagesCarryTheirIds) {
    Walker walker;
    struct Case {
        const char* mnemonic;
        const char* text;
        int64_t id;
    } cases[] = {
        {"k", "k -5", 3133712097260550100},        {"s", "s 8", 3133753378617686677},
        {"j", "j r1", 3133783023561541280},        {"mov", "mov foo, r1", 3133779977943868423},
        {"mov", "mov 5, r1", 3133766273157704409}, {"s", "s *", 3133733085034295813},
        {"s", "s loop", 3133786607635528717},      {"mov", "mov r1, r2 x", 3133784557608492963},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Marks the text that has this id, so an error starting with the marker was looked up
        // under that id.
        mark_text(c.id);
        EXPECT_TRUE(walker.match(c.mnemonic, c.text)[0].error.starts_with(marker_text(c.id)));
    }
    // The marked texts are kept outside the walker, so they are cleared for the tests that follow.
    // The loop uses EXPECT, which does not return early, so a failed case still gets here.
    replace_translation_entries({});
}

// Lists the operand index of each substitution in the order recorded, without sorting, so that a
// test can compare the order itself.
std::vector<uint8_t> substituted_operands(const InstIncompleteParseResult& reading) {
    std::vector<uint8_t> operands;
    for (const PatternSubstitution& substitution : reading.pattern_substitutions) {
        operands.push_back(substitution.operand_index);
    }
    return operands;
}

// two and twin accept the same text, so u r2 gives two successful readings, in the order in which
// the alternatives are written.
TEST(PatternOperands, EveryWayAlternativesMatch) {
    Walker walker;
    std::vector<InstIncompleteParseResult> both = walker.match("u", "u r2");
    ASSERT_EQ(both.size(), 2u);
    for (const InstIncompleteParseResult& reading : both) {
        ASSERT_FALSE(reading.is_err);
        ASSERT_EQ(reading.pattern_substitutions.size(), 1u);
        EXPECT_EQ(reading.pattern_substitutions[0].values, std::vector<OperandValue>{fixed(3)});
    }
    // bits holds the fixed bits of the pattern: 000000 gives 0 and 111111 gives 0x3F. The
    // register's 3 is not merged in; it is found in values.
    EXPECT_EQ(both[0].pattern_substitutions[0].bits.words, std::vector<uint64_t>{0});
    EXPECT_EQ(both[1].pattern_substitutions[0].bits.words, std::vector<uint64_t>{0x3F});

    // two takes r1, the fixed x after it takes one more character, and an x is left over, so that
    // reading fails. twox takes r1x and the last x fits. The failed reading is not listed beside
    // the good one, and 101010 is 0x2A.
    std::vector<InstIncompleteParseResult> longer = walker.match("q", "q r1xx");
    ASSERT_EQ(longer.size(), 1u);
    ASSERT_FALSE(longer[0].is_err) << longer[0].error;
    EXPECT_EQ(longer[0].pattern_substitutions[0].bits.words, std::vector<uint64_t>{0x2A});
}

TEST(PatternOperands, EmptyAlternativeAndNestedValues) {
    Walker walker;
    std::vector<InstIncompleteParseResult> bare = walker.match("ld", "ld r2, [r1]");
    ASSERT_EQ(bare.size(), 1u);
    ASSERT_FALSE(bare[0].is_err) << bare[0].error;
    // The outer values hold only the operand d of ld; what mem read is in its substitution.
    EXPECT_EQ(bare[0].values, std::vector<OperandValue>{fixed(3)});
    ASSERT_EQ(bare[0].pattern_substitutions.size(), 1u);
    EXPECT_EQ(bare[0].pattern_substitutions[0].operand_index, 1);
    // mem's own operand r, then the empty alternative's word.
    EXPECT_EQ(bare[0].pattern_substitutions[0].values, std::vector<OperandValue>{fixed(1)});

    std::vector<InstIncompleteParseResult> offset = walker.match("ld", "ld r2, [r1+5]");
    ASSERT_EQ(offset.size(), 1u);
    ASSERT_FALSE(offset[0].is_err) << offset[0].error;
    // The nested pattern's value comes before mem's own: 5 from off, then 1 for r1.
    EXPECT_EQ(offset[0].pattern_substitutions[0].values, (std::vector<OperandValue>{fixed(5), fixed(1)}));
    // Names read inside a pattern are not passed up, so r1 and 5 are absent here.
    EXPECT_EQ(offset[0].names, (std::vector<OperandName>{{tk_field_name, "r2"}}));
}

TEST(PatternOperands, ErrorsAndTheirPriorities) {
    Walker walker;
    std::vector<InstIncompleteParseResult> unresolved = walker.match("w", "w 1");
    ASSERT_EQ(unresolved.size(), 1u);
    // The pattern operand is operand 0, yet this error ranks at base(2), above the base(0) of an
    // ordinary mismatch there.
    EXPECT_EQ(unresolved[0].error_priority, base(2));
    EXPECT_TRUE(unresolved[0].error.starts_with("Failed to resolve pattern (")) << unresolved[0].error;
    // The message ends with the pattern body after nosuch was put in for {type}, so it shows the
    // text that could not be read.
    EXPECT_TRUE(unresolved[0].error.ends_with("):  %v(nosuch)\n vv\n")) << unresolved[0].error;

    // The pair pattern fails at its operand 1; the pattern operand is operand 1.
    std::vector<InstIncompleteParseResult> nested = walker.match("v", "v r1 r2,x");
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].error, "'x' is not a 'reg'");
    // The inner operand gives base(1), which is 16711936, and the outer operand adds 1, which
    // makes 16711937.
    EXPECT_EQ(nested[0].error_priority, 1 + base(1));

    // Every alternative refused by its fixed text at once: no message, priority 0.
    std::vector<InstIncompleteParseResult> none = walker.match("ld", "ld r1, (r1)");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].error, "");
    EXPECT_EQ(none[0].error_priority, 0);
}

TEST(PatternOperands, BodiesAreReadOncePerKey) {
    Walker walker;
    ASSERT_FALSE(walker.match("ld", "ld r2, [r1+5]")[0].is_err);
    std::string key = pattern_key({0, {"+"}});
    // The key is the pattern's index in decimal, a NUL and the argument. The explicit length 3 is
    // needed because a string built from the bare literal would end at the NUL.
    EXPECT_EQ(key, std::string("0\0+", 3));
    EXPECT_EQ(pattern_key({3, {}}), std::string("3\0", 2));
    EXPECT_EQ(pattern_key({NO_PATTERN, {"x"}}), "");
    // This check has to end the test when it fails: operator[] would insert a new entry for a
    // missing key, and front() needs a syntax that is not empty.
    ASSERT_TRUE(walker.cache.contains(key));
    // A changed cache entry is what the next line reads.
    walker.cache[key].syntax.front().text = "-";
    // off was read with + as its sign, so [r1-5] can match only if the body comes from the cache
    // and is not read from the spec again.
    EXPECT_FALSE(walker.match("ld", "ld r2, [r1-5]")[0].is_err);
}

TEST(PatternOperands, SubstitutionsRunInOperandOrder) {
    const char* spec_text = R"([fields]
reg
 r1 01
 r2 10

[patterns]
pattern p()
 %x(reg)
 %x[1:0] 000000

[instructions]
two %a[p()], %b(reg), %c[p()]
0101 00bb %a %c
)";
    Walker walker;
    // The spec is replaced before the first match, because cache keys name a pattern by its index
    // and a body cached from WALK_SPEC could be taken for p.
    walker.spec = read_spec(spec_text);
    std::vector<InstIncompleteParseResult> results = walker.match("two", "two r1, r2, r2");
    ASSERT_EQ(results.size(), 1u);
    ASSERT_FALSE(results[0].is_err) << results[0].error;
    // Operand 1 is a plain register and has no substitution, so an entry's place in the list is
    // not its operand index.
    EXPECT_EQ(substituted_operands(results[0]), (std::vector<uint8_t>{0, 2}));
    EXPECT_EQ(results[0].pattern_substitutions[0].values, std::vector<OperandValue>{fixed(1)});
    EXPECT_EQ(results[0].pattern_substitutions[1].values, std::vector<OperandValue>{fixed(2)});
}

// Each pattern operand matches two ways; a line of many is refused, not walked.
TEST(PatternOperands, TooManyReadingsEndTheLine) {
    // The text stops right after the mnemonic m, so that the loop below can add the operands to
    // the same line.
    std::string spec_text = R"([fields]
reg
 r1 01

[patterns]
pattern e()
 %x(reg)
 %x[1:0] 000000
pattern f()
 %x(reg)
 %x[1:0] 111111

[instructions]
m)";
    // Sixteen operands with two readings each make 2^16 = 65536 readings, well over the limit of
    // 4096.
    std::string pattern_chars = "abcdefghijklmnop";
    for (char c : pattern_chars) spec_text += std::string(" %") + c + "[e()|f()]";
    spec_text += "\n";
    for (char c : pattern_chars) spec_text += std::string("%") + c;
    spec_text += "\n";
    Walker walker;
    walker.spec = read_spec(spec_text.c_str());
    std::string line = "m";
    for (size_t i = 0; i < pattern_chars.size(); ++i) line += " r1";
    StreamSlice s = new_stream_slice(line, false);
    MatchContext ctx = walker.context();
    std::vector<InstIncompleteParseResult> results = parse_instruction(s, walker.spec.instructions[0], ctx);
    EXPECT_TRUE(ctx.exhausted);
    // One error stands for the whole line, although each single way of reading it would fit.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].error,
              "This line can be read in too many ways (more than 4096); make its patterns less ambiguous");
    EXPECT_EQ(results[0].error_priority, TOP_PRIORITY);
}

// Sums are capped at TOP_PRIORITY, so adding to an error that is already at the top cannot
// overflow or pass it. A negative start is not clamped: -1 + 3 is 2.
TEST(OperandWalk, PrioritiesSaturate) {
    EXPECT_EQ(add_priority(TOP_PRIORITY, 3), TOP_PRIORITY);
    EXPECT_EQ(add_priority(TOP_PRIORITY - 1, 1), TOP_PRIORITY);
    EXPECT_EQ(add_priority(-1, 3), 2);
    EXPECT_EQ(operand_priority(2), 16711680 + 512);
}

// An empty constant still counts as defined, since only its name is looked up. nz belongs to cc,
// the second field type, so the search may not end at the first.
TEST(OperandWalk, IsDefinedCoversConstantsAndEveryFieldValue) {
    Walker walker;
    walker.constants["acc"] = {};
    EXPECT_TRUE(is_defined("acc", walker.spec, walker.constants));
    EXPECT_TRUE(is_defined("nz", walker.spec, walker.constants));
    EXPECT_FALSE(is_defined("loop", walker.spec, walker.constants));
}

}  // namespace
}  // namespace korvella
