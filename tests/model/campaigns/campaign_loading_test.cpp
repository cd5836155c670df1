/*
 * Writes small campaign folders to disk, loads them and checks pages, levels, prerequisites and
 * the lines printed to standard output. The tests build up from hint pages through one level
 * folder to a whole campaign with its map. Files must be written before the reading call, and
 * output is captured around that call, so the expected log text is exact. Pages are told apart by
 * the id of their first element.
 */
#include "model/campaigns/campaign_loading.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/campaigns/campaign_fixture.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;
using Ids = std::vector<std::string>;

// A page as the id of its first element; "" for an empty page.
Ids page_ids(const std::vector<LevelUi>& pages) {
    // An empty page and a page that failed to parse both come out as "", so a test that must tell
    // them apart has to look at the log or the error field.
    Ids ids{};
    for (const LevelUi& page : pages) ids.push_back(page.ui_elements.empty() ? "" : page.ui_elements[0].id);
    return ids;
}

std::string page_text(const std::string& id) { return "[text id=\"" + id + "\"]"; }

// read_pages writes the given files into the folder "lvl", reads the hints back and keeps the
// printed text for the test. It adds to whatever is already there, so tests that loop over cases
// clear the folder first.
class CampaignLoading : public campaign_test::CampaignTest {
protected:
    HintPages read_pages(const std::vector<std::pair<std::string, std::string>>& files) {
        // Needed for cases with no files, where no write would create the folder.
        fs::create_directories(level_folder("lvl"));
        for (const auto& [name, text] : files) write("lvl/" + name, text);
        testing::internal::CaptureStdout();
        HintPages pages = read_hint_pages(level_folder("lvl"));
        log_text = testing::internal::GetCapturedStdout();
        return pages;
    }

    // Holds the output of the latest read_pages call, since each call overwrites it.
    std::string log_text{};
};

struct HintCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    Ids pages;
};

// The highest accepted number sets the page count. A number without a text page repeats the page
// before it, or is empty if there is none: texts 0 and 2 with data hint 3 give "0", "0", "2", "2".
// Among the rejected names, index 1 is left free on purpose, so a wrongly accepted "Hint_1.txt"
// would replace the repeated "0". Of "hint_01.txt" and "hint_1.txt", the first by name wins.
const HintCase HINT_CASES[] = {
    {"a missing page repeats the one before", {{"hint_0.txt", page_text("0")}, {"hint_2.txt", page_text("2")}},
     {"0", "0", "2"}},
    {"a data hint adds pages",
     {{"hint_0.txt", page_text("0")}, {"hint_2.txt", page_text("2")}, {"hint_3.data", ""}},
     {"0", "0", "2", "2"}},
    {"data hints alone give empty pages", {{"hint_1.data", ""}}, {"", ""}},
    {"names that are no hint",
     {{"hint_x.txt", page_text("x")},
      {"hint_.txt", page_text("_")},
      {"hint_1.2.txt", page_text("1.2")},
      {"Hint_1.txt", page_text("H")},
      {"hint_-1.txt", page_text("-1")},
      {"hint_1.md", page_text("md")},
      {"hint_0.txt", page_text("0")},
      {"hint_2.txt", page_text("2")}},
     {"0", "0", "2"}},
    {"a sign is allowed", {{"hint_+1.txt", page_text("1")}}, {"", "1"}},
    {"the first of two files of one number", {{"hint_01.txt", page_text("a")}, {"hint_1.txt", page_text("b")},
                                              {"hint_2.txt", page_text("2")}}, {"", "a", "2"}},
    {"a page that cannot be read is empty", {{"hint_0.txt", "[text nope=1]"}, {"hint_1.data", ""}}, {"", ""}},
    {"no hints", {{"ui.txt", page_text("ui")}}, {}},
};

TEST_F(CampaignLoading, HintPages) {
    for (const HintCase& c : HINT_CASES) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, and a file left from the case before would change the page
        // count.
        fs::remove_all(level_folder("lvl"));
        HintPages pages = read_pages(c.files);
        EXPECT_EQ(page_ids(pages.hint_uis), c.pages);
        EXPECT_FALSE(pages.solution_ui.has_value());
    }
}

// The link to a real file counts as hint 1. The folder named as hint 3 and the link whose target
// is missing do not count, so the list stops at index 1, with an empty page 0 in front.
TEST_F(CampaignLoading, HintFilesAreFilesAfterFollowingLinks) {
    fs::create_directories(level_folder("lvl/hint_3.txt"));  // a folder is no hint
    write("elsewhere.txt", page_text("linked"));
    fs::create_directories(level_folder("lvl"));
    fs::create_symlink(folder() + "/elsewhere.txt", level_folder("lvl/hint_1.txt"));
    fs::create_symlink(folder() + "/gone.txt", level_folder("lvl/hint_2.txt"));
    // This adds a fourth entry to the folder prepared above. Number 1000 is skipped with a log
    // line; accepting it would stretch the list to 1001 pages.
    HintPages pages = read_pages({{"hint_1000.txt", page_text("far")}});
    EXPECT_EQ(page_ids(pages.hint_uis), (Ids{"", "linked"}));
    EXPECT_EQ(log_text, "Hint file skipped, its number is too large: " + level_folder("lvl") + "/hint_1000.txt\n");
}

// Either file makes the solution page present. The circuit alone gives an empty page, and the text
// fills it when it can be read.
TEST_F(CampaignLoading, SolutionPage) {
    struct SolutionCase {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        bool present;
        std::string id;
        std::string log;
    };
    const std::string bad_log =
        "UI error in " + level_folder("lvl") + "/hint_solution.txt: Line 1: 'nope' is not valid for text\n";
    const SolutionCase cases[] = {
        {"none", {}, false, "", ""},
        {"circuit only", {{"hint_solution.data", ""}}, true, "", ""},
        {"text", {{"hint_solution.txt", page_text("s")}}, true, "s", ""},
        {"text and circuit", {{"hint_solution.data", ""}, {"hint_solution.txt", page_text("s")}}, true, "s", ""},
        {"unreadable text", {{"hint_solution.txt", "[text nope=1]"}, {"hint_solution.data", ""}}, true, "", bad_log},
    };
    for (const SolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(level_folder("lvl"));
        HintPages pages = read_pages(c.files);
        ASSERT_EQ(pages.solution_ui.has_value(), c.present);
        if (c.present) {
            EXPECT_EQ(page_ids({*pages.solution_ui}), Ids{c.id});
            // The parse error of a solution text goes to the log but is not kept in the page. The
            // level's own page, tested below, keeps it.
            EXPECT_EQ(pages.solution_ui->error, "");
        }
        EXPECT_EQ(log_text, c.log);
        EXPECT_TRUE(pages.hint_uis.empty());
    }
}

TEST_F(CampaignLoading, LevelUiKeepsItsErrorAndIsLogged) {
    add_level("lvl");
    write("lvl/ui.txt", "[text]\n[text]\n[text]\n[text nope=1]\n");
    testing::internal::CaptureStdout();
    Level level = read_level_folder(level_folder("lvl"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "UI error in " + level_folder("lvl") + ": Line 4: 'nope' is not valid for text\n");
    EXPECT_EQ(level.level_ui.error, "Line 4: 'nope' is not valid for text");
    EXPECT_TRUE(level.level_ui.ui_elements.empty());
}

// The level's own file wins over the shared one, and a level with neither gets an empty text. The
// shared folder is named relative to the campaign folder, so "shared" becomes a sibling of the
// level folders.
TEST_F(CampaignLoading, DefaultInstructionSetFromTheLevelOrItsSharedFolder) {
    write("shared/default.isa", "shared spec");
    add_level("own", "shared_data_folder = \"shared\"\n");
    write("own/default.isa", "own spec");
    add_level("borrowing", "shared_data_folder = \"shared\"\n");
    add_level("alone");
    EXPECT_EQ(read_level_folder(level_folder("own")).default_isa_spec, "own spec");
    Level borrowing = read_level_folder(level_folder("borrowing"));
    EXPECT_EQ(borrowing.shared_data_folder, folder() + "/shared");
    EXPECT_EQ(borrowing.default_isa_spec, "shared spec");
    EXPECT_EQ(read_level_folder(level_folder("alone")).default_isa_spec, "");
}

// The whole campaign: the map onto the board, one level per folder (links followed), prerequisites.
TEST_F(CampaignLoading, LoadsTheMapAndEveryLevelFolder) {
    // Gate "a" at (0, 0) has its output at (4, 0) and gate "b" at (12, 0) has its input at (8, 0).
    // The wire between these pins is what makes "a" a prerequisite of "b".
    campaign_test::CampaignMap built{};
    built.gate("a", {0, 0});
    built.gate("b", {12, 0});
    built.wire({{4, 0}, {8, 0}});
    save_map(built);
    add_level("a", "title = \"First\"\nmax_gate = 7\n");
    add_level("b", "title = \"Second\"\n");
    write("b/hint_0.txt", page_text("b0"));
    fs::create_directories(level_folder("bare"));
    // A plain file and the dangling link below must not turn into levels, while the link to a real
    // folder does.
    write("readme.txt", "not a level");
    fs::create_directory_symlink(level_folder("a"), level_folder("alias"));
    fs::create_symlink(level_folder("gone"), level_folder("dangling"));

    ModelContext model_ctx{};
    testing::internal::CaptureStdout();
    Campaign loaded = load_campaign(model_ctx, folder());
    const std::string log_text = testing::internal::GetCapturedStdout();

    Ids ids{};
    for (const auto& [id, level] : loaded.levels) ids.push_back(id);
    // The map's own folder "main" is listed as a level too, and the linked folder goes by the name
    // of the link, not of its target.
    EXPECT_EQ(ids, (Ids{"a", "alias", "b", "bare", "main"}));
    EXPECT_EQ(loaded.levels["a"].title, "First");
    EXPECT_EQ(loaded.levels["alias"].level_id, "alias");
    EXPECT_EQ(loaded.levels["alias"].title, "First");
    EXPECT_EQ(loaded.levels["b"].prerequisites, Ids{"a"});
    EXPECT_EQ(page_ids(loaded.levels["b"].hint_uis), Ids{"b0"});
    // Without "meta.txt" every field but the id keeps its zero value, gate limit included.
    Level bare{};
    bare.level_id = "bare";
    EXPECT_EQ(loaded.levels["bare"], bare);
    // These two levels have no gate on the map. The folder "main" has none either but is not
    // reported.
    EXPECT_EQ(log_text, "Campaign folder level 'alias' not used in main campaign\n"
                        "Campaign folder level 'bare' not used in main campaign\n");
    // The map must also have reached the schematic of the context passed in, so its level gates
    // are counted there.
    int gates = 0;
    for (const Component& component : model_ctx.schematic.components) gates += component.kind == com_level_gate;
    EXPECT_EQ(gates, 2);
    EXPECT_EQ(model_ctx.schematic.level_size, CAMPAIGN_MAP_SIZE);
}

// Without a saved map or any level folder, loading still returns normally with empty results. A
// campaign folder that does not exist gives no levels either.
TEST_F(CampaignLoading, AnEmptyFolderGivesNoLevelsAndAnEmptyMap) {
    fs::create_directories(folder());
    ModelContext model_ctx{};
    Campaign loaded = load_campaign(model_ctx, folder());
    EXPECT_TRUE(loaded.levels.empty());
    EXPECT_TRUE(loaded.component_unlock_level.empty());
    EXPECT_TRUE(load_campaign(model_ctx, scratch.path("nowhere")).levels.empty());
}

}  // namespace
}  // namespace korvella
