// globals: the line logger on standard output and the program's folders
// (the player's save folder root, the executable's folder and the folders of the game's read-only files).
// `log` may be called from any thread; a line is always written whole.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace korvella {

// Writes one line under the process-wide log lock, then flushes.
void write_log_line(std::string_view line);

// Writes its arguments joined by one space as one line.
template <typename... Args>
void log(const Args&... args) {
    std::ostringstream line;
    bool first = true;
    ((line << (first ? "" : " ") << args, first = false), ...);
    write_log_line(line.str());
}

// The progress form of `log` for chatty sources; writes nothing. Failures use `log`.
template <typename... Args>
void log_silent(const Args&...) {}

// The environment values that decide where the save folder lies.
struct SaveRootEnvironment {
    std::optional<std::string> userprofile{};
    std::optional<std::string> xdg_data_home{};
    std::optional<std::string> home{};
};

// Save folder root: USERPROFILE + "/AppData/Roaming/Korvella" when USERPROFILE is set,
// else $XDG_DATA_HOME/Korvella, else $HOME/.local/share/Korvella; nothing without a home.
std::optional<std::string> find_game_save_path(const SaveRootEnvironment& environment);

// The same for this process's environment; KeyError when no home folder is known.
std::string get_game_save_path();

// The folder of the running executable, followed by "/".
std::string get_exe_dir();

// The game's read-only files. A build keeps them all beside the executable; an installed prefix keeps the
// executable in bin/, "asset", "campaign" and "translations" in share/korvella/, and libsimlang.so with the
// programs it starts in lib/korvella/ (the install rules of cmake/install.cmake).
struct GameFolders {
    std::string data{};     // holds "asset", "campaign" and "translations"; ends in "/"
    std::string library{};  // holds libsimlang.so, korvella_optimizer and korvella_c_compiler; ends in "/"
    bool operator==(const GameFolders&) const = default;
};

// The layouts an executable in `exe_dir` (ending in "/") may stand in, the build folder first.
std::vector<GameFolders> game_folder_candidates(const std::string& exe_dir);
// The first candidate whose data folder holds "asset" and "campaign"; nothing when none does.
std::optional<GameFolders> find_game_folders(const std::string& exe_dir);
// "Failed to find the game's data in A or B", naming every data folder tried.
std::string missing_game_data_text(const std::string& exe_dir);
// The running executable's folders; the build layout when none holds the data (start-up has said so).
GameFolders get_game_folders();

}  // namespace korvella
