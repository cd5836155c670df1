/*
 * Runs whole GUI frames without a display, feeding scripted input and checking what the widgets
 * and queries answer. A frame lies between begin_headless_frame and end_headless_frame, whose
 * returned text lists pushes left open and is empty when all are balanced. The GUI keeps its state
 * from one frame to the next, so many tests need several frames: one to place an item, others to
 * press, release or measure it. The fixture starts and stops the GUI around each test.
 */
#include "platform/gui/headless_gui.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/gui/gui.hpp"

namespace korvella {
namespace {

struct HeadlessGuiTest : testing::Test {
    void SetUp() override { start_headless_gui({800.0f, 600.0f}); }
    void TearDown() override { stop_headless_gui(); }

    // Runs one frame of `build` inside a window filling the display.
    template <typename Build>
    std::string frame(const HeadlessInput& input, Build build) {
        begin_headless_frame(input);
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize({800.0f, 600.0f});
        igBegin("##Test", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        build();
        // The library wants End for each Begin, whatever Begin returned.
        igEnd();
        return end_headless_frame();
    }
};

TEST_F(HeadlessGuiTest, TextWidthsAreExact) {
    begin_headless_frame();
    // Eight letters of 7 pixels make a width of 56, at a height of 13.
    EXPECT_EQ(igCalcTextSize("Korvella"), (ImVec2{8 * HEADLESS_GLYPH_WIDTH, HEADLESS_FONT_SIZE}));
    // The third argument leaves out everything from ## on, so only the two letters of "ab" count.
    EXPECT_EQ(igCalcTextSize("ab##hidden", nullptr, true), (ImVec2{2 * HEADLESS_GLYPH_WIDTH, HEADLESS_FONT_SIZE}));
    EXPECT_EQ(igGetIO().DisplaySize, (ImVec2{800.0f, 600.0f}));
    EXPECT_EQ(end_headless_frame(), "");
}

TEST_F(HeadlessGuiTest, UnbalancedPushesAreReportedAndRecovered) {
    begin_headless_frame();
    // The style variable, the colour and the window are left open on purpose. The report names
    // each kind with its count, and the next frame must start balanced again.
    igPushStyleVar_Float(ImGuiStyleVar_Alpha, 0.5f);
    igPushStyleColor_Vec4(ImGuiCol_Text, {1, 0, 0, 1});
    igBegin("##Open");
    EXPECT_EQ(end_headless_frame(), "windows: 1 pushed\nstyle variables: 1 pushed\ncolours: 1 pushed\n");
    begin_headless_frame();
    EXPECT_EQ(end_headless_frame(), "");
}

TEST_F(HeadlessGuiTest, PushesTheLibraryLacksStillPairWithTheirPops) {
    begin_headless_frame();
    // A push the library has no slot for must still be counted. If it were dropped,
    // igPopStyleVar(2) would take off more entries than were pushed.
    igPushStyleVar_Float(ImGuiStyleVar_TabBorderSize, 2.0f);
    igPushStyleVar_Vec2(ImGuiStyleVar_SeparatorTextPadding, {1.0f, 1.0f});
    igPushStyleColor_Vec4(ImGuiCol_TextLink, {0, 0, 1, 1});
    igPopStyleColor();
    igPopStyleVar(2);
    EXPECT_EQ(end_headless_frame(), "");
}

TEST_F(HeadlessGuiTest, NamedKeysAndModifiersFollowTheScriptedInput) {
    HeadlessInput input;
    input.keys_down = {ImGuiKey::A, ImGuiKey::LeftCtrl, ImGuiKey::F24};
    begin_headless_frame(input);
    EXPECT_TRUE(igIsKeyDown_Nil(ImGuiKey::A));
    EXPECT_TRUE(igIsKeyDown_Nil(ImGuiKey::F24));
    EXPECT_FALSE(igIsKeyDown_Nil(ImGuiKey::B));
    // The side-neutral Ctrl and its reserved modifier key both follow from LeftCtrl alone.
    EXPECT_TRUE(igIsKeyDown_Nil(ImGuiKey::Ctrl));
    EXPECT_TRUE(igIsKeyDown_Nil(ImGuiKey::ReservedForModCtrl));
    // Numbers that match no held key, here 12288 and 700, read as up.
    EXPECT_FALSE(igIsKeyDown_Nil(static_cast<ImGuiKey>(4096 | 8192)));
    EXPECT_FALSE(igIsKeyDown_Nil(static_cast<ImGuiKey>(700)));
    EXPECT_EQ(end_headless_frame(), "");
    // keys_down is the full set for one frame, so an empty input lets go of A.
    begin_headless_frame();
    EXPECT_FALSE(igIsKeyDown_Nil(ImGuiKey::A));
    end_headless_frame();
}

// A key pressed and released between two frames (a quick tap while frames are slow) reads as down for the one
// frame that follows, then as up; the library's own widgets see the same.
TEST_F(HeadlessGuiTest, AKeyTappedBetweenFramesIsDownForOneFrame) {
    const int escape = ImGui::GetKeyIndex(::ImGuiKey_Escape);
    HeadlessInput tap;
    // Both events arrive before one frame. Looking just at the final state would miss the tap, so
    // the release has to wait for the following frame.
    tap.key_events = {{ImGuiKey::Escape, true}, {ImGuiKey::Escape, false}};
    begin_headless_frame(tap);
    EXPECT_TRUE(igIsKeyDown_Nil(ImGuiKey::Escape));
    EXPECT_TRUE(ImGui::IsKeyPressed(escape));
    end_headless_frame();
    begin_headless_frame();
    EXPECT_FALSE(igIsKeyDown_Nil(ImGuiKey::Escape));
    EXPECT_FALSE(ImGui::IsKeyDown(escape));
    end_headless_frame();
    HeadlessInput press;
    // Unlike keys_down, an event lasts: with no release sent, Escape stays down through the next
    // frame's empty input.
    press.key_events = {{ImGuiKey::Escape, true}};
    begin_headless_frame(press);
    end_headless_frame();
    begin_headless_frame();
    EXPECT_TRUE(igIsKeyDown_Nil(ImGuiKey::Escape)) << "a key still held stays down";
    end_headless_frame();
}

// The library's own text field sees typed text and its editing keys, Enter included.
TEST_F(HeadlessGuiTest, TextFieldTakesTypingAndEnter) {
    char text[16] = "ab";
    bool to_focus = true;
    bool entered = false;
    auto build = [&] {
        // Focus is asked for once, in the first frame, and not again while the test types.
        if (to_focus) igSetKeyboardFocusHere();
        to_focus = false;
        // The call stands to the left of || so that the field is submitted in every frame. With
        // the operands swapped, it would vanish once entered is true.
        entered =
            igInputTextEx("##Field", "", text, sizeof text, {200.0f, 0.0f}, ImGuiInputTextFlags_EnterReturnsTrue) ||
            entered;
    };
    frame({}, build);  // asks for the focus
    frame({}, build);  // takes it
    HeadlessInput typing;
    typing.typed = "xyz";  // replaces the text, which the focus selected
    frame(typing, build);
    HeadlessInput erase;
    erase.keys_down = {ImGuiKey::Backspace};
    frame(erase, build);
    EXPECT_FALSE(entered);
    HeadlessInput enter;
    enter.keys_down = {ImGuiKey::Enter};
    frame(enter, build);
    EXPECT_TRUE(entered);
    // "ab" was selected and replaced by "xyz", and Backspace took the z. Typing that merely
    // appended would have left "abxy".
    EXPECT_STREQ(text, "xy");
}

TEST_F(HeadlessGuiTest, AutoResizedChildTakesItsContentHeightFromTheSecondFrame) {
    float heights[3] = {};
    // One frame runs per array element, so the array records how the height develops.
    for (float& height : heights) {
        frame({}, [&] {
            igBeginChild_Str("##Auto", {200.0f, 0.0f}, ImGuiChildFlags_AutoResizeY | ImGuiChildFlags_AlwaysAutoResize);
            igText("one");
            igText("two");
            // Asked before igEndChild, while the child is still the current window.
            height = igGetWindowHeight();
            igEndChild();
        });
    }
    float content = 2 * HEADLESS_FONT_SIZE + 4.0f;  // two lines and the item spacing between them
    // The content is not measured yet in the first frame, so the child starts one pixel high. From
    // the second frame it is 2 * 13 + 4 = 30.
    EXPECT_EQ(heights[0], 1.0f);
    EXPECT_EQ(heights[1], content);
    EXPECT_EQ(heights[2], content);
}

// At the very top of a window without padding the window's clipping starts below its one-pixel border: a
// one-pixel child there would lie outside it, lay nothing out and never learn its height.
TEST_F(HeadlessGuiTest, AnAutoResizedChildAtTheTopOfAnUnpaddedWindowStillMeasuresItself) {
    float heights[3] = {};
    for (float& height : heights) {
        begin_headless_frame();
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize({400.0f, 300.0f});
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
        igBegin("##Unpadded", nullptr, ImGuiWindowFlags_NoTitleBar);
        // The window has taken its padding at igBegin, so the pop can follow at once and the child
        // is not affected by the push.
        igPopStyleVar();
        igBeginChild_Str("##Top", {200.0f, 0.0f}, ImGuiChildFlags_AutoResizeY);
        igText("one");
        height = igGetWindowHeight();
        igEndChild();
        igEnd();
        ASSERT_EQ(end_headless_frame(), "");
    }
    EXPECT_EQ(heights[0], 2.0f) << "reaching one pixel into the clipped area";
    EXPECT_EQ(heights[1], HEADLESS_FONT_SIZE);
    EXPECT_EQ(heights[2], HEADLESS_FONT_SIZE);
}

TEST_F(HeadlessGuiTest, PaddingFlagPadsAnUnborderedChild) {
    float height = 0.0f;
    // Two frames are needed, as an auto-resized child has its real height only from the second.
    for (int f = 0; f < 2; ++f) {
        frame({}, [&] {
            igBeginChild_Str("##Padded", {200.0f, 0.0f},
                             ImGuiChildFlags_AutoResizeY | ImGuiChildFlags_AlwaysUseWindowPadding);
            igText("one");
            height = igGetWindowHeight();
            igEndChild();
        });
    }
    // The library's default padding of 8 above and below the line gives 13 + 16 = 29.
    EXPECT_EQ(height, HEADLESS_FONT_SIZE + 2 * 8.0f);
}

TEST_F(HeadlessGuiTest, PressOnTheEmptyBackgroundActivatesIt) {
    HeadlessInput hover;
    // The build callback adds no items, so this point lies on bare window background.
    hover.mouse_pos = {400.0f, 500.0f};
    HeadlessInput press = hover;
    press.mouse_down[0] = true;
    bool active = false;
    auto build = [&] { active = igIsWindowBgActive(); };
    frame(hover, build);
    EXPECT_FALSE(active);
    frame(press, build);
    // active is overwritten in each frame, so the check sees only the answer from this second
    // frame of the held press.
    frame(press, build);
    EXPECT_TRUE(active);
}

TEST_F(HeadlessGuiTest, TextLinkIsClickedLikeAButton) {
    HeadlessInput over;
    // With padding 8 the six letters cover x from 8 to 50 and y from 8 to 21, so this point is on
    // the link.
    over.mouse_pos = {12.0f, 12.0f};
    HeadlessInput down = over;
    down.mouse_down[0] = true;
    bool clicked = false;
    auto build = [&] { clicked = igTextLink("player") || clicked; };
    frame(over, build);
    frame(down, build);
    EXPECT_FALSE(clicked);
    // The click counts when the button is let go over the link, not when it goes down.
    frame(over, build);
    EXPECT_TRUE(clicked);
}

TEST_F(HeadlessGuiTest, MouseWithAnOwnerWaitsWhileAnotherItemIsActive) {
    HeadlessInput over;
    over.mouse_pos = {20.0f, 12.0f};
    HeadlessInput down = over;
    down.mouse_down[0] = true;
    bool any = false;
    bool no_owner = false;
    auto build = [&] {
        // The button has to come before the two queries, so that it is already active when they
        // run in the press frame.
        igButton("Hold", {100.0f, 30.0f});
        any = igIsMouseDown_ID(0, ImGuiKeyOwner_Any);
        no_owner = igIsMouseDown_ID(0, ImGuiKeyOwner_NoOwner);
    };
    frame(over, build);
    EXPECT_FALSE(any);
    frame(down, build);
    EXPECT_TRUE(any);
    // The same held mouse button reads as down for any owner, but not for a caller without
    // ownership while "Hold" is active.
    EXPECT_FALSE(no_owner);
}

TEST_F(HeadlessGuiTest, ButtonOverAnOverlapButtonTakesTheClick) {
    HeadlessInput over;
    over.mouse_pos = {50.0f, 50.0f};
    HeadlessInput down = over;
    down.mouse_down[0] = true;
    bool back = false;
    bool front = false;
    auto build = [&](int32_t back_flags) {
        // back_flags is captured by value because the parameter is gone by the time the returned
        // lambda runs. The references reach variables of the test itself, which outlive it.
        return [&, back_flags] {
            back = igInvisibleButton("##Back", {400.0f, 400.0f}, back_flags) || back;
            // Moves the cursor back over the first button, so that (50, 50) lies inside both.
            igSetCursorPos({20.0f, 20.0f});
            front = igButton("Front", {100.0f, 100.0f}) || front;
        };
    };
    // The library settles overlap with the help of the item hovered one frame earlier, so the
    // pointer rests for two frames before the press. The last frame is the release.
    for (const HeadlessInput& input : {over, over, down, over}) frame(input, build(ImGuiButtonFlags_AllowOverlap));
    EXPECT_TRUE(front);
    EXPECT_FALSE(back);
    front = false;
    for (const HeadlessInput& input : {over, over, down, over}) frame(input, build(ImGuiButtonFlags_None));
    EXPECT_FALSE(front) << "without the flag the button behind keeps the mouse";
    EXPECT_TRUE(back);
}

TEST_F(HeadlessGuiTest, NextWindowScrollSetsOneAxis) {
    float scroll = -1.0f;
    for (int f = 0; f < 3; ++f) {
        begin_headless_frame();
        igSetNextWindowSize({100.0f, 50.0f});
        // Applies to the window begun next, so it must come before igBegin. The two earlier frames
        // let the library learn the content height: 20 lines of about 17 pixels far exceed the 50
        // pixel window, so a scroll of 20 is within range.
        if (f == 2) igSetNextWindowScroll({0.0f, 20.0f});
        igBegin("##Scrolled");
        for (int line = 0; line < 20; ++line) igText("line");
        scroll = igGetScrollY();
        igEnd();
        end_headless_frame();
    }
    EXPECT_EQ(scroll, 20.0f);
}

// A window's text scale is the one set for it, however deep it is nested (children and popups); a window that
// sets none draws at its parent's.
TEST_F(HeadlessGuiTest, AWindowFontScaleIsNotMultipliedByItsParents) {
    // Zeroed at the start, so a popup that fails to open leaves heights of 0 and the checks below
    // fail.
    struct Heights {
        float outer, child, inherited, grandchild, popup_inherited, popup, child_reset;
    } seen{};
    frame({}, [&seen] {
        igSetWindowFontScale(2.0f);
        seen.outer = igCalcTextSize("a").y;
        igBeginChild_Str("##Child", {200.0f, 200.0f}, 0, 0);
        igSetWindowFontScale(0.5f);
        // The child's own 0.5 gives 6.5 pixels. Multiplied by the outer window's 2 it would be 13.
        seen.child = igCalcTextSize("a").y;
        igBeginChild_Str("##Plain", {100.0f, 100.0f}, 0, 0);
        seen.inherited = igCalcTextSize("a").y;
        igEndChild();
        igBeginChild_Str("##Grandchild", {100.0f, 100.0f}, 0, 0);
        igSetWindowFontScale(3.0f);
        seen.grandchild = igCalcTextSize("a").y;
        igEndChild();
        igOpenPopup_Str("##Popup", 0);
        // igEndPopup may be called only when igBeginPopup returned true.
        if (igBeginPopup("##Popup", 0)) {
            seen.popup_inherited = igCalcTextSize("a").y;
            igSetWindowFontScale(4.0f);
            seen.popup = igCalcTextSize("a").y;
            igEndPopup();
        }
        // Set again after the nested windows have closed: 1 means the plain 13 pixels, not the
        // outer window's 26.
        igSetWindowFontScale(1.0f);
        seen.child_reset = igCalcTextSize("a").y;
        igEndChild();
        igSetWindowFontScale(1.0f);
    });
    EXPECT_EQ(seen.outer, 2.0f * HEADLESS_FONT_SIZE);
    EXPECT_EQ(seen.child, 0.5f * HEADLESS_FONT_SIZE);
    EXPECT_EQ(seen.inherited, 0.5f * HEADLESS_FONT_SIZE);
    EXPECT_EQ(seen.grandchild, 3.0f * HEADLESS_FONT_SIZE);
    EXPECT_EQ(seen.popup_inherited, 0.5f * HEADLESS_FONT_SIZE);
    EXPECT_EQ(seen.popup, 4.0f * HEADLESS_FONT_SIZE);
    EXPECT_EQ(seen.child_reset, HEADLESS_FONT_SIZE);
}

}  // namespace
}  // namespace korvella
