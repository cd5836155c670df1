#include "lexer.hpp"

#include "diagnostics.hpp"

namespace simlang {
namespace {

struct SymbolSpelling {
    const char* text;
    Symbol symbol;
};

// Longest spellings first, so that "<<=" wins over "<<" and "<".
const SymbolSpelling SYMBOLS[] = {
    {"<<=", sy_shl_assign}, {">>=", sy_shr_assign}, {"..", sy_dotdot},
    {"<<", sy_shl}, {">>", sy_shr}, {"<=", sy_le}, {">=", sy_ge}, {"==", sy_eq}, {"!=", sy_ne},
    {"&&", sy_andand}, {"||", sy_oror}, {"+=", sy_plus_assign}, {"-=", sy_minus_assign},
    {"*=", sy_star_assign}, {"/=", sy_slash_assign}, {"%=", sy_percent_assign},
    {"&=", sy_amp_assign}, {"|=", sy_pipe_assign}, {"^=", sy_caret_assign},
    {"(", sy_lparen}, {")", sy_rparen}, {"[", sy_lbracket}, {"]", sy_rbracket},
    {"{", sy_lbrace}, {"}", sy_rbrace}, {",", sy_comma}, {":", sy_colon}, {";", sy_semicolon},
    {".", sy_dot}, {"?", sy_question}, {"@", sy_at}, {"+", sy_plus}, {"-", sy_minus},
    {"*", sy_star}, {"/", sy_slash}, {"%", sy_percent}, {"&", sy_amp}, {"|", sy_pipe},
    {"^", sy_caret}, {"~", sy_tilde}, {"!", sy_bang}, {"<", sy_lt}, {">", sy_gt}, {"=", sy_assign},
};

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

struct Lexer {
    std::string_view text{};
    size_t pos = 0;
    int line = 1;
    TokenList out{};
    std::vector<Symbol> brackets{};  // open ( [ { not yet closed
};

bool newlines_are_tokens(const Lexer& lx) { return lx.brackets.empty() || lx.brackets.back() == sy_lbrace; }

void push(Lexer& lx, Token token) { lx.out.tokens.push_back(token); }

void read_number(Lexer& lx) {
    size_t start = lx.pos;
    int base = 10;
    if (lx.text[lx.pos] == '0' && lx.pos + 1 < lx.text.size()) {
        char next = lx.text[lx.pos + 1];
        if (next == 'x' || next == 'X') base = 16;
        if (next == 'b' || next == 'B') base = 2;
        if (base != 10) lx.pos += 2;
    }
    unsigned __int128 value = 0;
    int digits = 0;
    bool too_large = false;
    while (lx.pos < lx.text.size() && (is_name_char(lx.text[lx.pos]))) {
        char c = lx.text[lx.pos];
        if (c == '_') {
            ++lx.pos;
            continue;
        }
        int d = digit_value(c);
        if (d >= base) fail_at(lx.line, "'" + std::string(lx.text.substr(start, lx.pos + 1 - start)) + "' is not a number");
        value = value * unsigned(base) + unsigned(d);
        if (value > UINT64_MAX) too_large = true;
        ++digits;
        ++lx.pos;
    }
    std::string_view spelling = lx.text.substr(start, lx.pos - start);
    if (digits == 0) fail_at(lx.line, "'" + std::string(spelling) + "' is not a number");
    if (too_large) fail_at(lx.line, "the number " + std::string(spelling) + " does not fit in 64 bits");
    push(lx, {tk_number, sy_none, lx.line, spelling, uint64_t(value), -1});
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
    push(lx, {tk_string, sy_none, start_line, lx.text.substr(start, lx.pos - start), 0, index});
}

void read_hash(Lexer& lx) {
    size_t start = ++lx.pos;
    while (lx.pos < lx.text.size() && is_name_char(lx.text[lx.pos])) ++lx.pos;
    std::string_view name = lx.text.substr(start, lx.pos - start);
    if (name.empty() || !is_name_start(name[0])) fail_at(lx.line, "'#' must be followed by a name");
    push(lx, {name == "if" ? tk_static_if : tk_const_name, sy_none, lx.line, name, 0, -1});
}

void track_bracket(Lexer& lx, Symbol symbol) {
    if (symbol == sy_lparen || symbol == sy_lbracket || symbol == sy_lbrace) {
        lx.brackets.push_back(symbol);
        return;
    }
    if ((symbol == sy_rparen || symbol == sy_rbracket || symbol == sy_rbrace) && !lx.brackets.empty())
        lx.brackets.pop_back();
}

void read_symbol(Lexer& lx) {
    std::string_view rest = lx.text.substr(lx.pos);
    for (const SymbolSpelling& s : SYMBOLS) {
        std::string_view spelling = s.text;
        if (rest.substr(0, spelling.size()) != spelling) continue;
        push(lx, {tk_symbol, s.symbol, lx.line, rest.substr(0, spelling.size()), 0, -1});
        track_bracket(lx, s.symbol);
        lx.pos += spelling.size();
        return;
    }
    unsigned char c = static_cast<unsigned char>(lx.text[lx.pos]);
    std::string shown = c >= 32 && c < 127 ? std::string(1, char(c)) : "byte " + std::to_string(c);
    fail_at(lx.line, "unexpected character '" + shown + "'");
}

void read_newline(Lexer& lx) {
    if (newlines_are_tokens(lx) && !lx.out.tokens.empty() && lx.out.tokens.back().kind != tk_newline)
        push(lx, {tk_newline, sy_none, lx.line, lx.text.substr(lx.pos, 1), 0, -1});
    ++lx.line;
    ++lx.pos;
}

void skip_comment(Lexer& lx) {
    while (lx.pos < lx.text.size() && lx.text[lx.pos] != '\n') ++lx.pos;
}

void read_name(Lexer& lx) {
    size_t start = lx.pos;
    while (lx.pos < lx.text.size() && is_name_char(lx.text[lx.pos])) ++lx.pos;
    push(lx, {tk_name, sy_none, lx.line, lx.text.substr(start, lx.pos - start), 0, -1});
}

void read_token(Lexer& lx) {
    char c = lx.text[lx.pos];
    if (c == ' ' || c == '\t' || c == '\r') {
        ++lx.pos;
        return;
    }
    if (c == '\n') return read_newline(lx);
    if (c == '/' && lx.pos + 1 < lx.text.size() && lx.text[lx.pos + 1] == '/') return skip_comment(lx);
    if (c >= '0' && c <= '9') return read_number(lx);
    if (is_name_start(c)) return read_name(lx);
    if (c == '"' || c == '\'' || c == '`') return read_string(lx);
    if (c == '#') return read_hash(lx);
    read_symbol(lx);
}

}  // namespace

TokenList read_tokens(std::string_view text) {
    Lexer lx;
    lx.text = text;
    lx.out.tokens.reserve(text.size() / 3 + 16);
    while (lx.pos < text.size()) read_token(lx);
    if (lx.out.tokens.empty() || lx.out.tokens.back().kind != tk_newline) push(lx, {tk_newline, sy_none, lx.line, {}, 0, -1});
    push(lx, {tk_end, sy_none, lx.line, {}, 0, -1});
    return std::move(lx.out);
}

const char* symbol_text(Symbol symbol) {
    for (const SymbolSpelling& s : SYMBOLS)
        if (s.symbol == symbol) return s.text;
    return "?";
}

}  // namespace simlang
