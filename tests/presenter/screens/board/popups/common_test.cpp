/*
 * Checks the title bar and the modal frame that the board's popups share, by drawing them in
 * headless frames and reading back rectangles, images, sounds and the popup's open flag. The title
 * bar tests borrow the hex editor's popup for its flag. The bar has two entry forms with different
 * duties: after the one with a close action the caller must end the bar's child, while the one
 * with an open flag ends it itself. Mixing them up would unbalance ImGui's window stack.
 */
#include "presenter/screens/board/popups/common.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/core/errors.hpp"
#include "popup_fixture.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {
namespace {

using test::SCREEN;

constexpr ImVec2 WINDOW_POS{100.0f, 100.0f};
constexpr float WINDOW_WIDTH = 400.0f;

// A window popup with the title bar on top.
class TitleBar : public test::PopupSoundTest {
protected:
    // One frame of the window in the window popups' form (a close action; the title bar's own child is left
    // current, as callers find it) or the dialogue pages' (the open flag; the bar ends its child).
    void bar_frame(const HeadlessInput& input, double scale, bool open_flag_form = false) {
        begin_headless_frame(input);
        igSetNextWindowPos(WINDOW_POS);
        igSetNextWindowSize({WINDOW_WIDTH, 300.0f});
        igBegin("##Window", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        PopupArgs<int64_t> args = initArgs(popups().hex_editor, SCREEN, scale);
        if (open_flag_form) {
            build_title_bar(scale, args.popup.is_open);
        } else {
            build_title_bar(args, [&] { args.popup.is_open = false; });
            // Read before igEndChild, while the bar's child is still the current window;
            // afterwards these calls would measure "##Window". The open flag form leaves bar_size
            // untouched.
            bar_size = {igGetWindowWidth(), igGetWindowHeight()};
            igEndChild();
        }
        igEnd();
        EXPECT_EQ(end_headless_frame(), "");
    }

    // Whether a click at the point closed the popup.
    bool closes_at(ImVec2 point, double scale, bool open_flag_form = false) {
        // Opened anew for each try, since an earlier hit has cleared the flag.
        popups().hex_editor.is_open = true;
        HeadlessInput over;
        over.mouse_pos = point;
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        // Hover, press, release: ImGui finds the window under the pointer from the frame before,
        // and a button fires on release by default. Leaving out the first or last frame would lose
        // the click.
        bar_frame(over, scale, open_flag_form);
        bar_frame(down, scale, open_flag_form);
        bar_frame(over, scale, open_flag_form);
        return !popups().hex_editor.is_open;
    }

    ImVec2 bar_size{};
};

TEST_F(TitleBar, IsThirtyFourHighWithTheCloseButtonInItsTopRightCorner) {
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const float s = float(scale);
        bar_frame({}, scale);
        // At scale 1 the button covers x 463 to 493 and y 107 to 137; at 1.5 it covers 444.5 to
        // 489.5 and 110.5 to 155.5. The probes lie one pixel inside two opposite corners and one
        // pixel beyond each side.
        EXPECT_EQ(bar_size, (ImVec2{WINDOW_WIDTH, (34.0f + 10.0f) * s})) << "the bar and the rounding it hides";
        // The button: 30 × 30 at (W − 37, 7), times the scale.
        const float left = WINDOW_POS.x + WINDOW_WIDTH - 37.0f * s;
        const float top = WINDOW_POS.y + 7.0f * s;
        const float right = left + 30.0f * s;
        const float bottom = top + 30.0f * s;
        EXPECT_TRUE(closes_at({left + 1.0f, top + 1.0f}, scale));
        EXPECT_TRUE(closes_at({right - 1.0f, bottom - 1.0f}, scale));
        EXPECT_FALSE(closes_at({left - 1.0f, top + 10.0f}, scale));
        EXPECT_FALSE(closes_at({right + 1.0f, top + 10.0f}, scale));
        EXPECT_FALSE(closes_at({left + 10.0f, top - 1.0f}, scale));
        EXPECT_FALSE(closes_at({left + 10.0f, bottom + 1.0f}, scale));
    }
}

// At scale 1 in a 600-wide window: the bordered upper piece 600 × 42.3 at (0, 0), the square lower piece
// 596.02 × 11.7 at (2.5, 32.3) over its rounded edge, the button area 600 × 44, the button 30 × 30 at
// (563, 7) and the picture 19.5 square at (568.25, 12.25). The GUI puts child windows at whole pixels, their
// corners and sizes rounded down.
TEST_F(TitleBar, ThePiecesOfTheBarInBothEntryForms) {
    const std::string picture = get_asset_path("dialogue/close.png");
    // Registered before the first frame, because the bar draws a cross in place of a picture it
    // can't load. The 48-pixel source doesn't affect the drawn size of 19.5.
    fake_platform().images[picture] = {48, 48};
    constexpr float WIDE = 600.0f;
    for (bool open_flag_form : {false, true}) {
        SCOPED_TRACE(open_flag_form ? "open flag" : "close action");
        auto piece = [](const char* child) {
            std::optional<test::WindowRect> rect = test::child_rect("##Window", child);
            // Positions are made relative to the window. A child that wasn't drawn gives an empty
            // rectangle, which could pass a check for position (0, 0) but fails the size check
            // after it.
            return rect.has_value() ? test::WindowRect{rect->pos - WINDOW_POS, rect->size} : test::WindowRect{};
        };
        begin_headless_frame();
        igSetNextWindowPos(WINDOW_POS);
        igSetNextWindowSize({WIDE, 300.0f});
        igBegin("##Window", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        bool is_open = true;
        if (open_flag_form) {
            build_title_bar(1.0, is_open);
        } else {
            PopupArgs<int64_t> args = initArgs(popups().hex_editor, SCREEN, 1.0);
            build_title_bar(args, [] {});
            igEndChild();
        }
        igEnd();
        EXPECT_EQ(end_headless_frame(), "");
        EXPECT_EQ(piece("##TitleBar1").pos, (ImVec2{0.0f, 0.0f}));
        EXPECT_EQ(piece("##TitleBar1").size, (ImVec2{600.0f, 42.0f}));
        EXPECT_EQ(piece("##TitleBar2").pos, (ImVec2{2.0f, 32.0f}));
        EXPECT_EQ(piece("##TitleBar2").size, (ImVec2{596.0f, 11.0f}));
        EXPECT_EQ(piece("##TitleBar3").pos, (ImVec2{0.0f, 0.0f}));
        EXPECT_EQ(piece("##TitleBar3").size, (ImVec2{600.0f, 44.0f}));
        const std::vector<test::WindowRect> icons =
            test::drawn_images("##Window", texture_store().cache[picture].id);
        ASSERT_EQ(icons.size(), 1u);
        // The picture is no window, so its fractions survive. It is centred in the button: (30 -
        // 19.5) / 2 = 5.25, added to the button's corner (563, 7).
        EXPECT_EQ(icons[0].pos - WINDOW_POS, (ImVec2{568.25f, 12.25f}));
        EXPECT_EQ(icons[0].size, (ImVec2{19.5f, 19.5f}));
    }
}

TEST_F(TitleBar, AClickRunsTheCloseActionAndPlaysTheButtonSoundOnce) {
    const long before = sounds_played();
    EXPECT_TRUE(closes_at({WINDOW_POS.x + WINDOW_WIDTH - 20.0f, WINDOW_POS.y + 20.0f}, 1.0));
    EXPECT_EQ(sounds_played() - before, 1);
    // This click lands on the left end of the bar, which neither closes the popup nor adds a
    // second sound.
    EXPECT_FALSE(closes_at({WINDOW_POS.x + 20.0f, WINDOW_POS.y + 20.0f}, 1.0));
    EXPECT_EQ(sounds_played() - before, 1);
}

// The dialogue pages' form clears the open flag and plays the sound; the bar's child is ended inside.
TEST_F(TitleBar, TheOpenFlagFormClosesThePopupWithTheButtonSound) {
    const long before = sounds_played();
    const float right = WINDOW_POS.x + WINDOW_WIDTH - 7.0f;
    // The button's right edge is at 493, so this point is 2 pixels inside it; the miss further
    // down, at 461, is 2 pixels left of the edge at 463.
    EXPECT_TRUE(closes_at({right - 2.0f, WINDOW_POS.y + 9.0f}, 1.0, true));
    EXPECT_EQ(sounds_played() - before, 1);
    EXPECT_FALSE(closes_at({right - 32.0f, WINDOW_POS.y + 20.0f}, 1.0, true));
    EXPECT_EQ(sounds_played() - before, 1);
}

TEST_F(TitleBar, DrawsTheClosePictureAndWithoutItTheIconCross) {
    const std::string picture = get_asset_path("dialogue/close.png");
    const std::string request = "texture_2d_create(" + picture + ", 9729, 9729, 33069, 33069)";
    bar_frame({}, 1.0);  // missing: the cross, and the button still closes
    EXPECT_EQ(fake_platform().calls, std::vector<std::string>{request});
    EXPECT_TRUE(closes_at({WINDOW_POS.x + WINDOW_WIDTH - 20.0f, WINDOW_POS.y + 20.0f}, 1.0));
    // A failed load isn't final: once the picture exists, the next frames ask for it again, and
    // the count starts from zero here to show that one request is enough.
    fake_platform().calls.clear();
    fake_platform().images[picture] = {64, 64};
    bar_frame({}, 1.0);
    bar_frame({}, 1.0);
    EXPECT_EQ(fake_platform().calls, std::vector<std::string>{request}) << "loaded once, then cached";
}

TEST_F(TitleBar, AFailingCloseActionEndsTheBarBeforeTheErrorGoesOn) {
    popups().hex_editor.is_open = true;
    const ImVec2 button{WINDOW_POS.x + WINDOW_WIDTH - 20.0f, WINDOW_POS.y + 20.0f};
    bool failed = false;
    // The same hover, press and release as closes_at, written out because the close action has to
    // throw and be caught inside the open window.
    for (bool down : {false, true, false}) {
        HeadlessInput input;
        input.mouse_pos = button;
        input.mouse_down[0] = down;
        begin_headless_frame(input);
        igSetNextWindowPos(WINDOW_POS);
        igSetNextWindowSize({WINDOW_WIDTH, 300.0f});
        igBegin("##Window", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        PopupArgs<int64_t> args = initArgs(popups().hex_editor, SCREEN, 1.0);
        try {
            build_title_bar(args, [] { throw KeyError("no such window"); });
            // Skipped when the action throws, and the catch doesn't make up for it.
            // build_title_bar must therefore end its child before passing the error on, or the
            // igEnd below would meet a child that is still open.
            igEndChild();
        } catch (const KeyError&) {
            failed = true;
        }
        igEnd();
        EXPECT_EQ(end_headless_frame(), "");
    }
    EXPECT_TRUE(failed);
}

class Modal : public test::PopupTest {};

TEST_F(Modal, IsCentredOnTheScreenAndHoldsTheKeyboardWhileShown) {
    Popup<int64_t>& popup = popups().punch_card;
    popup.is_open = true;
    bool content_ran = false;
    auto modal_frame = [&](bool to_open) {
        begin_headless_frame();
        // Opened in the same frame and at the same level of the ID stack as build_modal, since
        // ImGui finds a popup by an ID that depends on that stack.
        if (to_open) igOpenPopup_Str("##modal");
        PopupArgs<int64_t> args = initArgs(popup, SCREEN, 1.0);
        build_modal(args, "##modal", [&] {
            content_ran = true;
            igButton("content", {200.0f, 100.0f});
        });
        EXPECT_EQ(end_headless_frame(), "");
    };
    modal_frame(false);
    EXPECT_FALSE(content_ran) << "the GUI has not opened it";
    EXPECT_FALSE(popup.is_focused);
    EXPECT_FALSE(popup.is_open) << "a modal the GUI does not have open lets go of its popup";

    // The frame before cleared the flag, so it has to be set again before the modal is really
    // opened.
    popup.is_open = true;
    modal_frame(true);
    modal_frame(false);  // the size is known from the second frame
    EXPECT_TRUE(content_ran);
    EXPECT_TRUE(popup.is_focused);
    std::optional<test::WindowRect> window = test::window_rect("##modal");
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->size, (ImVec2{200.0f + 2 * 10.0f, 100.0f + 2 * 10.0f})) << "the content and its padding";
    // Centring needs the window's size, which ImGui learns by laying out the content once; hence
    // the second frame before this check.
    EXPECT_EQ(window->pos, (SCREEN - window->size) * 0.5f);
}

}  // namespace
}  // namespace korvella
