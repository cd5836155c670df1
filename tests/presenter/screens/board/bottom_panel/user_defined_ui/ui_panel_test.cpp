/*
 * Runs the level-defined panel and its source editor through headless frames of mouse and typed
 * input. Outcomes are read from the editor's text, the files in the scratch campaign folder and
 * the campaign's level record. Every step is a frame built by panel(), which carries a returned
 * page over into the navigation of the next frame. The cases move from one level UI file to hint
 * and solution pages, where the editor has to follow the page it will write.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_panel.hpp"

#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_fixture.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_source_editor.hpp"

namespace korvella::panel_test {
namespace {

constexpr ImVec2 EDIT_CLOSED{110.0f, 25.0f};  // the edit button in a 300-high panel
// The button's y is a thirtieth of the panel's height plus 15: 300 / 30 + 15 = 25 while closed,
// 550 / 30 + 15 = 33.3 while open.
constexpr ImVec2 EDIT_OPEN{110.0f, 550.0f / 30.0f + 15.0f};
constexpr ImVec2 EDITOR_TEXT_START{12.0f, 64.0f};              // before the editor's first character
constexpr ImVec2 NEXT_PAGE{1920.0f - 50.0f, 250.0f + 150.0f};  // of the preview
constexpr ImVec2 DELETE_PAGE{100.0f, 250.0f + 225.0f};
constexpr ImVec2 ADD_BEFORE{50.0f, 225.0f};  // of a 300-high panel
constexpr ImVec2 ADD_AFTER{1920.0f - 50.0f, 225.0f};

class UiPanelEditorTest : public UiPanelTest {
protected:
    void SetUp() override {
        UiPanelTest::SetUp();
        dev_mode = true;
    }
    // One frame of the panel at its height (550 while the editor is open, as the bottom panel gives it).
    std::optional<int64_t> panel(const HeadlessInput& input = {}) {
        // Taken before the frame is built, so the click that opens the editor still runs at 300
        // and the following frame is the first at 550.
        const double H = is_ui_source_editor_open(editor) ? 550.0 : 300.0;
        std::optional<int64_t> page{};
        frame(input, [&] {
            page = build_ui_panel(form, collapsed, editor, model_ctx, navigation, elements, H, DISPLAY, 1.0);
        });
        // Page 2 gives previous 1 and next 3, page 0 no previous. The next page is set without
        // regard to how many exist, so cases that depend on the neighbours assign navigation
        // themselves.
        if (page) {
            navigation.page = *page;
            navigation.previous = *page > 0 ? std::optional<int64_t>(*page - 1) : std::nullopt;
            navigation.next = *page + 1;
        }
        return page;
    }
    // Three frames: hover, press, release. A page may be returned on the press or on the release,
    // and the press wins; one returned by the hover frame reaches navigation but not the caller.
    std::optional<int64_t> click(ImVec2 at) {
        panel(mouse(at));
        const std::optional<int64_t> down = panel(mouse(at, true));
        const std::optional<int64_t> up = panel(mouse(at));
        return down ? down : up;
    }
    // The click puts the caret before the first character, so the text lands in front of what is
    // there: "!" turns "two" into "!two".
    void type(const std::string& text) {
        click(EDITOR_TEXT_START);
        HeadlessInput input = mouse(EDITOR_TEXT_START);
        input.typed = text;
        panel(input);
    }
    // Hint pages of the given texts, and the solution page's, on disk and in the level's record.
    void pages(const std::vector<std::string>& hints, const std::string& solution) {
        // The records stay empty: their number tells how many hint pages exist, while the texts
        // come from the files.
        std::vector<LevelUi> records{};
        for (size_t k = 0; k < hints.size(); ++k) {
            put("hint_" + std::to_string(k) + ".txt", hints[k]);
            records.push_back(LevelUi{});
        }
        level().hint_uis = records;
        put("hint_solution.txt", solution);
        level().solution_ui = LevelUi{};
        form = UiPanelForm::solution_pages;
    }
    std::string editor_text() const { return std::string(ui_source_text(editor)); }

    UiPanelForm form = UiPanelForm::level_ui;
    bool collapsed = false;
    LevelUiSourceEditor editor{};
    // Filled as {page, previous, next}; page -1 is the solution.
    PageNavigation navigation{};
    std::vector<UiElement> elements{};
};

TEST_F(UiPanelEditorTest, OpenEditAndClose) {
    put("ui.txt", "[text]\n");
    panel();
    EXPECT_EQ(child("##Preview"), nullptr);
    click(EDIT_CLOSED);
    ASSERT_TRUE(is_ui_source_editor_open(editor));
    EXPECT_EQ(editor_text(), "[text]\n");
    EXPECT_EQ(editor.source_path, folder() + "/");
    EXPECT_GE(editor.source_buffer.size(), 10'000u);
    panel();
    EXPECT_NE(child("##Preview"), nullptr);

    type("[text]");
    EXPECT_EQ(text_of("ui.txt"), "[text][text]\n") << "each keystroke rewrites the file";
    EXPECT_EQ(level().level_ui.ui_elements.size(), 2u) << "and reads the level's UI again in that frame";

    click(EDIT_OPEN);
    EXPECT_FALSE(is_ui_source_editor_open(editor));
    EXPECT_EQ(text_of("ui.txt"), "[text][text]\n");

    dev_mode = false;
    // Filled directly rather than by a click, so the frame meets leftover editor text with
    // developer mode off.
    editor.source_buffer = "left open";
    panel();
    EXPECT_EQ(child("##Edit"), nullptr);
    EXPECT_EQ(child("##Preview"), nullptr) << "outside developer mode there is no editor";
}

TEST_F(UiPanelEditorTest, MissingFileOpensEmpty) {
    click(EDIT_CLOSED);
    ASSERT_TRUE(is_ui_source_editor_open(editor));
    EXPECT_EQ(editor_text(), "");
    EXPECT_EQ(editor.source_buffer.size(), 10'000u);
    type("[text]");
    EXPECT_EQ(text_of("ui.txt"), "[text]");
}

TEST_F(UiPanelEditorTest, LongFileKeepsItsTail) {
    std::string text(15'000, 'x');
    // Seven characters replace seven, so the text stays 15,000 long, more than the 10,000 an empty
    // editor starts with.
    text.replace(0, 7, "[text]\n");
    text.replace(text.size() - 4, 4, "tail");
    put("ui.txt", text);
    click(EDIT_CLOSED);
    EXPECT_EQ(editor_text(), text);
    type("[text]");
    const std::string saved = text_of("ui.txt");
    EXPECT_EQ(saved.size(), text.size() + 6);
    // Typing at the front shifts the rest by six, so the last 14,000 characters must come back
    // unchanged.
    EXPECT_TRUE(saved.ends_with(text.substr(1'000)));
}

TEST_F(UiPanelEditorTest, HintPagesWriteTheirOwnFiles) {
    pages({"zero", "one", "two"}, "solution");
    navigation = {2, 1, std::nullopt};
    click(EDIT_CLOSED);
    EXPECT_EQ(editor_text(), "two");
    type("!");
    EXPECT_EQ(text_of("hint_2.txt"), "!two");
    EXPECT_EQ(text_of("hint_1.txt"), "one");

    navigation = {1, 0, 2};
    // Without this the editor would still hold "!two" from the typing above, and the last check
    // would pass even if the click refilled nothing.
    fill_ui_source_editor(editor, 1);
    EXPECT_EQ(click(NEXT_PAGE), 2);
    EXPECT_EQ(editor_text(), "!two") << "the editor shows the page it will write";
}

TEST_F(UiPanelEditorTest, DeletingAPageRefillsTheEditor) {
    pages({"zero", "one", "two"}, "solution");
    navigation = {1, 0, 2};
    click(EDIT_CLOSED);
    // No page is returned because number 1 stays in view; the old page 2 moves into it. An editor
    // left with "one" would overwrite the moved text on the next keystroke.
    EXPECT_EQ(click(DELETE_PAGE), std::nullopt);
    EXPECT_EQ(level().hint_uis.size(), 2u);
    EXPECT_EQ(text_of("hint_1.txt"), "two");
    EXPECT_EQ(editor_text(), "two") << "the page that took the number";
    type("!");
    EXPECT_EQ(text_of("hint_1.txt"), "!two");

    navigation = {-1, 1, std::nullopt};
    EXPECT_EQ(click(DELETE_PAGE), 1) << "the solution gone, the last hint page is shown";
    EXPECT_FALSE(std::filesystem::exists(folder() + "/hint_solution.txt"));
    EXPECT_EQ(editor_text(), "!two");
}

TEST_F(UiPanelEditorTest, AddingBeforeTheSolutionAppendsAHintPage) {
    pages({"zero", "one"}, "solution");
    navigation = {-1, 1, std::nullopt};
    // Hint pages 0 and 1 exist, so the new one gets number 2. The editor is closed here, hence the
    // spots of a 300-high panel.
    EXPECT_EQ(click(ADD_BEFORE), 2);
    EXPECT_EQ(level().hint_uis.size(), 3u);
    EXPECT_TRUE(level().solution_ui.has_value());
    EXPECT_EQ(text_of("hint_solution.txt"), "solution");
    // The click moved navigation to page 2, so the solution page has to be chosen again.
    navigation = {-1, 2, std::nullopt};
    EXPECT_EQ(click(ADD_AFTER), std::nullopt);
    EXPECT_EQ(level().hint_uis.size(), 3u) << "nothing is added after the solution page";
}

}  // namespace
}  // namespace korvella::panel_test
