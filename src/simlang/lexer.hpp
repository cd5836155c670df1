// lexer: turns program text into tokens. Line breaks are tokens (they end statements) except
// inside parentheses and brackets; `//` comments are dropped. Reads only the text it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "large_lists.hpp"
#include "name_index.hpp"

namespace simlang {

enum TokenKind : uint8_t {
    tk_name,        // identifiers and keywords
    tk_const_name,  // #NAME; text without the '#'
    tk_static_if,   // #if
    tk_number,
    tk_string,      // decoded bytes in TokenList::strings
    tk_symbol,
    tk_newline,
    tk_end,
};

enum Symbol : uint8_t {
    sy_none,
    sy_lparen, sy_rparen, sy_lbracket, sy_rbracket, sy_lbrace, sy_rbrace,
    sy_comma, sy_colon, sy_semicolon, sy_dot, sy_dotdot, sy_question, sy_at,
    sy_plus, sy_minus, sy_star, sy_slash, sy_percent,
    sy_amp, sy_pipe, sy_caret, sy_tilde, sy_bang,
    sy_lt, sy_gt, sy_le, sy_ge, sy_eq, sy_ne, sy_shl, sy_shr, sy_andand, sy_oror,
    sy_assign,
    sy_plus_assign, sy_minus_assign, sy_star_assign, sy_slash_assign, sy_percent_assign,
    sy_amp_assign, sy_pipe_assign, sy_caret_assign, sy_shl_assign, sy_shr_assign,
};

// One token in 24 bytes: a large text has tens of millions of them, all held at once by the parse.
struct Token {
    TokenKind kind = tk_end;
    Symbol symbol = sy_none;    // tk_symbol
    int line = 0;
    uint32_t offset = 0;        // where its text begins in the text read (token_text); tk_name, tk_const_name: the
    uint32_t length = 0;        // name, the source text for the others
    uint64_t number = 0;        // tk_number: the value; tk_string: the index in TokenList::strings;
                                // tk_name, tk_const_name: the index in TokenList::spellings
};
static_assert(sizeof(Token) == 24);

// A text longer than this cannot be read: a token's offset would not fit.
constexpr size_t MAX_TEXT_BYTES = UINT32_MAX;

// The token's text in `text`, the text its tokens were read from.
inline std::string_view token_text(std::string_view text, const Token& token) {
    return text.substr(token.offset, token.length);
}

struct TokenList {
    LargeList<Token> tokens{};
    std::vector<std::string> strings{};
    std::vector<std::string_view> spellings{};  // each name's text once, in the order they first appear
    // Per spelling: some token of it follows the word `type`, which makes it a type's name wherever it is
    // used. Noted while the tokens are read, which saves the parser a pass over them all.
    std::vector<bool> declared_types{};
};

// Throws CompileError for a character, number or string that cannot be read, or a text longer than
// MAX_TEXT_BYTES. The tokens' texts lie in `text` (token_text).
TokenList read_tokens(std::string_view text);

// The tokens of a piece of a larger text that starts at a line start, read as if what came before ended
// in a line break outside any parentheses or brackets: lines are counted from `first_line`, and only the
// last piece (`last`) ends in the line break and the end token that close every token list.
struct TokenSlice {
    TokenList list{};
    int end_line = 0;                     // the line the piece ends on
    int unmatched_closes = 0;             // ) ] } that close what an earlier piece opened
    std::vector<Symbol> open_brackets{};  // ( [ { still open at the end, outermost first
};

TokenSlice read_token_slice(std::string_view text, int first_line, bool last);

// The spelling of a symbol, for messages.
const char* symbol_text(Symbol symbol);

}  // namespace simlang
