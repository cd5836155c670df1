/*
 * Checks the menu bar of the board: which buttons a level and the player's progress bring up, what
 * clicking them does, and how the title is coloured, upper-cased and placed. Visibility is asked
 * directly through is_menu_button_shown, while clicks go through drawn frames at computed
 * positions. Those positions depend on which buttons are shown, since hidden ones leave no gap.
 * Much of the state is global, so the table test rebuilds the fixture for each case.
 */
#include "presenter/screens/board/menu_bar.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "board_screen_fixture.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::test {
namespace {

using namespace menu_bar;

// Shown buttons as a string of their initials in MenuButton order: M O S N L F B # X V.
std::string shown_buttons(const PresenterContext& presenter_ctx) {
    // Indexed by the button's number, so the letters must keep the enum's order and there must be
    // one for each of MENU_BUTTON_COUNT; a new button needs its letter at the matching place.
    const char initials[] = "MOSNLFB#XV";
    std::string shown;
    for (int b = 0; b < MENU_BUTTON_COUNT; ++b) {
        if (is_menu_button_shown(MenuButton(b), presenter_ctx)) shown += initials[b];
    }
    return shown;
}

// The setup functions receive the fixture by reference. A test body belongs to a class derived
// from this one, and C++ does not let it reach protected members through a base reference, so
// these two are made public.
class BoardMenuBarTest : public BoardScreenTest {
public:
    using BoardScreenTest::load_level;
    using HelperTest::presenter_ctx;
};

// The setup runs on a freshly built fixture and changes only what the case is about; shown is the
// expected string of initials.
struct VisibilityCase {
    const char* name;
    std::function<void(BoardMenuBarTest&)> setup;
    const char* shown;
};

TEST_F(BoardMenuBarTest, ButtonsShownByLevelAndProgress) {
    const VisibilityCase cases[] = {
        // Outside the campaign the manual, foundry and number format need nothing; the map needs "not_gate".
        {"sandbox", [](BoardMenuBarTest&) {}, "MSNF#"},
        {"sandbox, not_gate complete", [](BoardMenuBarTest&) { complete("not_gate"); }, "MSNLF#"},
        {"campaign level, nothing complete",
         [](BoardMenuBarTest& t) {
             // The dialogue entry is what brings up O. The next case loads the same level without
             // one, and O is gone.
             t.load_level("xor", LevelKind::combinational).dialogue.emplace_back();
             is_campaign = true;
         },
         "MOS"},
        {"campaign level, always_on and negative_numbers complete",
         [](BoardMenuBarTest& t) {
             // Completing always_on adds the manual and negative_numbers the number format, giving
             // "MSN#" where the bare campaign level has neither N nor #.
             t.load_level("xor", LevelKind::combinational);
             is_campaign = true;
             complete("always_on");
             complete("negative_numbers");
         },
         "MSN#"},
        {"hub preview without a description",
         [](BoardMenuBarTest& t) {
             t.load_level("preview_architecture", LevelKind::preview_architecture);
             complete("not_gate");
         },
         "MN#"},
        {"hub preview with a description",
         [](BoardMenuBarTest& t) {
             t.load_level("preview_foundry", LevelKind::preview_foundry);
             // The description alone makes the difference to the case before: "MN#" becomes
             // "MON#".
             t.presenter_ctx.board.hub_description = "adds";
         },
         "MON#"},
        {"level with hints", [](BoardMenuBarTest&) { campaign.levels["sandbox"].hint_uis.emplace_back(); }, "MSNF#V"},
        {"its solution pages shown",
         [](BoardMenuBarTest& t) {
             campaign.levels["sandbox"].hint_uis.emplace_back();
             // The same place in the bar changes from V to X while the solution pages fill the
             // bottom panel; the two are not shown together.
             t.presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedSolutionUi;
         },
         "MSNF#X"},
        {"after the foundry button", [](BoardMenuBarTest&) { append_level_return_stack(-1, NO_ID); }, "MSNFB#"},
    };
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp, so each pass tears down first and then sets up
        // again. The calls stay paired with the framework's own TearDown at the end, and completed
        // levels or hints of one case do not leak into the next.
        TearDown();
        SetUp();
        c.setup(*this);
        EXPECT_EQ(shown_buttons(presenter_ctx), c.shown);
    }
}

TEST_F(BoardMenuBarTest, TheNumberFormatButtonShowsItsSampleAndAdvancesTheFormat) {
    // The samples write one byte of eight set bits in the current format: +255 unsigned, -1
    // signed, FF in hex.
    EXPECT_EQ(number_format_sample(), "+255");
    // Main menu, switch schematic, manual, foundry, then the format button: the fifth from x = 15.
    click({15.0f + 4.5f * ICON_SIZE, 40.0f});
    EXPECT_EQ(display_numbers_as, nf_signed);
    EXPECT_EQ(number_format_sample(), "-1");
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Dynamic);
    // The click does more than change the global: it also asks for a dynamic update.
    EXPECT_TRUE(get_dynamic(presenter_ctx.update_state).to_change_format);
    display_numbers_as = nf_hex;
    EXPECT_EQ(number_format_sample(), "FF");
}

TEST_F(BoardMenuBarTest, TheMainMenuButtonLeavesTheBoard) {
    click({45.0f, 40.0f});
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneMainMenu);
}

TEST_F(BoardMenuBarTest, TheSwitchSchematicButtonOpensAndClosesTheBrowser) {
    // The browser needs a folder to list, so the path is set before the click that opens it.
    global_save_level_path = scratch.path("schematics/sandbox") + "/";
    // Button n, counted from 1, has its centre at 15 + (n − 0.5) × ICON_SIZE, so the second one is
    // at 1.5 and the third at 2.5.
    click({15.0f + 1.5f * ICON_SIZE, 40.0f});
    EXPECT_TRUE(presenter_ctx.board.popups.schematic_browser.is_open);
    const ImGuiWindow* browser = ImGui::FindWindowByName("##SchematicBrowser");
    // The GUI library keeps windows it drew in earlier frames, so finding one by name does not
    // prove it is on screen; Active does.
    EXPECT_TRUE(browser != nullptr && browser->Active) << "the game's hooks draw the browser";
    click({15.0f + 1.5f * ICON_SIZE, 40.0f});
    EXPECT_FALSE(presenter_ctx.board.popups.schematic_browser.is_open);
    // The path is a global that outlives the test body.
    global_save_level_path.clear();
}

// The game's own popup hooks draw the manual the button opens; the button closes it again.
TEST_F(BoardMenuBarTest, TheManualButtonShowsTheManual) {
    click({15.0f + 2.5f * ICON_SIZE, 40.0f});
    EXPECT_TRUE(presenter_ctx.board.popups.manual.is_open);
    // One more frame is drawn after the flag changes, so that the windows looked up below reflect
    // the new state.
    frame();
    EXPECT_NE(window_named("##Manual"), nullptr);
    click({15.0f + 2.5f * ICON_SIZE, 40.0f});
    EXPECT_FALSE(presenter_ctx.board.popups.manual.is_open);
    frame();
    EXPECT_EQ(window_named("##Manual"), nullptr);
}

struct TitleCase {
    const char* level_id;
    LevelKind kind;
    ImVec4 color;
};

TEST_F(BoardMenuBarTest, TitleColourByLevel) {
    // The id counts before the kind: "sandbox" and "cpu" are both architecture levels but get
    // different colours. Levels that match neither rule, here a combinational one and a preview,
    // share the last colour.
    const TitleCase cases[] = {
        {"sandbox", LevelKind::architecture, COLOR_TITLE_PLAYGROUND},
        {"foundry", LevelKind::foundry, COLOR_TITLE_PLAYGROUND},
        {"cpu", LevelKind::architecture, COLOR_TITLE_ARCHITECTURE},
        {"xor", LevelKind::combinational, COLOR_TITLE_SANBOX},
        {"preview_architecture", LevelKind::preview_architecture, COLOR_TITLE_SANBOX},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.level_id);
        load_level(c.level_id, c.kind);
        EXPECT_EQ(title_color(), c.color);
    }
}

TEST_F(BoardMenuBarTest, TheTitleIsUpperCasedAndCentredOnTheScreen) {
    campaign.levels["sandbox"].title = "Größe élan 100%";
    // Upper-casing can lengthen the text, as ß becomes SS, and must treat é as one letter although
    // it takes two bytes. The percent sign has to come through as it is.
    EXPECT_EQ(title_text(), "GRÖSSE ÉLAN 100%");
    frame();
    const std::optional<Box> title = colour_box(COLOR_TITLE_PLAYGROUND);
    ASSERT_TRUE(title.has_value());
    // 960 is the middle of a 1920 pixel wide screen. The tolerance allows for the drawn glyphs
    // being narrower than the room the text is given.
    EXPECT_NEAR((title->min.x + title->max.x) / 2.0f, 960.0f, 8.0f);
}

}  // namespace
}  // namespace korvella::test
