// settings_file: "settings.txt" in the save folder, the readable form of the
// progress store: one "key = value" line per set entry, in key order. Written
// whole through a temporary file; never holds the server token. When an existing
// file cannot be read, the store stops writing for the run so that the player's
// file is not replaced by defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/store/setting_keys.hpp"

namespace korvella {

inline constexpr const char* SETTINGS_FILE_NAME = "settings.txt";

// The save folder's settings file; empty while the save folder is unknown.
std::string settings_file_path();

// The file's text for the current store.
std::string progress_text();

// Writing: the whole file from the store. Failures are logged; the values stay in memory.
void save_progress();

// Reading, once at start-up. store_language picks the keyboard layout ("French"
// or standard) of the default component-menu hotkeys.
void load_progress(std::string_view store_language);

// Reading one line into the store; logs and skips a line it cannot read.
void load_progress_line(std::string_view line);

// One setting's value as a settings file's text holds it; nothing when no line sets it.
std::optional<std::string> find_setting_text(std::string_view text, SettingKey key);
// The language a save folder's settings file keeps, read before the store is loaded (the store platform
// answers with it); "" when the file, the line or its value is missing, or the file cannot be read.
std::string read_stored_language(const std::string& save_path);

// Whether writes are held back because the existing file could not be read.
bool settings_writes_blocked();
void reset_settings_file_state();  // for a fresh start-up and for tests

}  // namespace korvella
