/*
 * Scans content files for marks that pair an id with an English text, gathers them in one map, and
 * prints that map as a language file. The caller owns the map and passes it to each collecting
 * call, so a conflict between two files shows up as well as one inside a file. Being a std::map,
 * it also puts the entries in id order, whatever order the files were read in.
 */
#include "text_marks.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "model/core/translations.hpp"

namespace campaign_builder {

namespace {

constexpr std::string_view MARK_START = "(31337";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void collect_marks(std::string_view text, std::map<int64_t, std::string>& texts) {
    for (size_t at = text.find(MARK_START); at != std::string_view::npos; at = text.find(MARK_START, at + 1)) {
        // Starts just past the bracket, so the digits of MARK_START are read again as the first
        // digits of the id.
        size_t pos = at + 1;
        std::string digits{};
        while (pos < text.size() && (is_digit(text[pos]) || text[pos] == '_')) {
            // Underscores only group digits: "31337_0012" gives the id 313370012.
            if (text[pos] != '_') digits.push_back(text[pos]);
            ++pos;
        }
        // Text that departs from the mark's form here or below is passed over without an error,
        // and the search goes on one character later.
        if (pos >= text.size() || text[pos] != ',') continue;
        ++pos;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size() || text[pos] != '`') continue;
        std::string english{};
        for (++pos; pos < text.size() && text[pos] != '`'; ++pos) {
            // A backslash is dropped and the character after it taken as it stands, so an escaped
            // backtick does not end the text.
            if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
            english.push_back(text[pos]);
        }
        if (pos + 1 >= text.size() || text[pos + 1] != ')') continue;
        const int64_t id = std::stoll(digits);
        // emplace keeps the text already there, so repeating an id with the same text is allowed.
        const auto [known, added] = texts.emplace(id, english);
        if (!added && known->second != english) {
            throw std::runtime_error("text id " + digits + " stands for two texts: \"" + known->second + "\" and \"" +
                                     english + "\"");
        }
    }
}

void collect_folder_marks(const std::filesystem::path& folder, std::map<int64_t, std::string>& texts) {
    std::vector<std::filesystem::path> files{};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".data" || entry.path().extension() == ".png")
            continue;
        files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes it repeatable which text a
    // conflict reports first.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream stream(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        collect_marks(text, texts);
    }
}

std::string language_file(std::string_view heading, const std::map<int64_t, std::string>& texts) {
    std::string file = "# " + std::string(heading) + "\n";
    for (const auto& [id, english] : texts) {
        if (english.empty()) continue;  // nothing to translate
        const std::string entry = "$" + std::to_string(id - korvella::TEXT_ID_BASE);
        // A later line that starts as an entry, a section or a comment does would end the text there.
        const std::string text =
            korvella::replace_pairs(english, {{"\n$", "\n\\$"}, {"\n=", "\n\\="}, {"\n#", "\n\\#"}});
        // The skip above guarantees that front() has a character to read.
        const bool one_line = text.find('\n') == std::string::npos && text.front() != ' ';
        file += one_line ? entry + " " + text + "\n" : entry + "\n" + text + "\n";
    }
    return file;
}

std::string debug_language_file(const std::map<int64_t, std::string>& texts) {
    return language_file("Every text id of the campaign and the manual with its English text.", texts);
}

}  // namespace campaign_builder
