// tokens: the coloured tokens that a recording stream leaves behind for the
// code editors. A token list tiles the source from position 0 without gaps;
// text consumed with tk_none joins the next token, and neighbours of one kind
// merge. The list is shared by every copy of the stream that created it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvella {

// The names are part of the editors' interface (tk_mnenomic so spelled).
enum TokenKind : uint8_t {
    tk_none,
    tk_unknown,
    tk_whitespace,
    tk_comment,
    tk_text,
    tk_number,
    tk_string,
    tk_operator,
    tk_separator,
    tk_bracket,
    tk_keyword,
    tk_identifier,
    tk_mnenomic,
    tk_literal,
    tk_type_name,
    tk_pattern_name,
    tk_pattern_variable,
    tk_pattern_variable_ref,
    tk_field_name,
    tk_field_ref,
    tk_bit_0,
    tk_bit_1,
    tk_bit_dont_care,
    tk_label,
    tk_const,
    tk_header,
    tk_new_instruction,  // zero-width marker, never merged
};

struct Token {
    int64_t start = 0;
    int64_t finish = 0;  // exclusive
    TokenKind tk = tk_none;
    bool operator==(const Token&) const = default;
};

// A token as the editors receive it: its text copied out of the source.
struct TokenString {
    std::string s{};
    TokenKind tk = tk_none;
    bool operator==(const TokenString&) const = default;
};

using TokenList = std::vector<Token>;

struct StreamSlice;

// Recording; all of them do nothing on a stream without a token list.
void add_token(StreamSlice& s, TokenKind k);
void change_token_kind(StreamSlice& s, TokenKind expected, TokenKind new_kind);
void restore_tokens(StreamSlice& s, const TokenList& tokens);
// Only this copy stops recording; other copies keep the shared list.
void stop_tokenization(StreamSlice& s);

// Reading the record back.
TokenList collect_tokens(const StreamSlice& s);
TokenString to_token_string(const StreamSlice& s, const Token& token);
std::vector<TokenString> collect_token_strings(const StreamSlice& s);

// The value's name; the empty text for a number outside the enumeration.
std::string to_text(TokenKind kind);

}  // namespace korvella
