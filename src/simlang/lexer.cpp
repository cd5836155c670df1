/*
 * Cuts a text into tokens in one forward pass. read_token_slice loops while text is left, and
 * read_token picks a reader by the class of the byte at `pos`; the reader moves `pos` past what it
 * took, or throws, and adds at most one token through push. The readers share one Lexer:
 * read_symbol keeps its bracket stack, which read_newline asks whether a line break counts, and
 * spelling_of numbers the names of read_name and read_hash in one list. Tokens hold offsets into
 * the text, not copies, so the text must outlive their use.
 */
#include "lexer.hpp"

#include <array>
#include <cstring>

#include "diagnostics.hpp"

namespace simlang {
namespace {

// The spelling of each symbol, by its number.
constexpr const char* SYMBOL_TEXTS[] = {
    "?",  "(",  ")",  "[",  "]",  "{",  "}",  ",",  ":",  ";",  ".",  "..", "?",  "@",  "+",  "-",
    "*",  "/",  "%",  "&",  "|",  "^",  "~",  "!",  "<",  ">",  "<=", ">=", "==", "!=", "<<", ">>",
    "&&", "||", "=",  "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=",
};
// sy_shr_assign has to stay the last Symbol: this check and the bound in symbol_text both take it
// as the end of the table.
static_assert(sizeof SYMBOL_TEXTS / sizeof SYMBOL_TEXTS[0] == sy_shr_assign + 1);

enum CharClass : uint8_t { cc_other, cc_blank, cc_newline, cc_digit, cc_name, cc_quote, cc_hash, cc_slash };

constexpr std::array<CharClass, 256> make_char_classes() {
    // Value-initialized, so a byte given no class below, such as '$' or one above 127, is
    // cc_other, the enumerator with value 0.
    std::array<CharClass, 256> classes{};
    classes[' '] = classes['\t'] = classes['\r'] = cc_blank;
    classes['\n'] = cc_newline;
    for (int c = '0'; c <= '9'; ++c) classes[size_t(c)] = cc_digit;
    for (int c = 'a'; c <= 'z'; ++c) classes[size_t(c)] = cc_name;
    for (int c = 'A'; c <= 'Z'; ++c) classes[size_t(c)] = cc_name;
    classes['_'] = cc_name;
    classes['"'] = classes['\''] = classes['`'] = cc_quote;
    classes['#'] = cc_hash;
    classes['/'] = cc_slash;
    return classes;
}

constexpr std::array<CharClass, 256> CHAR_CLASSES = make_char_classes();

// The cast matters where char is signed: a byte such as 0xC3 would otherwise be a negative index.
CharClass char_class(char c) { return CHAR_CLASSES[static_cast<unsigned char>(c)]; }
bool is_name_start(char c) { return char_class(c) == cc_name; }
bool is_name_char(char c) { return char_class(c) == cc_name || char_class(c) == cc_digit; }

struct SymbolMatch {
    Symbol symbol = sy_none;
    int length = 0;
};

// The symbol that `rest` starts with, the longest spelling winning ("<<=" over "<<" and "<").
SymbolMatch match_symbol(std::string_view rest) {
    const char c = rest[0];
    const char d = rest.size() > 1 ? rest[1] : '\0';
    const char e = rest.size() > 2 ? rest[2] : '\0';
    // `single` alone, `single` followed by '=' as `assign`, or doubled as `twice`.
    auto operator_of = [d](Symbol single, Symbol assign, Symbol twice, char doubled) -> SymbolMatch {
        // The test for '\0' keeps an operator that ends the text from matching as doubled: for a
        // final '+', `d` and `doubled` are both '\0', and the result would be {sy_none, 2}. As '+'
        // has no doubled form, "++" is read as two sy_plus.
        if (doubled != '\0' && d == doubled) return {twice, 2};
        if (assign != sy_none && d == '=') return {assign, 2};
        return {single, 1};
    };
    switch (c) {
    case '(': return {sy_lparen, 1};
    case ')': return {sy_rparen, 1};
    case '[': return {sy_lbracket, 1};
    case ']': return {sy_rbracket, 1};
    case '{': return {sy_lbrace, 1};
    case '}': return {sy_rbrace, 1};
    case ',': return {sy_comma, 1};
    case ':': return {sy_colon, 1};
    case ';': return {sy_semicolon, 1};
    case '?': return {sy_question, 1};
    case '@': return {sy_at, 1};
    case '~': return {sy_tilde, 1};
    case '.': return d == '.' ? SymbolMatch{sy_dotdot, 2} : SymbolMatch{sy_dot, 1};
    case '+': return operator_of(sy_plus, sy_plus_assign, sy_none, '\0');
    case '-': return operator_of(sy_minus, sy_minus_assign, sy_none, '\0');
    case '*': return operator_of(sy_star, sy_star_assign, sy_none, '\0');
    case '/': return operator_of(sy_slash, sy_slash_assign, sy_none, '\0');
    case '%': return operator_of(sy_percent, sy_percent_assign, sy_none, '\0');
    case '^': return operator_of(sy_caret, sy_caret_assign, sy_none, '\0');
    case '!': return operator_of(sy_bang, sy_ne, sy_none, '\0');
    case '=': return operator_of(sy_assign, sy_eq, sy_none, '\0');
    case '&': return operator_of(sy_amp, sy_amp_assign, sy_andand, '&');
    case '|': return operator_of(sy_pipe, sy_pipe_assign, sy_oror, '|');
    case '<':
        // Tried before operator_of, which would read "<<=" as sy_lt followed by sy_le.
        if (d == '<') return e == '=' ? SymbolMatch{sy_shl_assign, 3} : SymbolMatch{sy_shl, 2};
        return operator_of(sy_lt, sy_le, sy_none, '\0');
    case '>':
        if (d == '>') return e == '=' ? SymbolMatch{sy_shr_assign, 3} : SymbolMatch{sy_shr, 2};
        return operator_of(sy_gt, sy_ge, sy_none, '\0');
    default: return {};
    }
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than any base or hex digit, so the comparisons in read_number and read_escape refuse
    // the character.
    return 99;
}

struct Lexer {
    std::string_view text{};
    size_t pos = 0;
    int line = 1;
    TokenList out{};
    std::vector<Symbol> brackets{};          // open ( [ { not yet closed
    int unmatched_closes = 0;                // closing brackets met with none open
    std::vector<NameSlot> spelling_index{};  // finds out.spellings
};

uint64_t spelling_of(Lexer& lx, std::string_view name) {
    const auto spelling = size_t(intern_name_in(lx.spelling_index, lx.out.spellings, name));
    // A new name is numbered with the old size of both lists, so the two are equal just then; the
    // push keeps one flag per spelling.
    if (spelling == lx.out.declared_types.size()) lx.out.declared_types.push_back(false);
    return spelling;
}

// The innermost bracket decides: after `f({` line breaks are tokens again, although the
// parenthesis is still open.
bool newlines_are_tokens(const Lexer& lx) { return lx.brackets.empty() || lx.brackets.back() == sy_lbrace; }

// `text` lies in the text read, or is empty.
void push(Lexer& lx, TokenKind kind, Symbol symbol, int line, std::string_view text, uint64_t number = 0) {
    // An empty view may have a null data pointer, which must not enter the subtraction. The cast
    // loses nothing, as read_token_slice refuses texts longer than MAX_TEXT_BYTES.
    const auto offset = text.empty() ? 0 : uint32_t(text.data() - lx.text.data());
    lx.out.tokens.push_back({kind, symbol, line, offset, uint32_t(text.size()), number});
}

void read_number(Lexer& lx) {
    size_t start = lx.pos;
    int base = 10;
    // A leading 0 alone does not change the base: "017" is 17. A prefix needs a digit after it, so
    // "0x" is refused below with `digits` at 0.
    if (lx.text[lx.pos] == '0' && lx.pos + 1 < lx.text.size()) {
        char next = lx.text[lx.pos + 1];
        if (next == 'x' || next == 'X') base = 16;
        if (next == 'b' || next == 'B') base = 2;
        if (base != 10) lx.pos += 2;
    }
    unsigned __int128 value = 0;
    int digits = 0;
    bool too_large = false;
    // Letters are taken too, so "12ab" is refused at 'a' rather than split into a number and a
    // name. For "0x1F" the value goes 1, then 1 * 16 + 15 = 31.
    while (lx.pos < lx.text.size() && (is_name_char(lx.text[lx.pos]))) {
        char c = lx.text[lx.pos];
        if (c == '_') {
            ++lx.pos;
            continue;
        }
        int d = digit_value(c);
        if (d >= base) fail_at(lx.line, "'" + std::string(lx.text.substr(start, lx.pos + 1 - start)) + "' is not a number");
        value = value * unsigned(base) + unsigned(d);
        // Kept as a flag because more digits can wrap even the 128-bit value: a hex 1 followed by
        // 32 zeros ends as 0, but the flag was set once the value reached 2^64.
        if (value > UINT64_MAX) too_large = true;
        ++digits;
        ++lx.pos;
    }
    std::string_view spelling = lx.text.substr(start, lx.pos - start);
    if (digits == 0) fail_at(lx.line, "'" + std::string(spelling) + "' is not a number");
    if (too_large) fail_at(lx.line, "the number " + std::string(spelling) + " does not fit in 64 bits");
    push(lx, tk_number, sy_none, lx.line, spelling, uint64_t(value));
}

char read_escape(Lexer& lx) {
    if (lx.pos >= lx.text.size()) fail_at(lx.line, "the string is not closed");
    char c = lx.text[lx.pos++];
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return '\0';
    case '\\': case '"': case '\'': case '`': return c;
    case 'x': {
        // Both digits are required: "\x41" is 4 * 16 + 1 = 65. Too little text, or a character
        // that is no hex digit, leaves the switch for the error below.
        if (lx.pos + 2 > lx.text.size()) break;
        int hi = digit_value(lx.text[lx.pos]), lo = digit_value(lx.text[lx.pos + 1]);
        if (hi > 15 || lo > 15) break;
        lx.pos += 2;
        return char(hi * 16 + lo);
    }
    default: break;
    }
    fail_at(lx.line, "unknown escape '\\" + printable(std::string_view(&c, 1)) + "' in a string");
}

// "..." and '...' know escapes and stay on one line; `...` is raw and may span lines.
void read_string(Lexer& lx) {
    char quote = lx.text[lx.pos];
    // Kept because a raw string moves lx.line on; the token and the errors raised here name the
    // line of the opening quote.
    int start_line = lx.line;
    size_t start = lx.pos++;
    std::string bytes;
    for (;;) {
        if (lx.pos >= lx.text.size()) fail_at(start_line, "the string is not closed");
        char c = lx.text[lx.pos++];
        if (c == quote) break;
        if (quote == '`') {
            if (c == '\n') ++lx.line;
            bytes.push_back(c);
            continue;
        }
        if (c == '\n') fail_at(start_line, "the string is not closed on its line");
        bytes.push_back(c == '\\' ? read_escape(lx) : c);
    }
    int index = int(lx.out.strings.size());
    lx.out.strings.push_back(std::move(bytes));
    push(lx, tk_string, sy_none, start_line, lx.text.substr(start, lx.pos - start), uint64_t(index));
}

void read_hash(Lexer& lx) {
    size_t start = ++lx.pos;
    while (lx.pos < lx.text.size() && is_name_char(lx.text[lx.pos])) ++lx.pos;
    std::string_view name = lx.text.substr(start, lx.pos - start);
    if (name.empty() || !is_name_start(name[0])) fail_at(lx.line, "'#' must be followed by a name");
    // The whole name is compared, so "#iffy" is a constant's name. `#N` and `N` share one spelling
    // number; the token kind tells them apart.
    if (name == "if") return push(lx, tk_static_if, sy_none, lx.line, name);
    push(lx, tk_const_name, sy_none, lx.line, name, spelling_of(lx, name));
}

void track_bracket(Lexer& lx, Symbol symbol) {
    if (symbol == sy_lparen || symbol == sy_lbracket || symbol == sy_lbrace) {
        lx.brackets.push_back(symbol);
        return;
    }
    if (symbol == sy_rparen || symbol == sy_rbracket || symbol == sy_rbrace) {
        // Counted, not refused, because in a slice the opening bracket may lie in an earlier
        // piece.
        if (lx.brackets.empty())
            ++lx.unmatched_closes;
        else
            lx.brackets.pop_back();
    }
}

void read_symbol(Lexer& lx) {
    std::string_view rest = lx.text.substr(lx.pos);
    SymbolMatch match = match_symbol(rest);
    if (match.symbol != sy_none) {
        push(lx, tk_symbol, match.symbol, lx.line, rest.substr(0, size_t(match.length)));
        track_bracket(lx, match.symbol);
        lx.pos += size_t(match.length);
        return;
    }
    unsigned char c = static_cast<unsigned char>(lx.text[lx.pos]);
    std::string shown = c >= 32 && c < 127 ? std::string(1, char(c)) : "byte " + std::to_string(c);
    fail_at(lx.line, "unexpected character '" + shown + "'");
}

void read_newline(Lexer& lx) {
    // A run of line breaks gives one token, and those before the first token give none. The push
    // comes before ++line, so the token carries the line it ends.
    if (newlines_are_tokens(lx) && !lx.out.tokens.empty() && lx.out.tokens.back().kind != tk_newline)
        push(lx, tk_newline, sy_none, lx.line, lx.text.substr(lx.pos, 1));
    ++lx.line;
    ++lx.pos;
}

void skip_comment(Lexer& lx) {
    const void* end = std::memchr(lx.text.data() + lx.pos, '\n', lx.text.size() - lx.pos);
    // Stops on the line break, not after it, so that read_newline still counts the line and can
    // end the statement.
    lx.pos = end == nullptr ? lx.text.size() : size_t(static_cast<const char*>(end) - lx.text.data());
}

bool follows_type_word(const Lexer& lx) {
    return !lx.out.tokens.empty() && lx.out.tokens.back().kind == tk_name &&
           token_text(lx.text, lx.out.tokens.back()) == "type";
}

void read_name(Lexer& lx) {
    size_t start = lx.pos;
    while (lx.pos < lx.text.size() && is_name_char(lx.text[lx.pos])) ++lx.pos;
    const std::string_view name = lx.text.substr(start, lx.pos - start);
    const uint64_t spelling = spelling_of(lx, name);
    // Asked before the push, while the last token is still the one in front of the name, and after
    // spelling_of, which makes sure the flag exists.
    if (follows_type_word(lx)) lx.out.declared_types[spelling] = true;
    push(lx, tk_name, sy_none, lx.line, name, spelling);
}

// Generated programs indent deeply and align their declarations: runs of blanks are common.
void skip_blanks(Lexer& lx) {
    while (lx.pos < lx.text.size() && char_class(lx.text[lx.pos]) == cc_blank) ++lx.pos;
}

// `pos` must lie within the text. Each branch takes at least one byte or throws, which is what
// ends the loop in read_token_slice.
void read_token(Lexer& lx) {
    switch (char_class(lx.text[lx.pos])) {
    case cc_blank: return skip_blanks(lx);
    case cc_newline: return read_newline(lx);
    case cc_digit: return read_number(lx);
    case cc_name: return read_name(lx);
    case cc_quote: return read_string(lx);
    case cc_hash: return read_hash(lx);
    case cc_slash:
        if (lx.pos + 1 < lx.text.size() && lx.text[lx.pos + 1] == '/') return skip_comment(lx);
        return read_symbol(lx);
    case cc_other: return read_symbol(lx);
    }
}

// Generated program texts, the large ones, have 0.15 to 0.18 tokens per byte and a new name every 150 to
// 200 bytes: sized so, the lists rarely grow while they fill.
void reserve_for_text(Lexer& lx) {
    // One token per 5 bytes is 0.20, just above the range given: 16000 bytes reserve 3216 tokens
    // and, below, 100 names.
    lx.out.tokens.reserve(lx.text.size() / 5 + 16);
    const size_t names = lx.text.size() / 160;
    lx.out.spellings.reserve(names);
    lx.out.declared_types.reserve(names);
    reserve_name_index(lx.spelling_index, lx.out.spellings, names);
}

}  // namespace

TokenList read_tokens(std::string_view text) { return std::move(read_token_slice(text, 1, true).list); }

TokenSlice read_token_slice(std::string_view text, int first_line, bool last) {
    if (text.size() > MAX_TEXT_BYTES) fail_at(first_line, "the program text is too long to read");
    Lexer lx;
    lx.text = text;
    lx.line = first_line;
    reserve_for_text(lx);
    while (lx.pos < text.size()) read_token(lx);
    if (last) {
        // Pushed even with a parenthesis still open, unlike in read_newline. An empty text gives
        // just this token and tk_end.
        if (lx.out.tokens.empty() || lx.out.tokens.back().kind != tk_newline)
            push(lx, tk_newline, sy_none, lx.line, {});
        push(lx, tk_end, sy_none, lx.line, {});
    }
    return {std::move(lx.out), lx.line, lx.unmatched_closes, std::move(lx.brackets)};
}

const char* symbol_text(Symbol symbol) { return symbol <= sy_shr_assign ? SYMBOL_TEXTS[symbol] : "?"; }

}  // namespace simlang
