/*
 * Pins the token list that a recording stream builds as it is read. A new token runs from the
 * finish of the last one to the current index, so tokens cover the source without gaps, and a
 * neighbour of the same kind grows instead of getting a new entry. Copies of a stream share one
 * list but each has its own index, while checkpoint and restore bring both back together. Fixed
 * examples cover each rule, and TokenProperty then checks them under random sequences of calls.
 */
#include "model/isa_spec/tokens.hpp"

#include <gtest/gtest.h>

#include <random>

#include "model/isa_spec/parse.hpp"
#include "model/isa_spec/test_texts.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {
namespace {

std::vector<TokenString> strings_of(const StreamSlice& s) { return collect_token_strings(s); }

TEST(Tokens, AStreamWithoutListRecordsNothing) {
    StreamSlice s = new_stream_slice("ab ; c", false);
    get_identifier(s, tk_identifier);
    skip_whitespaces(s);
    // The calls are the same as on a recording stream, so readers need no separate path for a
    // stream that keeps no list.
    add_token(s, tk_new_instruction);
    EXPECT_TRUE(collect_tokens(s).empty());
    EXPECT_TRUE(collect_token_strings(s).empty());
}

TEST(Tokens, EachReaderRecordsItsKindAndTheyTileTheSource) {
    StreamSlice s = new_stream_slice("ab  ;c", true);
    get_identifier(s, tk_identifier);
    skip_whitespaces(s);
    // skip_whitespaces passes over comments too but gives them a kind of their own, so one call
    // leaves two tokens here.
    EXPECT_EQ(strings_of(s),
              (std::vector<TokenString>{{"ab", tk_identifier}, {"  ", tk_whitespace}, {";c", tk_comment}}));
    EXPECT_EQ(collect_tokens(s), (TokenList{{0, 2, tk_identifier}, {2, 4, tk_whitespace}, {4, 6, tk_comment}}));
}

TEST(Tokens, PendingTextJoinsTheNextTokenAndNeighboursOfOneKindMerge) {
    StreamSlice s = new_stream_slice("ab cd-12", true);
    get_identifier(s, tk_identifier);
    // tk_none moves the index and records nothing. The space stays pending and joins the next
    // token, 2 to 5, which then merges with 0 to 2 as both are identifiers.
    skip(s, 1, tk_none);
    get_identifier(s, tk_identifier);
    skip(s, 1, tk_none);
    skip(s, 2, tk_number);
    add_token(s, tk_number);  // nothing pending: no empty token
    EXPECT_EQ(strings_of(s), (std::vector<TokenString>{{"ab cd", tk_identifier}, {"-12", tk_number}}));
}

TEST(Tokens, InstructionMarkersHaveNoWidthAndSplitNeighbours) {
    StreamSlice s = new_stream_slice("add sub", true);
    skip(s, 4, tk_keyword);
    add_token(s, tk_new_instruction);
    // Markers do not merge with each other, unlike other neighbours of one kind, so two in a row
    // stay two entries.
    add_token(s, tk_new_instruction);
    skip(s, 3, tk_keyword);
    EXPECT_EQ(
        collect_tokens(s),
        (TokenList{{0, 4, tk_keyword}, {4, 4, tk_new_instruction}, {4, 4, tk_new_instruction}, {4, 7, tk_keyword}}));
}

TEST(Tokens, RestoreCutsTheListAndShortensTheGrownToken) {
    StreamSlice s = new_stream_slice("abc def", true);
    skip(s, 2, tk_text);
    RestorePoint cp = checkpoint(s);
    skip(s, 1, tk_text);  // grows the token in place
    skip(s, 4, tk_comment);
    // The checkpoint was taken when the token ended at 2. Removing later entries is not enough,
    // since the text token has grown to 3 and must shrink again. The index goes back to 2 as well,
    // which the next skip relies on.
    restore(s, cp);
    EXPECT_EQ(collect_tokens(s), (TokenList{{0, 2, tk_text}}));
    skip(s, 5, tk_number);
    EXPECT_EQ(strings_of(s), (std::vector<TokenString>{{"ab", tk_text}, {"c def", tk_number}}));
}

TEST(Tokens, CopiesShareOneListUntilOneStops) {
    StreamSlice s = new_stream_slice("abcdef", true);
    StreamSlice copy = s;
    // Records 0 to 2 in the shared list while the index of s stays at 0.
    skip(copy, 2, tk_text);
    EXPECT_EQ(collect_tokens(s).size(), 1u);
    // Detaches this copy alone: its next skip records nothing, and s goes on recording in the old
    // list.
    stop_tokenization(copy);
    skip(copy, 2, tk_number);
    set_index(s, 6);
    // The token starts at 2, where the list ends, and not at the earlier index of s.
    add_token(s, tk_comment);
    EXPECT_EQ(strings_of(s), (std::vector<TokenString>{{"ab", tk_text}, {"cdef", tk_comment}}));
    restore_tokens(copy, {});  // the stopped copy changes nothing
    EXPECT_EQ(collect_tokens(s).size(), 2u);
}

TEST(Tokens, RestoreTokensReplacesTheSharedList) {
    StreamSlice s = new_stream_slice("abcdef", true);
    StreamSlice copy = s;
    skip(s, 3, tk_text);
    // A snapshot by value, so the tokens recorded after it do not change it.
    TokenList saved = collect_tokens(s);
    skip(s, 3, tk_number);
    restore_tokens(copy, saved);
    EXPECT_EQ(collect_tokens(s), saved);
    restore_tokens(copy, {});
    EXPECT_TRUE(collect_tokens(s).empty());
}

TEST(Tokens, ChangeTokenKindRelabelsTheLastToken) {
    StreamSlice s = new_stream_slice("u8", true);
    skip(s, 2, tk_number);
    change_token_kind(s, tk_number, tk_type_name);
    EXPECT_EQ(collect_tokens(s), (TokenList{{0, 2, tk_type_name}}));
    // The second argument is the kind the last token must have. It is tk_type_name by now, so
    // asking for tk_number is refused, as is a call on an empty list.
    EXPECT_THROW(change_token_kind(s, tk_number, tk_label), InternalError);
    StreamSlice empty = new_stream_slice("", true);
    EXPECT_THROW(change_token_kind(empty, tk_number, tk_label), InternalError);
}

class TokenFaults : public WithTexts {};

TEST_F(TokenFaults, MovingBackWithoutRestoreIsOurMistake) {
    StreamSlice s = new_stream_slice("abcd", true);
    skip(s, 3, tk_text);
    // set_index moves the index alone, so the list still ends at 3 and the next token would run
    // backwards from 3 to 1.
    set_index(s, 1);
    try {
        add_token(s, tk_number);
        FAIL();
    } catch (const InternalError& e) {
        EXPECT_EQ(e.expression, "finish > start");
        EXPECT_EQ(e.sentence, "Invalid call to add_token, forgot to restore properly? (start=3, finish=1)");
    }
    set_index(s, 4);
    // The text from 3 to 4 is pending, and a marker must start and finish at the same place.
    EXPECT_THROW(add_token(s, tk_new_instruction), InternalError);  // a marker cannot hold text
}

TEST_F(TokenFaults, RestoreCannotRecreateDeletedTokens) {
    StreamSlice s = new_stream_slice("abcd", true);
    skip(s, 1, tk_text);
    skip(s, 1, tk_number);
    RestorePoint cp = checkpoint(s);
    // The checkpoint relies on two tokens. restore can cut and shorten a list but has no copy to
    // refill it from, so it raises a ParseError.
    restore_tokens(s, {});
    EXPECT_EQ(parse_error_of([&] { restore(s, cp); }), "`restore` cannot recreate deleted tokens");
    mark_text(3133799900000000003);
    EXPECT_EQ(parse_error_of([&] { restore(s, cp); }), marker_text(3133799900000000003));
}

TEST(Tokens, KindNames) {
    EXPECT_EQ(to_text(tk_none), "tk_none");
    EXPECT_EQ(to_text(static_cast<TokenKind>(12)), "tk_mnenomic");
    // A value without a name gives an empty text instead of an error.
    EXPECT_EQ(to_text(tk_new_instruction), "tk_new_instruction");
    EXPECT_EQ(to_text(static_cast<TokenKind>(27)), "");
}

// Random reads, checkpoints and restores on a recording stream: the tokens
// always tile the source from 0, are never empty, never repeat their
// neighbour's kind, and a restore gives back exactly the list of its point.
class TokenProperty {
public:
    explicit TokenProperty(uint32_t seed) : random_(seed) {}

    // Checks the tiling after every step, so a failure shows up at the call that caused it. The
    // source may be empty, and steps also run on after its end is reached.
    void run(int steps) {
        s_ = new_stream_slice(random_source(), true);
        for (int i = 0; i < steps; ++i) {
            step();
            check_tiling();
        }
    }

private:
    // A restore point with a full copy of the list at that moment, the reference that the restored
    // list is compared with.
    struct Saved {
        RestorePoint cp{};
        TokenList tokens{};
    };

    std::string random_source() {
        // Few characters, chosen so that identifiers, line ends and comment openings come up
        // often.
        static const std::string alphabet = "ab_1.9 \t\r\n;/*x";
        std::string text(pick(0, 300), ' ');
        for (char& c : text) c = alphabet[pick(0, alphabet.size() - 1)];
        return text;
    }

    // Both bounds are included, so callers pass the last valid index and must not call it for an
    // empty range.
    size_t pick(size_t low, size_t high) { return std::uniform_int_distribution<size_t>(low, high)(random_); }

    TokenKind kind() {
        // tk_new_instruction is left out because it cannot hold text and has its own step. tk_none
        // is in, so that text often stays pending. The range in the next line must match the
        // number of entries.
        static const TokenKind kinds[] = {tk_none, tk_text, tk_number, tk_comment, tk_whitespace, tk_keyword};
        return kinds[pick(0, 5)];
    }

    void step() {
        switch (pick(0, 9)) {
        case 0: read(s_, kind()); break;
        case 1: skip(s_, static_cast<int64_t>(pick(0, 4)), kind()); break;
        case 2: matches(s_, pick(0, 1) ? "ab" : "/", true, kind()); break;
        case 3: skip_whitespaces(s_); break;
        case 4: skip_newlines(s_); break;
        case 5: get_identifier(s_, kind()); break;
        case 6: add_marker_if_nothing_pending(); break;
        case 7:
        case 8: saved_.push_back({checkpoint(s_), collect_tokens(s_)}); break;
        default: restore_some_point(); break;
        }
    }

    void add_marker_if_nothing_pending() {
        TokenList tokens = collect_tokens(s_);
        int64_t last = tokens.empty() ? 0 : tokens.back().finish;
        // A marker is refused while text is pending, so it is added only when the list reaches the
        // index. An empty list counts as reaching 0.
        if (last == get_index(s_)) add_token(s_, tk_new_instruction);
    }

    // Restoring a point makes every later point unusable, as in a parser.
    void restore_some_point() {
        if (saved_.empty()) return;
        size_t i = pick(0, saved_.size() - 1);
        restore(s_, saved_[i].cp);
        ASSERT_EQ(collect_tokens(s_), saved_[i].tokens);
        // Keeps the restored point and drops the later ones. With five points and i = 2, three
        // stay, and the third can be restored again.
        saved_.resize(i + 1);
    }

    void check_tiling() {
        TokenList tokens = collect_tokens(s_);
        int64_t finish = 0;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
            ASSERT_EQ(token.start, finish) << "gap or overlap at token " << i;
            if (token.tk == tk_new_instruction) {
                ASSERT_EQ(token.start, token.finish);
            } else {
                ASSERT_LT(token.start, token.finish) << "empty token " << i;
                // Markers skip this check since two of them may touch. A token behind a marker
                // passes because their kinds differ.
                if (i > 0) {
                    ASSERT_NE(tokens[i - 1].tk, token.tk) << "unmerged neighbours at " << i;
                }
            }
            finish = token.finish;
        }
        // The list may end before the index, as text read with tk_none is still pending, but it
        // must not run past it.
        ASSERT_LE(finish, get_index(s_));
    }

    std::mt19937 random_;
    StreamSlice s_{};
    std::vector<Saved> saved_{};
};

TEST(TokensProperty, RandomReadsCheckpointsAndRestoresKeepTheTiling) {
    // The seeds are fixed, so a failure can be repeated, and the trace names the seed.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        TokenProperty(seed).run(300);
        // A fatal assertion leaves just the helper it stands in, so this check is what ends the
        // test before the next seed.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace korvella
