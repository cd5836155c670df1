/*
 * Checks the page that warns before a level's solution is shown, and which page each of its
 * buttons leads to. warning() draws one frame and returns the chosen page, if there is one;
 * press() plays a whole click and makes sure the choice is given for one frame only. When the
 * source editor is open, choosing a page also loads that page's file into it, which is why the
 * fixture writes real files into a scratch campaign. The solution has page number -1, and hint
 * pages count from 0.
 */
#include "presenter/screens/board/bottom_panel/solution_warning/solution_warning.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "presenter/screens/board/bottom_panel/guidance_fixture.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_source_editor.hpp"

namespace korvella::panel_test {
namespace {

constexpr const char* WARNING_LEVEL = "designed";

// The warning drawn straight into the full-screen window, so window and screen positions agree.
class SolutionWarningPanel : public GuidanceTest {
protected:
    void SetUp() override {
        GuidanceTest::SetUp();
        // The campaign folder must point into the scratch folder before the directories below are
        // made from it.
        campaign_name = scratch.path("campaign");
        // Three hint pages have the numbers 0 to 2, so a page added behind them gets number 3.
        add_campaign_level(WARNING_LEVEL).hint_uis = std::vector<LevelUi>(3);
        std::filesystem::create_directories(campaign_name + "/" + WARNING_LEVEL);
        scratch.write(std::string("campaign/") + WARNING_LEVEL + "/hint_2.txt", "[text]\n");
        scratch.write(std::string("campaign/") + WARNING_LEVEL + "/hint_solution.txt", "[solution]\n");
        load(WARNING_LEVEL);
    }
    std::optional<int64_t> warning(const HeadlessInput& input = {}) {
        std::optional<int64_t> page{};
        frame(input, [&] { page = build_solution_warning_panel(collapsed, editor, previous, 300.0, DISPLAY, 1.0); });
        return page;
    }
    // The page chosen in the frame of the release, then nothing in the next frame.
    std::optional<int64_t> press(ImVec2 at) {
        warning(mouse(at));
        warning(mouse(at, true));
        const std::optional<int64_t> page = warning(mouse(at));
        EXPECT_EQ(warning(mouse(at)), std::nullopt);
        return page;
    }
    ImVec2 view_solution() {
        // The button's box is read from the window's draw data, so a frame has to be drawn first.
        warning();
        const std::vector<ColorBox> boxes = color_boxes(GImGui->CurrentWindow, 0xC9982EFF);
        return boxes.empty() ? ImVec2{} : boxes.front().centre();
    }
    // An id depends on the window it is made in; the warning is drawn into the current window
    // itself, so the same name gives the same id here.
    static bool hovered(const char* id) { return GImGui->HoveredId == GImGui->CurrentWindow->GetID(id); }

    bool collapsed = false;
    LevelUiSourceEditor editor{};
    std::optional<int64_t> previous{};
};

TEST_F(SolutionWarningPanel, ViewSolutionGivesTheSolutionPageOnce) {
    EXPECT_EQ(press(view_solution()), -1);
    EXPECT_TRUE(editor.source_path.empty()) << "a closed editor reads no file";
}

TEST_F(SolutionWarningPanel, TheBackButtonOnlyWithAPreviousPage) {
    // The point is halfway down the 300 high panel, near its left edge.
    const ImVec2 back{50.0f, 150.0f};
    warning(mouse(back));
    EXPECT_FALSE(hovered("##PrevPage"));
    EXPECT_EQ(child("##Toggle") != nullptr, true);
    previous = 2;
    warning(mouse(back));
    EXPECT_TRUE(hovered("##PrevPage"));
    EXPECT_EQ(press(back), 2);
}

TEST_F(SolutionWarningPanel, DevelopersAddAHintPageAfterTheLast) {
    const ImVec2 add{50.0f, 225.0f};
    warning(mouse(add));
    EXPECT_FALSE(hovered("##AddPrevPage")) << "only in developer mode";
    dev_mode = true;
    // press() draws four frames but releases once, so exactly one page is added and the count goes
    // from 3 to 4.
    EXPECT_EQ(press(add), 3);
    EXPECT_EQ(campaign.levels.at(WARNING_LEVEL).hint_uis.size(), 4u);
}

TEST_F(SolutionWarningPanel, AnOpenEditorIsFilledWithTheChosenPage) {
    // A buffer with a size makes the editor count as open. The x stands for another page's text,
    // which has to be gone after the click.
    editor.source_buffer = std::string(64, '\0');
    editor.source_buffer[0] = 'x';
    previous = 2;
    EXPECT_EQ(press({50.0f, 150.0f}), 2);
    // The path kept is the level's folder with its closing slash, not the file of the page.
    EXPECT_EQ(editor.source_path, campaign_name + "/" + WARNING_LEVEL + "/");
    EXPECT_EQ(std::string(editor.source_buffer.c_str()), "[text]\n");
    // The file's text has 7 characters including the line break; the headroom leaves space to type
    // more.
    EXPECT_EQ(editor.source_buffer.size(), 7u + UI_EDITOR_HEADROOM_BYTES) << "the buffer is sized to the page";
    EXPECT_EQ(press(view_solution()), -1);
    EXPECT_EQ(std::string(editor.source_buffer.c_str()), "[solution]\n");
}

TEST_F(SolutionWarningPanel, APageLongerThanTheBufferOpensWhole) {
    std::string text(3 * UI_EDITOR_HEADROOM_BYTES, 'x');
    // A different ending makes a text that was cut short or shifted easy to tell from the whole
    // one.
    text.replace(text.size() - 4, 4, "tail");
    scratch.write(std::string("campaign/") + WARNING_LEVEL + "/hint_2.txt", text);
    // The buffer starts far smaller than the page, so it has to grow before the text can fit.
    editor.source_buffer = std::string(64, '\0');
    previous = 2;
    EXPECT_EQ(press({50.0f, 150.0f}), 2);
    EXPECT_EQ(std::string(editor.source_buffer.c_str()), text);
    EXPECT_GE(editor.source_buffer.size(), text.size() + UI_EDITOR_HEADROOM_BYTES);
}

TEST_F(SolutionWarningPanel, APageThatCannotBeReadClosesTheEditor) {
    const std::string page = campaign_name + "/" + WARNING_LEVEL + "/hint_2.txt";
    std::filesystem::remove(page);
    // A directory under the page's name passes a check for existence but fails on reading, which
    // reaches the error path without depending on file permissions.
    std::filesystem::create_directory(page);  // there, but no file to read
    editor.source_buffer = std::string(64, '\0');
    editor.source_buffer[0] = 'x';
    previous = 2;
    testing::internal::CaptureStdout();
    std::optional<int64_t> chosen{};
    EXPECT_NO_THROW(chosen = press({50.0f, 150.0f}));
    // This call also ends the capture, so messages from the checks below reach the real output.
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(chosen, 2) << "the page is still turned to";
    EXPECT_FALSE(is_ui_source_editor_open(editor)) << "no other page's text may be written over it";
    EXPECT_NE(logged.find("Failed to open the level UI editor"), std::string::npos) << logged;
    EXPECT_TRUE(std::filesystem::is_directory(page));
}

}  // namespace
}  // namespace korvella::panel_test
