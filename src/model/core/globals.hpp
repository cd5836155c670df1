// globals: the line logger on standard output and the program's folders
// (the player's save folder root and the executable's folder).
// `log` may be called from any thread; a line is always written whole.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <string_view>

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

}  // namespace korvella
