/*
 * Checks how much height the bottom panel takes for each selection and level kind, where its child
 * windows land, how it collapses, when it flashes and which pages its arrows lead to. Most tests
 * write state into the model and presenter contexts and then call panel(), which runs one GUI
 * frame around the builder and hands back the height taken. The globals dev_mode and campaign
 * decide the outcome too, so a table of cases must restore them between entries. The display is
 * 1080 high at scale 1, so a panel of 300 starts at y 780.
 */
#include "presenter/screens/board/bottom_panel/bottom_panel.hpp"

#include "presenter/screens/board/bottom_panel/panel_fixture.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::panel_test {
namespace {

// Public: the table's cases set the fixture up.
class BottomPanelTest : public PanelGuiTest {
public:
    using HelperTest::model_ctx;
    using HelperTest::presenter_ctx;

    void SetUp() override {
        PanelGuiTest::SetUp();
        load("plain");
    }

    double panel(const HeadlessInput& input = {}) {
        // The start value of -1 keeps a frame in which the builder never ran apart from a hidden
        // panel, which reports 0.
        double taken = -1.0;
        frame(input, [&] { taken = build_bottom_panel(model_ctx, presenter_ctx, camera, DISPLAY, 1.0); });
        return taken;
    }
    // A component of the kind selected for its description.
    int64_t select(ComponentKind kind) {
        Component component{.kind = kind, .position = {2, 2}};
        component.permanent_id = PermanentId{41};
        const int64_t index = add(component);
        // The selection stores the index, the kind and the permanent id. The index alone cannot
        // tell whether the component is still the same one, and the cases below break the match by
        // changing what lies at that index.
        presenter_ctx.board.selected_component_panel = ComponentPanel{index, kind, PermanentId{41}};
        return index;
    }
    BottomPanelLevel& level() { return presenter_ctx.board.bottom_panel_level; }
    // Brings back the starting state between table cases, which share one fixture. The fresh
    // presenter context has lost its clock, so that is set again, and the level is loaded last
    // because the campaign was just emptied.
    void reset() {
        model_ctx = ModelContext{.schematic = board_test::empty_schematic()};
        presenter_ctx = PresenterContext{};
        presenter_ctx.now = [] { return test::FIXED_NOW; };
        dev_mode = false;
        campaign = {};
        load("plain");
    }

    ViewModel camera{};
};

// One row of the height table. The set-up runs on a freshly reset fixture, and the height is what
// panel() must then return.
struct HeightCase {
    const char* name;
    std::function<void(BottomPanelTest&)> set_up;
    double height;
};

TEST_F(BottomPanelTest, VisibilityAndHeight) {
    // Shared by several rows, which capture it by reference; it outlives them because both are
    // local to this test.
    auto level_ui = [](BottomPanelTest& t) { t.level().kind = BottomPanelLevelKind::UserDefinedLevelUi; };
    const HeightCase cases[] = {
        {"level gate selected", [](BottomPanelTest& t) { t.select(com_level_gate); }, 0.0},
        {"level delay gate selected", [](BottomPanelTest& t) { t.select(com_level_delay_gate); }, 0.0},
        {"level gate in developer mode",
         [](BottomPanelTest& t) {
             // Developer mode shows the description even for the level gates, which otherwise hide
             // the panel.
             dev_mode = true;
             t.select(com_level_gate);
         },
         300.0},
        {"a NOT gate selected", [](BottomPanelTest& t) { t.select(com_not_bit); }, 300.0},
        {"selection deleted: the level's body",
         [](BottomPanelTest& t) {
             const int64_t index = t.select(com_not_bit);
             // A default component at the index stands for a deletion: the index stays valid, but
             // the id no longer matches, so the selection no longer counts.
             t.model_ctx.schematic.components[size_t(index)] = Component{};
         },
         300.0},
        {"another component at the index: the level's body",
         [](BottomPanelTest& t) {
             const int64_t index = t.select(com_not_bit);
             t.model_ctx.schematic.components[size_t(index)].permanent_id = PermanentId{42};
         },
         300.0},
        {"selection deleted on a level UI without elements",
         [&](BottomPanelTest& t) {
             // The result of 0 proves that the level's body decides here, since a description
             // would have given 300.
             level_ui(t);
             const int64_t index = t.select(com_not_bit);
             t.model_ctx.schematic.components[size_t(index)] = Component{};
         },
         0.0},
        {"selection deleted on the foundry's editor",
         [](BottomPanelTest& t) {
             t.level().kind = BottomPanelLevelKind::FoundryPreview;
             // Here the fallback is the foundry's editor, whose 465 cannot be confused with a
             // description's 300.
             t.level().foundry = true;
             const int64_t index = t.select(com_not_bit);
             t.model_ctx.schematic.components[size_t(index)] = Component{};
         },
         465.0},
        {"a kind of its own on the racer level",
         [&](BottomPanelTest& t) {
             // This level id brings its own body, so the panel shows although a level UI without
             // elements would take no height.
             load("binary_racer");
             level_ui(t);
         },
         300.0},
        {"level UI without elements", level_ui, 0.0},
        {"level UI with elements",
         [&](BottomPanelTest& t) {
             level_ui(t);
             // A single default element is enough to make the level UI visible.
             add_campaign_level("plain").level_ui.ui_elements = {UiElement{}};
         },
         300.0},
        {"level UI in developer mode",
         [&](BottomPanelTest& t) {
             level_ui(t);
             dev_mode = true;
         },
         300.0},
        {"level UI source open in developer mode",
         [&](BottomPanelTest& t) {
             level_ui(t);
             dev_mode = true;
             // Text in the source buffer is what counts as an open source editor, and in developer
             // mode it raises the height from 300 to 550.
             t.level().ui_source_editor.source_buffer = "[]";
         },
         550.0},
        {"level UI source open outside developer mode",
         [&](BottomPanelTest& t) {
             level_ui(t);
             // The same buffer is ignored outside developer mode, so the height stays at the 300
             // that the element gives.
             t.level().ui_source_editor.source_buffer = "[]";
             add_campaign_level("plain").level_ui.ui_elements = {UiElement{}};
         },
         300.0},
        {"solution page source open",
         [](BottomPanelTest& t) {
             dev_mode = true;
             t.level().kind = BottomPanelLevelKind::UserDefinedSolutionUi;
             // Page -1 is the solution page. The next row leaves the page at its default and keeps
             // 300 although its buffer is filled too.
             t.level().user_defined_solution_ui = -1;
             t.level().ui_source_editor.source_buffer = "[]";
         },
         550.0},
        {"warning page source open",
         [](BottomPanelTest& t) {
             dev_mode = true;
             t.level().kind = BottomPanelLevelKind::UserDefinedSolutionUi;
             t.level().ui_source_editor.source_buffer = "[]";
         },
         300.0},
        {"foundry", [](BottomPanelTest& t) { t.level().kind = BottomPanelLevelKind::FoundryPreview; }, 300.0},
        {"foundry editing",
         [](BottomPanelTest& t) {
             t.level().kind = BottomPanelLevelKind::FoundryPreview;
             t.level().foundry = true;
         },
         465.0},
        {"collapsed", [](BottomPanelTest& t) { t.presenter_ctx.bottom_panel_collapsed = true; }, 40.0},
        {"collapsed over a hidden panel",
         [&](BottomPanelTest& t) {
             // Hidden wins over collapsed: a panel with nothing to show does not even leave the 40
             // high bar.
             level_ui(t);
             t.presenter_ctx.bottom_panel_collapsed = true;
         },
         0.0},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.set_up(*this);
        EXPECT_EQ(panel(), c.height);
        // Both the collapsed height of 40 and the hidden height of 0 must come without a body
        // window.
        EXPECT_EQ(child("##BotomPanel") != nullptr, c.height > 40.0);
    }
}

TEST_F(BottomPanelTest, PanelAndInstructionGeometry) {
    // The instruction line is drawn only when there is a message, so the test supplies one.
    model_ctx.messages.static_error.text = "Fix this";
    panel();
    const ImGuiWindow* body = child("##BotomPanel");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Pos.y, 780.0f);
    EXPECT_EQ(body->Size.x, 1920.0f);
    EXPECT_EQ(body->Size.y, 301.0f) << "301.5 asked; the GUI keeps child sizes to whole pixels";
    const ImGuiWindow* line = child("##Instruction");
    ASSERT_NE(line, nullptr);
    // The line ends 10 above the panel, 780 - 10, and is centred on the 1920 wide display.
    EXPECT_EQ(line->Pos.y + line->Size.y, 770.0f);
    EXPECT_FLOAT_EQ(line->Pos.x + line->Size.x / 2.0f, 960.0f);

    presenter_ctx.bottom_panel_collapsed = true;
    panel();
    EXPECT_EQ(child("##BotomPanel"), nullptr);
    const ImGuiWindow* toggle = child("##Toggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->Pos.x, 10.0f);
    // The collapsed bar is 40 high, so its toggle moves to 1080 - 40.
    EXPECT_EQ(toggle->Pos.y, 1040.0f);
    line = child("##Instruction");
    ASSERT_NE(line, nullptr);
    // Once collapsed, the line is placed from the bottom of the display, 1080 - 10, and not from
    // the top of the bar at 1040.
    EXPECT_EQ(line->Pos.y + line->Size.y, 1070.0f);
}

TEST_F(BottomPanelTest, ToggleCollapsesAndExpands) {
    level().kind = BottomPanelLevelKind::CircularDependencyGuidance;
    // The toggle lies 10 below the panel's top and is 60 x 30, starting at x 10, so this point is
    // its centre.
    const ImVec2 on_toggle{40.0f, 780.0f + 10.0f + 15.0f};
    panel(mouse(on_toggle));
    panel(mouse(on_toggle, true));
    panel(mouse(on_toggle));
    EXPECT_TRUE(presenter_ctx.bottom_panel_collapsed);
    const ImVec2 on_collapsed{40.0f, 1040.0f + 15.0f};
    // The toggle has moved with the collapse, so the mouse must first hover it at its new place
    // before a press can count.
    panel(mouse(on_collapsed));
    panel(mouse(on_collapsed, true));
    panel(mouse(on_collapsed));
    // One more frame after the release would reveal a second flip.
    panel(mouse(on_collapsed));
    EXPECT_FALSE(presenter_ctx.bottom_panel_collapsed);
}

TEST_F(BottomPanelTest, FailedTestFlashesForOneSecond) {
    level().kind = BottomPanelLevelKind::UserDefinedLevelUi;
    struct FlashCase {
        TestState state;
        double age;
        bool red;
    };
    // The flash covers ages from 0 up to but not including 1 second: 0.999 is red and 1.0 is not.
    // Passing and winning never flash, however recent.
    for (const FlashCase& c : {FlashCase{TestState::fail, 0.0, true}, FlashCase{TestState::fail, 0.999, true},
                               FlashCase{TestState::fail, 1.0, false}, FlashCase{TestState::pass, 0.0, false},
                               FlashCase{TestState::win, 0.5, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.age);
        model_ctx.last_win_state = c.state;
        // The clock stands still at FIXED_NOW, so subtracting the age gives the time of the
        // result.
        model_ctx.last_win_state_time = test::FIXED_NOW - c.age;
        EXPECT_EQ(bottom_panel_background(model_ctx, presenter_ctx), c.red ? COLOR_UI_BG_WRONG : COLOR_UI_BG_TOP_BAR);
    }
    model_ctx.last_win_state = TestState::fail;
    model_ctx.last_win_state_time = test::FIXED_NOW;
    // The failure is at age 0 and would flash by itself. The level kind stays as it was, so
    // removing the component brings the red back.
    const int64_t index = select(com_not_bit);
    EXPECT_EQ(bottom_panel_background(model_ctx, presenter_ctx), COLOR_UI_BG_TOP_BAR) << "a description never flashes";
    model_ctx.schematic.components[size_t(index)] = Component{};
    EXPECT_EQ(bottom_panel_background(model_ctx, presenter_ctx), COLOR_UI_BG_WRONG) << "the level's UI after a delete";
}

// With n hints, page t is the solution page at -1, a hint from 0 to n - 1 and the warning page at
// n. Going back from the solution page skips the warning when there are hints: with three it leads
// to 2, and with none to page 0, which is then the warning itself. Going forward from the last
// hint to the warning needs a solution UI or developer mode.
TEST(SolutionPageNavigation, PreviousAndNext) {
    struct NavigationCase {
        const char* name;
        int64_t t, n;
        bool has_solution_ui, dev;
        std::optional<int64_t> previous, next;
    };
    const NavigationCase cases[] = {
        {"solution page, no hints", -1, 0, true, false, 0, std::nullopt},
        {"solution page after three hints", -1, 3, true, false, 2, std::nullopt},
        {"first hint", 0, 3, false, false, std::nullopt, 1},
        {"middle hint", 1, 3, false, false, 0, 2},
        {"last hint, no solution UI", 2, 3, false, false, 1, std::nullopt},
        {"last hint with a solution UI", 2, 3, true, false, 1, 3},
        {"last hint in developer mode", 2, 3, false, true, 1, 3},
        {"warning page", 3, 3, true, false, 2, std::nullopt},
        {"warning page without hints", 0, 0, true, false, std::nullopt, std::nullopt},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Developer mode is read from the global and is not an argument, so it must be set before
        // the call.
        dev_mode = c.dev;
        EXPECT_EQ(solution_page_navigation(c.t, c.n, c.has_solution_ui), (PageNavigation{c.t, c.previous, c.next}));
    }
    // The global outlives this test and would change the results of later ones.
    dev_mode = false;
}

}  // namespace
}  // namespace korvella::panel_test
