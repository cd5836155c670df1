/*
 * Converts by finding the closing NUL or writing it.
 */
#include "strings.hpp"

#include <algorithm>

#include "model/core/errors.hpp"

namespace korvella {

std::string buffer_to_string(std::span<const char> buffer) {
    auto end = std::find(buffer.begin(), buffer.end(), '\0');
    return std::string(buffer.begin(), end);
}

void copy_to_buffer(std::string_view text, std::span<char> buffer) {
    KV_CHECK(!buffer.empty(), "a text buffer holds at least its closing NUL");
    // One byte is reserved for the NUL, so 8 bytes hold at most 7 of text.
    size_t n = std::min(buffer.size() - 1, text.size());
    std::copy_n(text.begin(), n, buffer.begin());
    buffer[n] = '\0';
}

}  // namespace korvella
