/*
 * Builds a small manual in a scratch folder and checks the tree of unlocked pages, its order, and
 * the reading of a page's text. Which pages unlock depends on the globals campaign, level_progress
 * and loaded_level: SetUp fills or clears the first two, the tests choose the loaded level, and
 * TearDown puts back what was there before. Trees are compared as one line of text made by shape,
 * so a failed comparison shows order, nesting and unlocked state together.
 */
#include "presenter/flows/manual/manual_pages.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

// An asset folder in a scratch folder made current, and a campaign whose levels unlock its pages.
class ManualPages : public testing::Test {
protected:
    void SetUp() override {
        saved_folder = fs::current_path();
        fs::current_path(scratch.root);
        saved_campaign = campaign;
        saved_progress = level_progress;
        saved_level = loaded_level;
        campaign = {};
        level_progress.clear();
        page("circuits", "Circuits\n");
        page("circuits/gates", "Gates");
        page("circuits_extra", "Extra");
        page("memory", " Memory ");
        // topic gets a title but no doc.txt, so it can appear only as a locked folder that holds
        // its child sub.
        topic("topic", "Zed topic");
        page("topic/sub", "Sub");
        // A folder with text but no title.txt; even the sandbox's tree leaves it out.
        scratch.write("asset/manual/untitled/doc.txt", "no title");
        // The case differs from the folder name on purpose. As a prefix, "Circuits" also takes in
        // circuits/gates and circuits_extra.
        unlocking("adder", {"Circuits"});
        unlocking("ram", {"memory"});
        unlocking("deep", {"topic/sub"});
        unlocking("blank", {""});
    }
    void TearDown() override {
        // The process leaves the scratch folder here because the scratch member is destroyed only
        // after TearDown.
        fs::current_path(saved_folder);
        campaign = saved_campaign;
        level_progress = saved_progress;
        loaded_level = saved_level;
    }

    void topic(const std::string& path, const std::string& title) {
        scratch.write("asset/manual/" + path + "/title.txt", title);
    }
    void page(const std::string& path, const std::string& title) {
        topic(path, title);
        scratch.write("asset/manual/" + path + "/doc.txt", "Text of " + path);
    }
    static void unlocking(const std::string& level_id, std::vector<std::string> pages) {
        campaign.levels[level_id] = Level{.level_id = level_id};
        campaign.levels[level_id].unlocks_pages = std::move(pages);
    }

    // "name" for a locked folder, "name*" for an unlocked page, children in brackets.
    static std::string shape(const ManualNode& node) {
        std::string text = node.name + (node.unlocked ? "*" : "");
        if (node.children.empty()) return text;
        text += "[";
        for (size_t k = 0; k < node.children.size(); ++k) text += (k > 0 ? " " : "") + shape(node.children[k]);
        return text + "]";
    }

    ScratchFolder scratch{};
    fs::path saved_folder{};
    Campaign saved_campaign{};
    std::map<std::string, LevelProgress> saved_progress{};
    std::string saved_level{};
};

TEST_F(ManualPages, TheSandboxUnlocksEveryLevelsPagesWithLockedTopicsFirst) {
    loaded_level = "sandbox";
    const ManualNode root = get_manual_entry_unlocked_pages(nullptr);
    // topic comes first in spite of its title, as locked folders go before pages; the others
    // follow by title: Circuits, Extra, Memory.
    EXPECT_EQ(shape(root), "manual[topic[sub*] circuits*[gates*] circuits_extra* memory*]");
    EXPECT_EQ(root.children[0].title, "Zed topic");
    EXPECT_EQ(root.children[3].title, "Memory") << "stripped";
}

TEST_F(ManualPages, ElsewhereTheLevelsWithProgressAndTheLoadedLevelUnlockByCaseFreePrefix) {
    level_progress["adder"] = LevelProgress{};
    level_progress["gone"] = LevelProgress{};  // not in the campaign
    loaded_level = "ram";
    // The level deep has no progress and is not loaded, so topic/sub stays out, and topic goes
    // with it because nothing below it is unlocked.
    EXPECT_EQ(shape(get_manual_entry_unlocked_pages(nullptr)), "manual[circuits*[gates*] circuits_extra* memory*]");
}

TEST_F(ManualPages, AnEmptyPageNameUnlocksNothing) {
    loaded_level = "blank";
    EXPECT_EQ(shape(get_manual_entry_unlocked_pages(nullptr)), "manual");
}

TEST_F(ManualPages, EqualTitlesKeepTheirOrderAndOpenFoldersStayOpen) {
    // Now two siblings share the title Gates, and circuits/and has to stay before circuits/gates
    // in both trees.
    page("circuits/and", "Gates");
    loaded_level = "adder";
    ManualNode first = get_manual_entry_unlocked_pages(nullptr);
    ASSERT_EQ(shape(first), "manual[circuits*[and* gates*] circuits_extra*]");
    first.children[0].expanded = true;
    first.children[0].children[1].expanded = true;
    // Schaltungen sorts after Extra, so circuits moves from place 0 to place 1. Open state carried
    // over by index would land on circuits_extra.
    topic("circuits", "Schaltungen");  // another language
    const ManualNode second = get_manual_entry_unlocked_pages(&first);
    ASSERT_EQ(shape(second), "manual[circuits_extra* circuits*[and* gates*]]");
    EXPECT_FALSE(second.children[0].expanded);
    EXPECT_TRUE(second.children[1].expanded) << "matched by path, not by place";
    EXPECT_FALSE(second.children[1].children[0].expanded);
    EXPECT_TRUE(second.children[1].children[1].expanded);
}

TEST_F(ManualPages, WithoutAManualFolderTheTreeIsAnEmptyRoot) {
    fs::remove_all(scratch.path("asset/manual"));
    loaded_level = "sandbox";
    EXPECT_EQ(get_manual_entry_unlocked_pages(nullptr), (ManualNode{.name = "manual"}));
}

TEST_F(ManualPages, APagesTextIsReadBelowTheManualOnly) {
    // The file really exists, so the result for ../secret below cannot come from a missing file.
    scratch.write("asset/secret/doc.txt", "outside");
    EXPECT_EQ(get_manual_entry_content("circuits/gates"), "Text of circuits/gates");
    EXPECT_EQ(get_manual_entry_content("topic"), "");
    EXPECT_EQ(get_manual_entry_content("../secret"), "");
    // The .. is dropped instead of climbing out, and a leading slash does not make the path
    // absolute.
    EXPECT_EQ(get_manual_entry_path("../secret"), scratch.path("asset/manual/secret"));
    EXPECT_EQ(get_manual_entry_path("/circuits"), scratch.path("asset/manual/circuits"));
}

}  // namespace
}  // namespace korvella
