#include "globals.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

std::mutex& log_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string> read_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Backslashes become "/" and trailing separators go, so joining adds exactly one.
std::string as_folder_prefix(std::string folder) {
    for (char& c : folder) {
        if (c == '\\') c = '/';
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string join_folder(const std::string& folder, const std::string& rest) {
    std::string prefix = as_folder_prefix(folder);
    return prefix == "/" ? prefix + rest : prefix + "/" + rest;
}

bool is_usable(const std::optional<std::string>& value) { return value.has_value() && !value->empty(); }

}  // namespace

void write_log_line(std::string_view line) {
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
    if (error) return "./";
    return exe.parent_path().string() + "/";
}

}  // namespace korvella
