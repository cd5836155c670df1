/*
 * Keeps a level's UI record in memory and its numbered page files on disk in step. The public
 * calls look the level up in the global campaign and do nothing when it is absent. A reload goes
 * from files to record. Adding or deleting a page goes the other way: the record changes first,
 * then one directory scan gathers the affected files and renames shift their numbers. A FileError
 * on that path ends in the record being rebuilt from whatever the folder then holds.
 */
#include "presenter/flows/levels/level_ui_files.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "model/campaigns/campaign_loading.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/level_ui_reset.hpp"
#include "model/store/text_files.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

constexpr const char* LEVEL_UI_FILE = "ui.txt";
constexpr const char* SOLUTION_UI_FILE = "hint_solution.txt";
constexpr const char* SOLUTION_CIRCUIT_FILE = "hint_solution.data";

std::string level_folder(const std::string& level_id) { return campaign_name + "/" + level_id; }

// The pointer leads into the campaign's own map, so changes through it are changes to the
// campaign; nullptr means the level is absent.
Level* find_level(const std::string& level_id) {
    auto found = campaign.levels.find(level_id);
    return found == campaign.levels.end() ? nullptr : &found->second;
}

// An index that names no hint page falls through to the solution. With three hint pages, 0 to 2
// give hint_0.txt to hint_2.txt, while -1 and 3 both give hint_solution.txt.
std::string ui_file_name(const Level& level, std::optional<int64_t> hint_index) {
    if (!hint_index) return LEVEL_UI_FILE;
    if (*hint_index >= 0 && *hint_index < static_cast<int64_t>(level.hint_uis.size())) {
        return "hint_" + std::to_string(*hint_index) + ".txt";
    }
    return SOLUTION_UI_FILE;
}

void reload_level_ui_files(Level& level) {
    const std::string folder = level_folder(level.level_id);
    level.level_ui = read_level_ui_file(folder, LEVEL_UI_FILE);
    // Only a reload of the loaded level resets the UI; any other level just has its record
    // refreshed.
    if (level.level_id == loaded_level) reset_ui();
    HintPages pages = read_hint_pages(folder);
    level.solution_ui = std::move(pages.solution_ui);
    level.hint_uis = std::move(pages.hint_uis);
}

// A numbered page file of the folder: its name as it is and its number.
struct PageFile {
    std::string name{};
    int64_t number = 0;
    bool is_text = false;
};

// Plain files only, not followed through links. FileError when the folder cannot be listed.
std::vector<PageFile> scan_page_files(const std::string& folder) {
    std::vector<PageFile> files{};
    std::error_code error;
    // A failed increment also leaves the loop, so the error is looked at again below to tell a
    // broken listing from a finished one. Entry checks use their own error code, so one unreadable
    // entry is skipped and does not end the scan.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code type_error;
        // is_regular_file follows links, so a link to a plain file would pass without the second
        // test.
        if (!it->is_regular_file(type_error) || it->is_symlink(type_error)) continue;
        const std::string name = it->path().filename().string();
        if (std::optional<HintFileName> page = read_hint_file_name(name)) {
            files.push_back({name, page->number, page->is_text});
        }
    }
    if (error) throw FileError("Failed to list " + folder + ": " + error.message());
    return files;
}

std::string page_file_name(int64_t number, bool is_text) {
    return "hint_" + std::to_string(number) + (is_text ? ".txt" : ".data");
}

// The text files first, then the circuits, each in the given order of their numbers.
void renumber(const std::string& folder, std::vector<PageFile> files, int64_t step) {
    // The order keeps each target name free, since a rename never replaces a file. With step 1 the
    // highest number goes first: hint_2 becomes hint_3, then hint_1 becomes hint_2. With step -1
    // the lowest goes first. Sorted the other way, the first rename of two neighbours would find
    // its target taken.
    std::ranges::sort(files, [step](const PageFile& a, const PageFile& b) {
        if (a.is_text != b.is_text) return a.is_text;
        return step > 0 ? a.number > b.number : a.number < b.number;
    });
    for (const PageFile& file : files) {
        const std::string target = folder + "/" + page_file_name(file.number + step, file.is_text);
        // A throw here leaves the earlier renames done; nothing is rolled back, and the callers'
        // handler reads the folder again.
        if (!rename_no_replace(folder + "/" + file.name, target)) {
            throw FileError("Failed to rename " + folder + "/" + file.name + ": " + target + " is there");
        }
    }
}

// A file that does not exist is no error to fs::remove, so a page with only a text or only a
// circuit can be deleted by the same calls.
void remove_page_file(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) throw FileError("Failed to remove " + path + ": " + error.message());
}

void move_pages_up(const std::string& folder, int64_t index) {
    std::vector<PageFile> moved{};
    for (PageFile& file : scan_page_files(folder)) {
        if (file.number >= index) moved.push_back(std::move(file));
    }
    renumber(folder, std::move(moved), 1);
}

// Files of the deleted number go during the loop, before any rename, which frees that number for
// the page above. Deleting 1 out of 0 to 3 removes hint_1, then turns hint_2 into hint_1 and
// hint_3 into hint_2.
void remove_page(const std::string& folder, int64_t index) {
    std::vector<PageFile> moved{};
    for (PageFile& file : scan_page_files(folder)) {
        if (file.number == index) remove_page_file(folder + "/" + file.name);
        if (file.number > index) moved.push_back(std::move(file));
    }
    renumber(folder, std::move(moved), -1);
}

// The files are the truth after a failure: the record is read again from them.
bool page_change_failed(Level& level, const std::string& what, const FileError& error) {
    log("Failed to " + what + " of level " + level.level_id + ": " + error.what());
    reload_level_ui_files(level);
    return false;
}

}  // namespace

bool reload_level_ui(const ModelContext&, const std::string& level_id) {
    Level* level = find_level(level_id);
    if (level == nullptr) return false;
    reload_level_ui_files(*level);
    return true;
}

std::pair<std::string, std::string> read_raw_ui(std::optional<int64_t> hint_index, const std::string& level_id) {
    const Level* level = find_level(level_id);
    if (level == nullptr) return {};
    const std::string folder = level_folder(level_id) + "/";
    // A file that is absent reads as empty text, but the folder is still returned, which sets this
    // case apart from an unknown level.
    return {folder, read_text_file(folder + ui_file_name(*level, hint_index)).value_or("")};
}

void write_raw_ui(std::string_view buffer, std::optional<int64_t> hint_index, const std::string& level_id) {
    const Level* level = find_level(level_id);
    if (level == nullptr) return;
    // Without a NUL, find gives npos and substr keeps the whole buffer. The record is not touched
    // by the write; reload_level_ui brings the new text in.
    const std::string_view text = buffer.substr(0, buffer.find('\0'));
    write_file_atomically(level_folder(level_id) + "/" + ui_file_name(*level, hint_index), text);
}

bool add_hint_ui(int64_t index, const std::string& level_id) {
    Level* level = find_level(level_id);
    if (level == nullptr || index < 0) return true;
    std::vector<LevelUi>& pages = level->hint_uis;
    if (index >= static_cast<int64_t>(pages.size())) {
        // An index past the end fills the gap with blank pages: with two pages, adding at 4 gives
        // five, of which 2, 3 and 4 are blank.
        pages.resize(static_cast<size_t>(index) + 1);
    } else {
        pages.insert(pages.begin() + index, LevelUi{});
    }
    try {
        // This only clears the number for the new page; no file is created for it here.
        move_pages_up(level_folder(level_id), index);
    } catch (const FileError& error) {
        return page_change_failed(*level, "add hint page " + std::to_string(index), error);
    }
    return true;
}

bool del_hint_ui(int64_t index, const std::string& level_id) {
    Level* level = find_level(level_id);
    // A negative index passes this check on purpose of the branch below, where it means the
    // solution page.
    if (level == nullptr || index >= static_cast<int64_t>(level->hint_uis.size())) return true;
    const std::string folder = level_folder(level_id);
    try {
        if (index < 0) {
            level->solution_ui.reset();
            remove_page_file(folder + "/" + SOLUTION_UI_FILE);
            remove_page_file(folder + "/" + SOLUTION_CIRCUIT_FILE);
            return true;
        }
        level->hint_uis.erase(level->hint_uis.begin() + index);
        remove_page(folder, index);
    } catch (const FileError& error) {
        return page_change_failed(*level, "delete hint page " + std::to_string(index), error);
    }
    return true;
}

}  // namespace korvella
