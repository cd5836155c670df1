// level_records: the player's progress per level (`level_progress`) and its
// file "levels.txt" in the save folder: one line per level, the level id, its
// completion, its selected schematic and its score frontier. Writing makes the
// current form only and replaces the file whole through a temporary file;
// reading also takes the two older forms and skips what it cannot read, keeping
// a copy of a file with such lines. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/model_state.hpp"

namespace korvella {

inline constexpr const char* LEVEL_RECORDS_FILE = "levels.txt";
// The copy of a file with unreadable lines, beside it ("_1", "_2" ... when taken).
inline constexpr const char* LEVEL_RECORDS_BROKEN_COPY = "levels.txt_broken";
// The campaign map has progress of its own that is never written.
inline constexpr const char* MAP_LEVEL_ID = "main";

// Writing.
// The file's text: every entry but the map's, in id order.
std::string level_data_text(const std::map<std::string, LevelProgress>& progress);
// `level_progress` into the save folder's "levels.txt"; a failure is logged and the old file stays whole.
void save_level_data();

// Reading.
// An unsigned decimal below the largest 64-bit value: an optional "+", a digit, then digits with an
// underscore allowed after each digit; the empty text is 0.
std::optional<int64_t> parse_uint(std::string_view text);
// Fields between commas; double quotes toggle quoting (commas inside count as text) and are dropped.
std::vector<std::string> split_level_fields(std::string_view line);
// One line's level id and progress; nothing for a line of no known form.
std::optional<std::pair<std::string, LevelProgress>> parse_level_line(std::string_view line);
// Every readable line into progress; a later line of an id replaces an earlier one. Answers how many lines
// that are not blank could not be read.
size_t read_level_data(std::string_view text, std::map<std::string, LevelProgress>& progress);
// The save folder's "levels.txt" into `level_progress`; nothing when there is no file. FileError when it is
// there but cannot be read. A file with unreadable lines is first copied to LEVEL_RECORDS_BROKEN_COPY, logged.
void load_level_data();

}  // namespace korvella
