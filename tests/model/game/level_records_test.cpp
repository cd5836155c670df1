/*
 * Checks how level records are turned into lines of text and back, from single numbers through
 * whole lines to the file in the save folder. Tables of cases cover the number and line readers,
 * which work on text alone. The fixture for the file tests points global_save_base_path at a
 * scratch folder and empties the global level_progress, the map that save_level_data writes out
 * and load_level_data merges into. The last tests cover a missing file, an unset save folder and a
 * write that fails part-way.
 */
#include "model/game/utilities/level_records.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/store/sanitized_path.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

using Scores = std::vector<Score>;

}  // namespace

// Readable failures.
void PrintTo(const LevelProgress& p, std::ostream* out) {
    *out << (p.completed ? "completed" : "open") << " \"" << p.selected_schematic << "\" best " << p.best_gate << "&"
         << p.best_delay << "&" << p.best_cycle << " scores";
    // Scores are printed in the gate&delay&cycle form of the file, so a failure can be compared
    // with the line that was read.
    for (const Score& score : p.scores) *out << " " << score.gate << "&" << score.delay << "&" << score.cycle;
}

namespace {

// Builds a record with needs_sync off. Without a best score the three values are -1, the mark for
// a level that has none.
LevelProgress progress_of(bool completed, const std::string& selected, Scores scores, Score best = {-1, -1, -1}) {
    return {completed, selected, best.gate, best.delay, best.cycle, std::move(scores), false};
}

TEST(ParseUint, TheNumberRule) {
    // Empty text counts as 0. One leading plus is allowed, and an underscore must follow a digit:
    // "1_000" and "1_" are read, "_1" and "1__0" are not. Blanks, letters and minus signs refuse
    // the whole text.
    const std::pair<std::string, std::optional<int64_t>> cases[] = {
        {"", 0},
        {"0", 0},
        {"+7", 7},
        {"1_000", 1000},
        {"1_", 1},
        {"007", 7},
        {"9223372036854775806", 9223372036854775806},
        {"9223372036854775807", std::nullopt},  // must be smaller than the largest value
        {"99999999999999999999", std::nullopt},
        {"1__0", std::nullopt},
        {"_1", std::nullopt},
        {"+", std::nullopt},
        {"++1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_uint(text), value);
    }
}

// A line and what it should give: the level id with its record, or nullopt when the line is
// refused as a whole.
struct LineCase {
    const char* name;
    std::string line;
    std::optional<std::pair<std::string, LevelProgress>> read;
};

// The best score has the smallest product of gate, delay and cycle: 2&7&1 gives 14 and beats 3&5&1
// with 15 and 4&4&2 with 32. The kept list is ordered by gate and judged on gate and delay alone:
// 1&1&100 pushes out 2&1&1, though the latter has product 2 against 100 and stays the best. On
// equal products the earlier piece wins, as 1000&7&0 does over 0&0&0.
const LineCase LINE_CASES[] = {
    {"current form", "\"adder\",true,\"Default\",2&5&1|3&6&1|",
     std::pair{"adder", progress_of(true, "Default", {{2, 5, 1}}, {2, 5, 1})}},
    {"a frontier of falling delays is kept whole", "\"a\",false,\"x\",4&4&2|2&7&1|3&5&1|",
     std::pair{"a", progress_of(false, "x", {{2, 7, 1}, {3, 5, 1}, {4, 4, 2}}, {2, 7, 1})}},
    {"the best may be a score the frontier drops", "\"a\",true,\"x\",1&1&100|2&1&1|",
     std::pair{"a", progress_of(true, "x", {{1, 1, 100}}, {2, 1, 1})}},
    {"no scores", "\"a\",true,\"\",", std::pair{"a", progress_of(true, "", {})}},
    {"a CR spoils the last piece", "\"a\",true,\"x\",2&5&1|3&1&1\r",
     std::pair{"a", progress_of(true, "x", {{2, 5, 1}}, {2, 5, 1})}},
    {"true with a blank", "\"a\", true,\"x\",", std::pair{"a", progress_of(false, "x", {})}},
    {"True with a capital", "\"a\",True,\"x\",", std::pair{"a", progress_of(false, "x", {})}},
    {"quoted and bare text run together", "a\"b,c\"d,true,\"x\",", std::pair{"ab,cd", progress_of(true, "x", {})}},
    {"a backslash escapes nothing", "\"a\\\",true,\"x\",", std::pair{"a\\", progress_of(true, "x", {})}},
    {"underscores, plus signs and empty numbers", "\"a\",true,\"x\",1_000&+7&|&&|",
     std::pair{"a", progress_of(true, "x", {{0, 0, 0}}, {1000, 7, 0})}},
    {"a bad number loses its piece only", "\"a\",true,\"x\",-1&2&3|4&5&6|4&5|7&8&9&1|",
     std::pair{"a", progress_of(true, "x", {{4, 5, 6}}, {4, 5, 6})}},
    {"a product past 64 bits loses its piece", "\"a\",true,\"x\",4294967296&4294967296&1|5&5&5|",
     std::pair{"a", progress_of(true, "x", {{5, 5, 5}}, {5, 5, 5})}},
    {"gate 0 passes the product test, its sort key saturates", "\"a\",true,\"x\",1&1&1|0&9223372036854775806&2|",
     std::pair{"a", progress_of(true, "x", {{0, 9223372036854775806, 2}, {1, 1, 1}}, {0, 9223372036854775806, 2})}},
    {"six fields", "\"a\",true,10,20,30,\"Sel\"",
     std::pair{"a", progress_of(true, "Sel", {{10, 20, 30}}, {10, 20, 30})}},
    {"nine fields", "\"a\",false,1,2,3,x,y,z,\"Sel9\"",
     std::pair{"a", progress_of(false, "Sel9", {{1, 2, 3}}, {1, 2, 3})}},
    {"ten fields", "\"a\",true,1,2,3,x,y,z,\"Sel10\",w",
     std::pair{"a", progress_of(true, "Sel10", {{1, 2, 3}}, {1, 2, 3})}},
    {"six fields with a word for the gate", "\"a\",true,x,20,30,\"Sel\"", std::nullopt},
    {"nine fields with a negative cycle", "\"a\",true,1,2,-3,x,y,z,\"S\"", std::nullopt},
    {"five fields", "\"a\",true,1,2,3", std::nullopt},
    {"three fields", "\"a\",true,\"x\"", std::nullopt},
    {"one field", "\"a\"", std::nullopt},
    {"empty line", "", std::nullopt},
};

// The number of fields picks the form. Four fields are the current one, and the comma at the end
// counts: without it a line with no scores has three fields and is refused. In longer lines fields
// three to five are the score, and the selection is field six, or field nine when there are nine
// or ten. A bad number there refuses the line, while in the current form it costs just its piece.
TEST(LevelRecords, ReadingLines) {
    for (const LineCase& c : LINE_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_level_line(c.line), c.read);
    }
}

TEST(LevelRecords, WritingLines) {
    std::map<std::string, LevelProgress> progress{};
    EXPECT_EQ(level_data_text(progress), "");
    // The record of "main" is never written, so a map holding nothing else still gives empty text.
    progress["main"] = progress_of(true, "Default", {{1, 1, 1}});
    EXPECT_EQ(level_data_text(progress), "");
    // The score with a negative gate is left out of the line. Best scores are not written at all;
    // the reader works them out again from the list.
    progress["b"] = progress_of(true, "group,1\\x/y", {{1, 2, 3}, {-1, 5, 5}, {4, 1, 2}});
    progress["a"] = progress_of(false, "", {});
    progress["q\"uote"] = progress_of(false, "s\"el", {});
    // Lines come in the order of the map's keys, not in the order of insertion.
    EXPECT_EQ(level_data_text(progress),
              "\"a\",false,\"\",\n"
              "\"b\",true,\"group,1\\x/y\",1&2&3|4&1&2|\n"
              "\"q\\\"uote\",false,\"s\\\"el\",\n");
}

// Level ids and schematic folders reach the file as confined folder names, which never hold a double quote,
// so the writer's escape never meets the reader (which has none).
TEST(LevelRecords, ConfinedNamesHoldNoDoubleQuote) {
    for (const char* name : {"a\"b", "\"", "x/\"y\"/z", "\"\"Default"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(as_sanitized_folder_name(name, false).value.find('"'), std::string::npos);
    }
}

// Both globals are reset before and after each test, because records or a save path left over
// would change what the next load or save does.
class LevelRecordsFile : public testing::Test {
protected:
    void SetUp() override {
        global_save_base_path = scratch.path();
        level_progress.clear();
    }
    void TearDown() override {
        level_progress.clear();
        global_save_base_path.clear();
    }
    ScratchFolder scratch{};
};

TEST_F(LevelRecordsFile, RoundTrip) {
    level_progress["main"] = progress_of(true, "Default", {});
    level_progress["adder"] = progress_of(true, "my,group/Default", {{1, 9, 1}, {2, 5, 1}, {3, 1, 1}}, {3, 1, 1});
    level_progress["odd \\ name"] = progress_of(false, "", {});
    // needs_sync has no place in the file, so it is set here and expected to be false after
    // loading.
    level_progress["adder"].needs_sync = true;
    save_level_data();
    EXPECT_EQ(scratch.read(LEVEL_RECORDS_FILE),
              "\"adder\",true,\"my,group/Default\",1&9&1|2&5&1|3&1&1|\n\"odd \\ name\",false,\"\",\n");

    // Builds the expected map from the one that was saved: without "main", which is not written,
    // and with the sync flag off.
    std::map<std::string, LevelProgress> saved = level_progress;
    saved.erase("main");
    saved["adder"].needs_sync = false;
    level_progress.clear();
    // "foundry" is not in the file. It must survive the load, which adds to the map and does not
    // replace it.
    level_progress["foundry"] = progress_of(false, "ALU", {});
    load_level_data();
    saved["foundry"] = progress_of(false, "ALU", {});
    EXPECT_EQ(level_progress, saved);
    EXPECT_FALSE(scratch.exists(LEVEL_RECORDS_BROKEN_COPY));
}

// Lines that cannot be read are skipped; the file holding them is copied aside whole before any write could
// drop them, once per load, and the copy is logged.
TEST_F(LevelRecordsFile, ReadsOldFormsAndReplacesEarlierLines) {
    const std::string text =
        "\"foundry\",true,\"CPU\",\n"
        "\"adder\",true,5,6,7,\"Old\"\n"
        "garbage\n"
        "\"adder\",false,1,2,3,x,y,z,\"Older\",w\n";
    scratch.write(LEVEL_RECORDS_FILE, text);
    level_progress["foundry"] = progress_of(false, "ALU", {});
    testing::internal::CaptureStdout();
    // Both loads meet the same "garbage" line. The second finds the name levels.txt_broken taken
    // and keeps its copy as levels.txt_broken_1.
    load_level_data();
    load_level_data();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Some lines of " + scratch.path() + "/levels.txt could not be read; the file was kept as " +
                  scratch.path() + "/levels.txt_broken\n" + "Some lines of " + scratch.path() +
                  "/levels.txt could not be read; the file was kept as " + scratch.path() + "/levels.txt_broken_1\n");
    EXPECT_EQ(level_progress.at("foundry"), progress_of(true, "CPU", {}));
    // The later "adder" line replaces the earlier one whole: the score 5, 6, 7 is gone, and
    // completed falls back to false.
    EXPECT_EQ(level_progress.at("adder"), progress_of(false, "Older", {{1, 2, 3}}, {1, 2, 3}));
    EXPECT_EQ(level_progress.size(), 2u);
    EXPECT_EQ(scratch.read(LEVEL_RECORDS_BROKEN_COPY), text);
    // Saving rewrites levels.txt from the records alone, which drops the garbage line; the copy
    // must still hold the full text.
    save_level_data();
    EXPECT_EQ(scratch.read(LEVEL_RECORDS_BROKEN_COPY), text);

    // Blank lines are no damage.
    std::map<std::string, LevelProgress> read{};
    // The result is the number of lines that could not be read: none for the blank line here, one
    // for the garbage in the text above.
    EXPECT_EQ(read_level_data("\"a\",true,\"A\",\n\n\"b\",false,\"B\",\n", read), 0u);
    EXPECT_EQ(read_level_data(text, read), 1u);
}

// A missing file is normal on a fresh save and leaves the records alone, whereas an empty save
// path throws in both directions.
TEST_F(LevelRecordsFile, NoFileReadsNothing) {
    level_progress["foundry"] = progress_of(false, "ALU", {});
    load_level_data();
    EXPECT_EQ(level_progress.size(), 1u);
    global_save_base_path.clear();  // before start-up knows the save folder: our own mistake
    EXPECT_THROW(load_level_data(), InternalError);
    EXPECT_THROW(save_level_data(), InternalError);
}

// A file-size limit makes the new file's write fail part-way, as a full disk would (file permissions do not
// bind the superuser, this limit does). The old file must stay whole.
TEST_F(LevelRecordsFile, AFailedWriteKeepsTheOldFile) {
    scratch.write(LEVEL_RECORDS_FILE, "\"old\",true,\"Default\",\n");
    // 400 lines of 26 to 28 bytes come to about 11,000 bytes, well past the limit of 4096 set
    // below.
    for (int i = 0; i < 400; ++i) level_progress["level_" + std::to_string(i)] = progress_of(true, "Default", {});
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that
    // save_level_data can report.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStdout();
    save_level_data();
    // The limit applies to the whole process, so it is lifted before the checks, and the signal
    // handler is put back with it.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_TRUE(testing::internal::GetCapturedStdout().starts_with("Failed to save the level records: "));
    EXPECT_EQ(scratch.read(LEVEL_RECORDS_FILE), "\"old\",true,\"Default\",\n");
    EXPECT_EQ(std::filesystem::directory_iterator(scratch.path())->path().filename(), LEVEL_RECORDS_FILE);
}

}  // namespace
}  // namespace korvella
