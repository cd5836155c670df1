// text_files: whole files read and written safely. A file that exists but
// cannot be read is an error, never "missing", so nobody saves a default over
// it; writes go to a temporary file in the same folder that is then renamed
// over the target, so a crash leaves either the old or the new file whole.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/files/save_monger/file_access.hpp"

namespace korvella {

// Reading: nothing when no file is there, FileError when one is there but cannot be read.
std::optional<std::string> read_text_file(const std::string& path);

// File modes of what we write; private files are readable by the player's account only.
inline constexpr unsigned PUBLIC_FILE_MODE = 0644;
inline constexpr unsigned PRIVATE_FILE_MODE = 0600;

// Writing: replaces the file as a whole through a temporary file; FileError on failure.
void write_file_atomically(const std::string& path, std::string_view content, unsigned mode = PUBLIC_FILE_MODE);
// The same for contents too large to hold twice: `produce` hands them to `put` piece by piece.
using TextSink = std::function<void(std::string_view piece)>;
void write_file_in_pieces(const std::string& path, const std::function<void(const TextSink& put)>& produce,
                          unsigned mode = PUBLIC_FILE_MODE);

// Temporary files of the writers above: "." + the target's name + ".tmp-" + six letters or digits. A save
// killed half-way leaves one behind; it counts as stale once nothing has written to it for
// STALE_TEMPORARY_AGE, so a writer still at work in the same folder keeps its file.
inline constexpr std::chrono::minutes STALE_TEMPORARY_AGE{10};
bool is_temporary_file_name(std::string_view name);
// Removes the stale temporary files directly in folder; best effort, failures are ignored.
void remove_stale_temporary_files(const std::string& folder);

// Creating without replacing: false when anything of that name is already there.
bool create_file_exclusively(const std::string& path, std::string_view content);

// Moving a file or folder without replacing: false when the target is taken;
// FileError for any other failure (a move across file systems included).
bool rename_no_replace(const std::string& from, const std::string& to);

}  // namespace korvella
