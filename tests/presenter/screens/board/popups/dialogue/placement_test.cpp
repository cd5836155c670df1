#include "presenter/screens/board/popups/dialogue/placement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "presenter/gui/imgui_base.hpp"

namespace korvella::dialogue {
namespace {

constexpr ImVec2 SCREEN{1920.0f, 1080.0f};
constexpr float ROOM = 104.0f;  // what an info page adds around its text at scale 1

// A fraction of a screen length, taken in double precision as the placement takes it.
float part(double fraction, float length) { return static_cast<float>(fraction * length); }

// A text of one line `length` wide without a limit; wrapped, it breaks into lines of 20 at the wrap width.
// The wrap widths asked for are kept.
struct FakeText {
    float length = 0.0f;
    float line_height = 20.0f;
    std::vector<double> wraps{};

    info_page::DesiredSize measure(double wrap) {
        wraps.push_back(wrap);
        if (length == 0.0f) return {{5.0f, 0.0f}, {0.0f, ROOM}};
        const double width = std::min<double>(wrap, length);
        const float lines = static_cast<float>(std::ceil(length / width));
        return {{static_cast<float>(width), lines * line_height}, {0.0f, ROOM}};
    }
};

PlacementFrame still_frame() {
    return {.screen_size = SCREEN, .scale = 1.0, .previous_screen_size = SCREEN, .previous_scale = 1.0};
}

WindowPlacement place_info(FakeText& text, const PlacementFrame& frame = still_frame()) {
    PageMeasures measures{.info_size = [&text](double wrap) { return text.measure(wrap); }};
    return place_dialogue_window(dia_info_left, frame, measures);
}

WindowPlacement place_mentor(double wanted_width, const PlacementFrame& frame = still_frame()) {
    PageMeasures measures{.mentor_width = [wanted_width](ImVec2) { return wanted_width; }};
    return place_dialogue_window(dia_mentor_smile, frame, measures);
}

TEST(DialoguePlacement, TheFlagsOfFixedAndResizableWindows) {
    EXPECT_EQ(DIALOGUE_WINDOW_FLAGS, 289);
    EXPECT_EQ(DIALOGUE_WINDOW_FLAGS | FIXED_WINDOW_FLAGS, 299);
}

// A long line is wrapped narrower by √(r.x / r.y / 2), a tall narrow block wider by √(r.y / r.x / 2); the
// window is the text, the page's room and 30 on each axis, fixed.
TEST(DialoguePlacement, AnInfoPageFitsItsTextBroughtTowardsTheScreensProportions) {
    FakeText wide{.length = 1000.0f};
    const WindowPlacement placement = place_info(wide);
    const double f = std::sqrt((1000.0 / 1920.0) / (20.0 / 1080.0) / 2.0);
    ASSERT_EQ(wide.wraps.size(), 2u);
    EXPECT_TRUE(std::isinf(wide.wraps[0]));
    EXPECT_NEAR(wide.wraps[1], 1000.0 / f, 1e-3);
    const float width = static_cast<float>(1000.0 / f);
    EXPECT_FLOAT_EQ(placement.size.x, width + 30.0f);
    EXPECT_FLOAT_EQ(placement.size.y, 4.0f * 20.0f + ROOM + 30.0f) << "four lines";
    EXPECT_EQ(placement.size_cond, ImGuiCond_Always);
    EXPECT_EQ(placement.flags, 299);
    EXPECT_FALSE(placement.constraints.has_value());

    FakeText tall{.length = 50.0f, .line_height = 400.0f};
    place_info(tall);
    ASSERT_EQ(tall.wraps.size(), 2u);
    EXPECT_NEAR(tall.wraps[1], 50.0 * std::sqrt((400.0 / 1080.0) / (50.0 / 1920.0) / 2.0), 1e-3);

    FakeText square{.length = 300.0f, .line_height = 200.0f};
    place_info(square);
    EXPECT_EQ(square.wraps.size(), 1u) << "near the screen's proportions already";
}

// An empty text measures no height: there are no proportions to change (their ratio would be NaN).
TEST(DialoguePlacement, AnEmptyInfoTextSkipsTheProportionStep) {
    FakeText empty{};
    const WindowPlacement placement = place_info(empty);
    EXPECT_EQ(empty.wraps.size(), 1u);
    EXPECT_EQ(placement.size, (ImVec2{5.0f + 30.0f, ROOM + 30.0f}));
    EXPECT_EQ(placement.flags, 299);
}

// Too large for 0.9 of the screen even wrapped: 0.7 of it, resizable between 0.33 and 0.9, scrolling.
TEST(DialoguePlacement, AnInfoPageTooLargeForTheScreenOpensAtSevenTenthsOfIt) {
    FakeText huge{.length = 2000.0f, .line_height = 1200.0f};
    const WindowPlacement placement = place_info(huge);
    EXPECT_EQ(placement.size, (ImVec2{part(0.7, 1920.0f), part(0.7, 1080.0f)}));
    EXPECT_EQ(placement.size_cond, ImGuiCond_Appearing);
    ASSERT_TRUE(placement.constraints.has_value());
    EXPECT_EQ(*placement.constraints,
              (SizeConstraints{{part(0.33, 1920.0f), part(0.33, 1080.0f)}, {part(0.9, 1920.0f), part(0.9, 1080.0f)}}));
    EXPECT_EQ(placement.flags, 289);
}

struct PageSizeCase {
    DialogueKind kind;
    double mentor_width;
    ImVec2 size;
};

// Fixed pages take both sides from the screen width; a mentor page widens to the width its text asks.
TEST(DialoguePlacement, FixedPagesTakeTheirSizesFromTheScreenWidth) {
    const PageSizeCase cases[] = {
        {dia_mentor_left, 900.0, {part(0.59, 1920.0f), part(0.35, 1920.0f)}},
        {dia_mentor_centered, 1500.0, {1500.0f, part(0.35, 1920.0f)}},
        {dia_unlocks, 0.0, {part(0.5, 1920.0f), part(0.25, 1920.0f)}},
        {dia_manual, 0.0, {part(0.33, 1920.0f), part(0.25, 1920.0f)}},
        {dia_overture, 0.0, {part(0.33, 1920.0f), part(0.25, 1920.0f)}},
        {dia_finalize, 0.0, {part(0.33, 1920.0f), part(0.25, 1920.0f)}},
    };
    for (const PageSizeCase& c : cases) {
        SCOPED_TRACE(to_text(c.kind));
        const double wanted = c.mentor_width;
        PageMeasures measures{.mentor_width = [wanted](ImVec2 proposed) {
            EXPECT_EQ(proposed, (ImVec2{part(0.59, 1920.0f), part(0.35, 1920.0f)}));
            return wanted;
        }};
        const WindowPlacement placement = place_dialogue_window(c.kind, still_frame(), measures);
        EXPECT_EQ(placement.size, c.size);
        EXPECT_EQ(placement.size_cond, ImGuiCond_Always);
        EXPECT_EQ(placement.flags, 299);
    }
}

// The first page is centred on the screen as it appears; after a page change the next is centred on the old
// centre, in size and place at once.
TEST(DialoguePlacement, ANewPageIsCentredWhereTheFinishedOneWas) {
    const WindowPlacement first = place_mentor(0.0);
    EXPECT_EQ(first.position, SCREEN * 0.5f);
    EXPECT_EQ(first.position_cond, ImGuiCond_Appearing);
    EXPECT_EQ(first.pivot, (ImVec2{0.5f, 0.5f}));

    PlacementFrame changed = still_frame();
    changed.has_changed_page = true;
    changed.last_window_pos = {100.0f, 120.0f};
    changed.last_window_size = {400.0f, 200.0f};
    FakeText huge{.length = 2000.0f, .line_height = 1200.0f};
    for (const WindowPlacement& next : {place_mentor(0.0, changed), place_info(huge, changed)}) {
        EXPECT_EQ(next.position, (ImVec2{300.0f, 220.0f}));
        EXPECT_EQ(next.position_cond, ImGuiCond_Always);
        EXPECT_EQ(next.size_cond, ImGuiCond_Always);
        EXPECT_EQ(next.pivot, (ImVec2{0.5f, 0.5f}));
    }
}

// In the frame the game window was resized, the window's corner and size follow the UI scale's ratio; an
// info page may then be resized and scroll.
TEST(DialoguePlacement, AResizeScalesTheWindowByTheRatioOfTheUiScales) {
    PlacementFrame resized{.screen_size = SCREEN,
                           .scale = 1.0,
                           .previous_screen_size = {1280.0f, 720.0f},
                           .previous_scale = 2.0 / 3.0,
                           .last_window_pos = {100.0f, 50.0f},
                           .last_window_size = {600.0f, 400.0f}};
    FakeText text{.length = 100.0f};
    for (const WindowPlacement& placement : {place_mentor(0.0, resized), place_info(text, resized)}) {
        EXPECT_FLOAT_EQ(placement.position.x, 150.0f);
        EXPECT_FLOAT_EQ(placement.position.y, 75.0f);
        EXPECT_FLOAT_EQ(placement.size.x, 900.0f);
        EXPECT_FLOAT_EQ(placement.size.y, 600.0f);
        EXPECT_EQ(placement.pivot, (ImVec2{0.0f, 0.0f}));
        EXPECT_EQ(placement.position_cond, ImGuiCond_Always);
        EXPECT_EQ(placement.size_cond, ImGuiCond_Always);
        EXPECT_FALSE(placement.constraints.has_value());
    }
    EXPECT_TRUE(text.wraps.empty()) << "nothing measured";
    EXPECT_EQ(place_mentor(0.0, resized).flags, 299);
    EXPECT_EQ(place_info(text, resized).flags, 289);

    // No scale to take a ratio of: the window stays where and as large as it is.
    resized.previous_scale = 0.0;
    EXPECT_FALSE(place_mentor(0.0, resized).applies);
}

}  // namespace
}  // namespace korvella::dialogue
