/*
 * Packs a folder tree depth first into one buffer. Each folder is listed completely before
 * anything of it is written, because the counts precede the entries, and each sub-folder's name is
 * followed directly by that folder's own block. A FileError can come after part of the tree was
 * appended, so the buffer is usable only when the outermost call returns normally.
 */
#include "model/networking/level_design_dir.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "model/files/save_monger/file_access.hpp"
#include "model/store/language_files.hpp"
#include "model/store/text_files.hpp"

namespace korvella {

namespace fs = std::filesystem;

namespace {

struct FolderEntries {
    std::vector<fs::path> files{};
    std::vector<fs::path> folders{};
};

FolderEntries list_entries(const std::string& folder) {
    FolderEntries entries{};
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
        const fs::directory_entry& entry = *listing;
        if (is_left_out_of_level_design(entry.path().filename().string())) continue;
        // Looks at the link itself, not its target, so a link matches neither test below and
        // cannot lead the recursion in circles.
        fs::file_status status = entry.symlink_status(error);
        // Leaves before the loop's increment, which would overwrite the error and lose the entry
        // silently.
        if (error) break;
        if (fs::is_regular_file(status)) entries.files.push_back(entry.path());
        if (fs::is_directory(status)) entries.folders.push_back(entry.path());
    }
    if (error) throw FileError("Failed to list " + folder + ": " + error.message());
    return entries;
}

ByteString file_contents(const fs::path& path) {
    std::optional<std::string> text = read_text_file(path.string());
    // The file count is already written by now, so a file that vanished after the listing cannot
    // just be skipped.
    if (!text) throw FileError("Failed to read " + path.string() + ": it is gone");
    return ByteString(text->begin(), text->end());
}

}  // namespace

bool is_left_out_of_level_design(std::string_view name) {
    for (const LanguageCode& language : LANGUAGE_CODES) {
        // The underscore is part of the match, so a name that merely begins with the letters of a
        // code stays in. The test covers folders too, and a folder left out takes its whole
        // content with it.
        if (name.starts_with(std::string(language.code) + "_")) return true;
    }
    return name.starts_with("hint_") || name.ends_with(".png");
}

void serialize_level_design_dir(const std::string& folder, ByteString& out) {
    FolderEntries entries = list_entries(folder);
    add_count(out, entries.files.size(), "file list");
    for (const fs::path& file : entries.files) {
        add_string(out, file.filename().string());
        add_long_seq_u8(out, file_contents(file));
    }
    add_count(out, entries.folders.size(), "folder list");
    for (const fs::path& sub_folder : entries.folders) {
        add_string(out, sub_folder.filename().string());
        serialize_level_design_dir(sub_folder.string(), out);
    }
}

}  // namespace korvella
