/*
 * Runs the interface wrappers against a fake platform that records calls as text and hands back
 * values set by the test. Most tests look at the last recorded call to see what a wrapper passed
 * on, or that it passed on nothing. The fixture initializes the module before each of its tests;
 * the palette test does so itself, because it must change the fake first.
 */
#include "presenter/gui/imgui.hpp"

#include <gtest/gtest.h>

#include "model/core/errors.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

struct ImguiTest : testing::Test {
    // As a member it is built before SetUp runs, so the fake is there when the module starts.
    FakePlatformScope platform;
    void SetUp() override { init_imgui_module(); }
};

// The stack starts at [1.0]. Each pop applies the scale that is then on top: 2 after dropping 3,
// then 1.
TEST_F(ImguiTest, FontScalesStackAboveAnUnpoppableOne) {
    igPushFontScale(2.0);
    igPushFontScale(3.0);
    igPopFontScale();
    EXPECT_EQ(font_size_stack(), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(fake_platform().calls.back(), "igSetWindowFontScale(2)");
    igPopFontScale();
    EXPECT_EQ(font_size_stack(), (std::vector<double>{1.0}));
    EXPECT_EQ(fake_platform().calls.back(), "igSetWindowFontScale(1)");
    // The last call would look the same if it were repeated, so the count is what shows that
    // popping the base does nothing.
    size_t calls = fake_platform().calls.size();
    igPopFontScale();
    EXPECT_EQ(font_size_stack(), (std::vector<double>{1.0}));
    EXPECT_EQ(fake_platform().calls.size(), calls);
}

TEST_F(ImguiTest, FontsNeedFurtherFilesAndArePushedByFile) {
    // An empty first list stops loading, even though the second has a file.
    EXPECT_THROW(igLoadFonts({}, {"b"}), IndexError);
    igLoadFonts({"r1", "r2"}, {"b1"});
    igPushFont(font_bold);
    EXPECT_EQ(fake_platform().calls.back(), "igPushFont(101)");
}

TEST_F(ImguiTest, EditorsGetTheDividedScaleAndFlagOne) {
    igCodeEditor("#Ide", {0.0f, 0.0f}, 1.0f);
    // 1.0 / (5/3) as a float, widened for an exact comparison; the 1.5 below gives 0.9 in the same
    // way.
    EXPECT_EQ(static_cast<double>(fake_platform().last_editor_scale), 0.6000000238418579);
    EXPECT_EQ(fake_platform().calls.back(), "igCodeEditor(#Ide, 0, 0, 1)");
    igIsaEditor("#Isa", {0.0f, 0.0f}, 1.5f);
    EXPECT_EQ(static_cast<double>(fake_platform().last_editor_scale), 0.9000000357627869);
    igHexEditor("#HexEditor", {5, 6}, {0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(fake_platform().calls.back(), "igHexEditor(#HexEditor, 5, 6, 0, 0, 1)");
}

TEST_F(ImguiTest, BreakpointsStopAtTheFirstNegativeEntry) {
    fake_platform().breakpoints = {3, 10, -1};
    EXPECT_EQ(igCodeEditorGetBreakpoints(), (std::vector<int64_t>{3, 10}));
    // The 4 after the negative entry is not read.
    fake_platform().breakpoints = {-1, 4};
    EXPECT_TRUE(igCodeEditorGetBreakpoints().empty());
    // An empty list goes out as a null pointer with a count of 0.
    igCodeEditorSetBreakpoints({});
    EXPECT_EQ(fake_platform().calls.back(), "igCodeEditorSetBreakpoints(null, 0)");
    igCodeEditorSetBreakpoints({4, 8});
    EXPECT_EQ(fake_platform().calls.back(), "igCodeEditorSetBreakpoints(4 8, 2)");
}

TEST_F(ImguiTest, ErrorLinesGoAsTheyAreAndClearingSendsNone) {
    igIsaEditorSetErrors({4, 9});
    igCodeEditorClearErrors();
    igIsaEditorClearErrors();
    // The whole record is compared, so set-up must leave no calls in it.
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"igIsaEditorSetErrors(4 9, 2)", "igCodeEditorSetErrors(null, 0)",
                                        "igIsaEditorSetErrors(null, 0)"}));
}

TEST_F(ImguiTest, HighlightingTakesWholeTriples) {
    // The 6 recorded is the number of integers, not of triples.
    igCodeEditorSetHighlighting({0, 0, 19, 2, 4, 20}, 7, 9);
    EXPECT_EQ(fake_platform().calls.back(), "igCodeEditorSetHighlighting(6, 7, 9)");
    try {
        igIsaEditorSetHighlighting({0, 0, 19, 2}, 7, 9);
        // Without this, a call that returned normally would pass the test.
        FAIL() << "a list of 4 must stop";
    } catch (const InternalError& error) {
        EXPECT_EQ(error.line, 284);
        EXPECT_EQ(error.expression, "regions.len mod 3 == 0");
        EXPECT_EQ(error.sentence,
                  "The regions array implicitly stores tuples of (row, column, color) and so the length must be "
                  "divisible by 3");
    }
    // The earlier call is still the last one: the bad list was stopped before it reached the
    // platform.
    EXPECT_EQ(fake_platform().calls.back(), "igCodeEditorSetHighlighting(6, 7, 9)");
}

// Not a fixture test: SetUp would initialize the module before the size could be changed.
TEST(ImguiModule, APaletteOfAnotherSizeStopsStartUp) {
    FakePlatformScope platform;
    fake_platform().palette_size = 53;
    try {
        init_imgui_module();
        FAIL() << "a palette of 53 must stop";
    } catch (const InternalError& error) {
        EXPECT_EQ(error.file, "presenter/gui/imgui");
        EXPECT_EQ(error.sentence, "ImEditorPaletteIndex.high.int + 1 == 54 != 53 == igEditorGetPaletteSize()");
    }
}

}  // namespace
}  // namespace korvella
