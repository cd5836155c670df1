// store_platform: the local stand-in for the store platform the game is sold
// through. Its UI language is the language the player chose in the game, as the
// save folder's settings file keeps it. No account, no network. Safe before
// start-up: it only reads.
#pragma once

#include <string>

namespace korvella {

inline constexpr const char* STORE_DEFAULT_LANGUAGE = "English";

// The English name of the language stored in save_path's "settings.txt"; "English" when the file, the line
// or its value is missing, or the file cannot be read.
std::string steam_get_language(const std::string& save_path);

}  // namespace korvella
