#include "model/isa_spec/fixed_syntax.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/asm_test_helpers.hpp"

namespace korvella {
namespace {

IsaSpec comment_spec() {
    IsaSpec spec;
    spec.line_comments = {";"};
    spec.block_comments = {{"/*", "*/"}};
    return spec;
}

const std::vector<Syntax> ADD_R{
    {SyntaxKind::sk_fixed, "add"}, {SyntaxKind::sk_at_least_one_space, ""}, {SyntaxKind::sk_field, "r"}};
const std::vector<Syntax> MOV_AB{
    {SyntaxKind::sk_fixed, "mov"}, {SyntaxKind::sk_at_least_one_space, ""},   {SyntaxKind::sk_field, "a"},
    {SyntaxKind::sk_fixed, ","},   {SyntaxKind::sk_any_number_of_spaces, ""}, {SyntaxKind::sk_field, "b"}};
const std::vector<Syntax> GAPS{{SyntaxKind::sk_fixed, "x"},
                               {SyntaxKind::sk_field, "a"},
                               {SyntaxKind::sk_field, "b"},
                               {SyntaxKind::sk_any_number_of_spaces, ""},
                               {SyntaxKind::sk_fixed, ")"}};

struct PreParseCase {
    const char* name;
    const char* text;
    std::vector<Syntax> syntax;
    PreParseResult expected;
};

const PreParseCase PRE_PARSE_CASES[] = {
    {"no chunks", "anything", {}, {0, ""}},
    {"other start", "sub r1", ADD_R, {-1, "Invalid instruction"}},
    {"letter case counts", "ADD r1", ADD_R, {-1, "Invalid instruction"}},
    {"blank missing", "addx r1", ADD_R, {0, "Expected at least one whitespace character after 'add'"}},
    {"comma missing", "mov r1 r2", MOV_AB, {1, "Expected ',' after 'mov '"}},
    {"comma anywhere later", "mov r1 x, r2", MOV_AB, {0, ""}},
    {"fixed text found in a comment", "mov r1 ; a,b", MOV_AB, {0, ""}},
    {"search stops at the line end", "mov r1\n,r2", MOV_AB, {1, "Expected ',' after 'mov '"}},
    {"no operand, text after it", "nop now", {{SyntaxKind::sk_fixed, "nop"}}, {0, ""}},
    {"later chunks count up", "x 1 2", GAPS, {3, "Expected ')' after 'x'"}},
};

TEST(PreParseInstruction, RanksHowFarTheFixedTextGot) {
    IsaSpec spec = comment_spec();
    for (const PreParseCase& c : PRE_PARSE_CASES) {
        SCOPED_TRACE(c.name);
        StreamSlice s = new_stream_slice(c.text, false);
        EXPECT_EQ(pre_parse_instruction(s, c.syntax, spec), c.expected);
        EXPECT_EQ(get_index(s), 0);
    }
}

TEST(PreParseInstruction, TokensItRecordsAreUndoneByTheCallersRestore) {
    IsaSpec spec = comment_spec();
    StreamSlice s = new_stream_slice("mov /* c */ r1, r2", true);
    RestorePoint start = checkpoint(s);
    EXPECT_EQ(pre_parse_instruction(s, MOV_AB, spec).error, "");
    EXPECT_FALSE(collect_tokens(s).empty());
    restore(s, start);
    EXPECT_TRUE(collect_tokens(s).empty());
}

TEST(PreParseInstruction, MessagesCarryTheirIds) {
    IsaSpec spec = comment_spec();
    StreamSlice s = new_stream_slice("mov r1 r2", false);
    mark_text(3133719581803133960);
    EXPECT_EQ(pre_parse_instruction(s, MOV_AB, spec).error, marker_text(3133719581803133960));
    mark_text(3133737770431994640);
    EXPECT_EQ(pre_parse_instruction(s, ADD_R, spec).error, marker_text(3133737770431994640));
    mark_text(3133769537550553443);
    StreamSlice glued = new_stream_slice("addr1", false);
    EXPECT_EQ(pre_parse_instruction(glued, ADD_R, spec).error, marker_text(3133769537550553443));
    replace_translation_entries({});
}

}  // namespace
}  // namespace korvella
