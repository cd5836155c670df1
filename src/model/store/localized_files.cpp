/*
 * Replaces each well-formed translation mark in a text by what translate gives for its id and
 * English wording. preprocess_translation finds the marks and lets read_mark take them apart; a
 * malformed one is logged and stays in the text. read_localized_file does the same for a whole
 * file.
 */
#include "model/store/localized_files.hpp"

#include <cstdint>

#include "model/core/globals.hpp"
#include "model/core/translations.hpp"
#include "model/store/text_files.hpp"
#include "model/store/text_values.hpp"

namespace korvella {

namespace {

// Both constants hold the same digits and must change together: reading starts after the text of
// MARK_START, so the first digits of the id come from MARK_ID_PREFIX.
constexpr std::string_view MARK_START = "(31337";
constexpr int64_t MARK_ID_PREFIX = 31337;

struct Mark {
    int64_t id = 0;
    std::string english{};
    size_t length = 0;  // characters of the text that the mark covers
};

struct MarkRead {
    std::optional<Mark> mark{};
    const char* problem = "";  // why there is no mark
};

// Digits and "_" after the separator; nothing when the id leaves 64 bits.
std::optional<int64_t> read_mark_id(std::string_view text, size_t& pos) {
    // In "(31337_12" the "_" is the separator, and the id grows from 31337 to 313371 and then
    // 3133712.
    int64_t id = MARK_ID_PREFIX;
    bool overflow = false;
    for (; pos < text.size() && (is_digit(text[pos]) || text[pos] == '_'); ++pos) {
        if (text[pos] == '_') continue;
        overflow = overflow || __builtin_mul_overflow(id, 10, &id) || __builtin_add_overflow(id, text[pos] - '0', &id);
    }
    if (overflow) return std::nullopt;
    return id;
}

size_t find_closing_backtick(std::string_view text, size_t open) {
    for (size_t pos = open + 1; pos < text.size(); ++pos) {
        // pos - 1 is at least open, so this stays inside the text, and an empty wording closes at
        // once.
        if (text[pos] == '`' && text[pos - 1] != '\\') return pos;
    }
    return std::string_view::npos;
}

std::string unescape_backticks(std::string_view wording) {
    std::string result;
    result.reserve(wording.size());
    for (size_t pos = 0; pos < wording.size(); ++pos) {
        // Only a backslash right before a backtick goes; others, as in "\n", stay in the wording.
        if (wording[pos] == '\\' && pos + 1 < wording.size() && wording[pos + 1] == '`') continue;
        result.push_back(wording[pos]);
    }
    return result;
}

// Reads the mark that starts at the beginning of text ("(31337" there).
MarkRead read_mark(std::string_view text) {
    size_t pos = MARK_START.size() + 1;  // the separator is stepped over unseen
    // A text that ends at "(31337" has no separator, so pos would lie past its end.
    if (pos > text.size()) return {{}, "Malformed translation entry, missing opening backtick"};
    std::optional<int64_t> id = read_mark_id(text, pos);
    if (!id) return {{}, "Malformed translation entry, text id out of range"};
    size_t open = text.find('`', pos);
    if (open == std::string_view::npos) return {{}, "Malformed translation entry, missing opening backtick"};
    size_t close = find_closing_backtick(text, open);
    if (close == std::string_view::npos) return {{}, "Malformed translation entry, missing closing backtick"};
    if (close + 1 >= text.size() || text[close + 1] != ')') {
        return {{}, "Malformed translation entry, missing closing parenthesis"};
    }
    // close + 2 takes in the closing backtick and the parenthesis, so the caller drops exactly the
    // mark.
    return {Mark{*id, unescape_backticks(text.substr(open + 1, close - open - 1)), close + 2}, ""};
}

// Keeps the text's own escapes (a reader may resolve "\n") but escapes every bare
// backtick and a final lone backslash, so the closing backtick really closes.
std::string quote_in_backticks(std::string_view text) {
    std::string result = "`";
    for (size_t pos = 0; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '\\') {
            // The character after a backslash is copied with it, so a backtick that is already
            // escaped is not escaped twice.
            result.push_back('\\');
            if (pos + 1 == text.size()) result.push_back('\\');
            else result.push_back(text[++pos]);
        } else if (c == '`') {
            result.append("\\`");
        } else {
            result.push_back(c);
        }
    }
    result.push_back('`');
    return result;
}

}  // namespace

std::string preprocess_translation(std::string_view text, bool wrap_in_backticks) {
    std::string result;
    result.reserve(text.size());
    // The view shrinks from the front and translated wording goes straight to result, so a mark
    // inside a translation is not replaced.
    for (size_t found = text.find(MARK_START); found != std::string_view::npos; found = text.find(MARK_START)) {
        result.append(text.substr(0, found));
        text.remove_prefix(found);
        MarkRead read = read_mark(text);
        if (!read.mark) {
            log(read.problem);
            // Only the start is copied and dropped: the rest follows as plain text, later marks
            // are still found, and the loop cannot meet the same start again.
            result.append(MARK_START);
            text.remove_prefix(MARK_START.size());
            continue;
        }
        std::string translated = translate(read.mark->id, read.mark->english);
        result.append(wrap_in_backticks ? quote_in_backticks(translated) : translated);
        text.remove_prefix(read.mark->length);
    }
    result.append(text);
    return result;
}

std::optional<std::string> read_localized_file(const std::string& folder, const std::string& file_name,
                                               bool wrap_in_backticks) {
    std::optional<std::string> text = read_text_file(folder + "/" + file_name);
    if (!text) return std::nullopt;
    return preprocess_translation(*text, wrap_in_backticks);
}

}  // namespace korvella
