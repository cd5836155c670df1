/*
 * Checks the small store of "key = value" lines kept in local.txt below
 * global_save_schematic_path. Parsing is tested on plain text first; the file tests then point
 * that shared path at a temporary folder, store values and read them back.
 */
#include "model/board/level_local.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/board/board_data_fixture.hpp"
#include "model/core/model_state.hpp"
#include "support/temp_folder.hpp"

namespace korvella {
namespace {

using Settings = std::map<std::string, std::string>;

struct ParseCase {
    const char* name;
    const char* content;
    Settings expected;
};

TEST(LevelLocal, ParsesKeyValueLines) {
    // A line counts when " = " with its spaces occurs exactly once, and key and value are trimmed
    // after the split. Trimming first would turn " = v" into "= v" and lose the line with the
    // empty key. The carriage return goes with the trimming.
    const ParseCase cases[] = {
        {"line feeds", "a = 1\nb = 2\n", {{"a", "1"}, {"b", "2"}}},
        {"carriage returns", "a = 1\r\nb = 2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"extra spaces", "  key   =   value  \t", {{"key", "value"}}},
        {"later line wins", "a = 1\na = 2", {{"a", "2"}}},
        {"equals without spaces", "a=1", {}},
        {"two separators", "a = 1 = 2", {}},
        {"no comments", "# a = 1", {{"# a", "1"}}},
        {"empty key", " = v", {{"", "v"}}},
        {"empty", "", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_local_settings(c.content), c.expected);
    }
}

class LevelLocalFile : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        global_save_schematic_path = path("") + "/";
    }
    void TearDown() override {
        // The path is shared state, so it is cleared before the folder it names goes away.
        global_save_schematic_path.clear();
        TempFolder::TearDown();
    }
    std::string content() const {
        ByteString bytes = file_get_bytes(path("local.txt"), "");
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(LevelLocalFile, TheFirstStoreCreatesTheFile) {
    EXPECT_EQ(get_level_local("12"), "");
    store_level_local("12", "34");
    EXPECT_EQ(content(), "12 = 34");
    EXPECT_EQ(get_level_local("12"), "34");
}

TEST_F(LevelLocalFile, StoresKeepOtherKeysAndDropLinesThatDoNotParse) {
    write("local.txt", ByteString{'a', ' ', '=', ' ', '1', '\n', 'j', 'u', 'n', 'k', '\n', 'b', ' ', '=', ' '});
    EXPECT_EQ(get_level_local("b"), "");
    store_level_local("c", "  3 ");
    // Values are written as given and trimmed when read, so "  3 " keeps its spaces in the file
    // but comes back as "3". The line "junk" has no separator and is lost with the rewrite, while
    // b keeps its empty value.
    EXPECT_EQ(content(), "a = 1\nb = \nc =   3 ");
    EXPECT_EQ(get_level_local("c"), "3");
    EXPECT_EQ(board_test::file_names(path("")), std::vector<std::string>{"local.txt"});
}

TEST_F(LevelLocalFile, AMissingFolderIsAnErrorAndWritesNothing) {
    global_save_schematic_path = path("missing") + "/";
    // Reading treats the missing folder like a missing key, but storing has to report that the
    // value was not saved.
    EXPECT_EQ(get_level_local("a"), "");
    EXPECT_THROW(store_level_local("a", "1"), FileError);
}

}  // namespace
}  // namespace korvella
