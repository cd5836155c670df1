// language_switch: the console's language command while the game runs. Finds
// the language file of a language the player names (a file name in any letter
// case, a known language's English name, code or number), stores the language
// in the settings and puts its texts in force from the next frame. A known
// language without a file gets an empty one, to be filled from the server.
// Main thread; errors of the file system reach the caller.
#pragma once

#include <string>

namespace korvella {

struct LanguageSwitchResult {
    std::string missing_path{};  // the file looked for in vain; nothing was changed then
    bool created = false;        // the file was made empty: switched, with no texts yet
    bool operator==(const LanguageSwitchResult&) const = default;
};

// In the translations folder beside the executable. Empty switches to English from the next start.
LanguageSwitchResult set_language(const std::string& language);
// The same in the given folder (ends in "/").
LanguageSwitchResult set_language(const std::string& language, const std::string& translations_folder);

// The load both start-up and the switch use: the whole file into the texts in force.
void load_language_file(const std::string& path);

}  // namespace korvella
