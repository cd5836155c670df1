/*
 * Checks how the text and circuit files in a level's folder become the page records of the loaded
 * level, and how the commands that read, write, add and delete pages keep files and records in
 * step. Each test starts from a scratch campaign with one level, puts files into its folder, runs
 * a command and then compares the names on disk with the records in the campaign. Page numbers
 * start at 0, -1 means the solution page and no number means the level's own text. Files written
 * by a test do not reach the records until a reload, so tests of the page commands set the records
 * by hand.
 */
#include "presenter/flows/levels/level_ui_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "level_flow_fixture.hpp"
#include "model/files/save_monger/file_access.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

constexpr const char* LEVEL = "designed";
constexpr const char* ONE_ELEMENT = "[text]\n";
constexpr const char* TWO_ELEMENTS = "[text]\n[text]\n";
// An attribute that makes the text fail to load. The element before the fault is not kept either:
// the page or level text comes out with no elements.
constexpr const char* FAULTY = "[text nope=1]\n";

class LevelUiFiles : public test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        // The campaign's name is its path here. folder() builds on it, so it has to be set before
        // the directory is created, and put() and text_of() reach the same place only because both
        // use the scratch name "campaign".
        campaign_name = scratch.path("campaign");
        add_campaign_level(LEVEL);
        fs::create_directories(folder());
    }

    std::string folder() const { return campaign_name + "/" + LEVEL; }
    void put(const std::string& name, const std::string& text = "") const {
        scratch.write(std::string("campaign/") + LEVEL + "/" + name, text);
    }
    std::string text_of(const std::string& name) const {
        return scratch.read(std::string("campaign/") + LEVEL + "/" + name);
    }
    // A set, because a directory is listed in no fixed order. Comparing whole sets also catches
    // files that a command should have removed or should not have made.
    std::set<std::string> files() const {
        std::set<std::string> names{};
        for (const auto& entry : fs::directory_iterator(folder())) names.insert(entry.path().filename().string());
        return names;
    }
    // The live record, not a copy: tests seed stale data through it and later read what a command
    // left there. An unknown level throws instead of being created.
    Level& level() { return campaign.levels.at(LEVEL); }
    std::vector<size_t> page_sizes() {
        std::vector<size_t> sizes{};
        for (const LevelUi& page : level().hint_uis) sizes.push_back(page.ui_elements.size());
        return sizes;
    }

    // The folder of the page commands' cases: the texts of pages 0 and 1, the circuits of pages 0 and 2, the
    // solution's text, and names that are no page files.
    void put_page_files() {
        // Three records, to match the highest page number among the files below, which is 2.
        // Nothing loads the files here, so the records start out empty whatever the texts say.
        level().hint_uis = std::vector<LevelUi>(3);
        put("hint_0.txt", "zero");
        put("hint_1.txt", "one");
        put("hint_0.data", "c0");
        put("hint_2.data", "c2");
        put("hint_solution.txt", "solution");
        // Each of these names misses the page pattern in one way: an extra ending, no number, a
        // letter for the number, a capital. Page commands have to leave them where they are, which
        // with_strays() adds to the expected names.
        for (const char* stray : {"hint_2.txt.bak", "hint_.txt", "hint_x.txt", "Hint_1.txt"}) put(stray, "stray");
    }
    static std::set<std::string> with_strays(std::set<std::string> names) {
        names.insert({"hint_2.txt.bak", "hint_.txt", "hint_x.txt", "Hint_1.txt"});
        return names;
    }
};

TEST_F(LevelUiFiles, AReloadReadsThePagesFromTheFolder) {
    put("ui.txt", TWO_ELEMENTS);
    put("hint_0.data");
    put("hint_1.data");
    put("hint_2.data");
    put("hint_1.txt", ONE_ELEMENT);
    // A solution record without any solution file in the folder. The reload has to drop it, since
    // the files decide what exists.
    level().solution_ui = LevelUi{};
    EXPECT_TRUE(reload_level_ui(model_ctx, LEVEL));
    EXPECT_EQ(level().level_ui.ui_elements.size(), 2u);
    // Page 0 has only a circuit and no page before it, so it is empty. Page 1 has one element of
    // its own, and page 2, again only a circuit, takes over that one: 0, 1, 1.
    EXPECT_EQ(page_sizes(), (std::vector<size_t>{0, 1, 1})) << "a page without text repeats the one before";
    EXPECT_FALSE(level().solution_ui.has_value());
    EXPECT_FALSE(reload_level_ui(model_ctx, "elsewhere"));
}

TEST_F(LevelUiFiles, PageCountsAndTheSolutionPage) {
    struct PagesCase {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<size_t> pages;
        bool solution;
    };
    // The highest page number sets the count, so hint_3 alone gives four pages, the first three
    // empty. A faulty text still counts as a page but stays empty instead of repeating the one
    // before, hence 1, 0 in the last case. A solution exists as soon as either of its files does.
    const PagesCase cases[] = {
        {"the text of page 3 alone", {{"hint_3.txt", ONE_ELEMENT}}, {0, 0, 0, 1}, false},
        {"the solution circuit alone", {{"hint_solution.data", ""}}, {}, true},
        {"a faulty solution text", {{"hint_solution.txt", FAULTY}}, {}, true},
        {"names of no page",
         {{"hint_.txt", ONE_ELEMENT}, {"hint_x.txt", ""}, {"hint_2.txt.bak", ""}, {"Hint_1.txt", ""}},
         {},
         false},
        {"a page number past 999", {{"hint_999999999.txt", ONE_ELEMENT}, {"hint_1000.data", ""}}, {}, false},
        {"a faulty page among good ones", {{"hint_0.txt", ONE_ELEMENT}, {"hint_1.txt", FAULTY}}, {1, 0}, false},
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, otherwise the files of the case before would still
        // count as pages.
        fs::remove_all(folder());
        fs::create_directories(folder());
        for (const auto& [name, text] : c.files) put(name, text);
        testing::internal::CaptureStdout();
        // A faulty text does not make the reload fail: it still returns true, and the output is
        // captured only to keep the test log quiet.
        EXPECT_TRUE(reload_level_ui(model_ctx, LEVEL));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(page_sizes(), c.pages);
        EXPECT_EQ(level().solution_ui.has_value(), c.solution);
        if (c.solution) {
            EXPECT_EQ(*level().solution_ui, LevelUi{});
        }
    }
}

TEST_F(LevelUiFiles, AFaultyLevelUiLeavesItEmptyAndTheRestLoads) {
    put("ui.txt", FAULTY);
    put("hint_0.txt", ONE_ELEMENT);
    // Stale elements from before the reload. A text that fails to load must clear them, not leave
    // the old three standing.
    level().level_ui.ui_elements.resize(3);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(reload_level_ui(model_ctx, LEVEL));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(level().level_ui, LevelUi{});
    EXPECT_EQ(page_sizes(), std::vector<size_t>{1});
}

TEST_F(LevelUiFiles, RawFilesByPage) {
    level().hint_uis = std::vector<LevelUi>(2);
    put("ui.txt", "(31337`x`) level");
    put("hint_1.txt", "one");
    put("hint_solution.txt", "solution");
    const std::string prefix = folder() + "/";
    EXPECT_EQ(read_raw_ui(std::nullopt, LEVEL), std::make_pair(prefix, std::string("(31337`x`) level")))
        << "raw: no translation";
    EXPECT_EQ(read_raw_ui(1, LEVEL).second, "one");
    EXPECT_EQ(read_raw_ui(2, LEVEL).second, "solution") << "past the pages: the solution's";
    EXPECT_EQ(read_raw_ui(-1, LEVEL).second, "solution");
    EXPECT_EQ(read_raw_ui(0, LEVEL), std::make_pair(prefix, std::string())) << "no file yet";
    EXPECT_EQ(read_raw_ui(0, "elsewhere"), (std::pair<std::string, std::string>{}));

    // The length is given because the constructor would otherwise stop at the zero character: 8
    // characters, the zero and 8 more make 17. Writing keeps what stands before the first zero, so
    // the file holds just "new text".
    const std::string buffer("new text\0old rest", 17);
    write_raw_ui(buffer, 0, LEVEL);
    EXPECT_EQ(text_of("hint_0.txt"), "new text");
    write_raw_ui("edited", std::nullopt, LEVEL);
    EXPECT_EQ(text_of("ui.txt"), "edited");
    // Taken before the write to an unknown level, to show that the write is dropped and leaves no
    // file in this level's folder.
    const std::set<std::string> before = files();
    write_raw_ui("lost", std::nullopt, "elsewhere");
    EXPECT_EQ(files(), before);
}

TEST_F(LevelUiFiles, AddingAPageMovesTheLaterPageFilesUp) {
    put_page_files();
    // One element marks page 1, so the sizes tell where its record went: 0, 1, 0 becomes 0, 0, 1,
    // 0. The files move with it, hint_1.txt to hint_2.txt and hint_2.data to hint_3.data, and no
    // file is made for the new page.
    level().hint_uis[1].ui_elements.resize(1);
    EXPECT_TRUE(add_hint_ui(1, LEVEL));
    EXPECT_EQ(files(), with_strays({"hint_0.txt", "hint_2.txt", "hint_0.data", "hint_3.data", "hint_solution.txt"}));
    EXPECT_EQ(text_of("hint_2.txt"), "one");
    EXPECT_EQ(text_of("hint_3.data"), "c2");
    EXPECT_EQ(page_sizes(), (std::vector<size_t>{0, 0, 1, 0})) << "an empty page at 1";

    EXPECT_TRUE(add_hint_ui(9, LEVEL));
    EXPECT_EQ(level().hint_uis.size(), 10u) << "past the end, the list grows";
    EXPECT_EQ(files(), with_strays({"hint_0.txt", "hint_2.txt", "hint_0.data", "hint_3.data", "hint_solution.txt"}));

    EXPECT_TRUE(add_hint_ui(-1, LEVEL));
    EXPECT_EQ(level().hint_uis.size(), 10u) << "the solution page has no place in the list";
    // An unknown level is no failure here, unlike in a reload: true means that no file operation
    // went wrong.
    EXPECT_TRUE(add_hint_ui(0, "elsewhere"));
}

TEST_F(LevelUiFiles, DeletingAPageRemovesItsFilesAndMovesTheLaterOnesDown) {
    put_page_files();
    // The mark on page 1 has to end up on page 0. Both files of page 0 go, then hint_1.txt takes
    // the freed name hint_0.txt and hint_2.data becomes hint_1.data.
    level().hint_uis[1].ui_elements.resize(1);
    EXPECT_TRUE(del_hint_ui(0, LEVEL));
    EXPECT_EQ(files(), with_strays({"hint_0.txt", "hint_1.data", "hint_solution.txt"}));
    EXPECT_EQ(text_of("hint_0.txt"), "one");
    EXPECT_EQ(text_of("hint_1.data"), "c2");
    EXPECT_EQ(page_sizes(), (std::vector<size_t>{1, 0}));

    EXPECT_TRUE(del_hint_ui(2, LEVEL)) << "an index at the end changes nothing";
    EXPECT_EQ(page_sizes(), (std::vector<size_t>{1, 0}));

    // With this the solution has a text and a circuit. Deleting page -1 has to remove both files
    // and the record, and leave the numbered pages alone.
    put("hint_solution.data", "solution circuit");
    level().solution_ui = LevelUi{};
    EXPECT_TRUE(del_hint_ui(-1, LEVEL));
    EXPECT_FALSE(level().solution_ui.has_value());
    EXPECT_EQ(files(), with_strays({"hint_0.txt", "hint_1.data"}));
    EXPECT_EQ(page_sizes(), (std::vector<size_t>{1, 0}));
}

// Two files of one page ("hint_1.txt" and "hint_01.txt") cannot both take number 2: the command reports the
// failure and the record is read again from what the folder now holds.
TEST_F(LevelUiFiles, AFailedRenameIsReportedAndTheFilesDecide) {
    level().hint_uis = std::vector<LevelUi>(2);
    put("hint_1.txt", ONE_ELEMENT);
    put("hint_01.txt", TWO_ELEMENTS);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(add_hint_ui(0, LEVEL));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to add hint page 0 of level designed"), std::string::npos) << log;
    // One file takes number 2 and the other keeps its old name, which still reads as page 1. The
    // highest number is therefore 2, which makes three records.
    EXPECT_EQ(level().hint_uis.size(), 3u) << "pages 0 to 2 as the files now stand";
}

}  // namespace
}  // namespace korvella
