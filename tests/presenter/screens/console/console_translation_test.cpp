/*
 * Tests the console's translator commands from the typed line to the recorded request and on to
 * the files written from the answer. The fixture logs in with a token, selects German, writes both
 * translation files and replaces the clock with a number that the tests move by hand. A command
 * sets the console waiting, an answer is then placed in its state, and the next frame processes
 * it, rewrites the last log entry and ends the wait. No server takes part, since requests are only
 * recorded. The order therefore matters: the answer has to follow the command and match its kind.
 */
#include "presenter/screens/console/console_translation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console_fixture.hpp"
#include "model/store/progress_store.hpp"

namespace korvella::test {
namespace {

// The last test searches the output and the log entries for this text, so it must not occur in a
// command, a reply or a file's content.
constexpr const char* TOKEN = "tok-3e1f";

class ConsoleTranslation : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // The clock reads the member at each call, so a test moves time by changing seconds, and
        // time stands still between frames otherwise.
        presenter_ctx.now = [this] { return seconds; };
        set_progress_string(setting_server_token, TOKEN);
        set_progress_string(setting_language, "German");
        exe.write("translations/_debug.txt", "$1 Hello\n");
        exe.write("translations/German.txt", "$1 Hallo\n");
        show();  // the input is made and has the keyboard
    }

    // The command typed and entered; the reply is the last entry from then on.
    void command(const std::string& line) {
        // Unlike enter(), this runs no frames after Enter, so a test sees the pending entry before
        // the first waiting frame adds a dot to it.
        type(line);
        press({ImGuiKey::Enter});
    }
    // The answer as the frame's answer processing leaves it, and the console's next frame.
    void answer(const ServerResponse& response) {
        // Has to be set before the frame, which takes the response up and resets it.
        console().response = response;
        frame();
    }
    // Needs a log that is not empty. The reference is to the entry itself, so it shows later
    // rewrites but does not survive a change to the log's size.
    const ConsoleLog& last() { return console().logs.back(); }
    // Counts from the last character that is no dot: "abc.." has size 5 and that character at 2,
    // which gives 5 - 2 - 1 = 2. For a text of dots alone the search returns npos, and the
    // unsigned arithmetic wraps round to the full size.
    size_t trailing_dots() {
        const std::string& text = last().text;
        const size_t other = text.find_last_not_of('.');
        return text.size() - other - 1;
    }

    // The quarter keeps the time clear of a whole second, and it is exact in a double, so steps of
    // 1.0 and 0.5 bring in no rounding.
    double seconds = 1'700'000'000.25;
};

struct RefusalCase {
    const char* token;
    const char* language;
    const char* reply;
};

// The rows fix the order of the guards. An empty token wins even when the language is English,
// which has a refusal of its own, and "german" shows that the language name is matched with its
// case.
const RefusalCase REFUSAL_CASES[] = {
    {"", "English", "Translators must be logged in."}, {"", "German", "Translators must be logged in."},
    {TOKEN, "English", "Cannot translate English."},   {TOKEN, "Klingon", "Unrecognized language."},
    {TOKEN, "german", "Unrecognized language."},       {TOKEN, "", "Unrecognized language."},
};

TEST_F(ConsoleTranslation, TheGuardsComeInOrderAndSendNothing) {
    for (const RefusalCase& c : REFUSAL_CASES) {
        for (const char* line : {"check_translation", "fetch_translation", "update_translation"}) {
            SCOPED_TRACE(std::string(line) + " with '" + c.token + "' in '" + c.language + "'");
            set_progress_string(setting_server_token, c.token);
            set_progress_string(setting_language, c.language);
            // Goes straight to the command side, so the 18 combinations need no frames and do not
            // depend on which field has the keyboard.
            run_line(line);
            EXPECT_EQ(last(), (ConsoleLog{c.reply, clk_error}));
            EXPECT_FALSE(console().waiting);
        }
    }
    EXPECT_TRUE(console_calls().requests.empty());
}

// The expected upload carries the contents of the two files written in SetUp, _debug.txt as the
// raw text and German.txt as the translated one. The word after check_translation shows that extra
// arguments do not stop the command.
TEST_F(ConsoleTranslation, EachCommandSendsItsRequestWithTheTokenAndWaits) {
    ServerRequest check{.account_token = TOKEN, .kind = req_check_translation};
    check.check_lang_name = "German";
    ServerRequest fetch{.account_token = TOKEN, .kind = req_fetch_translation};
    fetch.fetch_lang_name = "German";
    ServerRequest upload{.account_token = TOKEN, .kind = req_upload_translation};
    upload.translate_lang_name = "German";
    upload.translate_raw_text = "$1 Hello\n";
    upload.translate_translated_text = "$1 Hallo\n";
    const struct {
        const char* line;
        const ServerRequest& request;
        const char* reply;
    } cases[] = {
        {"check_translation extra", check, "Checking translation progress with server"},
        {"fetch_translation", fetch, "Fetching latest translation entries from server"},
        {"update_translation", upload, "Uploading translation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each case, so that the count of one below speaks for this command alone.
        console_calls().requests.clear();
        command(c.line);
        ASSERT_EQ(console_calls().requests.size(), 1u);
        // Compares whole requests, so a field filled in that belongs to another kind of request
        // fails as well.
        EXPECT_EQ(console_calls().requests[0], c.request);
        EXPECT_EQ(last(), (ConsoleLog{c.reply, clk_pending}));
        EXPECT_TRUE(console().waiting);
        frame();
        type("typed while waiting");
        EXPECT_EQ(input_text(), "") << "the input is disabled";
        // A failed answer is enough to end the wait, and it writes no file that a later case would
        // read.
        answer({.success = false, .kind = c.request.kind});
        EXPECT_FALSE(console().waiting);
        frame();
        type("x");
        EXPECT_EQ(input_text(), "x") << "the input has the keyboard again once the wait is over";
        // Takes the "x" out again, since the next command would otherwise be typed behind it and
        // not be recognized.
        press({ImGuiKey::Backspace});
    }
}

// The number of dots follows the clock and not the frame rate. Thirteen seconds pass the wrap from
// ten back to one and stay short of the time limit.
TEST_F(ConsoleTranslation, DotsRunFromOneToTenThenStartAgain) {
    command("check_translation");
    std::vector<size_t> dots{};
    for (int second = 0; second < 13; ++second) {
        frame();
        frame();  // a second frame in the same second adds nothing
        dots.push_back(trailing_dots());
        seconds += 1.0;
    }
    EXPECT_EQ(dots, (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3}));
    EXPECT_TRUE(last().text.starts_with("Checking translation progress with server."));
    EXPECT_TRUE(console().waiting);
}

struct AnswerCase {
    const char* name;
    const char* line;
    ServerResponse answer;
    const char* message;  // after the pending text and a line feed
    ConsoleLogKind kind;
};

// The counts and the diffs are independent: diffs with both counts at zero still give a message,
// the one that points to the report.
ServerResponse check_answer(uint32_t missing, uint32_t outdated, std::vector<TranslationDiff> diffs = {}) {
    ServerResponse answer{.success = true, .kind = req_check_translation};
    answer.check_count_missing = missing;
    answer.check_count_outdated = outdated;
    answer.check_diffs = std::move(diffs);
    return answer;
}

ServerResponse upload_answer(uint32_t updated, uint32_t unchanged) {
    ServerResponse answer{.success = true, .kind = req_upload_translation};
    answer.translate_count_updated = updated;
    answer.translate_count_unchanged = unchanged;
    return answer;
}

// A count of zero gets no line of its own: 5 updated and 0 unchanged gives one line, 2 and 3 give
// two, and 0 and 0 give the message that everything is synced. Failed answers have a different
// text for each command.
const AnswerCase ANSWER_CASES[] = {
    {"counts", "check_translation", check_answer(3, 1), "3 missing entries\n1 outdated entries", clk_info},
    {"nothing to do", "check_translation", check_answer(0, 0), "All entries are translated and up to date.",
     clk_success},
    {"a report only", "check_translation", check_answer(0, 0, {{"12", "Old text", "New text"}}),
     "For a detailed English change report, see translations/_english_diff.txt.", clk_info},
    {"check failed",
     "check_translation",
     {.success = false, .kind = req_check_translation},
     "Failed to connect to server.",
     clk_error},
    {"fetched",
     "fetch_translation",
     {.success = true, .kind = req_fetch_translation},
     "Latest translation fetched.",
     clk_success},
    {"fetch failed",
     "fetch_translation",
     {.success = false, .kind = req_fetch_translation},
     "Download failed.",
     clk_error},
    {"uploaded", "update_translation", upload_answer(5, 0), "5 entries uploaded.", clk_info},
    {"both counts", "update_translation", upload_answer(2, 3), "2 entries uploaded.\n3 entries unchanged.", clk_info},
    {"synced", "update_translation", upload_answer(0, 0), "All data already synced.", clk_success},
    {"upload failed",
     "update_translation",
     {.success = false, .kind = req_upload_translation},
     "Upload failed.",
     clk_error},
};

TEST_F(ConsoleTranslation, EachAnswerRewritesTheLastEntry) {
    for (const AnswerCase& c : ANSWER_CASES) {
        SCOPED_TRACE(c.name);
        command(c.line);
        // A copy is needed, because the answer rewrites this same entry in place.
        const std::string pending = last().text;
        answer(c.answer);  // in the first waiting frame: no dot yet
        EXPECT_EQ(last(), (ConsoleLog{pending + "\n" + c.message, c.kind}));
        EXPECT_FALSE(console().waiting);
        // A response left in the state could be taken for the answer to the next command.
        EXPECT_EQ(console().response, ServerResponse{}) << "reset to the zero answer";
        // Gives the field the keyboard back after the wait, so that the next case can type its
        // command.
        frame();
    }
}

TEST_F(ConsoleTranslation, AReportAndTheFetchedEntriesAreWrittenBesideTheExecutable) {
    command("check_translation");
    // The change has an empty old text, and its id "12" becomes the "$12" at the start of the
    // report's line.
    answer(check_answer(0, 0, {{"12", "", "New text"}}));
    EXPECT_NE(exe.read("translations/_english_diff.txt").find("$12 New text\n"), std::string::npos);
    frame();
    command("fetch_translation");
    ServerResponse fetched{.success = true, .kind = req_fetch_translation};
    fetched.fetch_latest_translation = "$1 Guten Tag\n";
    answer(fetched);
    EXPECT_EQ(exe.read("translations/German.txt"), "$1 Guten Tag\n");
}

// The file name comes from the language the console asked for and never from the name in the
// answer. With the answer's name, "../x" would lead out of the translations folder.
TEST_F(ConsoleTranslation, AFetchAnswerNamingAnotherFileWritesOnlyTheRequestedLanguage) {
    command("fetch_translation");
    ServerResponse fetched{.success = true, .kind = req_fetch_translation};
    fetched.fetch_lang_name = "../x";
    fetched.fetch_latest_translation = "$1 Neu\n";
    answer(fetched);
    EXPECT_EQ(last().kind, clk_success);
    EXPECT_EQ(exe.read("translations/German.txt"), "$1 Neu\n");
    // Looks in the two folders above translations, the executable's own and its parent, where a
    // path built from "../x" could end up.
    EXPECT_FALSE(exe.exists("x.txt"));
    EXPECT_FALSE(std::filesystem::exists(exe.root.parent_path() / "x.txt"));
}

TEST_F(ConsoleTranslation, OnlyKnownLanguagesAndPlainNamesOfLanguageFilesAreWritable) {
    const std::string folder = exe.path("translations") + "/";
    exe.write("translations/german.txt", "");
    // This file makes "../x" lead to something that exists, so its refusal must come from the form
    // of the name and not from a missing file.
    exe.write("x.txt", "");
    EXPECT_TRUE(is_writable_language("German", folder));
    EXPECT_TRUE(is_writable_language("Chinese (Simplified)", folder)) << "known, with no file yet";
    EXPECT_TRUE(is_writable_language("german", folder)) << "the name of a file that is there";
    // "klingon" has a plain form but is neither a known language nor a file in the folder. The
    // others are empty, name a parent folder or hold a separator of either kind.
    for (const char* refused : {"../x", "..", "", "a/b", "klingon", "x\\y"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(is_writable_language(refused, folder));
    }
}

// The language command fetches through the same wait, but its entry has a first line worth
// keeping. The answer replaces the second line, dots included, where the translator commands put
// theirs below the pending text. The entry is a success from the start and stays one.
TEST_F(ConsoleTranslation, TheLanguageFetchDropsItsFetchingLine) {
    set_progress_string(setting_server_token, "");
    command("language Polish");
    EXPECT_EQ(last(), (ConsoleLog{"Language loaded.\nFetching translation", clk_success}));
    ASSERT_EQ(console_calls().requests.size(), 1u);
    EXPECT_EQ(console_calls().requests[0].fetch_lang_name, "Polish");
    EXPECT_EQ(console_calls().requests[0].account_token, "") << "no token check for the language fetch";
    // The first waiting frame adds one dot. The clock does not move before the answer, so no
    // second one follows.
    frame();
    EXPECT_EQ(last().text, "Language loaded.\nFetching translation.");
    ServerResponse fetched{.success = true, .kind = req_fetch_translation};
    fetched.fetch_latest_translation = "$1 Cześć\n";
    answer(fetched);
    EXPECT_EQ(last(), (ConsoleLog{"Language loaded.\nLatest translation fetched.", clk_success}));
    EXPECT_EQ(exe.read("translations/Polish.txt"), "$1 Cześć\n");
}

TEST_F(ConsoleTranslation, AnUploadWithoutItsFilesSendsNothingAndSaysWhy) {
    std::filesystem::remove(exe.path("translations/German.txt"));
    command("update_translation");
    EXPECT_EQ(last(), (ConsoleLog{"Translation file not found.", clk_error}));
    // Puts the first file back, so that the second failure can come only from the missing
    // _debug.txt.
    exe.write("translations/German.txt", "$1 Hallo\n");
    std::filesystem::remove(exe.path("translations/_debug.txt"));
    show();
    command("update_translation");
    EXPECT_EQ(last(), (ConsoleLog{"Failed to read translation file", clk_error}));
    EXPECT_TRUE(console_calls().requests.empty());
    EXPECT_FALSE(console().waiting);
}

TEST_F(ConsoleTranslation, AWaitWithoutAnAnswerEndsAsAFailureAfterThirtySeconds) {
    const struct {
        const char* line;
        const char* failure;
    } cases[] = {
        {"check_translation", "Failed to connect to server."},
        {"fetch_translation", "Download failed."},
        {"update_translation", "Upload failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        command(c.line);
        // The clock stands still while the command is typed, so this is also the time at which the
        // wait began.
        const double sent = seconds;
        // Half a second short of the limit the console still waits. Exactly at the limit it gives
        // up, so the bound is inclusive.
        seconds = sent + CONSOLE_WAIT_SECONDS - 0.5;
        frame();
        EXPECT_TRUE(console().waiting);
        seconds = sent + CONSOLE_WAIT_SECONDS;
        frame();
        EXPECT_FALSE(console().waiting);
        // The dot before the line feed is the one added while waiting: the failure goes below the
        // pending text and does not replace it.
        EXPECT_TRUE(last().text.ends_with(std::string(".\n") + c.failure)) << last().text;
        EXPECT_EQ(last().kind, clk_error);
        frame();
        seconds += 1.0;
    }
}

// An answer of the wrong kind is reported on standard output and reset, while the wait goes on
// until the matching answer comes. Even a successful fetch answer must not touch German.txt when a
// check was asked for.
TEST_F(ConsoleTranslation, AnAnswerToAnotherRequestLeavesTheWaitGoing) {
    command("check_translation");
    testing::internal::CaptureStdout();
    answer({.success = true, .kind = req_fetch_translation});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Got irrelevant response from server\n");
    EXPECT_TRUE(console().waiting);
    EXPECT_EQ(console().response.kind, req_none);
    EXPECT_FALSE(exe.read("translations/German.txt").empty()) << "nothing written for a fetch not asked for";
    answer(check_answer(0, 0));
    EXPECT_EQ(last().kind, clk_success);
}

TEST_F(ConsoleTranslation, TheTokenIsNeitherShownNorLogged) {
    testing::internal::CaptureStdout();
    for (const char* line : {"check_translation", "fetch_translation", "update_translation"}) {
        command(line);
        // Takes the kind from the request just recorded, because an answer of another kind would
        // leave the console waiting and its input disabled for the next command.
        answer({.success = false, .kind = console_calls().requests.back().kind});
        frame();
    }
    // Ends the capture and returns what was printed during all three commands, so it may be called
    // just once.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find(TOKEN), std::string::npos);
    for (const ConsoleLog& entry : console().logs) EXPECT_EQ(entry.text.find(TOKEN), std::string::npos);
}

}  // namespace
}  // namespace korvella::test
