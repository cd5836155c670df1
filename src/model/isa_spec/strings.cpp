/*
 * Finds quoted strings and turns their raw content into bytes. get_string only locates the closing
 * quote and returns the content with its backslashes still in it. descape_string_content then
 * walks that slice and hands what follows each backslash to resolve_escape, which picks the octal,
 * hex or one-character form.
 */
#include "model/isa_spec/strings.hpp"

#include "model/core/translations.hpp"
#include "model/isa_spec/literals.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_EXPECTED_QUOTE{3133727682737127628, "Expected an opening quote (one of \", ' or `)"};
const TranslatableText TEXT_STRING_EOF{3133775565287060042, "Unexpected EOF while parsing a string"};
const TranslatableText TEXT_UNFINISHED_ESCAPE{3133710198498286711, "Unfinished escape sequence"};
const TranslatableText TEXT_BAD_OCTAL_ESCAPE{3133736313699368590, "Invalid octal escape sequence"};
const TranslatableText TEXT_BAD_HEX_ESCAPE{3133744942745729831, "Invalid hex escape sequence"};
const TranslatableText TEXT_BAD_ESCAPE{3133756457570130031, "Invalid escape character '{nc}'"};

constexpr CharSet HEX_DIGITS = char_set("0123456789ABCDEFabcdef");

ReadResult<StreamSlice> string_failure(const StreamSlice& s, const TranslatableText& text) {
    return {translate(text), empty_slice(s)};
}

// A result of '\0' can mean failure because resolve_escape sends digits, and so "\0", to
// octal_escape first.
char simple_escape(char c) {
    switch (c) {
    case '"':
    case '\'':
    case '`':
    case '\\': return c;
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return '\0';  // not a one-character escape
    }
}

// The first digit is read already; up to two more count, 8 and 9 included.
ReadResult<std::string> octal_escape(StreamSlice& content, char first) {
    // "\101" gives 1, then 8, then 65, which is 'A'. "\400" gives 256 and is refused, as the
    // result has to fit one byte. A fourth digit is ordinary text.
    int value = first - '0';
    for (int i = 0; i < 2 && has_char(DECIMAL_DIGIT_CHARS, peek(content)); ++i) {
        value = 8 * value + (read(content, tk_none) - '0');
    }
    if (value > 255) return {translate(TEXT_BAD_OCTAL_ESCAPE), ""};
    return {"", std::string(1, static_cast<char>(value))};
}

ReadResult<std::string> hex_escape(StreamSlice& content) {
    // Exactly two digits are taken. "\x41" gives 4 * 16 + 1 = 65, and in "\x414" the last 4 is
    // plain text.
    char high = peek(content);
    char low = peek(content, 1);
    if (!has_char(HEX_DIGITS, high) || !has_char(HEX_DIGITS, low)) return {translate(TEXT_BAD_HEX_ESCAPE), ""};
    skip(content, 2, tk_none);
    auto value = xdigit_to_value(high) * 16 + xdigit_to_value(low);
    return {"", std::string(1, static_cast<char>(value))};
}

// The character after a backslash, with whatever follows it.
ReadResult<std::string> resolve_escape(StreamSlice& content) {
    if (finished(content)) return {translate(TEXT_UNFINISHED_ESCAPE), ""};
    char c = read(content, tk_none);
    if (has_char(DECIMAL_DIGIT_CHARS, c)) return octal_escape(content, c);
    if (c == 'x') return hex_escape(content);
    char simple = simple_escape(c);
    if (simple != '\0') return {"", std::string(1, simple)};
    return {translate(TEXT_BAD_ESCAPE, {{"nc", std::string(1, c)}}), ""};
}

}  // namespace

ReadResult<StreamSlice> get_string(StreamSlice& s, TokenKind content_kind, TokenKind quote_kind) {
    RestorePoint cp = checkpoint(s);
    char quote = read(s, quote_kind);
    if (!has_char(QUOTE_CHARS, quote)) {
        restore(s, cp);
        return string_failure(s, TEXT_EXPECTED_QUOTE);
    }
    int64_t content_start = s.index;
    // Only the character that opened the string closes it; the other quote characters are content.
    // In "a\\" the first backslash takes the second along, so the quote after them is the closing
    // one.
    while (true) {
        if (peek(s) == quote) {
            // Added before the closing quote is read, so that the quote gets a token of its own.
            add_token(s, content_kind);
            StreamSlice content = get_slice(s, content_start, s.index);
            read(s, quote_kind);
            return {"", content};
        }
        // A backslash takes the next character along, so an escaped quote stays inside.
        if (read(s, tk_none) == '\\') read(s, tk_none);
        if (finished(s)) {
            restore(s, cp);
            return string_failure(s, TEXT_STRING_EOF);
        }
    }
}

ReadResult<std::string> descape_string_content(const StreamSlice& content) {
    // Reading goes on in a copy, so the caller's slice keeps its position. A bad escape discards
    // the text gathered so far.
    StreamSlice rest = content;
    std::string text;
    while (!finished(rest)) {
        char c = read(rest, tk_none);
        if (c != '\\') {
            text.push_back(c);
            continue;
        }
        ReadResult<std::string> escaped = resolve_escape(rest);
        if (!escaped.error.empty()) return {escaped.error, ""};
        text += escaped.value;
    }
    return {"", text};
}

// The closing quote is sought first, so an unclosed string reports the end of the text even when
// it also holds a bad escape.
ReadResult<std::string> parse_string(const StreamSlice& s) {
    StreamSlice copy = s;
    ReadResult<StreamSlice> content = get_string(copy, tk_string, tk_string);
    if (!content.error.empty()) return {content.error, ""};
    return descape_string_content(content.value);
}

}  // namespace korvella
