/*
 * Runs the skipping and identifier functions on short texts and checks where the position stops
 * and which tokens were recorded on the way. Every call moves the StreamSlice it is given, so the
 * checks read that same slice afterwards with get_index and collect_token_strings. Slices whose
 * tokens are checked are made with true as the second argument, the others with false.
 */
#include "model/isa_spec/whitespace.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

// The position where the skip stops, with the tokens it recorded.
struct SkipCase {
    const char* text;
    int64_t stop;
    std::vector<TokenString> tokens;
};

TEST(SkipWhitespaces, StopsAtTheLineEndAndRecordsBlanksAndCommentsApart) {
    // In the first case 2 blanks, 7 comment bytes, a tab and 4 comment bytes end at 14, on the LF.
    // Touching comments share one token, while \v and \f do not count as blanks and stop the skip
    // at 0.
    const SkipCase cases[] = {
        {"  /* c */\t// d\nx",
         14,
         {{"  ", tk_whitespace}, {"/* c */", tk_comment}, {"\t", tk_whitespace}, {"// d", tk_comment}}},
        {" \r; a ; b\n", 9, {{" \r", tk_whitespace}, {"; a ; b", tk_comment}}},
        {"/*a*//*b*/ x", 11, {{"/*a*//*b*/", tk_comment}, {" ", tk_whitespace}}},
        {"\v x", 0, {}},
        {"\f", 0, {}},
        {"x", 0, {}},
        {"/ x", 0, {}},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, true);
        skip_whitespaces(s);
        EXPECT_EQ(get_index(s), c.stop);
        EXPECT_EQ(collect_token_strings(s), c.tokens);
    }
}

struct NewlineCase {
    const char* text;
    int64_t stop;
    bool saw_newline;
};

TEST(SkipNewlines, TellsWhetherALineEndedOutsideComments) {
    // The last case passes the LFs at 2 and 7 and then a 5-byte comment from 8, so it stops on the
    // y at 13.
    const NewlineCase cases[] = {
        {" ; note\n  x", 10, true},
        {"/* a\nb */ x", 10, false},  // LFs inside block comments do not count
        {"", 0, true},                // the slice end counts as a line end
        {"  ", 2, true},
        {"x", 0, false},
        {"\n\v", 1, true},
        {"\t\r\n// c\n/* */y", 13, true},
    };
    for (const NewlineCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        EXPECT_EQ(skip_newlines(s), c.saw_newline);
        EXPECT_EQ(get_index(s), c.stop);
    }
}

TEST(SkipComment, TriesBlockMarkersFirstAndCountsTheirLineFeeds) {
    StreamSlice s = new_stream_slice("#| a\nb\n |# rest", true);
    // The line marker "#" would also match; block markers win.
    CommentSkip skipped = skip_comment(s, {"#"}, {{"#|", "|#"}});
    // The comment spans bytes 0 to 9 with LFs at 4 and 6, hence 2 line feeds and position 10.
    EXPECT_EQ(skipped, (CommentSkip{true, 2}));
    EXPECT_EQ(get_index(s), 10);
    EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{"#| a\nb\n |#", tk_comment}}));

    StreamSlice line = new_stream_slice("-- x\ny", false);
    EXPECT_EQ(skip_comment(line, {"-", "--"}, {}), (CommentSkip{true, 0}));
    EXPECT_EQ(get_index(line), 4);
    // The position rests on the LF, which a line comment does not take, so a second call finds no
    // comment and moves nothing.
    EXPECT_EQ(skip_comment(line, {"-", "--"}, {}), (CommentSkip{false, 0}));
    EXPECT_EQ(get_index(line), 4);
}

TEST(SkipComment, AnUnterminatedBlockRunsToTheSliceEnd) {
    // The slice ends just before the c, so the closing marker lies outside it; the LFs at 4 and 6
    // still count.
    StreamSlice s = get_slice(new_stream_slice("/* a\nb\nc */", false), 0, 7);
    EXPECT_EQ(skip_comment(s, DEFAULT_LINE_COMMENTS, DEFAULT_BLOCK_COMMENTS), (CommentSkip{true, 2}));
    EXPECT_EQ(get_index(s), 7);
}

struct IdentifierCase {
    const char* text;
    const char* identifier;
};

TEST(GetIdentifier, LettersDigitsUnderscoresAndDots) {
    const IdentifierCase cases[] = {
        {"_a.b1 x", "_a.b1"}, {"x.", "x."}, {"Reg_0+1", "Reg_0"},      {"1abc", ""},
        {".a", ""},           {"", ""},     {"\xC3\xA9t\xC3\xA9", ""}, {"a\xC3\xA9", "a"},
    };
    for (const IdentifierCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, true);
        StreamSlice identifier = get_identifier(s, tk_label);
        EXPECT_EQ(to_text(identifier), c.identifier);
        // The position moves by the identifier's bytes alone, so text that starts with no
        // identifier leaves it at 0 and records no token.
        EXPECT_EQ(get_index(s), static_cast<int64_t>(std::string_view(c.identifier).size()));
        if (*c.identifier == '\0') {
            EXPECT_TRUE(collect_tokens(s).empty());
        } else {
            EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{c.identifier, tk_label}}));
        }
    }
}

TEST(GetIdentifier, TakesPendingTextIntoItsToken) {
    StreamSlice s = new_stream_slice("%rd", true);
    // The percent sign is passed without a token of its own and stays pending until the identifier
    // is recorded.
    skip(s, 1, tk_none);
    EXPECT_EQ(to_text(get_identifier(s, tk_field_ref)), "rd");
    EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{"%rd", tk_field_ref}}));
}

}  // namespace
}  // namespace korvella
