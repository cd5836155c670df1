/*
 * Turns free text into a path by fixed steps: trim the front, drop refused characters and unify
 * separators, remove dot components, then finish the end by the rules of the path kind. The order
 * matters, because splitting into components knows only "/", which backslashes become in the
 * second step. Joining and ancestry work purely on such text; only absolute_text asks the system,
 * for the current folder. is_sanitized makes its own checks instead of cleaning and comparing.
 */
#include "model/store/sanitized_path.hpp"

#include <array>
#include <filesystem>

#include "model/store/unicode_text.hpp"

namespace korvella {

namespace {

// Unescaped, the four characters `\\?\`. They must go before clean_characters runs: otherwise
// `\\?\C:\a` would not show its drive at index 1 and would end up as "/C/a".
constexpr std::string_view LONG_PATH_PREFIX = "\\\\?\\";

constexpr std::array<std::string_view, 22> RESERVED_DEVICE_NAMES = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

bool is_separator(char c) { return c == '/' || c == '\\'; }

// NUL is not refused here; trim_front cuts at it and has_refused_program_character tests for it
// separately. Bytes above 127 pass, so UTF-8 names survive.
bool is_refused(char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 1 && byte <= 31) return true;
    return std::string_view(":*?\"<>|").find(c) != std::string_view::npos;
}

// Cuts at a NUL, drops leading blanks and the long-path prefix.
std::string_view trim_front(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.starts_with(LONG_PATH_PREFIX)) text.remove_prefix(LONG_PATH_PREFIX.size());
    return text;
}

// Refused characters go, every run of separators becomes one "/".
std::string clean_characters(std::string_view text, bool allow_drive) {
    std::string result;
    size_t start = 0;
    // Copied ahead of the loop because ":" is refused there: `C:\a` gives "C:/a" with allow_drive
    // and "C/a" without.
    if (allow_drive && text.size() >= 2 && text[1] == ':') {
        result.append(text.substr(0, 2));
        start = 2;
    }
    for (char c : text.substr(start)) {
        if (is_refused(c)) continue;
        if (is_separator(c)) {
            // Looks at the result, not the input, so separators with only refused characters
            // between them also merge: "a/?/b" becomes "a/b".
            if (!result.empty() && result.back() == '/') continue;
            result.push_back('/');
            continue;
        }
        result.push_back(c);
    }
    return result;
}

// The inverse of split_names: an empty first part brings back a leading "/".
std::string join_names(const std::vector<std::string>& parts) {
    std::string result;
    for (size_t k = 0; k < parts.size(); ++k) result += (k == 0 ? "" : "/") + parts[k];
    return result;
}

// "." and ".." never lead anywhere; the last component is left to the trimming.
std::string drop_dot_components(const std::string& text) {
    std::vector<std::string> parts = split_names(text);
    std::vector<std::string> kept;
    for (size_t k = 0; k < parts.size(); ++k) {
        bool is_last = k + 1 == parts.size();
        // A ".." is dropped, not resolved, so "a/../b" becomes "a/b". A last ".." stays for
        // finish_end, which strips its dots and then sees a text ending in "/".
        if (!is_last && (parts[k] == "." || parts[k] == "..")) continue;
        kept.push_back(parts[k]);
    }
    return join_names(kept);
}

bool ends_with_extension(const std::string& text, std::string_view extension) {
    // Keeps the unsigned subtraction below from wrapping when the text is shorter than the
    // extension.
    if (text.size() < extension.size()) return false;
    return equal_ignoring_case(std::string_view(text).substr(text.size() - extension.size()), extension);
}

void finish_end(std::string& text, const PathKindInfo& kind) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    // A final "/" means that the file name is absent: "dir/" becomes "dir/new_program.asm" for a
    // program and "dir" for a folder.
    if (!text.empty() && text.back() == '/') {
        while (!text.empty() && text.back() == '/') text.pop_back();
        if (!kind.is_folder) text += "/" + std::string(kind.default_name);
        return;
    }
    // Letter case is ignored, so "x.ASM" stays as it is, while an empty program text becomes
    // ".asm".
    if (!kind.is_folder && !ends_with_extension(text, kind.extension)) text += kind.extension;
}

bool is_reserved_device_name(const std::string& text) {
    for (std::string_view name : RESERVED_DEVICE_NAMES) {
        if (equal_ignoring_case(text, name)) return true;
    }
    return false;
}

bool has_dot_component_before_last(std::string_view text) {
    std::vector<std::string> parts = split_names(std::string(text));
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
        if (parts[k] == "." || parts[k] == "..") return true;
    }
    return false;
}

bool has_refused_program_character(std::string_view text) {
    for (char c : text) {
        if (c == '\0' || c == '\\' || is_refused(c)) return true;
    }
    return text.find("//") != std::string_view::npos;
}

}  // namespace

// Keeps empty parts and returns at least one: "" gives one empty part, "/a" gives an empty part
// and "a".
std::vector<std::string> split_names(const std::string& value) {
    std::vector<std::string> parts{""};
    for (char c : value) {
        if (c == '/')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

std::string sanitize_text(std::string_view text, const PathKindInfo& kind, bool allow_drive) {
    std::string result = drop_dot_components(clean_characters(trim_front(text), allow_drive));
    finish_end(result, kind);
    // Here the whole folder text is compared, in any letter case; "con" yields an empty folder,
    // which callers have to expect.
    if (kind.is_folder && is_reserved_device_name(result)) return "";
    return result;
}

std::string absolute_text(const std::string& value) {
    if (value.starts_with('/')) return value;
    std::string current = std::filesystem::current_path().string();
    if (value.empty()) return current;
    // A current folder of "/" already ends in the separator, so none is added.
    return current + (current.ends_with('/') ? "" : "/") + value;
}

std::string join_below(const std::string& folder, const std::string& path) {
    std::vector<std::string> kept;
    for (const std::string& part : split_names(path)) {
        // Dropping empty parts is what removes a leading "/": "saves" joined with "/../x//y" gives
        // "saves/x/y".
        if (!part.empty() && part != "." && part != "..") kept.push_back(part);
    }
    std::string below = join_names(kept);
    if (folder.empty()) return below;
    if (below.empty()) return folder;
    return folder + "/" + below;
}

bool is_parent_or_above_text(const std::string& folder, const std::string& path) {
    // Requiring "/" right after the folder's length keeps "ab" from counting as above "abc/x"; the
    // size test comes first so that the index is valid.
    if (path.size() <= folder.size() || path[folder.size()] != '/') return false;
    return equal_ignoring_case(std::string_view(path).substr(0, folder.size()), folder);
}

SanitizedFolder as_sanitized_folder_name(std::string_view text, bool allow_drive) {
    return SanitizedFolder{sanitize_text(text, path_kind_info<SanitizedFolder>(), allow_drive)};
}

CircuitPath as_circuit_path(std::string_view text) { return sanitize<CircuitPath>(text); }

// Stores the text unchanged, with none of the cleaning steps.
SanitizedFolder as_sanitized_folder_name_unsafe(std::string_view text) { return SanitizedFolder{std::string(text)}; }

bool is_sanitized(std::string_view text) {
    size_t skip = 0;
    if (text.starts_with("\\\\")) {
        // Steps over a four-character prefix, and over the drive too when ":" is at index 5, since
        // that colon would be refused below.
        skip = 4;
        if (text.size() > 5 && text[5] == ':') skip += 2;
    }
    // substr throws when its start lies past the end, as it would for two backslashes and one more
    // character.
    if (text.size() < skip) return false;
    std::string_view rest = text.substr(skip);
    if (rest.empty() || rest.back() == '/' || rest.back() == '.' || rest.back() == ' ' || rest.front() == ' ') {
        return false;
    }
    if (has_refused_program_character(rest) || has_dot_component_before_last(rest)) return false;
    // Four characters are enough, so ".asm" alone passes, matching what sanitize_text makes of an
    // empty program name.
    return rest.size() >= 4 && ends_with_extension(std::string(rest), ".asm");
}

}  // namespace korvella
