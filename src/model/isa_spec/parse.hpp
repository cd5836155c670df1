// parse: the text reader's stream. A StreamSlice is a cheap window (index, end)
// onto a shared source text; copies share the text and the optional token list
// and move independently. Parsers backtrack with checkpoint and restore.
// Readers that can fail return a ReadResult; unwrap turns a failure into a
// ParseError. A stream and its copies belong to one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/core/errors.hpp"
#include "model/isa_spec/tokens.hpp"

namespace korvella {

// Positions count bytes from the start of the whole source, not of the slice.
struct StreamSlice {
    std::shared_ptr<TokenList> tokens{};          // absent when the stream does not record
    std::shared_ptr<const std::string> source{};  // never changed once created
    int64_t index = 0;
    int64_t end = 0;  // exclusive
};

struct RestorePoint {
    StreamSlice s{};
    int64_t token_count = 0;        // 0 when the stream does not record
    int64_t last_token_finish = 0;  // 0 when there was no token
};

template <class T>
struct ReadResult {
    std::string error{};  // empty on success; translated, without a line prefix
    T value{};            // on failure a fallback that callers do not use
};

// A set of byte values.
struct CharSet {
    std::array<uint64_t, 4> bits{};
};

constexpr bool has_char(const CharSet& set, char c) {
    auto byte = static_cast<unsigned char>(c);
    return (set.bits[byte >> 6] >> (byte & 63)) & 1;
}

constexpr CharSet char_set(std::string_view chars) {
    CharSet set{};
    for (char c : chars) {
        auto byte = static_cast<unsigned char>(c);
        set.bits[byte >> 6] |= uint64_t{1} << (byte & 63);
    }
    return set;
}

// The characters that open and close a string literal, and the decimal digits.
inline constexpr CharSet QUOTE_CHARS = char_set("\"'`");
inline constexpr CharSet DECIMAL_DIGIT_CHARS = char_set("0123456789");

// Creating and converting.
StreamSlice new_stream_slice(std::string_view text, bool record_tokens);
std::string to_text(const StreamSlice& s);                                 // the characters from index up to end
StreamSlice prepend(std::string_view text, const StreamSlice& s);          // a new, non-recording stream
StreamSlice get_slice(const StreamSlice& s, int64_t start, int64_t stop);  // unchecked
StreamSlice empty_slice(const StreamSlice& s);
StreamSlice from_line_start_to_here(const StreamSlice& s);

// Looking; NUL stands for "nothing there".
bool finished(const StreamSlice& s);
char peek(const StreamSlice& s);
char peek(const StreamSlice& s, int64_t offset);
bool contains(const StreamSlice& s, char c);
int64_t get_index(const StreamSlice& s);
void set_index(StreamSlice& s, int64_t index);  // unchecked, records nothing
int64_t get_line_number(const StreamSlice& s);

// Consuming. read and take are bounded by the whole source, not by end.
char read(StreamSlice& s, TokenKind k);
bool take(StreamSlice& s, char c);
void skip(StreamSlice& s, int64_t n, TokenKind k);
bool matches(StreamSlice& s, std::string_view text, bool consume, TokenKind k);
bool matches(StreamSlice& s, char c, bool consume, TokenKind k);
bool matches(StreamSlice& s, const CharSet& set, bool consume, TokenKind k);

// Slice access relative to index; equality and hash go by text, not position.
char at(const StreamSlice& s, int64_t i);
int64_t len(const StreamSlice& s);
StreamSlice sub_slice(const StreamSlice& s, int64_t a, int64_t b);  // index + a, end - (b - 1)
std::string_view slice_view(const StreamSlice& s);                  // valid while the source lives
bool operator==(const StreamSlice& a, const StreamSlice& b);
bool operator==(const StreamSlice& a, std::string_view text);
uint64_t hash_slice(const StreamSlice& s);

struct SliceHash {
    using is_transparent = void;
    size_t operator()(const StreamSlice& s) const { return hash_slice(s); }
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct SliceEqual {
    using is_transparent = void;
    bool operator()(const StreamSlice& a, const StreamSlice& b) const { return a == b; }
    bool operator()(const StreamSlice& a, std::string_view b) const { return a == b; }
    bool operator()(std::string_view a, const StreamSlice& b) const { return b == a; }
};

// Backtracking.
RestorePoint checkpoint(const StreamSlice& s);
void restore(StreamSlice& s, const RestorePoint& cp);

// The value of a successful read, or a ParseError. A stream result's message
// starts with "Line N: ", N being the line of its fallback slice.
StreamSlice unwrap(const ReadResult<StreamSlice>& result);

template <class T>
T unwrap(const ReadResult<T>& result) {
    if (!result.error.empty()) throw ParseError(result.error);
    return result.value;
}

// The message unchanged; the stream only supplies the error's line.
ParseError newParseError(const StreamSlice& s, const std::string& message);

}  // namespace korvella

template <>
struct std::hash<korvella::StreamSlice> {
    size_t operator()(const korvella::StreamSlice& s) const { return korvella::hash_slice(s); }
};
