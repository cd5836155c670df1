/*
 * Turns the in-memory progress store into lines of text and back, and keeps the server token in a
 * separate token store. At start-up load_progress takes the token first, then passes the file line
 * by line through split_line, find_setting_key and read_value, and last converts default hotkeys
 * and rewrites the file where needed. Writing runs the other way: progress_text calls value_text
 * for the set entries and save_progress replaces the file. A failed read sets writes_blocked,
 * which save_progress checks, so loading has to come before the first save.
 */
#include "model/store/settings_file.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "model/core/checked_math.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/text_files.hpp"
#include "model/store/text_values.hpp"
#include "model/store/token_store.hpp"

namespace korvella {

namespace {

constexpr std::string_view KEY_VALUE_SEPARATOR = " = ";
// Both layouts list the same 15 key positions, so one default serves either: position 0 is Q here
// and A in the French one. Keep their lengths equal, as hotkey_character checks a position against
// whichever layout it is given.
constexpr std::string_view STANDARD_HOTKEY_LAYOUT = "QWERTASDFGZXCVB";
constexpr std::string_view FRENCH_HOTKEY_LAYOUT = "AZERTQSDFGWXCVB";

bool writes_blocked = false;

bool is_trimmed_space(char c) { return (c >= 9 && c <= 13) || c == ' '; }

// Also takes off the carriage return that split_lines leaves on a line ending in "\r\n". The
// result is a view into the given text, not a copy.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_trimmed_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_trimmed_space(text.back())) text.remove_suffix(1);
    return text;
}

// A value must stay on its line.
std::string without_line_breaks(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c != '\n' && c != '\r') result.push_back(c);
    }
    return result;
}

// The key a`b becomes `a\`b`. The backslash keeps the inner quote from ending the key when
// read_string_to_int reads it back, and a backslash in the key is doubled for the same reason.
std::string quoted_table_key(std::string_view key) {
    std::string result = "`";
    for (char c : without_line_breaks(key)) {
        if (c == '\\' || c == '`') result.push_back('\\');
        result.push_back(c);
    }
    return result + "`";
}

std::string value_text(const ProgressData& entry) {
    std::string text;
    switch (entry.kind) {
    case pk_bool: return entry.b_val ? "true" : "false";
    case pk_int: return std::to_string(entry.i_val);
    case pk_string: return without_line_breaks(entry.s_val);
    case pk_int_to_int:
        for (const auto& [key, value] : entry.i2i_val) {
            text += (text.empty() ? "" : ", ") + std::to_string(key) + ":" + std::to_string(value);
        }
        return text;
    case pk_string_to_int:
        for (const auto& [key, value] : entry.s2i_val) {
            text += (text.empty() ? "" : ", ") + quoted_table_key(key) + ":" + std::to_string(value);
        }
        return text;
    }
    internal_fault("unknown progress kind");
}

void grow_number(int64_t& number, char digit) {
    // Appends one decimal digit: 6 followed by '5' gives 6 * 10 + 5 = 65. A number in the file can
    // be of any length, hence the checked arithmetic; load_progress_line catches OverflowError.
    number = checked_add(checked_mul(number, int64_t{10}), int64_t{digit - '0'});
}

// "7:65, 12:66"; signs and spaces are passed over.
void read_int_to_int(std::string_view piece, IntToIntList& list) {
    // In the example, the ':' after 7 appends the pair (7, 0) and the ',' after 65 fills in its
    // second number. 12 and 66 go the same way, with the end of the text in place of the comma.
    // Digits that meet a comma before the first ':' are dropped.
    int64_t number = 0;
    for (char c : piece) {
        if (is_digit(c)) {
            grow_number(number, c);
        } else if (c == ':') {
            list.emplace_back(number, 0);
            number = 0;
        } else if (c == ',' && !list.empty()) {
            list.back().second = number;
            number = 0;
        } else if (c == ',') {
            number = 0;
        }
    }
    if (!list.empty()) list.back().second = number;
}

// "`key`:3, `a\`b`:4"; a backslash in a key keeps the next character.
void read_string_to_int(std::string_view piece, StringToIntList& list) {
    // A backquote opens a pair with an empty key, and what follows goes into that key, digits and
    // commas included, until an unescaped backquote ends it. Outside a key, digits build the
    // value, which a comma or the end of the text stores; the ':' has no effect. The second pair
    // of the example gives the key a`b with the value 4.
    int64_t number = 0;
    bool in_key = false;
    bool escaped = false;
    for (char c : piece) {
        if (in_key) {
            if (escaped) {
                list.back().first.push_back(c);
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '`') {
                in_key = false;
            } else {
                list.back().first.push_back(c);
            }
        } else if (c == '`') {
            list.emplace_back("", 0);
            in_key = true;
            escaped = false;
        } else if (c == ',') {
            if (!list.empty()) list.back().second = number;
            number = 0;
        } else if (is_digit(c)) {
            grow_number(number, c);
        }
    }
    if (!list.empty()) list.back().second = number;
}

void read_value(ProgressData& entry, std::string_view piece) {
    switch (entry.kind) {
    // Only the exact text "true" counts: "True", "1" and an empty value read as false, without an
    // error.
    case pk_bool: entry.b_val = piece == "true"; return;
    case pk_int: entry.i_val = parse_decimal_int(piece); return;
    case pk_string: entry.s_val = std::string(piece); return;
    case pk_int_to_int: read_int_to_int(piece, entry.i2i_val); return;
    case pk_string_to_int: read_string_to_int(piece, entry.s2i_val); return;
    }
    internal_fault("unknown progress kind");
}

// The two pieces around the one " = " of a line; nothing for other lines.
std::optional<std::pair<std::string_view, std::string_view>> split_line(std::string_view line) {
    size_t first = line.find(KEY_VALUE_SEPARATOR);
    if (first == std::string_view::npos) return std::nullopt;
    size_t rest = first + KEY_VALUE_SEPARATOR.size();
    // The search resumes after the whole first match, so "a = = b" still splits, into "a" and "=
    // b", while "a = b = c" gives nothing.
    if (line.find(KEY_VALUE_SEPARATOR, rest) != std::string_view::npos) return std::nullopt;
    return std::pair{line.substr(0, first), line.substr(rest)};
}

int64_t hotkey_character(SettingKey key, int64_t position, std::string_view layout) {
    if (position >= 0 && position < static_cast<int64_t>(layout.size())) return layout[static_cast<size_t>(position)];
    // '0' - (-3) is '3', so -1 to -9 become '1' to '9'. The digit 0 needs -10, because position 0
    // is already the layout's first letter.
    if (position >= -9 && position <= -1) return '0' - position;
    if (position == -10) return '0';
    internal_fault("Invalid default hotkey " + std::to_string(position) + " for " + to_text(key));
}

// Keyboard positions of the built-in defaults become characters.
void convert_default_menu_hotkeys(std::string_view store_language) {
    std::string_view layout = store_language == "French" ? FRENCH_HOTKEY_LAYOUT : STANDARD_HOTKEY_LAYOUT;
    for (size_t key = FIRST_MENU_HOTKEY; key <= LAST_MENU_HOTKEY; ++key) {
        auto setting = static_cast<SettingKey>(key);
        ProgressData& entry = progress_values()[key];
        entry.i_val = hotkey_character(setting, setting_default(setting).i_val, layout);
        // Marking the entry as set makes progress_text write the character, so the next start
        // finds no negative number in the first hotkey and leaves the range alone.
        entry.value_set = true;
    }
}

void load_stored_token() {
    std::optional<std::string> token = active_token_store().load();
    if (!token) return;
    ProgressData& entry = progress_values()[setting_server_token];
    entry.s_val = *token;
    entry.value_set = true;
}

// A final line break starts no further line.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool is_token_line(std::string_view line) {
    std::optional<std::pair<std::string_view, std::string_view>> pieces = split_line(line);
    return pieces && find_setting_key(trim(pieces->first)) == setting_server_token;
}

// Nothing when no file is there; blocks writing when one is there but unreadable.
std::optional<std::string> read_settings_text(const std::string& path) {
    try {
        return read_text_file(path);
    } catch (const FileError& error) {
        log("Failed to read the settings file, keeping it untouched:", error.what());
        writes_blocked = true;
        return std::nullopt;
    }
}

}  // namespace

std::string settings_file_path() {
    if (global_save_base_path.empty()) return "";
    return global_save_base_path + "/" + SETTINGS_FILE_NAME;
}

std::string progress_text() {
    std::string text;
    for (size_t key = 0; key < SETTING_KEY_COUNT; ++key) {
        const ProgressData& entry = progress_values()[key];
        if (!entry.value_set || key == setting_server_token) continue;
        text += to_text(static_cast<SettingKey>(key)) + std::string(KEY_VALUE_SEPARATOR) + value_text(entry) + "\n";
    }
    return text;
}

void save_progress() {
    std::string path = settings_file_path();
    if (path.empty() || writes_blocked) return;
    try {
        write_file_atomically(path, progress_text());
    } catch (const FileError& error) {
        log("Failed to write the settings file:", error.what());
    }
}

void load_progress_line(std::string_view line) {
    std::optional<std::pair<std::string_view, std::string_view>> pieces = split_line(line);
    if (!pieces) return;
    std::string_view name = trim(pieces->first);
    std::string_view piece = trim(pieces->second);
    try {
        std::optional<SettingKey> key = find_setting_key(name);
        if (!key) throw ParseError("Invalid enum value: " + std::string(name));
        ProgressData& entry = progress_values()[*key];
        read_value(entry, piece);
        // Reached only when read_value did not throw, so a bad line does not mark an unset entry
        // as set.
        entry.value_set = true;
    } catch (const ParseError& error) {
        log(error.what());
    } catch (const OverflowError& error) {
        log(error.what());
    }
}

void load_progress(std::string_view store_language) {
    load_stored_token();
    // Comes before the early return below, so that a stored token is passed on even when there is
    // no settings file.
    share_server_token(progress_values()[setting_server_token].s_val);
    std::string path = settings_file_path();
    std::optional<std::string> text = path.empty() ? std::nullopt : read_settings_text(path);
    if (!text) return;
    std::vector<std::string_view> lines = split_lines(*text);
    for (std::string_view line : lines) load_progress_line(line);
    bool token_in_file = std::ranges::any_of(lines, is_token_line);
    if (token_in_file) {
        // The token reaches the token store before save_progress rewrites the file without it. In
        // the other order, a stop between the two steps would lose it.
        active_token_store().store(progress_values()[setting_server_token].s_val);
        share_server_token(progress_values()[setting_server_token].s_val);
    }
    if (progress_values()[FIRST_MENU_HOTKEY].i_val < 0) {
        convert_default_menu_hotkeys(store_language);
        save_progress();
    } else if (token_in_file) {
        save_progress();
    }
}

std::optional<std::string> find_setting_text(std::string_view text, SettingKey key) {
    std::optional<std::string> found{};
    for (std::string_view line : split_lines(text)) {
        std::optional<std::pair<std::string_view, std::string_view>> pieces = split_line(line);
        // A later line replaces an earlier one, as when the lines are loaded in turn. A line with
        // an empty value gives empty text, not nothing.
        if (pieces && find_setting_key(trim(pieces->first)) == key) found = std::string(trim(pieces->second));
    }
    return found;
}

// Unlike read_settings_text, a failed read here leaves writes_blocked unchanged.
std::string read_stored_language(const std::string& save_path) {
    std::optional<std::string> text{};
    try {
        text = read_text_file(save_path + "/" + SETTINGS_FILE_NAME);
    } catch (const FileError&) {
        // Loading the settings reports the unreadable file itself.
    }
    return text ? find_setting_text(*text, setting_language).value_or("") : "";
}

bool settings_writes_blocked() { return writes_blocked; }

// Clears only the flag; the values in the store stay as they are.
void reset_settings_file_state() { writes_blocked = false; }

}  // namespace korvella
