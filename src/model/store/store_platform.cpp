/*
 * Looks up the player's language in the text of the settings file and falls back to
 * STORE_DEFAULT_LANGUAGE, so a caller gets a usable name even when reading throws FileError.
 */
#include "model/store/store_platform.hpp"

#include <optional>

#include "model/files/save_monger/file_access.hpp"
#include "model/store/settings_file.hpp"
#include "model/store/text_files.hpp"

namespace korvella {

std::string steam_get_language(const std::string& save_path) {
    std::optional<std::string> text{};
    try {
        text = read_text_file(save_path + "/" + SETTINGS_FILE_NAME);
    } catch (const FileError&) {
        // Start-up reports the unreadable settings file itself.
    }
    std::optional<std::string> language = text ? find_setting_text(*text, setting_language) : std::nullopt;
    // A setting that is present but empty counts as missing.
    return language && !language->empty() ? *language : STORE_DEFAULT_LANGUAGE;
}

}  // namespace korvella
