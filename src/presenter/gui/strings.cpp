#include "strings.hpp"

#include <algorithm>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

constexpr std::string_view BLANKS = " \t\n\v\f\r";

bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
bool is_lead_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0xC0; }

// The longest prefix of at most `limit` bytes that ends between characters. A UTF-8 character has at most
// three continuation bytes after its lead byte; text that is not UTF-8 there is cut by bytes.
size_t whole_character_prefix(std::string_view text, size_t limit) {
    if (limit >= text.size() || !is_continuation_byte(text[limit])) return std::min(limit, text.size());
    size_t lead = limit;
    while (lead > 0 && limit - lead < 3 && is_continuation_byte(text[lead])) --lead;
    return is_lead_byte(text[lead]) ? lead : limit;
}

}  // namespace

std::string buffer_to_string(std::span<const char> buffer) {
    auto end = std::find(buffer.begin(), buffer.end(), '\0');
    return std::string(buffer.begin(), end);
}

std::string_view strip(std::string_view text) {
    size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

void copy_to_buffer(std::string_view text, std::span<char> buffer) {
    KV_CHECK(!buffer.empty(), "a text buffer holds at least its closing NUL");
    size_t n = whole_character_prefix(text, buffer.size() - 1);
    std::copy_n(text.begin(), n, buffer.begin());
    buffer[n] = '\0';
}

}  // namespace korvella
