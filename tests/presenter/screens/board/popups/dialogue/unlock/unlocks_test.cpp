#include "presenter/screens/board/popups/dialogue/unlock/unlocks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../dialogue_fixture.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

using test::PAGE_POS;
using test::PAGE_SIZE;
using test::PAGE_WINDOW;

// The list in the 600 × 400 page window at scale 1, as wide as the window.
class UnlockedItems : public test::DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        unlocks::idx_hovered = {};
    }
    void TearDown() override {
        unlocks::idx_hovered = {};
        DialogueTest::TearDown();
    }

    auto list(std::vector<ComponentKind> components, std::vector<std::string> pages, std::vector<std::string> specials) {
        return [this, components, pages, specials](bool&) {
            unlocks::build_unlocks(components, pages, specials, PAGE_SIZE.x, presenter_ctx, 1.0);
            return false;
        };
    }
    std::optional<test::WindowRect> tile(int index) const {
        return test::child_rect(PAGE_WINDOW, ("##Unlock" + std::to_string(index)).c_str());
    }
    // A page tree with "Circuits" (a topic) holding a locked "Short circuit" and the unlocked "Gates".
    void give_manual_tree() {
        ManualNode gates{.title = "Gates", .name = "Gates", .unlocked = true};
        ManualNode short_circuit{.title = "Short circuit", .name = "Short circuit", .unlocked = false};
        ManualNode circuits{.title = "Circuits", .name = "Circuits", .children = {short_circuit, gates}};
        popups().manual.data.root = std::make_shared<ManualNode>(ManualNode{.children = {circuits}});
    }
};

TEST_F(UnlockedItems, ThreeEmptyListsDrawNothing) {
    unlocks::idx_hovered = {3, -1};
    page_frame(list({}, {}, {}));
    EXPECT_EQ(test::drawn_text(PAGE_WINDOW), "");
    EXPECT_FALSE(tile(0).has_value());
    EXPECT_EQ(unlocks::idx_hovered.shown, 3) << "the hover state stays";
}

// One tile of 50 centred under the heading; its preview keeps its proportions at 1.1 × the size that fits.
TEST_F(UnlockedItems, OneComponentTileIsCentredWithItsPreviewEnlarged) {
    const std::string preview = get_captured_path(com_and_bit, false);
    fake_platform().images[preview] = {100, 50};
    page_frame(list({com_and_bit}, {}, {}));
    EXPECT_NE(test::drawn_text(PAGE_WINDOW).find("Unlocks"), std::string::npos);
    const std::optional<test::WindowRect> only = tile(0);
    ASSERT_TRUE(only.has_value());
    EXPECT_EQ(only->size, (ImVec2{50.0f, 50.0f}));
    EXPECT_EQ(only->pos.x - PAGE_POS.x, 275.0f);
    const std::vector<test::WindowRect> images = test::drawn_images(PAGE_WINDOW, texture_store().cache[preview].id);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0].size.x, 55.0f, 0.01f);
    EXPECT_NEAR(images[0].size.y, 27.5f, 0.01f);
    EXPECT_NEAR(images[0].pos.x - only->pos.x, -2.5f, 0.01f);
}

// Twelve tiles would take 710, more than the 600 given: ten fit a row (590), the other two make a second row
// below, each row centred, and what follows the list starts below the last row.
TEST_F(UnlockedItems, TilesThatDoNotFitTheColumnWrapIntoCentredRows) {
    float after = 0.0f;
    page_frame([&](bool&) {
        unlocks::build_unlocks({}, {}, std::vector<std::string>(12, "hex_numbers"), PAGE_SIZE.x, presenter_ctx, 1.0);
        after = igGetCursorPosY();
        return false;
    });
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(tile(index).has_value());
        EXPECT_GE(tile(index)->pos.x - PAGE_POS.x, 0.0f);
        EXPECT_LE(tile(index)->pos.x + 50.0f - PAGE_POS.x, 600.0f);
    }
    EXPECT_EQ(tile(0)->pos.x - PAGE_POS.x, 5.0f);
    EXPECT_EQ(tile(9)->pos.x - tile(0)->pos.x, 540.0f);
    EXPECT_EQ(tile(9)->pos.y, tile(0)->pos.y);
    EXPECT_EQ(tile(10)->pos.x - PAGE_POS.x, 245.0f);
    EXPECT_EQ(tile(11)->pos.x - tile(10)->pos.x, 60.0f);
    EXPECT_EQ(tile(10)->pos.y - tile(0)->pos.y, 60.0f);
    EXPECT_GE(after, tile(10)->pos.y + 50.0f - PAGE_POS.y);
}

// An unknown key draws no tile but still counts for the row: two tiles placed as for three.
TEST_F(UnlockedItems, AnUnknownSpecialKeyIsSkippedButCounted) {
    page_frame(list({}, {}, {"hex_numbers", "no_such_feature", "level_map"}));
    ASSERT_TRUE(tile(0).has_value());
    ASSERT_TRUE(tile(1).has_value());
    EXPECT_FALSE(tile(2).has_value());
    EXPECT_EQ(tile(0)->pos.x - PAGE_POS.x, (600.0f - 170.0f) / 2.0f);
    EXPECT_EQ(tile(1)->pos.x - tile(0)->pos.x, 60.0f);
    EXPECT_NE(test::drawn_text(PAGE_WINDOW).find("FF"), std::string::npos);
    EXPECT_STREQ(unlocks::find_special_unlock("level_map")->icon, "\xEF\x83\xA8");
    EXPECT_EQ(unlocks::find_special_unlock("Level_map"), nullptr) << "keys compare exactly";
}

// The tile found under the mouse is drawn highlighted from the next frame on, and dark again a frame after
// the mouse leaves.
TEST_F(UnlockedItems, TheHighlightFollowsTheMouseOneFrameLate) {
    const auto row = list({}, {}, {"hex_numbers", "signed_numbers"});
    page_frame(row);
    HeadlessInput over;
    over.mouse_pos = tile(1)->pos + ImVec2{25.0f, 25.0f};
    page_frame(row, over);
    EXPECT_EQ(unlocks::idx_hovered.shown, 1);
    page_frame(row, over);
    EXPECT_EQ(unlocks::idx_hovered.shown, 1);
    page_frame(row);
    EXPECT_EQ(unlocks::idx_hovered.shown, -1);
}

TEST_F(UnlockedItems, AManualTileNamesTheDeepestUnlockedPlaceAndOpensTheManual) {
    give_manual_tree();
    const ManualNode& root = *popups().manual.data.root;
    struct Case {
        std::vector<std::string> parts;
        const char* name;
    };
    for (const Case& c : {Case{{"Circuits", "Gates"}, "Gates"}, Case{{"Circuits", "Short circuit"}, "Circuits"},
                          Case{{"circuits", "Gates"}, ""}, Case{{"Circuits", "gates"}, "Circuits"},
                          Case{{"Circuits"}, ""}}) {
        EXPECT_EQ(unlocks::find_manual_node_name(root, c.parts, 0), c.name) << c.parts.back();
    }
    const auto row = list({}, {"Circuits/Short circuit"}, {});
    page_frame(row);
    page_click(row, tile(0)->pos - PAGE_POS + ImVec2{25.0f, 25.0f});
    EXPECT_TRUE(popups().manual.is_open);
    EXPECT_EQ(popups().manual.data.entry.value, "Circuits/Short circuit");
    EXPECT_EQ(popups().manual.data.root.get(), &root) << "the tree is kept";
    EXPECT_TRUE(page_open) << "the dialogue stays";
}

// A manual tree that cannot be read fails the row, and the dialogue's frame closes it, with the GUI's stacks as
// they were (the page frame checks them).
TEST_F(UnlockedItems, AManualThatCannotBeReadLeavesTheStacksBalanced) {
    ScratchFolder scratch{};
    scratch.write("asset/manual/Gates/doc.txt", "Gates");
    std::filesystem::create_directories(scratch.path("asset/manual/Gates/title.txt"));  // no file to read
    const std::filesystem::path saved_folder = std::filesystem::current_path();
    std::filesystem::current_path(scratch.root);
    page_frame([this](bool&) {
        EXPECT_THROW(unlocks::build_unlocks({com_and_bit}, {"Gates"}, {"hex_numbers"}, PAGE_SIZE.x, presenter_ctx, 1.0),
                     FileError);
        return false;
    });
    std::filesystem::current_path(saved_folder);
    EXPECT_EQ(popups().manual.data.root, nullptr);
}

}  // namespace
}  // namespace korvella
