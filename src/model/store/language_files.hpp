// language_files: the table of known languages, the reader of a language file
// (one text per entry number) and the lookup of single texts in any language,
// which reads that language's file on demand and keeps what it found.
// Only names from LANGUAGE_CODES ever become a file path.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/translations.hpp"

namespace korvella {

struct LanguageCode {
    std::string_view name{};      // English name: settings value and file name
    std::string_view code{};
    uint8_t number = 0;           // names the language in server requests
    std::string_view own_name{};  // in the language itself
    uint8_t percentage = 0;       // how much of the game is translated
};

inline constexpr size_t LANGUAGE_COUNT = 31;
extern const std::array<LanguageCode, LANGUAGE_COUNT> LANGUAGE_CODES;

// The per-language cache of single texts; only grows.
struct LanguageCache {
    std::string folder{};  // holds "<English name>.txt" files; ends in "/"
    std::map<std::pair<std::string, int64_t>, std::string> texts{};  // empty text: the language has none
    std::mutex mutex{};
};

// Known languages.
std::optional<LanguageCode> find_language(std::string_view name);

// Reading language files; a bad entry or a damaged file is logged, never raised.
TranslationEntries parse_language_file(std::string_view text);
// The file of a known language in folder; nothing for an unknown name.
std::optional<std::string> language_file_path(std::string_view language, const std::string& folder);
// A language's whole table: empty for English, an unknown name or a missing file;
// FileError when the file is there but cannot be read.
TranslationEntries read_language_entries(std::string_view language, const std::string& folder);
std::string default_translations_folder();  // in the game's data folder
// Every text of the game in English, in the translations folder, which the build writes: what the language list
// counts a language file's share against. Not a language's file, so starting in English never loads it.
inline constexpr const char* ENGLISH_TEXTS_FILE = "_english.txt";

// One text in any language, with placeholders filled; English when the language lacks it.
LanguageCache& all_language_translation_entries();
std::string translate(LanguageCache& cache, const std::string& language, int64_t id, std::string_view default_text,
                      const std::vector<Placeholder>& placeholders = {});
std::string translate(const std::string& language, int64_t id, std::string_view default_text,
                      const std::vector<Placeholder>& placeholders = {});

}  // namespace korvella
