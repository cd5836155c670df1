// console_commands: what an entered console line does: the line read into case-insensitive words, recorded in
// the history and echoed into the log with its command's reply. The commands load and complete levels,
// reload a level's UI or the program editor's palette, switch developer mode and the language, save design
// changes and exchange translations with the server (console_translation). Replies are not translated.
// Headless; main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/board/game_state.hpp"
#include "presenter/screens/console/console_translation.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Shown for a blank line: 1,107 bytes, the last line followed by two line feeds.
inline constexpr std::string_view CONSOLE_USAGE =
    "Usage: [commands] [argument_0] [argument_1] ...\n"
    "Commands \u00bb Arguments:\n"
    "  q, quit               - close the console\n"
    "  clear                 - clear the console logs\n"
    "\n"
    "  reload_ui             - reload the current level's UI\n"
    "  reload_ide            - reload the IDE's color palette\n"
    "\n"
    "  load_level            - load a level\n"
    "    [level_id]            the name of the level directory under campaign\n"
    "  complete_level        - complete the current level\n"
    "  complete_all_levels   - complete all levels\n"
    "\n"
    "  dev_mode              - enable/disable developer mode\n"
    "    [on]                  enable\n"
    "    [off]                 disable\n"
    "  language              - change the language\n"
    "    [language]            name of language file\n"
    "\n"
    "  save_level            - save current level's design changes\n"
    "  save_update           - save all design changes\n"
    "\n"
    "  check_translation     - list all missing or outdated translation files for the current language\n"
    "  update_translation    - upload all translation entries for the current language\n"
    "  fetch_translation     - fetch all latest translation entries from the server for the current language\n"
    "\n";

// An entered line: as typed, and lower-cased in words split at runs of white space.
struct ConsoleLine {
    std::string raw{};
    std::vector<std::string> words{};
    bool operator==(const ConsoleLine&) const = default;
};

ConsoleLine read_console_line(std::string_view raw);
// The `language` command's argument in its own letter case: the words after the first, joined by one space.
std::string language_argument(std::string_view raw);

// The input buffer's line entered: a blank one shows the usage text (not twice in a row); any other is
// recorded in the history and run. `clear` empties the log and `q` or `quit` clear `open`, adding nothing;
// every other line adds its echo and its command's reply. The input buffer is left empty, to be made again.
void enter_console_line(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& open);
// The reply of a command other than q, quit and clear.
ConsoleReply run_console_command(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ConsoleLine& line);

}  // namespace korvella
