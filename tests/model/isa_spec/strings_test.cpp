/*
 * Pins how quoted strings are read from a stream and how their escapes become bytes. get_string
 * finds the matching quote and returns the raw content as a slice, descape_string_content turns
 * such a slice into bytes, and parse_string gives the resolved text without moving the caller's
 * stream. The failure tables check a message in English first, then again with mark_text giving
 * its id a marker text, which proves the id it came from. They clear the translations after each
 * marked case so that the next one starts in English.
 */
#include "model/isa_spec/strings.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/test_texts.hpp"

namespace korvella {
namespace {

struct StringCase {
    std::string text;
    std::string content;  // raw, escapes unresolved
    int64_t stop;
};

TEST(GetString, FindsTheRawContentBetweenMatchingQuotes) {
    // Other kinds of quote are plain content, and a backslash keeps the character after it from
    // closing the string. In the last case the second backslash is the escaped one, so the quote
    // behind it still closes and the stop is 4, just past that quote.
    const StringCase cases[] = {
        {"\"\" x", "", 2},         {"`say \"hi\" it's` x", "say \"hi\" it's", 15},
        {"'a\\'b' c", "a\\'b", 6}, {"\"line\nnext\"", "line\nnext", 11},
        {"'\\\\' x", "\\\\", 4},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        ReadResult<StreamSlice> result = get_string(s, tk_string, tk_string);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(to_text(result.value), c.content);
        EXPECT_EQ(get_index(s), c.stop);
    }
}

TEST(GetString, RecordsQuotesAndContentWithTheirKinds) {
    StreamSlice s = new_stream_slice("\"ab\"''", true);
    // The first kind goes to the content, the second to both quotes.
    get_string(s, tk_text, tk_separator);
    get_string(s, tk_text, tk_separator);
    // Empty content leaves no token, so the closing quote of the first string and both quotes of
    // the second touch and merge into one separator.
    EXPECT_EQ(collect_token_strings(s),
              (std::vector<TokenString>{{"\"", tk_separator}, {"ab", tk_text}, {"\"''", tk_separator}}));
}

class StringFailures : public WithTexts {};

TEST_F(StringFailures, LeaveTheStreamAndTokensWhereTheyWere) {
    struct Case {
        const char* text;
        const char* error;
        int64_t id;
    };
    const Case cases[] = {
        {"\"open", "Unexpected EOF while parsing a string", 3133775565287060042},
        {"'esc\\'", "Unexpected EOF while parsing a string", 3133775565287060042},
        {"word", "Expected an opening quote (one of \", ' or `)", 3133727682737127628},
        {"", "Expected an opening quote (one of \", ' or `)", 3133727682737127628},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(std::string("  ") + c.text, true);
        skip(s, 2, tk_whitespace);
        ReadResult<StreamSlice> result = get_string(s, tk_string, tk_string);
        // A failed read leaves index and tokens as they were and returns an empty slice at the
        // start, so a caller can try another reader from the same place.
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(get_index(s), 2);
        EXPECT_EQ(result.value.index, 2);
        EXPECT_EQ(len(result.value), 0);
        EXPECT_EQ(collect_tokens(s), (TokenList{{0, 2, tk_whitespace}}));
        mark_text(c.id);
        EXPECT_EQ(get_string(s, tk_string, tk_string).error, marker_text(c.id));
        replace_translation_entries({});
    }
}

TEST(GetString, EndsAtTheSliceEndNotTheSourceEnd) {
    // The slice ends before c, so the closing quote at index 4 must not be found.
    StreamSlice s = get_slice(new_stream_slice("'abc'", false), 0, 3);
    EXPECT_EQ(get_string(s, tk_string, tk_string).error, "Unexpected EOF while parsing a string");
}

struct EscapeCase {
    std::string content;
    std::string text;
    std::string error;
    int64_t id;
};

TEST_F(StringFailures, EscapesResolveToBytesOrFailWithTheirMessage) {
    // An octal escape takes up to three digits in base 8: \18 is 1 * 8 + 8 = 16, and \1234 is
    // \123, which is 83 or S, followed by a plain 4. \400 would be 256, too large for a byte, and
    // fails.
    const EscapeCase cases[] = {
        {"a\\nb", "a\nb", "", 0},
        {"\\\"\\'\\`\\\\", "\"'`\\", "", 0},
        {"\\a\\b\\f\\r\\t\\v", "\a\b\f\r\t\v", "", 0},
        {"\\101", "A", "", 0},
        {"\\377", "\xFF", "", 0},
        {"\\0", std::string(1, '\0'), "", 0},
        {"\\18", std::string(1, '\x10'), "", 0},  // 8 and 9 count as octal digits
        {"\\9", "\t", "", 0},
        {"\\1234", "S4", "", 0},  // three digits at most
        {"\\x41\\x4a\\x4A", "AJJ", "", 0},
        {"\\400", "", "Invalid octal escape sequence", 3133736313699368590},
        {"\\x4", "", "Invalid hex escape sequence", 3133744942745729831},
        {"\\xg0", "", "Invalid hex escape sequence", 3133744942745729831},
        {"\\q", "", "Invalid escape character 'q'", 3133756457570130031},
        {"ab\\", "", "Unfinished escape sequence", 3133710198498286711},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.content);
        StreamSlice content = new_stream_slice(c.content, false);
        ReadResult<std::string> result = descape_string_content(content);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.value, c.text);
        // Id 0 marks the cases that succeed and so have no message to pin.
        if (c.id == 0) continue;
        mark_text(c.id);
        EXPECT_EQ(descape_string_content(content).error, marker_text(c.id));
        replace_translation_entries({});
    }
}

TEST(DescapeStringContent, StopsAtTheSliceEnd) {
    // Slice bounds count from the start of the source, not of the slice: 1 to 4 covers \x4, one
    // hex digit short, and 1 to 6 taken from that slice reaches on to the whole \x41x.
    StreamSlice content = get_slice(new_stream_slice("'\\x41x'", false), 1, 4);
    EXPECT_EQ(descape_string_content(content).error, "Invalid hex escape sequence");
    EXPECT_EQ(descape_string_content(get_slice(content, 1, 6)).value, "Ax");
}

TEST(ParseString, ResolvesWithoutMovingTheCallersStream) {
    StreamSlice s = new_stream_slice("'a\\tb' rest", true);
    EXPECT_EQ(parse_string(s).value, "a\tb");
    EXPECT_EQ(get_index(s), 0);
    // The token list is shared even though the index stays at 0. Quotes and content have the same
    // kind here, so they form one token.
    EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{"'a\\tb'", tk_string}}));
    StreamSlice bare = new_stream_slice("rest", false);
    ReadResult<std::string> failed = parse_string(bare);
    EXPECT_EQ(failed.error, "Expected an opening quote (one of \", ' or `)");
    EXPECT_EQ(failed.value, "");
    EXPECT_EQ(get_index(bare), 0);
    StreamSlice bad_escape = new_stream_slice("'\\z'", false);
    EXPECT_EQ(parse_string(bad_escape).error, "Invalid escape character 'z'");
}

}  // namespace
}  // namespace korvella
