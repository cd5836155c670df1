// console_translation: the console's exchange with the server for translators: checking the current language
// against the server, fetching its latest entries and uploading the translator's own, and the fetch of a
// language whose file the `language` command has just made. Each sends one request and puts the console into
// its waiting state (the input disabled, a dot a second on the last log entry); the answer, or a failure after
// CONSOLE_WAIT_SECONDS, rewrites that entry. The account token is read when a request is made and goes only
// into the request. A fetched file is written only under the language the request named, through a
// temporary file and a rename in the data folder's "translations/" folder. Main thread, inside the console.
#pragma once

#include <cstdint>
#include <string>

#include "presenter/state/console_state.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// A wait with no answer ends as a failed answer of the request's kind after this long.
inline constexpr int64_t CONSOLE_WAIT_SECONDS = 30;
// The waiting dots on the last entry run from 1 to this many, then start at 1 again.
inline constexpr int64_t CONSOLE_MAX_DOTS = 10;

struct ConsoleReply {
    std::string text{};
    ConsoleLogKind kind = clk_error;
    bool operator==(const ConsoleReply&) const = default;
};

enum TranslationCommand : uint8_t { tc_check, tc_fetch, tc_update };

// The command's reply; a request is sent only when it is clk_pending with a text.
ConsoleReply run_translation_command(PresenterContext& presenter_ctx, TranslationCommand command);
// The language's latest entries, with no token or language checks; the caller replies.
void send_language_fetch(PresenterContext& presenter_ctx, const std::string& language);

// One frame of a wait: a dot, or the answer (or the time-out) turned into the last entry's new text.
void take_console_answer(PresenterContext& presenter_ctx);

// Whether a fetched file may be written under this name: a known language, or the plain name of a language
// file already in the folder (a name the `language` command may have put into the settings).
bool is_writable_language(const std::string& language, const std::string& translations_folder);

}  // namespace korvella
