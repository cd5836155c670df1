/*
 * Exchanges translation files with the server without blocking the frame. A command checks that it
 * may run, fills a ServerRequest and passes it to send_and_wait, which records the wait in
 * ConsoleState and sends it. While the wait lasts, take_console_answer is called each frame: it
 * adds dots to the last log entry until an answer of the awaited kind is in `response` or the time
 * is up. Either way apply_console_answer turns the result into a message, ends the wait and
 * rewrites that log entry. One wait at a time is all the state can hold.
 */
#include "presenter/screens/console/console_translation.hpp"

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/networking/networking.hpp"
#include "model/store/english_diff.hpp"
#include "model/store/language_files.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/text_files.hpp"
#include "presenter/screens/console/console_services.hpp"

namespace korvella {

namespace {

namespace fs = std::filesystem;

constexpr const char* TRANSLATION_FILE_EXTENSION = ".txt";
constexpr const char* DEBUG_FILE_NAME = "_debug.txt";

// Whole seconds, so that frames within one second compare equal: 12.1 and 12.9 both give 12.
int64_t console_now_second(const PresenterContext& presenter_ctx) {
    return static_cast<int64_t>(std::floor(presenter_ctx.now()));
}

// The token is read here, at send time, and travels nowhere but in the request.
ServerRequest translation_request(ServerRequestKind kind) {
    ServerRequest request;
    request.kind = kind;
    request.account_token = get_progress_string(setting_server_token);
    return request;
}

// An answer still sitting in `response` belongs to an earlier wait; the first dot comes in the next frame.
void send_and_wait(PresenterContext& presenter_ctx, const ServerRequest& request, const std::string& language) {
    ConsoleState& console = presenter_ctx.console;
    // The wait is set up completely before the request goes out on the last line, so clearing
    // `response` here cannot wipe out the new answer.
    console.response = {};
    console.waiting = true;
    console.waiting_for = request.kind;
    console.wait_started_second = console_now_second(presenter_ctx);
    console.last_dot_second = 0;
    // Kept for a fetch only, the one answer that is written to a file named after the language.
    console.requested_language = request.kind == req_fetch_translation ? language : "";
    console_services.send_request(request);
}

bool is_regular_file(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a file does not count as a regular file.
    // With the error code a missing or unreachable path gives false instead of an exception.
    return fs::is_regular_file(fs::symlink_status(path, error));
}

// The debug file and the language file, whole; nothing when either cannot be read.
std::optional<ServerRequest> upload_request(const std::string& language, const std::string& folder) {
    ServerRequest request = translation_request(req_upload_translation);
    request.translate_lang_name = language;
    // A file can fail to be read in two ways, as an empty result or as a FileError; both end in
    // nothing being sent.
    try {
        std::optional<std::string> debug = read_text_file(folder + DEBUG_FILE_NAME);
        std::optional<std::string> translated = read_text_file(folder + language + TRANSLATION_FILE_EXTENSION);
        if (!debug || !translated) return std::nullopt;
        request.translate_raw_text = std::move(*debug);
        request.translate_translated_text = std::move(*translated);
    } catch (const FileError&) {
        return std::nullopt;
    }
    return request;
}

// Returns nothing when the command may go on. The checks run in this order, so a player who is not
// logged in gets that message whatever the language is.
std::optional<ConsoleReply> refusal(const std::string& token, const std::string& language) {
    if (token.empty()) return ConsoleReply{"Translators must be logged in.", clk_error};
    if (language == "English") return ConsoleReply{"Cannot translate English.", clk_error};
    if (language_number(language) == 0) return ConsoleReply{"Unrecognized language.", clk_error};
    return std::nullopt;
}

ConsoleReply send_upload(PresenterContext& presenter_ctx, const std::string& language) {
    const std::string folder = console_translations_folder();
    // Checked apart from the reading so that a missing translation file has its own message.
    if (!is_regular_file(folder + language + TRANSLATION_FILE_EXTENSION)) {
        return {"Translation file not found.", clk_error};
    }
    std::optional<ServerRequest> request = upload_request(language, folder);
    if (!request) return {"Failed to read translation file", clk_error};
    // Reached only with both files read; the error returns above leave no wait behind.
    send_and_wait(presenter_ctx, *request, language);
    return {"Uploading translation", clk_pending};
}

// The dot step: one more dot each new second, back to one after CONSOLE_MAX_DOTS.
void add_waiting_dot(PresenterContext& presenter_ctx) {
    ConsoleState& console = presenter_ctx.console;
    const int64_t now = console_now_second(presenter_ctx);
    // Called every frame, but acts once per second. last_dot_second starts at 0 for each wait, so
    // the first call adds a dot straight away.
    if (now == console.last_dot_second) return;
    console.last_dot_second = now;
    if (console.logs.empty()) return;
    std::string& text = console.logs.back().text;
    text += '.';
    const size_t last_other = text.find_last_not_of('.');
    // Counts the dots at the end of the text. If the text is nothing but dots, no other character
    // is found and its whole length counts.
    const size_t dots = last_other == std::string::npos ? text.size() : text.size() - last_other - 1;
    // One dot over the maximum, cutting the maximum leaves one: with a maximum of 3, the fourth
    // dot makes 4, and 4 - 3 = 1.
    if (static_cast<int64_t>(dots) > CONSOLE_MAX_DOTS) text.resize(text.size() - size_t(CONSOLE_MAX_DOTS));
}

// Puts a line break between parts but none before the first, so a message still empty at the end
// means that no part applied.
void add_part(std::string& message, const std::string& part) {
    if (!message.empty()) message += '\n';
    message += part;
}

// A report that cannot be written leaves the counts to say what there is.
std::string english_change_report(const std::vector<TranslationDiff>& diffs) {
    std::vector<EnglishChange> changes{};
    changes.reserve(diffs.size());
    for (const TranslationDiff& diff : diffs) changes.push_back({diff.first, diff.second, diff.third});
    try {
        return generate_english_diff_file(changes, console_services.data_dir());
    } catch (const FileError& error) {
        log(std::string("Failed to write the English change report: ") + error.what());
        // An empty path makes check_message leave out the line about the report.
        return "";
    }
}

ConsoleReply check_message(const ServerResponse& answer) {
    const std::string report = english_change_report(answer.check_diffs);
    if (!answer.success) return {"Failed to connect to server.", clk_error};
    std::string message{};
    // Zero counts are left out: 3 missing, 0 outdated and no report give just "3 missing entries".
    // With nothing to add at all, everything is up to date.
    if (answer.check_count_missing != 0)
        add_part(message, std::to_string(answer.check_count_missing) + " missing entries");
    if (answer.check_count_outdated != 0) {
        add_part(message, std::to_string(answer.check_count_outdated) + " outdated entries");
    }
    if (!report.empty()) add_part(message, "For a detailed English change report, see " + report + ".");
    if (message.empty()) return {"All entries are translated and up to date.", clk_success};
    return {message, clk_info};
}

// Written under the language the request named, never under a name that came back.
ConsoleReply fetch_message(const ServerResponse& answer, const std::string& language) {
    if (!answer.success) return {"Download failed.", clk_error};
    const std::string folder = console_translations_folder();
    // Checked before the name becomes part of a path. The language was only recorded when the
    // request was sent, so the name is tested here, at the point of writing.
    if (!is_writable_language(language, folder)) return {"Failed to write translation file", clk_error};
    try {
        write_file_atomically(folder + language + TRANSLATION_FILE_EXTENSION, answer.fetch_latest_translation);
    } catch (const FileError& error) {
        // The log gets the cause; the player sees only the short message.
        log(std::string("Failed to write translation file: ") + error.what());
        return {"Failed to write translation file", clk_error};
    }
    return {"Latest translation fetched.", clk_success};
}

ConsoleReply upload_message(const ServerResponse& answer) {
    if (!answer.success) return {"Upload failed.", clk_error};
    std::string message{};
    // With 5 updated and 2 unchanged the message has two lines; with both at 0 it is empty and the
    // reply says that all is synced.
    if (answer.translate_count_updated != 0) {
        add_part(message, std::to_string(answer.translate_count_updated) + " entries uploaded.");
    }
    if (answer.translate_count_unchanged != 0) {
        add_part(message, std::to_string(answer.translate_count_unchanged) + " entries unchanged.");
    }
    if (message.empty()) return {"All data already synced.", clk_success};
    return {message, clk_info};
}

// The last entry loses its last line when it has more than one (the "Fetching translation" line with its
// dots), and gains the message.
void rewrite_last_entry(ConsoleState& console, const ConsoleReply& reply) {
    if (console.logs.empty()) return;
    std::string text = console.logs.back().text;
    // "Language loaded.\nFetching translation.." keeps its first line and gets the answer below
    // it. "Checking translation progress with server.." has no line break, so it stays, dots
    // included, with the answer on a new line.
    const size_t line_feed = text.rfind('\n');
    if (line_feed != std::string::npos) text.resize(line_feed);
    if (!reply.text.empty()) text += "\n" + reply.text;
    // The new kind recolours the whole entry, including the lines that were kept.
    console.logs.back() = {text, reply.kind};
}

// Takes ConsoleState back to no wait, which also enables the input field again in the same frame.
void end_wait(ConsoleState& console) {
    console.waiting = false;
    console.waiting_for = req_none;
    console.requested_language.clear();
    console.response = {};
}

ConsoleReply answer_message(const ServerResponse& answer, const std::string& requested_language) {
    if (answer.kind == req_check_translation) return check_message(answer);
    if (answer.kind == req_fetch_translation) return fetch_message(answer, requested_language);
    if (answer.kind == req_upload_translation) return upload_message(answer);
    log("Got irrelevant response from server");
    // With an empty text rewrite_last_entry adds no line to the entry.
    return {"", clk_info};
}

void apply_console_answer(ConsoleState& console, const ServerResponse& answer) {
    // The reply has to be made before end_wait, which clears the requested language that
    // fetch_message needs for its file name.
    const ConsoleReply reply = answer_message(answer, console.requested_language);
    end_wait(console);
    rewrite_last_entry(console, reply);
}

}  // namespace

ConsoleReply run_translation_command(PresenterContext& presenter_ctx, TranslationCommand command) {
    const std::string token = get_progress_string(setting_server_token);
    const std::string language = get_progress_string(setting_language);
    // Nothing has been sent and no wait has begun at this point, so a refusal is an ordinary
    // finished reply.
    if (std::optional<ConsoleReply> refused = refusal(token, language)) return *refused;
    switch (command) {
    case tc_check: {
        ServerRequest request = translation_request(req_check_translation);
        request.check_lang_name = language;
        send_and_wait(presenter_ctx, request, language);
        // The text has no dot at its end, because add_waiting_dot would count it as one of its
        // own.
        return {"Checking translation progress with server", clk_pending};
    }
    case tc_fetch: {
        ServerRequest request = translation_request(req_fetch_translation);
        request.fetch_lang_name = language;
        send_and_wait(presenter_ctx, request, language);
        return {"Fetching latest translation entries from server", clk_pending};
    }
    case tc_update: return send_upload(presenter_ctx, language);
    }
    // Each case above returns, so only a value outside the enumeration gets here.
    internal_fault("unknown translation command");
}

// Returns no reply: the caller supplies the log entry that the dots and the answer are written to,
// as run_language does.
void send_language_fetch(PresenterContext& presenter_ctx, const std::string& language) {
    ServerRequest request = translation_request(req_fetch_translation);
    request.fetch_lang_name = language;
    send_and_wait(presenter_ctx, request, language);
}

void take_console_answer(PresenterContext& presenter_ctx) {
    ConsoleState& console = presenter_ctx.console;
    if (!console.waiting) return;
    const ServerResponse answer = console.response;
    // req_none means that no answer has arrived. For a wait begun at second 100, the request is
    // given up in the first frame at or after 100 + CONSOLE_WAIT_SECONDS.
    if (answer.kind == req_none) {
        if (console_now_second(presenter_ctx) - console.wait_started_second < CONSOLE_WAIT_SECONDS) {
            add_waiting_dot(presenter_ctx);
            return;
        }
        // No answer came in time: the request failed as far as the player can tell.
        ServerResponse lost{};
        // The kind sends the lost request to the message function of its own command, so a fetch
        // reports a failed download and an upload a failed upload.
        lost.kind = console.waiting_for;
        apply_console_answer(console, lost);
        return;
    }
    if (answer.kind != console.waiting_for) {
        // An answer to another request (one given up earlier) says nothing of this one.
        log("Got irrelevant response from server");
        // Only the answer is dropped. The wait goes on, and from the next frame the time limit is
        // checked again.
        console.response = {};
        return;
    }
    apply_console_answer(console, answer);
}

bool is_writable_language(const std::string& language, const std::string& translations_folder) {
    // A known language passes without a file, so its first fetch can create one.
    if (find_language(language)) return true;
    // Any other name must be a plain file name, so that the path stays in the translations folder:
    // "a/b" and ".." are refused. An embedded zero byte is refused too, as it would end the path
    // early in a system call.
    if (language.empty() || language.find_first_of("/\\") != std::string::npos || language == "." || language == ".." ||
        language.find('\0') != std::string::npos) {
        return false;
    }
    // An unknown language can only replace a file that is already there, never create one.
    return is_regular_file(translations_folder + language + TRANSLATION_FILE_EXTENSION);
}

}  // namespace korvella
