/*
 * Writes log lines to standard output and works out where saves and the game's read-only files
 * lie. The folder search starts from the executable's own folder, turns it into an ordered list of
 * candidate layouts and takes the first that holds the data. The save root comes from environment
 * values, read in one place and judged in another, so the choice can be run on given values. The
 * log mutex is the only state kept here.
 */
#include "globals.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Built on first use, so logging also works from initialisers that run before main.
std::mutex& log_mutex() {
    static std::mutex mutex;
    return mutex;
}

// An empty variable counts as unset, just like a missing one.
std::optional<std::string> read_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Backslashes become "/" and trailing separators go, so joining adds exactly one.
std::string as_folder_prefix(std::string folder) {
    // "C:\Users\a\" becomes "C:/Users/a"; the size test keeps a lone "/" from shrinking to
    // nothing.
    for (char& c : folder) {
        if (c == '\\') c = '/';
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string join_folder(const std::string& folder, const std::string& rest) {
    std::string prefix = as_folder_prefix(folder);
    // The root already ends in its separator: "/" and "x" give "/x", not "//x".
    return prefix == "/" ? prefix + rest : prefix + "/" + rest;
}

bool is_usable(const std::optional<std::string>& value) { return value.has_value() && !value->empty(); }

// Where an installed executable's files lie, from bin/; cmake/install.cmake puts them there.
constexpr const char* INSTALLED_DATA_FOLDER = "../share/korvella/";
constexpr const char* INSTALLED_LIBRARY_FOLDER = "../lib/korvella/";

// "/p/bin/../share/korvella/" as "/p/share/korvella/", so that logs name the folder plainly.
std::string below_exe_dir(const std::string& exe_dir, const char* relative) {
    return (std::filesystem::path(exe_dir) / relative).lexically_normal().string();
}

bool holds_game_data(const std::string& folder) {
    // The error_code overloads turn a failed lookup into false instead of an exception. The names
    // are appended directly, so `folder` must end in "/".
    std::error_code error;
    return std::filesystem::is_directory(folder + "asset", error) &&
           std::filesystem::is_directory(folder + "campaign", error);
}

}  // namespace

void write_log_line(std::string_view line) {
    // Held over all three calls, so that text and newline of different threads can't interleave.
    std::lock_guard lock(log_mutex());
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::optional<std::string> find_game_save_path(const SaveRootEnvironment& environment) {
    if (is_usable(environment.userprofile)) return join_folder(*environment.userprofile, "AppData/Roaming/Korvella");
    // XDG asks to ignore a relative data home.
    if (is_usable(environment.xdg_data_home) && environment.xdg_data_home->front() == '/') {
        return join_folder(*environment.xdg_data_home, "Korvella");
    }
    if (is_usable(environment.home)) return join_folder(*environment.home, ".local/share/Korvella");
    return std::nullopt;
}

std::string get_game_save_path() {
    SaveRootEnvironment environment{read_environment("USERPROFILE"), read_environment("XDG_DATA_HOME"),
                                    read_environment("HOME")};
    std::optional<std::string> path = find_game_save_path(environment);
    if (!path) throw KeyError("no home folder: set HOME (or USERPROFILE) to say where the save folder lies");
    return *path;
}

std::string get_exe_dir() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable link the current directory stands in, still ending in "/".
    if (error) return "./";
    return exe.parent_path().string() + "/";
}

std::vector<GameFolders> game_folder_candidates(const std::string& exe_dir) {
    // Order decides, since the first match wins. For "/p/bin/" the second entry is
    // "/p/share/korvella/" with "/p/lib/korvella/".
    return {{exe_dir, exe_dir},
            {below_exe_dir(exe_dir, INSTALLED_DATA_FOLDER), below_exe_dir(exe_dir, INSTALLED_LIBRARY_FOLDER)}};
}

std::optional<GameFolders> find_game_folders(const std::string& exe_dir) {
    for (const GameFolders& candidate : game_folder_candidates(exe_dir)) {
        if (holds_game_data(candidate.data)) return candidate;
    }
    return std::nullopt;
}

std::string missing_game_data_text(const std::string& exe_dir) {
    std::string text = "Failed to find the game's data in ";
    const std::vector<GameFolders> candidates = game_folder_candidates(exe_dir);
    for (size_t k = 0; k < candidates.size(); ++k) {
        // " or " goes before the last folder only: two give "A or B", three would give "A, B or
        // C".
        if (k > 0) text += k + 1 == candidates.size() ? " or " : ", ";
        text += candidates[k].data;
    }
    return text;
}

GameFolders get_game_folders() {
    const std::string exe_dir = get_exe_dir();
    // front() is valid because the candidate list is never empty.
    return find_game_folders(exe_dir).value_or(game_folder_candidates(exe_dir).front());
}

}  // namespace korvella
