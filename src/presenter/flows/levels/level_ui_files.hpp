// level_ui_files: a level's own UI panels as files of its folder ("ui.txt", "hint_" n ".txt",
// "hint_solution.txt", with the hint circuits "hint_" n ".data" and "hint_solution.data" that make pages
// too), for the level designer's editor in developer mode: re-reading them into the campaign's level record,
// reading and writing one file's raw text, and adding or deleting a hint page with the numbered page files
// renamed so the numbering stays without gaps. Files are written through a temporary file and a rename; a
// rename that fails leaves the record as the files say. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/board/game_state.hpp"

namespace korvella {

// False, with nothing changed, for a level the campaign lacks. A faulty file gives an empty page.
bool reload_level_ui(const ModelContext& model_ctx, const std::string& level_id);

// One file: no index "ui.txt", a hint page's index its "hint_" n ".txt", any other "hint_solution.txt".
// (level folder + "/", raw text); both empty for a level the campaign lacks. FileError when the file is there
// but cannot be read.
std::pair<std::string, std::string> read_raw_ui(std::optional<int64_t> hint_index, const std::string& level_id);
// The editor's buffer up to its first NUL, replacing the file; nothing for a level the campaign lacks.
// FileError when it cannot be written (the old file then stays whole).
void write_raw_ui(std::string_view buffer, std::optional<int64_t> hint_index, const std::string& level_id);

// Pages. False after a failure of the file system ("Failed to …" logged, the level's UI read again from its
// files); true otherwise, also when there was nothing to do (a level the campaign lacks, a negative index to
// add, an index past the pages to delete).
bool add_hint_ui(int64_t index, const std::string& level_id);
bool del_hint_ui(int64_t index, const std::string& level_id);

}  // namespace korvella
