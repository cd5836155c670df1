/*
 * Pins the when lines that give an instruction one encoding per condition. read_whens prepares an
 * instruction with the operand a, runs get_ifs and keeps what it changed. Consecutive when lines
 * each add a branch to the instruction and an entry to the decoders, and the first other line ends
 * the run and stays unread.
 */
#include "model/isa_spec/when_branches.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"
#include "model/isa_spec/spec_settings.hpp"

namespace korvella {
namespace {

struct WhenRead {
    IsaRead<> result{};
    InstructionUnbranched instruction{};
    InstructionDecoders decoders{};
    int64_t stop = 0;
    std::vector<TokenString> tokens{};
};

// After a syntax line with the 8-bit operand a.
WhenRead read_whens(const std::string& text) {
    FieldTypes field_types;
    add_builtin_field_types(field_types);
    WhenRead read;
    read.instruction.syntax = {{SyntaxKind::sk_fixed, "op"}};
    read.instruction.operands = {field_operand("a", {fk_uimm(8)})};
    // The decoders must be present for the branches to add entries to them.
    read.decoders.emplace();
    StreamSlice s = new_stream_slice(text, true);
    // The empty set says that a is not a pattern operand.
    read.result = get_ifs(s, OperandSet{}, field_types, read.instruction, read.decoders, {"a"});
    read.stop = get_index(s);
    read.tokens = collect_token_strings(s);
    return read;
}

struct WhenAcceptCase {
    const char* text;
    std::vector<std::string> branches;
    int64_t stop;
};

TEST(WhenBranches, ConsecutiveWhenLinesBecomeBranches) {
    // The texts show the condition and then the encoding as it stands after the colon, so a space
    // there gives two in the expected text, and a trailing comment or \r is kept. A comment after
    // the keyword serves as the required whitespace. A blank line ends the run: the last case
    // stops at 17 with the second when unread.
    const WhenAcceptCase cases[] = {
        {"0000 0000\n", {}, 0},
        {"  wh 1: 00000000\n", {}, 0},
        {"when %a == 1: 00000000\n", {"eq(%0, 1):  00000000"}, 23},
        {" /* c */ when %a == 1:00000000 ; x\nwhen/* y */%a == 2: 1 aaaaaaa\r\nwhen 1: aaaaaaaa\n00000000\n",
         {"eq(%0, 1): 00000000 ; x", "eq(%0, 2):  1 aaaaaaa\r", "1:  aaaaaaaa"},
         83},
        {"when 1: 00000000\n\nwhen 1: 00000000\n", {"1:  00000000"}, 17},
    };
    for (const WhenAcceptCase& c : cases) {
        SCOPED_TRACE(c.text);
        WhenRead read = read_whens(c.text);
        ASSERT_TRUE(read.result.ok) << read.result.error;
        EXPECT_EQ(branch_texts(read.instruction), c.branches);
        ASSERT_TRUE(read.decoders.has_value());
        EXPECT_EQ(read.decoders->size(), c.branches.size());
        EXPECT_EQ(read.stop, c.stop);
    }
}

TEST(WhenBranches, NoWhenLineLeavesEverythingAsItWas) {
    WhenRead read = read_whens("  ; c\n");
    EXPECT_TRUE(read.result.ok);
    // Not even the indent and the comment are consumed, and their tokens are taken back, so the
    // next reader sees the line from its start.
    EXPECT_EQ(read.stop, 0);
    EXPECT_TRUE(read.tokens.empty());
    EXPECT_TRUE(read.instruction.chunks.empty());
}

struct WhenErrorCase {
    const char* text;
    std::string error;
    size_t branches_kept;
};

TEST(WhenBranches, Errors) {
    // The four letters of the keyword decide at once: a longer word such as whence is an error and
    // not a line of another kind. In the last case the second line has 4 + 3 = 7 bits and fails,
    // but the branch of the first line stays in the instruction.
    const WhenErrorCase cases[] = {
        {"when(1): 00000000\n", "Expected whitespace after 'when'", 0},
        {"when: 00000000\n", "Expected whitespace after 'when'", 0},
        {"whenaaaa 0000\n", "Expected whitespace after 'when'", 0},
        {"  whence 1: 00000000\n", "Expected whitespace after 'when'", 0},
        {"when %zz: 00000000\n", "Could not interpret 'when'-condition expression: Unrecognized identifier: %zz", 0},
        {"when 1 00000000\n", "Expected ':' after 'when'-condition", 0},
        {"when 1: 00000000\nwhen 1: 0000 111\n",
         "The width of the instruction is 7 bits, but only multiples of 8 are supported", 1},
    };
    for (const WhenErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        WhenRead read = read_whens(c.text);
        EXPECT_FALSE(read.result.ok);
        EXPECT_EQ(read.result.error, c.error);
        EXPECT_EQ(read.instruction.chunks.size(), c.branches_kept);
    }
}

}  // namespace
}  // namespace korvella
