/*
 * Scans C++ source as plain text for ids followed by a comma and string literals, and adds each id
 * with its joined text to the caller's map. The folder scan feeds one file after another into the
 * same map. Since the first text of an id wins, the order of the files decides between duplicates.
 * Nothing is parsed beyond this pattern, so comments are searched like code.
 */
#include "code_texts.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace campaign_builder {

namespace {

// An id has exactly 19 digits; with this start its value stays below the int64_t limit of about
// 9.22e18, so stoll cannot overflow.
constexpr std::string_view ID_START = "31337";
constexpr size_t ID_DIGITS = 19;

bool is_id_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t skip_spaces(std::string_view text, size_t pos) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    return pos;
}

char unescaped(char c) {
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return '\0';
    default: return c;  // \" \' \\ and \?
    }
}

// A literal at pos: its text and the position after it; nothing when none starts there. "\x" escapes give
// their byte (two digits at most, as the sources write them).
std::optional<std::pair<std::string, size_t>> read_literal(std::string_view text, size_t pos) {
    // The closing mark repeats the delimiter: R"--(a)b)--" ends only at )--" and gives a)b.
    // Backslashes inside stay as they are.
    if (text.substr(pos, 2) == "R\"") {
        const size_t open = text.find('(', pos + 2);
        if (open == std::string_view::npos) return std::nullopt;
        const std::string close = ")" + std::string(text.substr(pos + 2, open - pos - 2)) + "\"";
        const size_t end = text.find(close, open + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return std::pair{std::string(text.substr(open + 1, end - open - 1)), end + close.size()};
    }
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    std::string literal{};
    for (++pos; pos < text.size() && text[pos] != '"'; ++pos) {
        // Taking the next character along with the backslash keeps an escaped quote from ending
        // the literal.
        if (text[pos] == '\\' && pos + 1 < text.size()) {
            ++pos;
            if (text[pos] == 'x') {
                size_t end = pos + 1;
                // Stops after two digits: \x41B gives A and then an ordinary B.
                while (end < text.size() && end < pos + 3 && std::isxdigit(static_cast<unsigned char>(text[end]))) {
                    ++end;
                }
                const std::string digits(text.substr(pos + 1, end - pos - 1));
                literal.push_back(digits.empty() ? 'x' : static_cast<char>(std::stoi(digits, nullptr, 16)));
                // The loop's own increment then lands on the first character after the digits.
                pos = end - 1;
                continue;
            }
            literal.push_back(unescaped(text[pos]));
            continue;
        }
        literal.push_back(text[pos]);
    }
    // The source ended before a closing quote, so this is no literal.
    if (pos >= text.size()) return std::nullopt;
    return std::pair{literal, pos + 1};
}

}  // namespace

void collect_code_texts(std::string_view source, std::map<int64_t, std::string>& texts) {
    for (size_t at = source.find(ID_START); at != std::string_view::npos; at = source.find(ID_START, at + 1)) {
        // The match lies inside a longer number, or is a second 31337 within an id already seen.
        if (at > 0 && is_id_digit(source[at - 1])) continue;
        size_t pos = at;
        while (pos < source.size() && is_id_digit(source[pos])) ++pos;
        if (pos - at != ID_DIGITS) continue;
        const int64_t id = std::stoll(std::string(source.substr(at, ID_DIGITS)));
        pos = skip_spaces(source, pos);
        // Only blanks may stand between the id and the comma; an id with a suffix such as LL is
        // passed over.
        if (pos >= source.size() || source[pos] != ',') continue;
        // Adjacent literals are one text.
        std::optional<std::string> text{};
        pos = skip_spaces(source, pos + 1);
        while (std::optional<std::pair<std::string, size_t>> literal = read_literal(source, pos)) {
            // The first literal sets the text even when it is empty, so an id with "" is
            // collected, while one with no literal after the comma is not.
            text = text.value_or("") + literal->first;
            pos = skip_spaces(source, literal->second);
        }
        if (text) texts.emplace(id, *text);
    }
}

void collect_folder_code_texts(const std::filesystem::path& folder, std::map<int64_t, std::string>& texts) {
    std::vector<std::filesystem::path> files{};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::filesystem::path extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".hpp" || extension == ".cpp")) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the same file win a duplicate id on
    // every run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream stream(file, std::ios::binary);
        const std::string source{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        collect_code_texts(source, texts);
    }
}

}  // namespace campaign_builder
