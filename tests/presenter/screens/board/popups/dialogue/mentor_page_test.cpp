#include "presenter/screens/board/popups/dialogue/mentor_page.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dialogue_fixture.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {
namespace {

using test::PAGE_POS;
using test::PAGE_SIZE;
using test::PAGE_WINDOW;
using test::SCREEN;

// In a 600 × 400 window at scale 1 the portrait is 0.9 · 400 − 34 − 10 = 316 high, in its proportions.
constexpr float PORTRAIT_HEIGHT = 316.0f;
constexpr float PORTRAIT_WIDTH = test::PORTRAIT_PIXELS.x * PORTRAIT_HEIGHT / test::PORTRAIT_PIXELS.y;

class MentorPage : public test::DialogueTest {
protected:
    auto page(std::string text, DialogueKind kind = dia_mentor_left) {
        return [this, text, kind](bool& is_open) {
            const mentor_page::MentorType* type = mentor_page::find_mentor_type(kind);
            return mentor_page::build(presenter_ctx, text, *type, true, is_open, SCREEN, 1.0);
        };
    }
    std::optional<ImVec2> first_text_in_area() {
        return test::first_text_pos(page_child("##DialogueMentor").c_str());
    }
    static uint32_t portrait_texture(const char* image) { return texture_store().cache[get_asset_path(image)].id; }
};

TEST(MentorTypes, ThreeKindsWithTheirPortraitAndCentring) {
    for (DialogueKind kind : {dia_info_left, dia_info_centered, dia_manual, dia_overture, dia_unlocks, dia_initialize,
                              dia_finalize}) {
        EXPECT_EQ(mentor_page::find_mentor_type(kind), nullptr) << to_text(kind);
    }
    EXPECT_FALSE(mentor_page::find_mentor_type(dia_mentor_left)->centered);
    EXPECT_TRUE(mentor_page::find_mentor_type(dia_mentor_centered)->centered);
    EXPECT_STREQ(mentor_page::find_mentor_type(dia_mentor_smile)->image, "dialogue/mentor_smile.png");
}

// The portrait in the bottom left corner; the line beside it from 84 below the top to 50 above the bottom;
// the text area right of it, 400 − 164 high; the button centred below the text.
TEST_F(MentorPage, ThePortraitTheLineTheTextAreaAndTheButtonInTheirPlaces) {
    const auto mentor = page("Welcome to the workshop.");
    page_frame(mentor);
    const std::vector<test::WindowRect> portraits =
        test::drawn_images(PAGE_WINDOW, portrait_texture("dialogue/mentor_neutral.png"));
    ASSERT_EQ(portraits.size(), 1u);
    EXPECT_EQ(portraits[0].pos, (PAGE_POS + ImVec2{0.0f, 400.0f - PORTRAIT_HEIGHT}));
    EXPECT_NEAR(portraits[0].size.x, PORTRAIT_WIDTH, 0.01f);
    EXPECT_NEAR(portraits[0].size.y, PORTRAIT_HEIGHT, 0.01f);

    const std::vector<test::WindowRect> lines = test::drawn_rects(PAGE_WINDOW, mentor_page::SEPARATOR_COLOR);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].pos.x - PAGE_POS.x, PORTRAIT_WIDTH + 11.0f, 0.01f);
    EXPECT_EQ(lines[0].pos.y - PAGE_POS.y, 84.0f);
    EXPECT_NEAR(lines[0].size.x, 2.0f, 0.01f);
    EXPECT_EQ(lines[0].pos.y + lines[0].size.y, PAGE_POS.y + 400.0f - 50.0f);

    const std::optional<test::WindowRect> area = test::child_rect(PAGE_WINDOW, "##DialogueMentor");
    ASSERT_TRUE(area.has_value());
    EXPECT_NEAR(area->pos.x - PAGE_POS.x, PORTRAIT_WIDTH + 10.0f, 1.0f);
    EXPECT_EQ(area->pos.y - PAGE_POS.y, 64.0f);
    EXPECT_NEAR(area->size.x, 600.0f - PORTRAIT_WIDTH - 20.0f, 1.0f);
    EXPECT_EQ(area->size.y, 400.0f - 164.0f);

    const float button_left = (600.0f + PORTRAIT_WIDTH - 150.0f) / 2.0f;
    EXPECT_TRUE(page_click(mentor, {button_left + 2.0f, 400.0f - 70.0f + 2.0f}));
    EXPECT_TRUE(page_click(mentor, {button_left + 148.0f, 400.0f - 30.0f - 2.0f}));
    EXPECT_FALSE(page_click(mentor, {button_left - 2.0f, 400.0f - 50.0f}));
    EXPECT_TRUE(page_open);
}

// Shorter than the area, the text is centred in it vertically (a text taller than the area starts at its
// top); the centred kinds also centre each line.
TEST_F(MentorPage, AShortTextIsCentredInTheArea) {
    std::string tall;
    for (int line = 0; line < 40; ++line) tall += "Line\n";
    page_frame(page(tall));
    const ImVec2 top = *first_text_in_area();
    page_frame(page("Line"));
    const ImVec2 centred = *first_text_in_area();
    EXPECT_NEAR(centred.y - top.y, (236.0 - mentor_page::state.text_height) / 2.0, 0.5);
    EXPECT_EQ(centred.x, top.x);
    page_frame(page("Line", dia_mentor_smile));
    EXPECT_GT(first_text_in_area()->x, top.x + 100.0f);
    EXPECT_EQ(first_text_in_area()->y, centred.y);
}

// A wide picture in the text asks for a wider window than 0.59 of the screen, and the dialogue gives it.
TEST_F(MentorPage, AWidePictureWidensTheDialogueWindow) {
    fake_platform().images[campaign_name + "/adder/wide.png"] = {2400, 40};
    open_dialogue({{dia_mentor_centered, "[image=\"wide.png\"]"}});
    frame();
    frame();
    const std::optional<test::WindowRect> window = dialogue_window();
    ASSERT_TRUE(window.has_value());
    EXPECT_GT(window->size.x, 0.59f * SCREEN.x + 500.0f);
    EXPECT_NEAR(window->pos.x + window->size.x / 2.0f, SCREEN.x / 2.0f, 0.5f);
}

// A missing portrait is told once and leaves no room; the page still works.
TEST_F(MentorPage, AMissingPortraitIsLoggedOnceAndThePageGoesOn) {
    fake_platform().images.clear();
    const auto mentor = page("Welcome.");
    testing::internal::CaptureStdout();
    page_frame(mentor);
    page_frame(mentor);
    const std::string log_text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log_text, "Failed to load the mentor portrait dialogue/mentor_neutral.png\n");
    const std::vector<test::WindowRect> lines = test::drawn_rects(PAGE_WINDOW, mentor_page::SEPARATOR_COLOR);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].pos.x - PAGE_POS.x, 11.0f, 0.01f);
    EXPECT_TRUE(page_click(mentor, {(600.0f - 150.0f) / 2.0f + 75.0f, 400.0f - 50.0f}));
}

// Measured once per text; again for a new screen size.
TEST_F(MentorPage, TheTextIsMeasuredOnlyWhenItOrTheScreenChanges) {
    const auto mentor = page("Welcome.");
    page_frame(mentor);
    const double height = mentor_page::state.text_height;
    constexpr double MARK = 12345.0;
    mentor_page::state.text_height = MARK;
    page_frame(mentor);
    EXPECT_EQ(mentor_page::state.text_height, MARK);
    presenter_ctx.window_size = {1280.0f, 720.0f};
    page_frame(mentor);
    EXPECT_EQ(mentor_page::state.text_height, height);
}

}  // namespace
}  // namespace korvella
