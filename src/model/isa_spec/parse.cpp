/*
 * Implements the stream as an index and an end over a shared source string. Looking functions
 * leave the index alone and give NUL past end, while consuming ones advance it and, except take,
 * record a token. Reads of text go through source_char or slice_view, which turn a position
 * outside the source into a ParseError. Copies share one token list, so checkpoint notes its
 * length and restore cuts it back along with the position.
 */
#include "model/isa_spec/parse.hpp"

#include <algorithm>
#include <utility>

#include "model/core/added_texts.hpp"
#include "model/core/translations.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_LINE_PREFIX{3133722378976352410, "Line {num}: "};

const std::string& source_of(const StreamSlice& s) {
    KV_CHECK(s.source != nullptr, "stream without a source");
    return *s.source;
}

// Signed, so that it compares directly with positions, which may be negative.
int64_t source_size(const StreamSlice& s) { return static_cast<int64_t>(source_of(s).size()); }

// A position outside the text can come from positions that callers keep across
// edits of player text, so it is reported as a parse error, not a crash.
[[noreturn]] void position_fault(const StreamSlice& s) {
    throw newParseError(s, translate(TEXT_POSITION_OUT_OF_RANGE));
}

char source_char(const StreamSlice& s, int64_t pos) {
    if (pos < 0 || pos >= source_size(s)) position_fault(s);
    return source_of(s)[static_cast<size_t>(pos)];
}

// index + offset, or end when the sum passes end or does not fit.
int64_t position_after(const StreamSlice& s, int64_t offset) {
    // The sum is tested for overflow before it is used. With index 5 and end 8, an offset of 2
    // gives 7, and an offset of 9 gives 8.
    int64_t pos = 0;
    if (__builtin_add_overflow(s.index, offset, &pos) || pos > s.end) return s.end;
    return pos;
}

// Past the source nothing is read, unless the slice claims text there.
bool past_source(const StreamSlice& s) {
    if (s.index < source_size(s)) return false;
    // An index at or past the source end but still below end means the slice promises text that
    // does not exist, which is an error and not a normal end of input.
    if (s.index < s.end) position_fault(s);
    return true;
}

}  // namespace

StreamSlice new_stream_slice(std::string_view text, bool record_tokens) {
    StreamSlice s;
    // The text is copied, so the caller's view may end before the stream does.
    s.source = std::make_shared<const std::string>(text);
    if (record_tokens) s.tokens = std::make_shared<TokenList>();
    s.end = static_cast<int64_t>(text.size());
    return s;
}

std::string to_text(const StreamSlice& s) { return std::string(slice_view(s)); }

StreamSlice prepend(std::string_view text, const StreamSlice& s) {
    // Positions restart at 0 in the joined text and no longer fit the old source: with "ab" put
    // before a slice "cd", the c is at 2.
    std::string joined(text);
    joined += slice_view(s);
    return new_stream_slice(joined, false);
}

StreamSlice get_slice(const StreamSlice& s, int64_t start, int64_t stop) {
    // The copy keeps the source and the token list, so both slices record into the same list.
    StreamSlice slice = s;
    slice.index = start;
    slice.end = stop;
    return slice;
}

StreamSlice empty_slice(const StreamSlice& s) { return get_slice(s, s.index, s.index); }

StreamSlice from_line_start_to_here(const StreamSlice& s) {
    const std::string& source = source_of(s);
    StreamSlice line = empty_slice(s);
    // The scan steps back until the character before pos is a newline. In "ab\ncd" with index 4 it
    // stops at 3, and the result is "c". An index past the source starts from the source end.
    int64_t pos = std::min(s.index, source_size(s));
    while (pos > 0 && source[static_cast<size_t>(pos - 1)] != '\n') --pos;
    if (pos < line.index) line.index = pos;
    return line;
}

bool finished(const StreamSlice& s) {
    // Called only for its check; a stream without a source is refused although the answer does not
    // need the text.
    source_of(s);
    // The index can lie beyond end, since read, take and set_index do not stop there, so equality
    // would not be enough.
    return s.index >= s.end;
}

char peek(const StreamSlice& s) { return peek(s, 0); }

char peek(const StreamSlice& s, int64_t offset) {
    source_of(s);
    int64_t pos = 0;
    // Only the upper side is tested here. A negative position below end goes on to source_char and
    // raises a parse error, whereas at answers NUL for it.
    if (__builtin_add_overflow(s.index, offset, &pos) || pos >= s.end) return '\0';
    return source_char(s, pos);
}

bool contains(const StreamSlice& s, char c) { return slice_view(s).find(c) != std::string_view::npos; }

int64_t get_index(const StreamSlice& s) {
    source_of(s);
    return s.index;
}

void set_index(StreamSlice& s, int64_t index) {
    source_of(s);
    s.index = index;
}

int64_t get_line_number(const StreamSlice& s) {
    const std::string& source = source_of(s);
    int64_t stop = std::clamp<int64_t>(s.index, 0, source_size(s));
    return 1 + std::count(source.begin(), source.begin() + stop, '\n');
}

char read(StreamSlice& s, TokenKind k) {
    if (past_source(s)) return '\0';
    char c = source_char(s, s.index);
    ++s.index;
    // Comes after the index has moved, as in skip and matches, so the stream already stands behind
    // the consumed text when the token is added.
    add_token(s, k);
    return c;
}

bool take(StreamSlice& s, char c) {
    if (past_source(s) || source_char(s, s.index) != c) return false;
    ++s.index;
    return true;
}

void skip(StreamSlice& s, int64_t n, TokenKind k) {
    source_of(s);
    s.index = position_after(s, n);
    add_token(s, k);
}

bool matches(StreamSlice& s, std::string_view text, bool consume, TokenKind k) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Past end peek gives NUL, so a text that is longer than what remains fails here without a
        // length test. Nothing has been consumed at that point.
        if (peek(s, static_cast<int64_t>(i)) != text[i]) return false;
    }
    if (consume) {
        s.index += static_cast<int64_t>(text.size());
        add_token(s, k);
    }
    return true;
}

bool matches(StreamSlice& s, char c, bool consume, TokenKind k) {
    return matches(s, std::string_view(&c, 1), consume, k);
}

bool matches(StreamSlice& s, const CharSet& set, bool consume, TokenKind k) {
    if (!has_char(set, peek(s))) return false;
    if (consume) {
        ++s.index;
        add_token(s, k);
    }
    return true;
}

char at(const StreamSlice& s, int64_t i) {
    source_of(s);
    int64_t pos = 0;
    // Bounded by 0 and end but not by index, so i = -1 gives the character before the current one.
    if (__builtin_add_overflow(s.index, i, &pos) || pos < 0 || pos >= s.end) return '\0';
    return source_char(s, pos);
}

int64_t len(const StreamSlice& s) {
    source_of(s);
    // Negative when the index has passed end: index 7 with end 5 gives -2.
    return s.end - s.index;
}

StreamSlice sub_slice(const StreamSlice& s, int64_t a, int64_t b) {
    source_of(s);
    // With a window from 10 to 20, a = 1 and b = 2 give 11 to 19, and b = 1 keeps the end.
    return get_slice(s, s.index + a, s.end - (b - 1));
}

std::string_view slice_view(const StreamSlice& s) {
    const std::string& source = source_of(s);
    // These three tests make both casts below valid, since neither the start nor the length can be
    // negative. Everything that works on the slice's text relies on them.
    if (s.index < 0 || s.index > s.end || s.end > source_size(s)) position_fault(s);
    return std::string_view(source).substr(static_cast<size_t>(s.index), static_cast<size_t>(s.end - s.index));
}

bool operator==(const StreamSlice& a, const StreamSlice& b) {
    // The same window of the same source is equal without looking at the text, so this path makes
    // no range check.
    if (a.source == b.source && a.index == b.index && a.end == b.end) return true;
    return slice_view(a) == slice_view(b);
}

bool operator==(const StreamSlice& a, std::string_view text) { return slice_view(a) == text; }

// Must hash the same view in the same way as SliceHash does for plain text, or a lookup by
// string_view would miss a stored slice that is equal to it.
uint64_t hash_slice(const StreamSlice& s) { return std::hash<std::string_view>{}(slice_view(s)); }

RestorePoint checkpoint(const StreamSlice& s) {
    source_of(s);
    RestorePoint cp{s, 0, 0};
    // The copied stream only shares the list, so its length and the last finish have to be noted
    // separately to undo later changes.
    if (s.tokens) {
        cp.token_count = static_cast<int64_t>(s.tokens->size());
        if (!s.tokens->empty()) cp.last_token_finish = s.tokens->back().finish;
    }
    return cp;
}

void restore(StreamSlice& s, const RestorePoint& cp) {
    source_of(s);
    source_of(cp.s);
    // Compares the pointers and not the texts, because positions and tokens only have meaning
    // within one source.
    if (s.source != cp.s.source) throw newParseError(s, translate(TEXT_FOREIGN_RESTORE_POINT));
    const std::shared_ptr<TokenList>& tokens = cp.s.tokens;
    // resize would otherwise lengthen a list that has become shorter than at the checkpoint and
    // fill it with made-up tokens.
    if (tokens && static_cast<int64_t>(tokens->size()) < cp.token_count) {
        throw newParseError(s, translate(TEXT_DELETED_TOKENS));
    }
    s = cp.s;
    if (!tokens) return;
    tokens->resize(static_cast<size_t>(cp.token_count));
    // Cutting the list does not undo a change to the last token that stays, so its old finish is
    // written back.
    if (cp.token_count > 0) tokens->back().finish = cp.last_token_finish;
}

StreamSlice unwrap(const ReadResult<StreamSlice>& result) {
    if (result.error.empty()) return result.value;
    // The line comes from the fallback slice, so a failed result must still carry a source.
    int64_t line = get_line_number(result.value);
    std::string prefix = translate(TEXT_LINE_PREFIX, {{"num", std::to_string(line)}});
    throw ParseError(prefix + result.error, static_cast<int>(line));
}

ParseError newParseError(const StreamSlice& s, const std::string& message) {
    return ParseError(message, static_cast<int>(get_line_number(s)));
}

}  // namespace korvella
