/*
 * Feeds short program texts to read_tokens and compares the token list it returns, then checks how
 * line_message prints raw bytes. Tokens hold a kind, a line and either a symbol or a number, while
 * string contents and spellings sit in side tables of the list.
 */
#include "lexer.hpp"

#include <gtest/gtest.h>

#include "diagnostics.hpp"

namespace simlang {
namespace {

std::vector<TokenKind> kinds(const TokenList& list) {
    std::vector<TokenKind> out;
    for (const Token& t : list.tokens) out.push_back(t.kind);
    return out;
}

struct TokenCase {
    const char* text;
    std::vector<TokenKind> kinds;
};

// A tk_newline comes before tk_end even when the text lacks a final line break. Breaks inside
// parentheses or a raw string give no token, repeated breaks give one, and comments vanish.
const TokenCase TOKEN_CASES[] = {
    {"var x = 5", {tk_name, tk_name, tk_symbol, tk_number, tk_newline, tk_end}},
    {"f(a,\n  b)\n", {tk_name, tk_symbol, tk_name, tk_symbol, tk_name, tk_symbol, tk_newline, tk_end}},
    {"{\n}\n\n", {tk_symbol, tk_newline, tk_symbol, tk_newline, tk_end}},
    {"#if #SIZE // note", {tk_static_if, tk_const_name, tk_newline, tk_end}},
    {"33.ms()", {tk_number, tk_symbol, tk_name, tk_symbol, tk_symbol, tk_newline, tk_end}},
    {"`a\nb` 'c'", {tk_string, tk_string, tk_newline, tk_end}},
};

TEST(ReadTokens, KindsInOrder) {
    for (const TokenCase& c : TOKEN_CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kinds(read_tokens(c.text)), c.kinds);
    }
}

TEST(ReadTokens, NumbersAndStrings) {
    // For a string token, number is an index into list.strings. Quoted strings have their escapes
    // decoded, raw ones keep the backslash.
    TokenList list = read_tokens("1_000 0xFF 0b101 18446744073709551615 \"a\\n\\x41\\\"\" `raw\\n`");
    EXPECT_EQ(list.tokens[0].number, 1000u);
    EXPECT_EQ(list.tokens[1].number, 255u);
    EXPECT_EQ(list.tokens[2].number, 5u);
    EXPECT_EQ(list.tokens[3].number, UINT64_MAX);
    EXPECT_EQ(list.strings[size_t(list.tokens[4].number)], "a\nA\"");
    EXPECT_EQ(list.strings[size_t(list.tokens[5].number)], "raw\\n");
}

TEST(ReadTokens, LinesCountAcrossRawStrings) {
    TokenList list = read_tokens("`one\ntwo`\nx");
    EXPECT_EQ(list.tokens[0].line, 1);
    // Token 1 is the line break after the string, so token 2 is x.
    EXPECT_EQ(list.tokens[2].line, 3);
}

TEST(ReadTokens, SymbolsTakeTheLongestSpelling) {
    TokenList list = read_tokens("a <<= b << c <= d .. e");
    EXPECT_EQ(list.tokens[1].symbol, sy_shl_assign);
    EXPECT_EQ(list.tokens[3].symbol, sy_shl);
    EXPECT_EQ(list.tokens[5].symbol, sy_le);
    EXPECT_EQ(list.tokens[7].symbol, sy_dotdot);
}

TEST(LineMessage, ShowsEveryUnprintableByteEscaped) {
    using namespace std::string_literals;
    // The s suffix keeps the text whole past its zero byte. The two bytes of the UTF-8 letter pass
    // through unescaped.
    EXPECT_EQ(line_message(3, "a\nb\0c\td\re\x7f\x1b \xC3\xA9"s), "Line 3: a\\nb\\x00c\\td\\re\\x7F\\x1B \xC3\xA9");
}

// A name right after the word `type` is noted as a type's name, wherever else its spelling comes: before the
// declaration too. Not so after a line break or another token.
TEST(ReadTokens, NotesTheNamesThatFollowTheWordType) {
    // S counts because a line break inside parentheses gives no token, while P follows a real one,
    // Q follows a parenthesis and T follows another word.
    TokenList list = read_tokens("var r: R = R {}\ntype R { x: Int }\ntype (Q)\ntype\nP\nf(type\n  S)\ntypes T");
    std::vector<std::string_view> declared;
    // declared_types runs parallel to spellings, with one entry per distinct spelling, so R is
    // listed once despite its several uses.
    for (size_t s = 0; s < list.spellings.size(); ++s)
        if (list.declared_types[s]) declared.push_back(list.spellings[s]);
    EXPECT_EQ(declared, (std::vector<std::string_view>{"R", "S"}));
    EXPECT_EQ(list.declared_types.size(), list.spellings.size());
}

}  // namespace
}  // namespace simlang
