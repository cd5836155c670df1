// strings: text in and out of the fixed-size, NUL-terminated byte buffers that the GUI's text-input widgets
// edit in place. A buffer's text is its bytes before the first NUL, or all of them when it holds none.
// Text is UTF-8; a text too long for its buffer is cut before the character that does not fit whole.
// The buffers belong to the callers.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace korvella {

std::string buffer_to_string(std::span<const char> buffer);

// The text without the blanks (space, tab, line feed, vertical tab, form feed, carriage return) at its ends.
std::string_view strip(std::string_view text);

// Writes as much of text as fits before a closing NUL, never part of a character, and leaves the bytes
// after that NUL as they were. A buffer of no bytes is a caller's mistake: InternalError.
void copy_to_buffer(std::string_view text, std::span<char> buffer);

// The buffer of one GUI text field: N bytes, all NUL when empty. The GUI gets data() and capacity() and
// writes into it; so the buffer keeps its capacity for its whole life.
template <size_t N>
struct TextBuffer {
    static_assert(N > 0, "a text buffer holds at least its closing NUL");
    std::array<char, N> bytes{};
    char* data() { return bytes.data(); }
    const char* data() const { return bytes.data(); }
    static constexpr size_t capacity() { return N; }
    bool operator==(const TextBuffer&) const = default;
};

template <size_t N>
std::string text_of(const TextBuffer<N>& buffer) {
    return buffer_to_string(buffer.bytes);
}

// Replaces the whole content: the text (cut as copy_to_buffer does), then NULs to the end.
template <size_t N>
void set_text(TextBuffer<N>& buffer, std::string_view text) {
    buffer.bytes.fill('\0');
    copy_to_buffer(text, buffer.bytes);
}

template <size_t N>
TextBuffer<N> make_text_buffer(std::string_view text) {
    TextBuffer<N> buffer{};
    set_text(buffer, text);
    return buffer;
}

}  // namespace korvella
