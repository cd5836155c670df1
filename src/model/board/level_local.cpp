/*
 * Reads and writes single entries of a text file by way of a map that holds its parsed contents.
 * get_level_local parses the file and looks one key up; store_level_local parses it, changes one
 * entry and replaces the file with the map's lines in key order. Because the write starts from the
 * parsed map, lines the parser ignores are gone after a store.
 */
#include "model/board/level_local.hpp"

#include <string_view>
#include <vector>

#include "model/board/board_files.hpp"
#include "model/core/model_state.hpp"

namespace korvella {

namespace {

constexpr std::string_view WHITESPACE = "\t\n\v\f\r ";

std::string_view strip(std::string_view text) {
    size_t first = text.find_first_not_of(WHITESPACE);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(WHITESPACE);
    return text.substr(first, last - first + 1);
}

// The parts point into text, so they must not outlive it. Text without the separator gives one
// part, the whole text.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts{};
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string local_file_path() { return global_save_schematic_path + LEVEL_LOCAL_FILE; }

std::map<std::string, std::string> read_local_settings(const std::string& path) {
    if (!is_file_at(path)) return {};
    ByteString bytes = read_whole_file(path);
    return parse_local_settings(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

std::map<std::string, std::string> parse_local_settings(const std::string& content) {
    std::map<std::string, std::string> settings{};
    for (std::string_view line : split(content, "\n")) {
        std::vector<std::string_view> parts = split(line, LEVEL_LOCAL_SEPARATOR);
        // "a = b = c" gives three parts and an empty line gives one, so both are skipped.
        if (parts.size() != 2) continue;
        settings[std::string(strip(parts[0]))] = std::string(strip(parts[1]));
    }
    return settings;
}

std::string get_level_local(const std::string& key) {
    std::map<std::string, std::string> settings = read_local_settings(local_file_path());
    auto found = settings.find(key);
    return found == settings.end() ? "" : found->second;
}

void store_level_local(const std::string& key, const std::string& value) {
    const std::string path = local_file_path();
    std::map<std::string, std::string> settings = read_local_settings(path);
    settings[key] = value;
    std::string content{};
    for (const auto& [stored_key, stored_value] : settings) {
        // The newline goes between entries and not after the last one, so two entries give one
        // newline.
        if (!content.empty()) content += "\n";
        content += stored_key + LEVEL_LOCAL_SEPARATOR + stored_value;
    }
    replace_file_bytes(path, ByteString(content.begin(), content.end()));
}

}  // namespace korvella
