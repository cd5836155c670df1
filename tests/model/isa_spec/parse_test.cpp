/*
 * Checks the text stream that the readers work on: a StreamSlice is a position and an end over a
 * shared source, and its operations move the position, compare text or cut out parts. The later
 * tests cover failures. Positions outside the text and restore points of another stream give a
 * ParseError, a slice without a source gives an InternalError, and unwrap turns a failed result
 * into an exception, with a line prefix when the result carries a slice.
 */
#include "model/isa_spec/parse.hpp"

#include <gtest/gtest.h>

#include <unordered_map>

#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/test_texts.hpp"

namespace korvella {
namespace {

TEST(StreamSlice, SharesTheSourceAndCopiesOnlyPositions) {
    StreamSlice s = new_stream_slice("hello world", false);
    StreamSlice copy = s;
    read(copy, tk_none);
    EXPECT_EQ(s.source, copy.source);
    EXPECT_EQ(get_index(s), 0);
    EXPECT_EQ(get_index(copy), 1);
    EXPECT_EQ(to_text(get_slice(s, 6, 11)), "world");
    EXPECT_EQ(to_text(empty_slice(copy)), "");
}

// The slice covers ab of abc. skip and matches stop at its end, while take and read go by the
// source and still reach c.
TEST(StreamSlice, ReadAndTakeGoOnPastTheSliceEndUntilTheSourceEnds) {
    StreamSlice s = get_slice(new_stream_slice("abc", false), 0, 2);
    skip(s, 10, tk_none);  // stops at the slice end
    EXPECT_EQ(get_index(s), 2);
    EXPECT_TRUE(finished(s));
    EXPECT_EQ(peek(s), '\0');
    EXPECT_FALSE(matches(s, 'c', false, tk_none));
    EXPECT_TRUE(take(s, 'c'));
    EXPECT_EQ(read(s, tk_none), '\0');  // the end of the source: nothing moves
    EXPECT_EQ(get_index(s), 3);
    // The NUL that read returns at the end is not a character of the text, so it cannot be taken.
    EXPECT_FALSE(take(s, '\0'));
}

// peek gives NUL both for a real NUL and for the end, so a loop has to ask finished whether text
// is left.
TEST(StreamSlice, NulInsideTheTextLooksLikeTheEndOnlyToPeek) {
    StreamSlice s = new_stream_slice(std::string("a\0b", 3), false);
    read(s, tk_none);
    EXPECT_EQ(peek(s), '\0');
    EXPECT_FALSE(finished(s));
    EXPECT_EQ(read(s, tk_none), '\0');
    EXPECT_EQ(read(s, tk_none), 'b');
}

TEST(StreamSlice, MatchesTextCharacterAndSet) {
    StreamSlice s = new_stream_slice("<=u x", false);
    EXPECT_TRUE(matches(s, "", true, tk_none));
    // A failed match leaves the position alone even when asked to advance, so the next check still
    // starts at the <.
    EXPECT_FALSE(matches(s, "<=ux", true, tk_none));
    EXPECT_TRUE(matches(s, "<=", false, tk_none));
    EXPECT_EQ(get_index(s), 0);
    EXPECT_TRUE(matches(s, "<=", true, tk_none));
    EXPECT_TRUE(matches(s, 'u', true, tk_none));
    EXPECT_FALSE(matches(s, char_set("xyz"), true, tk_none));
    EXPECT_TRUE(matches(s, char_set(" \t"), true, tk_none));
    // Two characters for <=, one for u and one for the blank.
    EXPECT_EQ(get_index(s), 4);
    EXPECT_TRUE(contains(s, 'x'));
    // contains looks from the current position on, so the < already passed is not found.
    EXPECT_FALSE(contains(s, '<'));
}

TEST(StreamSlice, LineNumbersCountFromTheWholeSource) {
    StreamSlice s = new_stream_slice("ab\ncd\nef", false);
    struct Case {
        int64_t index;
        int64_t line;
    };
    const Case cases[] = {{0, 1}, {2, 1}, {3, 2}, {6, 3}, {8, 3}, {100, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(get_line_number(get_slice(s, c.index, c.index)), c.line);
    }
}

TEST(StreamSlice, FromLineStartToHere) {
    StreamSlice s = new_stream_slice("one\ntwo three\n", false);
    struct Case {
        int64_t index;
        const char* line;
    };
    const Case cases[] = {{0, ""}, {2, "on"}, {3, "one"}, {4, ""}, {7, "two"}, {13, "two three"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        set_index(s, c.index);
        EXPECT_EQ(to_text(from_line_start_to_here(s)), c.line);
    }
    // It may reach back before the slice's own start.
    StreamSlice late = get_slice(s, 8, 13);
    EXPECT_EQ(to_text(from_line_start_to_here(late)), "two ");
}

// Only the unread rest, def, is joined, so positions in the new stream do not correspond to those
// in s.
TEST(StreamSlice, PrependMakesAFreshStreamThatDoesNotRecord) {
    StreamSlice s = new_stream_slice("abc def", true);
    skip(s, 4, tk_text);
    StreamSlice joined = prepend("x ", s);
    EXPECT_EQ(to_text(joined), "x def");
    EXPECT_EQ(joined.tokens, nullptr);
    EXPECT_NE(joined.source, s.source);
}

TEST(StreamSlice, RelativeAccessAndRanges) {
    StreamSlice s = get_slice(new_stream_slice("[abc]", false), 1, 4);
    EXPECT_EQ(at(s, 0), 'a');
    EXPECT_EQ(at(s, -1), '[');
    // The source has a ] at this place, but at does not look past the slice's end, though it does
    // look before the slice's start.
    EXPECT_EQ(at(s, len(s)), '\0');
    EXPECT_EQ(at(get_slice(s, 0, 2), -1), '\0');
    EXPECT_EQ(len(s), 3);
    // get_slice takes positions in the source, while sub_slice counts from the slice: here (1, 2)
    // cuts one character off each end, and (0, 1) cuts none.
    EXPECT_EQ(to_text(sub_slice(s, 1, 2)), "b");
    EXPECT_EQ(to_text(sub_slice(s, 0, 1)), "abc");
}

TEST(StreamSlice, EqualityAndHashGoByText) {
    StreamSlice first = get_slice(new_stream_slice("key=1 key", false), 0, 3);
    StreamSlice second = get_slice(first, 6, 9);
    StreamSlice other_source = new_stream_slice("key", false);
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == other_source);
    EXPECT_EQ(hash_slice(first), hash_slice(second));
    EXPECT_TRUE(first == "key");
    EXPECT_TRUE("key" == first);
    EXPECT_FALSE(first == get_slice(first, 0, 2));

    std::unordered_map<StreamSlice, int, SliceHash, SliceEqual> table{{first, 1}};
    EXPECT_EQ(table.count(second), 1u);
    // Lookup by string_view works only while SliceHash gives plain text the same hash as a slice
    // and SliceEqual compares the two types.
    EXPECT_EQ(table.count(std::string_view("key")), 1u);
}

TEST(StreamSlice, CheckpointAndRestoreMoveBackPositionAndEnd) {
    StreamSlice s = new_stream_slice("abcdef", false);
    RestorePoint cp = checkpoint(s);
    EXPECT_EQ(cp.token_count, 0);
    skip(s, 3, tk_text);
    // The end is changed as well, because restore has to bring back both the position 0 and the
    // end 6.
    s.end = 4;
    restore(s, cp);
    EXPECT_EQ(get_index(s), 0);
    EXPECT_EQ(s.end, 6);
}

class StreamFaults : public WithTexts {};

TEST_F(StreamFaults, ARestorePointOfAnotherStreamIsAParseError) {
    StreamSlice s = new_stream_slice("same", false);
    // The text is the same but the source is another one, so restore has to compare the sources
    // themselves and not their text.
    RestorePoint cp = checkpoint(new_stream_slice("same", false));
    EXPECT_EQ(parse_error_of([&] { restore(s, cp); }), "RestorePoint does not apply to this stream");
    mark_text(3133799900000000002);
    EXPECT_EQ(parse_error_of([&] { restore(s, cp); }), marker_text(3133799900000000002));
}

TEST_F(StreamFaults, PositionsOutsideTheTextAreParseErrors) {
    StreamSlice s = new_stream_slice("abc", false);
    // get_slice does not check its bounds; the error comes when the text is used. at_beyond starts
    // at 3, the end of abc, but its own end is 10, so it does not count as finished.
    StreamSlice backwards = get_slice(s, 2, 1);
    StreamSlice beyond = get_slice(s, 1, 10);
    StreamSlice at_beyond = get_slice(s, 3, 10);
    StreamSlice negative = get_slice(s, -1, 2);
    auto expect_fault = [](auto&& operation) { EXPECT_EQ(parse_error_of(operation), "Text position out of range"); };
    expect_fault([&] { to_text(backwards); });
    expect_fault([&] { to_text(beyond); });
    expect_fault([&] { (void)(beyond == "bc"); });
    expect_fault([&] { peek(at_beyond); });
    expect_fault([&] { read(at_beyond, tk_none); });  // inside the slice, past the text: no endless NULs
    expect_fault([&] { descape_string_content(at_beyond); });
    expect_fault([&] { read(negative, tk_none); });
    EXPECT_EQ(peek(backwards), '\0');  // looking at a finished slice reads nothing
}

// A slice that was never given a source is a mistake in the calling code and not in the parsed
// text, hence InternalError.
TEST(StreamFaultsInternal, AStreamWithoutSourceIsOurMistake) {
    StreamSlice s;
    EXPECT_THROW(finished(s), InternalError);
    EXPECT_THROW(peek(s), InternalError);
    EXPECT_THROW(read(s, tk_none), InternalError);
    EXPECT_THROW(to_text(s), InternalError);
    EXPECT_THROW(len(s), InternalError);
}

class Unwrap : public WithTexts {};

TEST_F(Unwrap, StreamResultsGetTheLineOfTheirFallbackSlice) {
    StreamSlice s = new_stream_slice("a\nb\n\"open", false);
    set_index(s, 4);
    ReadResult<StreamSlice> failed = get_string(s, tk_string, tk_string);
    try {
        unwrap(failed);
        FAIL();
    } catch (const ParseError& e) {
        EXPECT_STREQ(e.what(), "Line 3: Unexpected EOF while parsing a string");
        EXPECT_EQ(e.line, 3);
    }
    // The same failed result now gets the new prefix, so the prefix is made when unwrap throws and
    // not when the result was built. The table's key is the text id less TEXT_ID_BASE.
    replace_translation_entries({{3133722378976352410 - TEXT_ID_BASE, "Zeile {num}: "}});
    EXPECT_EQ(parse_error_of([&] { unwrap(failed); }), "Zeile 3: Unexpected EOF while parsing a string");
}

TEST_F(Unwrap, OtherResultsKeepTheBareMessage) {
    StreamSlice s = new_stream_slice("\n\nmaybe", false);
    set_index(s, 2);
    EXPECT_EQ(parse_error_of([&] { unwrap(get_bool(s)); }), "Expected a bool here.");
    StreamSlice yes = new_stream_slice("true", false);
    EXPECT_TRUE(unwrap(get_bool(yes)));
    StreamSlice word = new_stream_slice("'w'", false);
    EXPECT_EQ(to_text(unwrap(get_string(word, tk_string, tk_string))), "w");
}

// The line goes into the error's own field, and what() stays the bare message.
TEST(NewParseError, KeepsTheMessageAndKnowsTheLine) {
    StreamSlice s = new_stream_slice("x\ny", false);
    set_index(s, 2);
    ParseError e = newParseError(s, "Expected a key");
    EXPECT_STREQ(e.what(), "Expected a key");
    EXPECT_EQ(e.line, 2);
}

}  // namespace
}  // namespace korvella
