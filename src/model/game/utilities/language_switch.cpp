#include "model/game/utilities/language_switch.hpp"

#include <filesystem>
#include <optional>
#include <set>

#include "model/core/translations.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/file_ops.hpp"
#include "model/store/language_files.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/text_files.hpp"
#include "model/store/unicode_text.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

constexpr std::string_view LANGUAGE_FILE_EXTENSION = ".txt";

// Regular files only (no links), in byte order so that of two names differing in letter case the same one
// is taken on every run. A missing folder holds no files.
std::optional<std::string> find_language_file(const std::string& folder, const std::string& file_name) {
    if (!fs::exists(folder)) return std::nullopt;
    std::set<std::string> names{};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.symlink_status().type() == fs::file_type::regular) names.insert(entry.path().filename().string());
    }
    for (const std::string& name : names) {
        if (equal_ignoring_case(name, file_name)) return name;
    }
    return std::nullopt;
}

// Table order; per language its English name, then its code, then its number.
std::optional<LanguageCode> find_known_language(const std::string& lowered) {
    for (const LanguageCode& language : LANGUAGE_CODES) {
        if (equal_ignoring_case(language.name, lowered) || equal_ignoring_case(language.code, lowered) ||
            std::to_string(language.number) == lowered) {
            return language;
        }
    }
    return std::nullopt;
}

std::string without_extension(const std::string& file_name) {
    return file_name.substr(0, file_name.size() - LANGUAGE_FILE_EXTENSION.size());
}

}  // namespace

void load_language_file(const std::string& path) {
    replace_translation_entries(parse_language_file(read_text_file(path).value_or("")));
}

LanguageSwitchResult set_language(const std::string& language) {
    return set_language(language, default_translations_folder());
}

LanguageSwitchResult set_language(const std::string& language, const std::string& translations_folder) {
    if (language.empty()) {
        set_progress_string(setting_language, "");
        return {};
    }
    const std::string lowered = fold_case(language);
    const std::string extension(LANGUAGE_FILE_EXTENSION);
    LanguageSwitchResult result{};
    std::optional<std::string> file = find_language_file(translations_folder, lowered + extension);
    if (!file) {
        std::optional<LanguageCode> known = find_known_language(lowered);
        if (!known) return {translations_folder + lowered + extension, false};
        // Typed as a code or number, the language may still have its file: it is loaded as it is.
        const std::string key(known->name);
        file = find_language_file(translations_folder, key + extension);
        if (!file) {
            make_folders(translations_folder);
            result.created = create_spec_file(translations_folder + key + extension, "");
            file = key + extension;
        }
    }
    set_progress_string(setting_language, without_extension(*file));
    load_language_file(translations_folder + *file);
    return result;
}

}  // namespace korvella
