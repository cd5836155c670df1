/*
 * Reads language files into tables of text by entry number and answers lookups of single texts
 * through a cache. parse_language_file normalises the line ends, then calls step until the text is
 * used up; the step functions share one LanguageParse, and each call moves pos forward or changes
 * the state, so the loop ends. translate asks the cache first and on a miss reads the language's
 * file, with the mutex held only around the map and not during the read.
 */
#include "model/store/language_files.hpp"

#include <charconv>

#include "model/core/checked_math.hpp"
#include "model/core/globals.hpp"
#include "model/store/text_files.hpp"

namespace korvella {

// The rows are not in order of number and 28 is not used, so a number is no index: German has 1
// but stands fourth.
const std::array<LanguageCode, LANGUAGE_COUNT> LANGUAGE_CODES = {{
    {"English", "en", 0, "English", 100},       {"Chinese (Simplified)", "cn", 2, "简体中文", 99},
    {"French", "fr", 4, "Français", 99},        {"German", "de", 1, "Deutsch", 95},
    {"Russian", "ru", 8, "Русский", 94},        {"Polish", "pl", 24, "Polski", 80},
    {"Japanese", "ja", 9, "日本語", 8},         {"Spanish-Latin America", "la", 27, "Español-Latinoamérica", 8},
    {"Vietnamese", "vi", 31, "Tiếng Việt", 26}, {"Ukrainian", "uk", 15, "Українська", 7},
    {"Spanish-Spain", "es", 3, "Español", 5},   {"Hungarian", "hu", 12, "Magyar", 3},
    {"Swedish", "sv", 17, "Svenska", 3},        {"Portuguese", "pt", 7, "Português", 2},
    {"Czech", "cs", 14, "Český jazyk", 1},      {"Hindi", "hi", 5, "हिंदी", 0},
    {"Arabic", "ar", 6, "العربية", 0},          {"Korean", "ko", 10, "한국어", 0},
    {"Greek", "el", 11, "Ελληνικά", 0},         {"Chinese (Traditional)", "tw", 13, "繁體中文", 0},
    {"Dutch", "nl", 16, "Nederlands", 0},       {"Lithuanian", "lt", 18, "Lietuvių", 0},
    {"Croatian", "hr", 19, "Hrvatski", 0},      {"Bulgarian", "bg", 20, "български език", 0},
    {"Finnish", "fi", 21, "Suomi", 0},          {"Italian", "it", 22, "Italiano", 0},
    {"Norwegian", "no", 23, "Norsk", 0},        {"Portuguese-Brazil", "br", 25, "Português-Brasil", 0},
    {"Romanian", "ro", 26, "Română", 0},        {"Thai", "th", 29, "ภาษาไทย", 0},
    {"Turkish", "tr", 30, "Türkçe", 0},
}};

namespace {

enum LanguageParseState : uint8_t {
    lps_between_entries,
    lps_reading_key,
    lps_after_key,
    lps_single_line_value,
    lps_multi_line_value,
};

// Both current_key and current_value are empty between entries; the end check of
// parse_language_file relies on that.
struct LanguageParse {
    std::string text{};
    size_t pos = 0;
    LanguageParseState state = lps_between_entries;
    std::string current_key{};
    std::string current_value{};
    std::string last_valid_key{};
    TranslationEntries entries{};
};

// A line break followed by "$", "=" or "#" ends a multi-line text, so a text line that starts with
// one of them carries a backslash in the file. It is taken off in add_entry, after the text has
// been cut into entries.
const std::vector<std::pair<std::string, std::string>> ENTRY_ESCAPES = {
    {"\n\\$", "\n$"},
    {"\n\\=", "\n="},
    {"\n\\#", "\n#"},
    {"[nbsp]", "\xC2\xA0"},
};

// The steps below look for "\n" alone, so a pair "\r\n" and a lone "\r" each become one line
// break.
std::string normalize_line_ends(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r') {
            text.push_back(raw[i]);
            continue;
        }
        text.push_back('\n');
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    }
    return text;
}

// Two or three characters looked at from pos; missing ones never match.
bool has_at(const LanguageParse& p, size_t pos, char c) { return pos < p.text.size() && p.text[pos] == c; }

bool is_entry_start(char c) { return c == '$' || c == '=' || c == '#'; }

// The whole string must be a number that fits 64 bits: "0012" gives 12, an empty key gives
// nothing.
std::optional<int64_t> parse_entry_number(const std::string& digits) {
    int64_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

// Stores the entry just read, if its key is a number, and starts the next one.
void add_entry(LanguageParse& p) {
    // Entry "0" is dropped without a log line.
    if (p.current_key != "0") {
        std::optional<int64_t> number = parse_entry_number(p.current_key);
        if (!number) {
            log("Invalid translation entry key: " + p.current_key);
            if (!p.last_valid_key.empty()) log("Last valid key: " + p.last_valid_key);
        } else {
            // A number that occurs twice keeps its later text.
            p.entries[*number] = replace_pairs(p.current_value, ENTRY_ESCAPES);
            p.last_valid_key = p.current_key;
        }
    }
    p.current_key.clear();
    p.current_value.clear();
}

std::string resolve_newline_sequences(std::string_view value) { return replace_pairs(value, {{"\\n", "\n"}}); }

void finish_multi_line_value(LanguageParse& p) {
    // Written "\n" sequences are resolved before the trimming, so those at the end go too,
    // together with blank lines before the next entry.
    std::string value = resolve_newline_sequences(p.current_value);
    while (!value.empty() && value.back() == '\n') value.pop_back();
    p.current_value = std::move(value);
    add_entry(p);
}

// "=== name ===": the name ends at the first character followed by "=".
void skip_section_header(LanguageParse& p) {
    // Steps over "===" and the character after it. For "=== A ===" the search starts at offset 4
    // and stops at 5, whose next character is "=", and 5 + 4 = 9 is just past the header.
    size_t pos = p.pos + 4;
    while (pos < p.text.size() && !has_at(p, pos + 1, '=')) ++pos;
    p.pos = std::min(pos + 4, p.text.size());
}

void step_between_entries(LanguageParse& p) {
    char c = p.text[p.pos];
    if (c == '=') {
        if (has_at(p, p.pos + 1, '=') && has_at(p, p.pos + 2, '=')) {
            skip_section_header(p);
            return;
        }
        // Fewer than three "=" skip everything up to the next "$", whereas "#" skips only its own
        // line.
        size_t next = p.text.find('$', p.pos);
        p.pos = next == std::string::npos ? p.text.size() : next;
    } else if (c == '#') {
        size_t next = p.text.find('\n', p.pos);
        p.pos = next == std::string::npos ? p.text.size() : next;
    } else if (c == '$') {
        ++p.pos;
        p.state = lps_reading_key;
    } else {
        ++p.pos;
    }
}

void step_reading_key(LanguageParse& p) {
    size_t start = p.pos;
    size_t pos = start;
    while (pos < p.text.size() && p.text[pos] >= '0' && p.text[pos] <= '9') ++pos;
    p.pos = pos;
    // current_key is still empty here, so the entries read before are kept.
    if (pos == p.text.size()) return;  // digits that run to the end are not a key
    p.current_key = p.text.substr(start, pos - start);
    if (has_at(p, p.pos, '*')) ++p.pos;
    p.state = lps_after_key;
}

// Spaces only: a tab after the number belongs to the text.
void step_after_key(LanguageParse& p) {
    while (has_at(p, p.pos, ' ')) ++p.pos;
    // The key is left without a text, as with "$12 " at the end of the file, and
    // parse_language_file then returns an empty table.
    if (p.pos == p.text.size()) return;
    if (p.text[p.pos] == '\n') {
        ++p.pos;
        p.state = lps_multi_line_value;
    } else {
        p.state = lps_single_line_value;
    }
}

void step_single_line_value(LanguageParse& p) {
    size_t end = p.text.find('\n', p.pos);
    if (end == std::string::npos) end = p.text.size();
    p.current_value.append(p.text, p.pos, end - p.pos);
    p.pos = end;
    if (end == p.text.size()) return;  // the end of the text decides
    p.current_value = resolve_newline_sequences(p.current_value);
    add_entry(p);
    p.state = lps_between_entries;
}

void step_multi_line_value(LanguageParse& p) {
    // After "$7" the lines "A", "", "B" and "$8" give the text "A\n\nB": only the line break
    // before "$8" ends it. That break is not part of the text, and stepping over it leaves "$" for
    // step_between_entries.
    if (p.text[p.pos] == '\n' && p.pos + 1 < p.text.size() && is_entry_start(p.text[p.pos + 1])) {
        finish_multi_line_value(p);
        ++p.pos;
        p.state = lps_between_entries;
        return;
    }
    p.current_value.push_back(p.text[p.pos++]);
}

void step(LanguageParse& p) {
    switch (p.state) {
    case lps_between_entries: return step_between_entries(p);
    case lps_reading_key: return step_reading_key(p);
    case lps_after_key: return step_after_key(p);
    case lps_single_line_value: return step_single_line_value(p);
    case lps_multi_line_value: return step_multi_line_value(p);
    }
    internal_fault("unknown language file state");
}

// Nothing means never looked up; an empty text means looked up and not found.
std::optional<std::string> cached_text(LanguageCache& cache, const std::pair<std::string, int64_t>& key) {
    std::lock_guard lock(cache.mutex);
    auto found = cache.texts.find(key);
    if (found == cache.texts.end()) return std::nullopt;
    return found->second;
}

// Empty for an unknown name or a missing file.
TranslationEntries read_known_language_file(std::string_view language, const std::string& folder) {
    std::optional<std::string> path = language_file_path(language, folder);
    std::optional<std::string> text = path ? read_text_file(*path) : std::nullopt;
    return text ? parse_language_file(*text) : TranslationEntries{};
}

// Reads the whole file for one text; the rest of the table is not kept.
std::string load_single_text(LanguageCache& cache, const std::string& language, int64_t entry) {
    TranslationEntries entries = read_known_language_file(language, cache.folder);
    auto found = entries.find(entry);
    return found == entries.end() ? "" : found->second;
}

}  // namespace

std::optional<LanguageCode> find_language(std::string_view name) {
    for (const LanguageCode& language : LANGUAGE_CODES) {
        if (language.name == name) return language;
    }
    return std::nullopt;
}

TranslationEntries parse_language_file(std::string_view text) {
    LanguageParse p{normalize_line_ends(text)};
    while (p.pos < p.text.size()) step(p);
    if (p.current_key.empty() && p.current_value.empty()) return std::move(p.entries);
    // A key without a text, or a text without a key, means the last entry is broken, and the
    // entries read so far are dropped with it.
    if (p.current_key.empty() || p.current_value.empty()) {
        log("Translation file is corrupted");
        return {};
    }
    // The file ended inside an entry. This also finishes a single-line text that has no line break
    // after it.
    finish_multi_line_value(p);
    return std::move(p.entries);
}

std::optional<std::string> language_file_path(std::string_view language, const std::string& folder) {
    std::optional<LanguageCode> known = find_language(language);
    if (!known) return std::nullopt;
    return folder + std::string(known->name) + ".txt";
}

TranslationEntries read_language_entries(std::string_view language, const std::string& folder) {
    // English is in LANGUAGE_CODES, so without this test its file would be looked for.
    if (language.empty() || language == "English") return {};
    return read_known_language_file(language, folder);
}

std::string default_translations_folder() { return get_game_folders().data + "translations/"; }

LanguageCache& all_language_translation_entries() {
    // Built on the first call, so the game folders must be set before it; later changes to them do
    // not reach the cache.
    static LanguageCache cache{default_translations_folder()};
    return cache;
}

std::string translate(LanguageCache& cache, const std::string& language, int64_t id, std::string_view default_text,
                      const std::vector<Placeholder>& placeholders) {
    std::pair<std::string, int64_t> key{language, checked_sub(id, TEXT_ID_BASE)};
    std::optional<std::string> text = cached_text(cache, key);
    if (!text) {
        text = load_single_text(cache, language, key.second);
        std::lock_guard lock(cache.mutex);
        // Two threads may both have missed and read the file; emplace keeps the text stored first.
        // An empty text is stored as well, so a missing one costs no second read.
        cache.texts.emplace(key, *text);
    }
    // File texts had "[nbsp]" replaced in add_entry, so only the default text goes through
    // replace_nbsp.
    return fill_placeholders(text->empty() ? replace_nbsp(default_text) : *text, placeholders);
}

std::string translate(const std::string& language, int64_t id, std::string_view default_text,
                      const std::vector<Placeholder>& placeholders) {
    return translate(all_language_translation_entries(), language, id, default_text, placeholders);
}

}  // namespace korvella
