/*
 * Turns the text in the input buffer into a command, runs it and logs the result.
 * enter_console_line handles blank lines, `clear`, `q` and `quit` itself and hands other lines to
 * run_console_command, which looks the first word up in CONSOLE_COMMANDS. Each handler returns its
 * text and kind as a ConsoleReply and leaves the log alone; enter_console_line adds the echo and
 * then the reply. A command that asks the server something returns at once, and its reply, as the
 * last log entry, is later rewritten with the answer.
 */
#include "presenter/screens/console/console_commands.hpp"

#include <filesystem>
#include <span>

#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/game/utilities/language_switch.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/unicode_text.hpp"
#include "presenter/flows/component_menu/menu_budget.hpp"
#include "presenter/flows/levels/level_ui_files.hpp"
#include "presenter/flows/player/save_maintenance.hpp"
#include "presenter/flows/programs/ide_palette_file.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/console/console_services.hpp"

namespace korvella {

namespace {

constexpr std::string_view CONSOLE_BLANKS = " \t\n\v\f\r";

// Gives no empty words: "  a  b " becomes "a" and "b", and a text of blanks alone gives an empty
// list, by which enter_console_line knows a blank line.
std::vector<std::string> split_at_blanks(std::string_view text) {
    std::vector<std::string> words{};
    size_t start = text.find_first_not_of(CONSOLE_BLANKS);
    while (start != std::string_view::npos) {
        const size_t end = text.find_first_of(CONSOLE_BLANKS, start);
        // For the last word end is npos, and substr then takes the rest of the text.
        words.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        start = end == std::string_view::npos ? end : text.find_first_not_of(CONSOLE_BLANKS, end);
    }
    return words;
}

ConsoleReply success(std::string text) { return {std::move(text), clk_success}; }
ConsoleReply failure(std::string text) { return {std::move(text), clk_error}; }

ConsoleReply run_reload_ui(ModelContext& model_ctx, PresenterContext&, const ConsoleLine&) {
    if (reload_level_ui(model_ctx, loaded_level)) return success("Level UI reloaded.");
    return failure("Level UI could not be reloaded.");
}

ConsoleReply run_reload_ide(ModelContext&, PresenterContext& presenter_ctx, const ConsoleLine&) {
    if (reload_ide_color_palette(presenter_ctx)) return success("IDE color palette reloaded.");
    return failure("IDE color palette could not be reloaded.");
}

ConsoleReply run_load_level(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ConsoleLine& line) {
    // The command's own name is words[0], so one argument makes two words.
    if (line.words.size() != 2) return failure("Usage: load_level [level_id]");
    const std::string& level_id = line.words[1];
    // The final argument clears the return stack. The reply is the same for whatever reason the
    // load returns false.
    if (console_services.load_level_frontend(model_ctx, presenter_ctx, level_id, default_path<SanitizedFolder>(),
                                             true)) {
        return success("Level loaded.");
    }
    return failure("Level \"" + level_id + "\" not found.");
}

ConsoleReply run_complete_level(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ConsoleLine&) {
    // The level counts as completed for the first time only if it is not complete yet, which is
    // looked up before the call.
    console_services.complete_current_level(model_ctx, presenter_ctx, !is_complete(loaded_level));
    return success("Level completed.");
}

ConsoleReply run_complete_all_levels(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ConsoleLine&) {
    return success(run_complete_all_levels_command(model_ctx, presenter_ctx, &reload_component_menu));
}

ConsoleReply run_dev_mode(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ConsoleLine& line) {
    // The words are lower-cased, so "ON" is accepted as well; a missing, extra or different
    // argument changes nothing.
    if (line.words.size() != 2 || (line.words[1] != "on" && line.words[1] != "off")) {
        return failure("Usage: dev_mode [on|off].");
    }
    dev_mode = line.words[1] == "on";
    reload_component_menu(model_ctx, presenter_ctx, true);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStaticDevMode);
    return success(dev_mode ? "Developer mode enabled." : "Developer mode disabled.");
}

ConsoleReply run_language(ModelContext&, PresenterContext& presenter_ctx, const ConsoleLine& line) {
    // Taken from the raw line because words has lost the letter case: "language Foo  Bar" asks for
    // "Foo Bar".
    const std::string language = language_argument(line.raw);
    if (language.empty()) return failure("Usage: language [language]");
    const LanguageSwitchResult result = set_language(language, console_translations_folder());
    if (!result.missing_path.empty()) return failure("Language file \"" + result.missing_path + "\" not found.");
    if (!result.created) return success("Language loaded.");
    // Reads the language back from the stored setting instead of using the typed name.
    send_language_fetch(presenter_ctx, get_progress_string(setting_language));
    // The line break matters: when the answer comes, rewrite_last_entry drops the last line with
    // its dots and puts the answer there, so "Language loaded." stays.
    return success("Language loaded.\nFetching translation");
}

ConsoleReply run_save_level(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ConsoleLine&) {
    // A FileError from the save is caught in run_console_command and becomes the reply.
    console_services.save_level_design(model_ctx, presenter_ctx);
    return success("Level saved.");
}

ConsoleReply run_save_update(ModelContext&, PresenterContext&, const ConsoleLine&) {
    const std::string reply = run_save_update_command();
    // The command reports by its text alone: anything other than the exact done text is shown as
    // an error.
    return reply == SAVE_UPDATE_DONE ? success(reply) : failure(reply);
}

// Makes one function per command with the signature the table needs, as a row can hold no extra
// argument.
template <TranslationCommand command>
ConsoleReply run_translation(ModelContext&, PresenterContext& presenter_ctx, const ConsoleLine&) {
    return run_translation_command(presenter_ctx, command);
}

struct ConsoleCommandRow {
    // Compared with a lower-cased word, so a name with a capital letter would never match.
    std::string_view name{};
    ConsoleReply (*run)(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ConsoleLine& line) = nullptr;
};

// q, quit and clear act on the console itself and reply nothing; enter_console_line takes them first.
constexpr ConsoleCommandRow CONSOLE_COMMANDS[] = {
    {"reload_ui", run_reload_ui},
    {"reload_ide", run_reload_ide},
    {"load_level", run_load_level},
    {"complete_level", run_complete_level},
    {"complete_all_levels", run_complete_all_levels},
    {"dev_mode", run_dev_mode},
    {"language", run_language},
    {"save_level", run_save_level},
    {"save_update", run_save_update},
    {"check_translation", run_translation<tc_check>},
    {"update_translation", run_translation<tc_update>},
    {"fetch_translation", run_translation<tc_fetch>},
};

}  // namespace

ConsoleLine read_console_line(std::string_view raw) { return {std::string(raw), split_at_blanks(to_lower_case(raw))}; }

// Splitting and joining again trims the ends and turns each run of blanks into one space. With no
// argument the result is empty, which run_language answers with its usage text.
std::string language_argument(std::string_view raw) {
    const std::vector<std::string> words = split_at_blanks(raw);
    std::string argument{};
    for (size_t i = 1; i < words.size(); ++i) argument += (i > 1 ? " " : "") + words[i];
    return argument;
}

void enter_console_line(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& open) {
    ConsoleState& console = presenter_ctx.console;
    // The line owns its text, so the buffer can be cleared below.
    const ConsoleLine line = read_console_line(buffer_to_string(std::span<const char>(console.input_buffer)));
    // The edits are sized for the history as it was; history_callback makes them again for the new
    // length.
    console.history_edits.clear();
    // An empty buffer tells the next frame to make a new one, to focus the field and to scroll to
    // the end.
    console.input_buffer.clear();
    if (line.words.empty()) {
        console.history_index = static_cast<int64_t>(console.history.size());
        if (console.logs.empty() || console.logs.back().kind != clk_info) {
            console.logs.push_back({std::string(CONSOLE_USAGE), clk_info});
        }
        return;
    }
    console.history.push_back(line.raw);
    // One past the last line, the place of the line being typed, so the first Up shows the line
    // just entered.
    console.history_index = static_cast<int64_t>(console.history.size());
    const std::string& command = line.words[0];
    if (command == "clear") {
        console.logs.clear();
        return;
    }
    if (command == "q" || command == "quit") {
        open = false;
        return;
    }
    // The command runs before its echo is logged, and the reply goes in last. A command that
    // starts a wait depends on this: add_waiting_dot and rewrite_last_entry work on the last
    // entry, and the first dot is not added before the next frame.
    const ConsoleReply reply = run_console_command(model_ctx, presenter_ctx, line);
    console.logs.push_back({line.raw, clk_command});
    console.logs.push_back({reply.text, reply.kind});
}

// A file a command cannot read or write is its reply, as an error.
ConsoleReply run_console_command(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ConsoleLine& line) {
    for (const ConsoleCommandRow& row : CONSOLE_COMMANDS) {
        // The line needs at least one word, since at(0) throws on an empty list;
        // enter_console_line returns earlier for a blank line.
        if (row.name != line.words.at(0)) continue;
        // Only these two exception types become replies; others pass through to the caller.
        try {
            return row.run(model_ctx, presenter_ctx, line);
        } catch (const FileError& error) {
            return failure(error.what());
        } catch (const std::filesystem::filesystem_error& error) {
            return failure(std::string("Failed: ") + error.what());
        }
    }
    return failure("Command not recognized.");
}

}  // namespace korvella
