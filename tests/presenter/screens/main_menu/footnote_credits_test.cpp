// The footnote on every main menu page (version label, community buttons) and the credits page.
#include <gtest/gtest.h>

#include "menu_fixture.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/credits_page.hpp"

namespace korvella::test {
namespace {

// Fixture for the footnote tests. It puts the menu on a page with nothing else on it, so the
// images drawn are just the icons.
class Footnote : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        presenter_ctx.main_menu_page = 9;  // the footnote alone
        for (const SocialButton& button :
             {QQ_BUTTON, FIXED_SOCIAL_BUTTONS[0], FIXED_SOCIAL_BUTTONS[1], FIXED_SOCIAL_BUTTONS[2]}) {
            // Both variants are 64 pixels wide, so the 36-pixel icons expected below show that the
            // drawn size does not follow the image's size.
            add_image(button.hovered_image, 64, 64);
            add_image(button.grey_image, 64, 64);
            // The address ends in the button's own grey image path, so the address that gets
            // opened tells which icon was clicked.
            set_progress_string(button.address, std::string("https://community.example.org/") + button.grey_image);
        }
    }
    // The icons drawn, left to right.
    std::vector<Drawn> icons() {
        std::vector<Drawn> drawn{};
        // images_drawn pairs each texture id with its extent. The position tests need the extent
        // alone, while the hover test reads the ids from the pairs.
        for (auto& [texture, extent] : images_drawn("Main menu")) drawn.push_back(extent);
        return drawn;
    }
    // at() throws for an image that is not in the cache, so a wrong path fails the test instead of
    // comparing with a made-up id.
    uint32_t texture_of(const char* image) { return texture_store().cache.at(get_asset_path(image)).id; }
};

TEST_F(Footnote, ThreeIconsFromTheBottomRightCorner) {
    idle(1);
    const std::vector<Drawn> drawn = icons();
    ASSERT_EQ(drawn.size(), 3u);
    for (size_t i = 0; i < drawn.size(); ++i) {
        // The row ends 25 pixels before the right edge: 1920 - 25 - 3 * 36 for the icons - 2 * 10
        // for the gaps = 1767. One icon and its gap make the step of 46.
        EXPECT_NEAR(drawn[i].min.x, 1767.0f + 46.0f * float(i), 0.01f);
        EXPECT_NEAR(drawn[i].min.y, 1026.0f, 0.01f);
        EXPECT_NEAR(drawn[i].max.x - drawn[i].min.x, 36.0f, 0.01f);
    }
}

TEST_F(Footnote, TheSimplifiedChineseLanguageAddsTheQqIconAtTheLeft) {
    set_progress_string(setting_language, "Chinese (Simplified)");
    idle(1);
    const std::vector<Drawn> drawn = icons();
    ASSERT_EQ(drawn.size(), 4u);
    // The row grows to the left: the new icon starts one step before 1767, at 1721, and the last
    // one still ends at 1895.
    EXPECT_NEAR(drawn[0].min.x, 1767.0f - 46.0f, 0.01f);
    EXPECT_NEAR(drawn[3].max.x, 1920.0f - 25.0f, 0.01f);
    EXPECT_EQ(shown_social_buttons().front().address, setting_community_qq_address);
}

TEST_F(Footnote, IconsWithoutAnAddressAreHidden) {
    set_progress_string(setting_community_youtube_address, "");
    idle(1);
    ASSERT_EQ(icons().size(), 2u);
    // The remaining icons close up towards the right. Each takes 46 pixels with its gap, so two
    // start at 1920 - 15 - 92 = 1813, where the second of three stood.
    EXPECT_NEAR(icons()[0].min.x, 1920.0f - 15.0f - 92.0f, 0.01f);
    // The QQ address from SetUp stays set, so the empty row also shows that an address alone does
    // not bring that icon up in the default language.
    for (const SocialButton& button : FIXED_SOCIAL_BUTTONS) set_progress_string(button.address, "");
    idle(1);
    EXPECT_TRUE(icons().empty());
}

TEST_F(Footnote, HoverShowsTheColouredImageAndAClickOpensThePageOnceWithoutSound) {
    idle(1);
    // Index 1 is the middle icon, YouTube. Its position is read from the drawn frame before the
    // mouse moves there.
    const ImVec2 middle = icons()[1].centre();
    hover(middle);
    EXPECT_EQ(images_drawn("Main menu")[1].first, texture_of("main_menu/youtube.png"));
    // The neighbour stays grey, so the hover reaches one icon and not the whole row.
    EXPECT_EQ(images_drawn("Main menu")[0].first, texture_of("main_menu/reddit_grey.png"));
    click(middle);
    ASSERT_EQ(menu_calls().programs.size(), 1u);
    EXPECT_EQ(menu_calls().programs[0],
              (std::vector<std::string>{"xdg-open", "https://community.example.org/main_menu/youtube_grey.png"}));
    // Neither the hover nor the click plays a sound here, unlike the home page's buttons, which
    // play one for each.
    EXPECT_TRUE(menu_calls().sounds.empty());
    hover({10.0f, 10.0f});
    EXPECT_EQ(images_drawn("Main menu")[1].first, texture_of("main_menu/youtube_grey.png"));
}

TEST_F(Footnote, OnlyHttpsAddressesAreOpened) {
    // The refused forms are another scheme, an empty host with and without a path, a space or line
    // break inside the address, and text that a program would read as an option.
    const char* refused[] = {"http://example.org",   "file:///etc/passwd",      "https://",
                             "https:///path",        "https://example.org/a b", "--help",
                             "https://exa\nmple.org"};
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(is_web_address(address));
    }
    // The scheme is compared without regard to case, and a path, query and fragment are allowed.
    EXPECT_TRUE(is_web_address("HTTPS://www.example.org/@channel?x=1#top"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(open_web_page("http://example.org", "community page"));
    // The message is built from the name given as second argument and does not repeat the refused
    // address.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to open the community page: its address is no https address\n");
    EXPECT_TRUE(menu_calls().programs.empty());
}

TEST_F(Footnote, TheVersionLabelIsCentredInItsBoxAtEveryScale) {
    for (ImVec2 screen : {SCREEN, ImVec2{1280.0f, 720.0f}, ImVec2{2560.0f, 1080.0f}}) {
        SCOPED_TRACE(screen.x);
        start_headless_gui(screen);
        idle(1);
        // The smaller ratio wins. At 2560 x 1080 the width alone would give 1.33, but the height
        // keeps s at 1, so the label's box does not grow on a wide window.
        const float s = std::min(screen.x / 1920.0f, screen.y / 1080.0f);
        const std::vector<Drawn> texts = runs_in_color("Main menu", COLOR_TEXT_NORMAL);
        ASSERT_FALSE(texts.empty());
        // The union starts from the first run; starting from an empty extent at 0, 0 would stretch
        // the label to the window's corner.
        Drawn label = texts.front();
        for (const Drawn& glyph : texts) {
            label.min = {std::min(label.min.x, glyph.min.x), std::min(label.min.y, glyph.min.y)};
            label.max = {std::max(label.max.x, glyph.max.x), std::max(label.max.y, glyph.max.y)};
        }
        // At 1280 x 720, s is 2/3, so the box's middle is expected at 1280 - 60 = 1220 across and
        // 720 - 50 = 670 down.
        EXPECT_NEAR(label.centre().x, screen.x - 90.0f * s, 4.0f);
        EXPECT_NEAR(label.centre().y, screen.y - 75.0f * s, 4.0f);
    }
}

class Credits : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        presenter_ctx.main_menu_page = MAIN_MENU_CREDITS_PAGE;
    }
};

TEST_F(Credits, TheTextLosesItsIndentationAndHasSeventeenLines) {
    // Only the indentation goes at this step. The placeholders in braces are still there;
    // credits_text fills them.
    EXPECT_EQ(remove_common_indentation(TEXT_CREDITS_BODY.default_text),
              "Sincere thanks to:\n"
              "\n"
              "[b]Translators[/b]\n"
              "{translators}\n"
              "\n"
              "[b]Early beta testers[/b]\n"
              "{beta_testers}\n"
              "\n"
              "[b]Font work[/b]\n"
              "{font_work}\n"
              "\n"
              "[b]Korvella game[/b]\n"
              "the Korvella makers\n"
              "\n"
              "[b]Soundtrack[/b]\n"
              "{soundtrack}\n"
              "\n");
}

TEST_F(Credits, ThePlaceholdersAreFilledWithListsOfSpaceLedLines) {
    const std::string text = credits_text();
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
    for (const auto& [name, value] : credits_placeholders()) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(value.empty());
        // The leading space indents each list below its heading. The template supplies the line
        // break after the list, so a value must not end in one, and a blank line inside it would
        // look like the start of a new section.
        EXPECT_EQ(value.front(), ' ');
        EXPECT_EQ(value.find("\n\n"), std::string::npos);
        EXPECT_NE(value.back(), '\n');
        // A value of one line passes as it is; a longer one must hold a line break followed by a
        // space.
        EXPECT_EQ(value.find("\n", 0) == std::string::npos || value.find("\n ") != std::string::npos, true);
        EXPECT_NE(text.find(value), std::string::npos);
    }
    EXPECT_NE(text.find("[b]Font work[/b]\n DejaVu Sans"), std::string::npos);
}

TEST_F(Credits, ATranslationGetsTheSameNames) {
    // Entries are keyed by the text's id counted from TEXT_ID_BASE. The bars between the
    // placeholders make the borders of each filled-in list visible.
    replace_translation_entries(
        {{TEXT_CREDITS_BODY.id - TEXT_ID_BASE, "Dank an:\n{translators}|{beta_testers}|{font_work}|{soundtrack}"}});
    const auto pairs = credits_placeholders();
    // The pairs are expected in the order translators, beta testers, font work, soundtrack.
    EXPECT_EQ(credits_text(),
              "Dank an:\n" + pairs[0].second + "|" + pairs[1].second + "|" + pairs[2].second + "|" + pairs[3].second);
}

TEST_F(Credits, ThePanelFollowsTheWindowAndItsCloseButtonGoesHomeWithOneSound) {
    for (ImVec2 screen : {SCREEN, ImVec2{1280.0f, 720.0f}}) {
        SCOPED_TRACE(screen.x);
        start_headless_gui(screen);
        idle(1);
        const std::optional<ImRect> panel = child_rect("Credits");
        ASSERT_TRUE(panel.has_value());
        // 0.35 on the left and 0.3 of width leave 0.35 on the right, so the panel is centred
        // across. Its height is floored: 0.71 * 720 = 511.2 becomes 511, hence the tolerance of a
        // whole pixel.
        EXPECT_NEAR(panel->Min.x, 0.35f * screen.x, 0.5f);
        EXPECT_NEAR(panel->Min.y, 0.25f * screen.y, 0.5f);
        EXPECT_NEAR(panel->GetWidth(), 0.3f * screen.x, 1.0f);
        EXPECT_NEAR(panel->GetHeight(), 0.71f * screen.y, 1.0f);  // the GUI floors sizes
    }
    // The loop ends at the small size, so the GUI starts again at the full one before the click.
    start_headless_gui(SCREEN);
    idle(1);
    click_close_button("Credits");
    EXPECT_EQ(presenter_ctx.main_menu_page, MAIN_MENU_HOME_PAGE);
    EXPECT_EQ(menu_calls().sounds, std::vector<Sound>{snd_button});
}

TEST_F(Credits, TheLogoHeaderSitsFifteenPixelsBelowTheTop) {
    add_image("common/logo_header.png", 200, 40);
    start_headless_gui({1280.0f, 720.0f});
    idle(1);
    const std::vector<std::pair<uint32_t, Drawn>> images = images_drawn("Main menu");
    ASSERT_EQ(images.size(), 1u);
    // The UI scale is 2/3 at this size, yet the distance stays 15 and does not shrink to 10: it is
    // in pixels, not in scaled units.
    EXPECT_NEAR(images[0].second.min.y, 15.0f, 0.01f);
    EXPECT_NEAR(images[0].second.centre().x, 640.0f, 0.01f);
}

}  // namespace
}  // namespace korvella::test
