/*
 * Checks how assert lines after an instruction's syntax line are read: which lines are taken, what
 * condition and message are stored, and where the stream stops. read_asserts runs get_asserts on a
 * text with one operand, a, and returns the outcome, the changed instruction, the stop index and
 * the tokens, which the tables then compare.
 */
#include "model/isa_spec/asserts.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"

namespace korvella {
namespace {

struct AssertRead {
    IsaRead<> result{};
    InstructionUnbranched instruction{};
    int64_t stop = 0;
    std::vector<TokenString> tokens{};
};

// After a syntax line with the operand a and a range assertion of its own.
AssertRead read_asserts(const std::string& text) {
    AssertRead read;
    // An assertion is already present so that the tests can see new ones being appended: they
    // expect one entry more than the text gives and start comparing at index 1.
    read.instruction.asserts = {{exp_num(1), "range"}};
    StreamSlice s = new_stream_slice(text, true);
    read.result = get_asserts(s, read.instruction, {"a"});
    read.stop = get_index(s);
    read.tokens = collect_token_strings(s);
    return read;
}

struct AssertAcceptCase {
    const char* text;
    std::vector<std::pair<std::string, std::string>> asserts;  // after the range assertion
    int64_t stop;
};

TEST(Asserts, AssertLinesUntilALineOfAnotherKind) {
    // A stop of 0 with no asserts means the line was left for another reader: the word must be
    // lower case and the bracket must follow it at once. Blank lines and indentation are consumed
    // even then, so "\n\n  0000" stops at 4. The two assert lines take 24 and 18 characters, so
    // reading stops at 42, just before %v.
    const AssertAcceptCase cases[] = {
        {"0000\n", {}, 0},
        {"\n\n  0000\n", {}, 4},
        {"assert (%a < 4)\n", {}, 0},
        {"Assert(%a < 4)\n", {}, 0},
        {"assertion(%a)\n", {}, 0},
        {"assert(%a < 4)\n", {{"lt(%0, 4)", ""}}, 15},
        {"  assert( %a < 4 , 'too big' ) ; c\r\n", {{"lt(%0, 4)", "too big"}}, 36},
        {"assert(%a < 4, 'it\\'s')\nassert(1, \"a\\tb\")\n%v = 1\n", {{"lt(%0, 4)", "it's"}, {"1", "a\tb"}}, 42},
        {"assert(%a, `two\nlines`)\n", {{"%0", "two\nlines"}}, 24},
    };
    for (const AssertAcceptCase& c : cases) {
        SCOPED_TRACE(c.text);
        AssertRead read = read_asserts(c.text);
        ASSERT_TRUE(read.result.ok) << read.result.error;
        // Must end the test on a mismatch, since the loop indexes the list by the expected count.
        ASSERT_EQ(read.instruction.asserts.size(), 1 + c.asserts.size());
        for (size_t i = 0; i < c.asserts.size(); ++i) {
            EXPECT_EQ(shape(read.instruction.asserts[i + 1].exp), c.asserts[i].first);
            EXPECT_EQ(read.instruction.asserts[i + 1].msg, c.asserts[i].second);
        }
        EXPECT_EQ(read.stop, c.stop);
    }
}

// Trying "assert" and then giving the line up must leave no token behind, while the blanks skipped
// before it keep theirs.
TEST(Asserts, ALineLeftAloneKeepsNoTokens) {
    AssertRead read = read_asserts(" \nassert (1)\n");
    EXPECT_EQ(read.tokens, (std::vector<TokenString>{{" \n", tk_whitespace}}));
    AssertRead accepted = read_asserts("assert(1, 'm')\n");
    EXPECT_EQ(accepted.tokens, (std::vector<TokenString>{{"assert", tk_keyword},
                                                         {"(", tk_bracket},
                                                         {"1", tk_number},
                                                         {",", tk_separator},
                                                         {" ", tk_whitespace},
                                                         {"'m'", tk_string},
                                                         {")", tk_bracket},
                                                         {"\n", tk_whitespace}}));
}

struct AssertErrorCase {
    const char* text;
    std::string error;
    int64_t stop;
};

TEST(Asserts, Errors) {
    // The stop shows how far reading got. A bad escape is reported after the whole string, at 15 +
    // 4 = 19, but an unterminated string is reported at its opening quote, 15. Doubling a quote
    // does not escape it: 'it' ends there and a bracket is expected. The closing newline is
    // required even at the end of the text.
    const AssertErrorCase cases[] = {
        {"assert(%a < 4, 'it''s')\n", "Expected ')' after assertion", 19},
        {"assert(%a < 4\n", "Expected ')' after assertion", 13},
        {"assert(%a < 4) x\n", "Expected newline after virtual field", 15},
        {"assert(%a < 4)", "Expected newline after virtual field", 14},
        {"assert(%a < 4, '\\q')\n", "Invalid escape character 'q'", 19},
        {"assert(%a < 4, note)\n", "Expected an opening quote (one of \", ' or `)", 15},
        {"assert(%a < 4, 'open)\n", "Unexpected EOF while parsing a string", 15},
        {"assert(%zz)\n", "Unrecognized identifier: %zz", 10},
    };
    for (const AssertErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        AssertRead read = read_asserts(c.text);
        EXPECT_FALSE(read.result.ok);
        EXPECT_EQ(read.result.error, c.error);
        EXPECT_EQ(read.stop, c.stop);
    }
}

}  // namespace
}  // namespace korvella
