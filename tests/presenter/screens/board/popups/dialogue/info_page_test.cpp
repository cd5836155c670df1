#include "presenter/screens/board/popups/dialogue/info_page.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dialogue_fixture.hpp"
#include "presenter/flows/levels/level_design.hpp"

namespace korvella {
namespace {

using test::PAGE_WINDOW;
using test::SCREEN;

std::string lines(int count) {
    std::string text;
    for (int line = 0; line < count; ++line) text += "Line " + std::to_string(line) + "\n";
    return text;
}

class InfoPage : public test::DialogueTest {
protected:
    // The entry as the page's last one, at scale 1 on the fixture's screen.
    auto page(DialogueEntry entry, bool is_last = true) {
        return [this, entry, is_last](bool& is_open) {
            return info_page::build(presenter_ctx, entry, is_last, is_open, SCREEN, 1.0);
        };
    }
    std::optional<ImVec2> first_text_in_area() { return test::first_text_pos(page_child("##DialogueInfo").c_str()); }
};

// In a 600 × 400 window at scale 1: the button 150 × 40 at (225, 350), the text area 580 × 296 at (10, 44).
TEST_F(InfoPage, TheButtonAndTheTextAreaInTheirPlaces) {
    const auto info = page({dia_info_left, "Hello."});
    page_frame(info);
    const std::optional<test::WindowRect> area = test::child_rect(PAGE_WINDOW, "##DialogueInfo");
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->pos, (test::PAGE_POS + ImVec2{10.0f, 44.0f}));
    EXPECT_EQ(area->size, (ImVec2{580.0f, 296.0f}));
    const struct {
        ImVec2 point;
        bool finishes;
    } clicks[] = {
        {{226.0f, 351.0f}, true},  {{374.0f, 389.0f}, true},  {{224.0f, 370.0f}, false},
        {{376.0f, 370.0f}, false}, {{300.0f, 349.0f}, false}, {{300.0f, 391.0f}, false},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(page_click(info, c.point), c.finishes);
    }
    EXPECT_TRUE(page_open);
}

// A centred text shorter than the area starts (area − height) / 2 lower than the same text left at the top;
// a taller one starts at the top either way.
TEST_F(InfoPage, ACentredTextShorterThanTheAreaIsCentredVertically) {
    for (int count : {3, 40}) {
        SCOPED_TRACE(count);
        page_frame(page({dia_info_left, lines(count)}));
        const ImVec2 top = *first_text_in_area();
        page_frame(page({dia_info_centered, lines(count)}));
        const ImVec2 centred = *first_text_in_area();
        const double height = info_page::state.text_height;
        const double expected = height < 296.0 ? (296.0 - height) / 2.0 : 0.0;
        EXPECT_NEAR(centred.y - top.y, expected, 0.5) << "text " << height << " high";
        EXPECT_EQ(centred.x, top.x);
    }
}

TEST_F(InfoPage, TheRoomAroundTheTextIsTheSameForEveryText) {
    begin_headless_frame();
    for (const char* text : {"", "A few words.", "[b]Bold[/b] and [link=\"Basics\"]a link[/link]"}) {
        SCOPED_TRACE(text);
        const info_page::DesiredSize at_two = info_page::info_get_desired_size(1000.0, {dia_info_left, text}, 2.0);
        EXPECT_EQ(at_two.room, (ImVec2{0.0f, 208.0f}));
        const info_page::DesiredSize at_one = info_page::info_get_desired_size(1000.0, {dia_info_left, text}, 1.0);
        EXPECT_EQ(at_one.room, (ImVec2{0.0f, 104.0f}));
    }
    EXPECT_EQ(end_headless_frame(), "");
}

// A link opens the manual at its page over the dialogue; the page stays. Another player's text is drawn with
// its links as plain text.
TEST_F(InfoPage, ALinkOpensTheManualUnlessTheTextIsAnotherPlayers) {
    const std::string text = "[link=\"Basics/Wires\"]Wires[/link]";
    for (bool from_other_player : {true, false}) {
        SCOPED_TRACE(from_other_player);
        popups().manual = {};
        const auto info = page({dia_info_left, text, from_other_player});
        page_frame(info);
        const ImVec2 link = *first_text_in_area() + ImVec2{4.0f, 4.0f};
        const test::WindowRect area = *test::child_rect(PAGE_WINDOW, "##DialogueInfo");
        EXPECT_FALSE(page_click(info, area.pos - test::PAGE_POS + link)) << "the page goes on";
        EXPECT_EQ(popups().manual.is_open, !from_other_player);
        if (!from_other_player) {
            EXPECT_EQ(popups().manual.data, init_popup_manual("Basics/Wires"));
        }
    }
}

// Pictures that are not the game's own are left out of another player's text.
TEST_F(InfoPage, AnotherPlayersTextShowsNoneOfItsOwnPictures) {
    const std::string picture = campaign_name + "/adder/diagram.png";
    fake_platform().images[picture] = {64, 32};
    page_frame(page({dia_info_left, "[image=\"diagram.png\"]", true}));
    EXPECT_FALSE(texture_store().cache.contains(picture)) << "not even loaded";
    page_frame(page({dia_info_left, "[image=\"diagram.png\"]", false}));
    ASSERT_TRUE(texture_store().cache.contains(picture));
    EXPECT_EQ(test::drawn_images(PAGE_WINDOW, texture_store().cache[picture].id).size(), 1u);
}

// The text is tokenized and measured once, again for another text, and again in the first frame with a new
// screen size.
TEST_F(InfoPage, TheTextIsMeasuredOnlyWhenItOrTheScreenChanges) {
    const auto info = page({dia_info_left, lines(3)});
    page_frame(info);
    const double height = info_page::state.text_height;
    EXPECT_GT(height, 0.0);
    constexpr double MARK = 12345.0;
    info_page::state.text_height = MARK;
    page_frame(info);
    EXPECT_EQ(info_page::state.text_height, MARK) << "the same text";
    presenter_ctx.window_size = {1280.0f, 720.0f};
    page_frame(info);
    EXPECT_EQ(info_page::state.text_height, height) << "the screen was resized";
    presenter_ctx.window_size = {SCREEN.x, SCREEN.y};
    info_page::state.text_height = MARK;
    page_frame(page({dia_info_left, lines(4)}));
    EXPECT_GT(info_page::state.text_height, height) << "another text";
    EXPECT_LT(info_page::state.text_height, MARK);
}

}  // namespace
}  // namespace korvella
