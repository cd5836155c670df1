/*
 * Draws the board's toolbar alone at the window's origin with made-up mouse input, and checks
 * where its buttons land, what clicks do to the tool, the editors and the wire colour, and which
 * hints and guidance texts appear. Buttons are found by their GUI window names, which exist only
 * once a frame is drawn, so a test draws first, takes the box and then moves the mouse. Results
 * are read from the presenter context and from globals, which the tests also set to bring about a
 * situation.
 */
#include "presenter/screens/board/function_icons.hpp"

#include <gtest/gtest.h>

#include "board_screen_fixture.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/gui/fonts.hpp"

namespace korvella::test {
namespace {

using namespace function_icons;

constexpr float B = BUTTON_SIZE;  // at UI scale 1

// Glyphs of the buttons drawn as child windows, as UTF-8.
const std::string ZOOM_IN = "\xEE\xA8\xA7";
const std::string ZOOM_OUT = "\xEE\xA8\xA9";
const std::string NEXT = "\xEE\xA8\xAE";
const std::string RUN_FAST = "\xEF\x80\x8F";
const std::string PREV = "\xEE\xA8\xAC";
const std::string RESET = "\xEE\xA5\x83";
const std::string MULTI = "\xEE\xA1\x87";
const std::string DELETE = "\xEE\xA0\xB5";
const std::string COMMENT = "\xEE\xA3\xA1";
const std::string BIT_SIZE = "\xEE\xA1\x9D";
// Not a glyph but the whole window name of the colour picker, which is why button() treats it
// apart.
const std::string PICKER = "##WireColor";

class FunctionIconsTest : public BoardScreenTest {
public:
    using BoardScreenTest::load_level;
    using HelperTest::presenter_ctx;

protected:
    // The toolbar alone at the window's origin; where it left the origin.
    Vector2 toolbar(const HeadlessInput& input = {}) {
        // Starts from zero at each build, so the result is just what the toolbar added to the
        // origin.
        Vector2 origin{};
        frame_in_window(input, [&] {
            origin = {};
            build_function_icons(model_ctx, presenter_ctx, camera, origin, {1920, 1080}, 1.0);
        });
        return origin;
    }
    static std::optional<Box> button(const std::string& glyph) {
        // The name is the glyph, then ## and the icon font as text. The GUI shows nothing after
        // ##, but it is part of the name. A button that is not drawn gives no box.
        return rect_of(glyph == PICKER ? PICKER : glyph + "##" + to_text(font_icon));
    }
    static ImVec2 centre(const std::string& glyph) {
        const std::optional<Box> box = button(glyph);
        EXPECT_TRUE(box.has_value()) << glyph;
        // An ASSERT cannot be used in a function that returns a value, so a missing button is
        // noted as a failure and the point falls outside the window, where the click that follows
        // hits no button.
        return box ? (box->min + box->max) * 0.5f : ImVec2{-1, -1};
    }
    void click_button(const std::string& glyph, bool right = false) {
        // A frame without the mouse comes first, so that the box belongs to the present state and
        // not to one before the last change.
        toolbar();
        const ImVec2 at = centre(glyph);
        click_with([this](const HeadlessInput& input) { toolbar(input); }, at, right);
    }
    // Two frames with the mouse on the button; the hint it wrote in the second.
    std::string hint_over(const std::string& glyph) {
        toolbar();
        const ImVec2 at = centre(glyph);
        toolbar(mouse(at));
        // Cleared between the two frames, so that a hint left from an earlier button cannot pass
        // for this one's.
        presenter_ctx.board.next_hover_text.clear();
        toolbar(mouse(at));
        return presenter_ctx.board.next_hover_text;
    }
};

// Where a button's upper left corner should be, both numbers in button sizes. The second column
// starts at 1.2, one button and a gap of 0.2. The first row is 0.9 high and the later ones 1.2,
// which gives the tops 0, 0.9, 2.1, 3.3, 4.5 and 5.7.
struct Placement {
    std::string glyph;
    float column;  // in button sizes
    float row_top;
};

// One situation of the board: setup brings it about on a fresh fixture, shown lists buttons with
// their places, and hidden those that must not be drawn. A button in neither list is not checked.
struct LayoutCase {
    const char* name;
    std::function<void(FunctionIconsTest&)> setup;
    std::vector<Placement> shown;
    std::vector<std::string> hidden;
};

// A row with no button left takes no room. Without the two cycle rows the rest moves up by 2 *
// 1.2, so multi-select goes from 3.3 to 0.9 and comment from 4.5 to 2.1. A row that keeps one of
// its buttons holds its place.
TEST_F(FunctionIconsTest, RowsCloseUpOverHiddenButtons) {
    const LayoutCase cases[] = {
        {"every row",
         [](FunctionIconsTest&) { dev_mode = true; },
         {{ZOOM_IN, 0, 0},
          {ZOOM_OUT, 1.2f, 0},
          {NEXT, 0, 0.9f},
          {RUN_FAST, 1.2f, 0.9f},
          {PREV, 0, 2.1f},
          {RESET, 1.2f, 2.1f},
          {MULTI, 0, 3.3f},
          {DELETE, 1.2f, 3.3f},
          {COMMENT, 0, 4.5f},
          {PICKER, 1.2f, 4.5f},
          {BIT_SIZE, 0, 5.7f}},
         {}},
        {"no cycle tools (combinational hints shown)",
         [](FunctionIconsTest& t) {
             // The cycle tools go away through two settings together: the level's hints are
             // combinational and the bottom panel shows the player's own solution.
             campaign.levels["sandbox"].hint_kind = hk_combinational;
             t.presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedSolutionUi;
         },
         {{ZOOM_IN, 0, 0}, {MULTI, 0, 0.9f}, {DELETE, 1.2f, 0.9f}, {COMMENT, 0, 2.1f}, {BIT_SIZE, 0, 3.3f}},
         {NEXT, RUN_FAST, PREV, RESET}},
        {"hub preview",
         [](FunctionIconsTest& t) { t.load_level("preview_architecture", LevelKind::preview_architecture); },
         {{ZOOM_IN, 0, 0}, {NEXT, 0, 0.9f}, {RESET, 1.2f, 2.1f}},
         {MULTI, DELETE, COMMENT, PICKER, BIT_SIZE}},
        {"campaign level before the wire and size tools",
         [](FunctionIconsTest& t) {
             t.load_level("xor", LevelKind::combinational);
             is_campaign = true;
         },
         {{ZOOM_IN, 0, 0}, {PREV, 0, 2.1f}, {MULTI, 0, 3.3f}},
         {COMMENT, PICKER, BIT_SIZE}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture's own steps by hand, so that a case does not inherit the level, the
        // panel or the flags of the one before.
        TearDown();
        SetUp();
        c.setup(*this);
        // The origin moves right by two columns of 1.2 in each case, however many rows are hidden,
        // so what is placed after the toolbar does not shift.
        EXPECT_EQ(toolbar(), (Vector2{2.4f * B, 0.0f}));
        for (const Placement& p : c.shown) {
            SCOPED_TRACE(p.glyph);
            const std::optional<Box> box = button(p.glyph);
            ASSERT_TRUE(box.has_value());
            // The GUI places windows on whole pixels.
            EXPECT_NEAR(box->min.x, p.column * B, 1.0f);
            EXPECT_NEAR(box->min.y, p.row_top * B, 1.0f);
        }
        for (const std::string& glyph : c.hidden) EXPECT_FALSE(button(glyph).has_value()) << glyph;
    }
    dev_mode = false;
}

TEST_F(FunctionIconsTest, NothingWithoutToolsAndTheOriginStays) {
    load_level("story", LevelKind::misc);
    // With no tools at all the origin keeps its place, instead of moving by the 2.4 buttons of a
    // visible toolbar.
    EXPECT_EQ(toolbar(), (Vector2{0.0f, 0.0f}));
    EXPECT_FALSE(button(ZOOM_IN).has_value());
}

TEST_F(FunctionIconsTest, RightClicksOpenTheEditorsWithTheirTexts) {
    click_button(NEXT, true);
    EXPECT_TRUE(presenter_ctx.board.popups.cycle_editor.is_open);
    // A cycle below zero gives an empty field instead of a negative number.
    EXPECT_EQ(presenter_ctx.board.popups.cycle_editor.data, get_cycle() < 0 ? "" : std::to_string(get_cycle()));
    click_button(RUN_FAST, true);
    EXPECT_TRUE(presenter_ctx.board.popups.cycle_speed_editor.is_open);
    EXPECT_EQ(presenter_ctx.board.popups.cycle_speed_editor.data, std::to_string(get_clock_speed()));
    click_button(BIT_SIZE, true);
    EXPECT_TRUE(presenter_ctx.board.popups.word_size_editor.is_open);
    EXPECT_EQ(presenter_ctx.board.popups.word_size_editor.data, "8");
}

TEST_F(FunctionIconsTest, DisabledControlsGiveNoHintAndTakeNoRightClick) {
    // Tests only how the hint begins: rfind with position 0 can match nowhere but at the start.
    // Seeing the hint first also proves that the mouse reaches the button, so the empty hint below
    // comes from the flag.
    EXPECT_EQ(hint_over(NEXT).rfind("Next (", 0), 0u);
    is_next_cycle_control_allowed = false;
    EXPECT_EQ(hint_over(NEXT), "");
    click_button(NEXT, true);
    EXPECT_FALSE(presenter_ctx.board.popups.cycle_editor.is_open);
    // A disabled Prev still explains itself.
    EXPECT_FALSE(is_prev_cycle_control_enabled(model_ctx));
    EXPECT_EQ(hint_over(PREV), "Prev");
}

TEST_F(FunctionIconsTest, ToolButtonsToggleTheToolAndFrameItInRed) {
    std::optional<ToolbarTool>& tool = presenter_ctx.board.board_input.selected_tool;
    click_button(DELETE);
    EXPECT_EQ(tool, tool_delete);
    click_button(MULTI);
    EXPECT_EQ(tool, tool_multi_select);
    // The click's last frame may have drawn the button before the tool changed, so one more frame
    // is needed to see the frame around it.
    toolbar();
    // The GUI packs colours as alpha, blue, green, red from the highest byte down, so this value
    // is opaque red.
    const std::optional<Box> frame_box = colour_box(0xFF0000FF);
    ASSERT_TRUE(frame_box.has_value());
    EXPECT_NEAR(frame_box->min.x, 0.0f, 2.0f);
    EXPECT_NEAR(frame_box->min.y, 3.3f * B, 2.0f);
    // A click on the tool already in hand puts it away; a click on another, as above, replaces it.
    click_button(MULTI);
    EXPECT_EQ(tool, std::nullopt);
    toolbar();
    EXPECT_FALSE(colour_box(0xFF0000FF).has_value());
    click_button(BIT_SIZE);
    EXPECT_EQ(tool, tool_bit_size);
}

// A cell of the open picker, counted from its upper left corner in a grid three wide and four
// high, with the colour expected there. The cell at 0, 0 shows the current colour.
struct SwatchCell {
    int x;
    int y;
    uint8_t color;
};

TEST_F(FunctionIconsTest, ThePickerOpensOnHoverAndAClickChoosesTheColour) {
    // After the current colour: 10 and 9, then 8 7 6, 5 4 3 and 2 1 0.
    const SwatchCell cells[] = {{1, 0, 10}, {2, 0, 9}, {0, 1, 8}, {2, 1, 6}, {1, 2, 4}, {0, 3, 2}, {2, 3, 0}};
    // The expected colour is 11 - 3 * y - x. Cell 1, 0 gives 10, cell 1, 2 gives 4 and cell 2, 3
    // gives 0.
    for (const SwatchCell& c : cells) {
        SCOPED_TRACE(int(c.color));
        // Colour 7 is in none of the tested cells and a tool is in hand, so a click that did
        // nothing would fail both checks below.
        presenter_ctx.board.board_input.selected_wire_color = 7;
        presenter_ctx.board.board_input.selected_tool = tool_delete;
        toolbar();
        const std::optional<Box> closed = button(PICKER);
        ASSERT_TRUE(closed.has_value());
        EXPECT_NEAR(closed->max.x - closed->min.x, B, 0.01f);
        // The corner is taken while the picker is closed. It grows right and down from there, from
        // one button to three by four, so cells can be measured from it.
        const ImVec2 corner = closed->min;
        toolbar(mouse(corner + ImVec2{B, B} * 0.5f));
        toolbar(mouse(corner + ImVec2{B, B} * 0.5f));
        const std::optional<Box> open = button(PICKER);
        ASSERT_TRUE(open.has_value());
        EXPECT_NEAR(open->max.x - open->min.x, 3.0f * B, 0.01f);
        EXPECT_NEAR(open->max.y - open->min.y, 4.0f * B, 0.01f);
        // Aims at the middle of the cell: for colour 4 at cell 1, 2 that is 1.5 buttons right of
        // the corner and 2.5 below it.
        const ImVec2 at = corner + ImVec2{float(c.x) + 0.5f, float(c.y) + 0.5f} * B;
        toolbar(mouse(at));
        // The mouse is already over the cell from the frame before. This frame presses and the
        // next one releases, which completes the click.
        toolbar(mouse(at, true));
        toolbar(mouse(at));
        EXPECT_EQ(presenter_ctx.board.board_input.selected_wire_color, c.color);
        EXPECT_EQ(presenter_ctx.board.board_input.selected_tool, std::nullopt);
        // Leaving the picker closes it, so the next round finds it one button wide again.
        toolbar(mouse({1000.0f, 900.0f}));
        toolbar(mouse({1000.0f, 900.0f}));
        EXPECT_FALSE(is_picking_wire_color);
    }
}

TEST_F(FunctionIconsTest, SwatchPictures) {
    // Colour 0 and the developer's colour give the default swatch, while colour 5 gives the wire
    // head mask with its own tint.
    EXPECT_EQ(wire_swatch(0), Swatch{});
    EXPECT_EQ(wire_swatch(DEVELOPER_WIRE_COLOR), Swatch{});
    EXPECT_EQ(wire_swatch(5), (Swatch{WIRE_HEAD_MASK, {0.36f, 0.36f, 0.92f, 1.0f}}));
}

TEST_F(FunctionIconsTest, GuidanceMessages) {
    load_level("not_gate", LevelKind::combinational);
    // Builds the least that brings the first message here: with three components, one wire gives
    // no text and a second one does.
    for (int i = 0; i < 3; ++i) add(Component{.kind = com_not_bit});
    model_ctx.schematic.wires.push_back(Wire{.path = {.segments = {Segment{}}}});
    EXPECT_EQ(guidance_message(model_ctx, presenter_ctx), "");
    model_ctx.schematic.wires.push_back(Wire{.path = {.segments = {Segment{}}}});
    EXPECT_EQ(guidance_message(model_ctx, presenter_ctx), "Click this button to run tests");
    // An open manual holds the message back, and so does a component being placed further down.
    // Each is undone before the next check, so that only one cause is at work.
    presenter_ctx.board.popups.manual.is_open = true;
    EXPECT_EQ(guidance_message(model_ctx, presenter_ctx), "");
    presenter_ctx.board.popups.manual.is_open = false;
    presenter_ctx.board.placing_component.kind = com_and_bit;
    EXPECT_EQ(guidance_message(model_ctx, presenter_ctx), "");
    presenter_ctx.board.placing_component.kind = com_none;

    // A long fast run at the default speed wins over the first message.
    model_ctx.is_running = true;
    // The limit of five seconds is inclusive: 4.9 still gives the first message and 5.0 the one
    // about speed.
    presenter_ctx.run_time = 4.9;
    EXPECT_EQ(guidance_message(model_ctx, presenter_ctx), "Click this button to run tests");
    presenter_ctx.run_time = 5.0;
    EXPECT_EQ(guidance_message(model_ctx, presenter_ctx), "Right-click here to increase cycle speed");
    // Once the player has ever changed the speed, that advice is not given again, and the first
    // message returns although the run is just as long.
    set_progress_bool(setting_ever_changed_cycle_speed, true);
    EXPECT_EQ(guidance_message(model_ctx, presenter_ctx), "Click this button to run tests");
    set_progress_bool(setting_ever_changed_cycle_speed, false);
    load_level("sandbox", LevelKind::architecture);
    EXPECT_EQ(guidance_message(model_ctx, presenter_ctx), "");
}

TEST_F(FunctionIconsTest, TheGuidanceArrowTouchesTheRunButton) {
    load_level("not_gate", LevelKind::combinational);
    for (int i = 0; i < 3; ++i) add(Component{.kind = com_not_bit});
    // Two wires beside three components, the state in which the message to run the tests is due
    // and the arrow with it.
    model_ctx.schematic.wires.assign(2, Wire{.path = {.segments = {Segment{}}}});
    toolbar();
    toolbar();
    // The arrow's white tip lies one padding (10) right of the Run fast cell, which ends at 2.2 buttons.
    const std::optional<Box> arrow = colour_box(0xFFFFFFFF, {{2.0f * B, 0.9f * B}, {3.5f * B, 1.9f * B}});
    // The search is kept to the height of the Run fast button and starts just before its right
    // edge, so that white parts of other buttons are not taken for the arrow. The edge is at 2.2
    // because the column starts at 1.2 and the button is 1 wide.
    ASSERT_TRUE(arrow.has_value());
    EXPECT_NEAR(arrow->min.x, 2.2f * B + 10.0f, 2.0f);
}

}  // namespace
}  // namespace korvella::test
