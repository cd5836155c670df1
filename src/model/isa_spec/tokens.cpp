/*
 * Keeps the token list of a recording stream in step with its read position. Each add_token call
 * closes the span from the finish of the last token to the current index, so callers pass a kind
 * but no start. A reader that moves the index back must also put back an earlier list through
 * restore_tokens, or the next add_token may find its start beyond its finish.
 */
#include "model/isa_spec/tokens.hpp"

#include <algorithm>
#include <array>

#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

namespace {

// Same order as TokenKind: a kind inserted there needs its name at the same place here.
constexpr std::array<const char*, 27> TOKEN_KIND_NAMES{
    "tk_none",
    "tk_unknown",
    "tk_whitespace",
    "tk_comment",
    "tk_text",
    "tk_number",
    "tk_string",
    "tk_operator",
    "tk_separator",
    "tk_bracket",
    "tk_keyword",
    "tk_identifier",
    "tk_mnenomic",
    "tk_literal",
    "tk_type_name",
    "tk_pattern_name",
    "tk_pattern_variable",
    "tk_pattern_variable_ref",
    "tk_field_name",
    "tk_field_ref",
    "tk_bit_0",
    "tk_bit_1",
    "tk_bit_dont_care",
    "tk_label",
    "tk_const",
    "tk_header",
    "tk_new_instruction",
};

[[noreturn]] void backwards_token(int64_t start, int64_t finish) {
    internal_check_failed(__FILE__, __LINE__, "finish > start",
                          "Invalid call to add_token, forgot to restore properly? (start=" + std::to_string(start) +
                              ", finish=" + std::to_string(finish) + ")");
}

}  // namespace

void add_token(StreamSlice& s, TokenKind k) {
    if (k == tk_none || !s.tokens) return;
    KV_CHECK(s.source != nullptr, "stream without a source");
    TokenList& tokens = *s.tokens;
    int64_t start = tokens.empty() ? 0 : tokens.back().finish;
    // With the last token ending at 5 and the index at 8, the new span is 5 to 8; an index past
    // the source is cut to its size.
    int64_t finish = std::min(s.index, static_cast<int64_t>(s.source->size()));
    if (k == tk_new_instruction) {
        // Text consumed with tk_none must get its token before the marker, or start lies behind
        // finish here.
        KV_CHECK(start == finish, "an instruction marker has no width");
        tokens.push_back({start, finish, k});
        return;
    }
    if (start == finish) return;
    if (start > finish) backwards_token(start, finish);
    // A marker in between keeps two equal kinds apart, because the last kind then differs.
    if (!tokens.empty() && tokens.back().tk == k) {
        tokens.back().finish = finish;
        return;
    }
    tokens.push_back({start, finish, k});
}

void change_token_kind(StreamSlice& s, TokenKind expected, TokenKind new_kind) {
    if (!s.tokens) return;
    KV_CHECK(!s.tokens->empty(), "no token to relabel");
    KV_CHECK(s.tokens->back().tk == expected, "the last token is not the one to relabel");
    s.tokens->back().tk = new_kind;
}

// Overwrites the shared list itself, so every copy still recording to it sees the rollback; the
// index is not moved.
void restore_tokens(StreamSlice& s, const TokenList& tokens) {
    if (s.tokens) *s.tokens = tokens;
}

void stop_tokenization(StreamSlice& s) { s.tokens.reset(); }

TokenList collect_tokens(const StreamSlice& s) { return s.tokens ? *s.tokens : TokenList{}; }

TokenString to_token_string(const StreamSlice& s, const Token& token) {
    return {to_text(get_slice(s, token.start, token.finish)), token.tk};
}

std::vector<TokenString> collect_token_strings(const StreamSlice& s) {
    std::vector<TokenString> strings;
    if (!s.tokens) return strings;
    strings.reserve(s.tokens->size());
    for (const Token& token : *s.tokens) strings.push_back(to_token_string(s, token));
    return strings;
}

std::string to_text(TokenKind kind) { return enum_text(TOKEN_KIND_NAMES, kind); }

}  // namespace korvella
