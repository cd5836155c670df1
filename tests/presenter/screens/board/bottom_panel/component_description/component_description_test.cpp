/*
 * Tests the description panel as a whole: title, truth table, custom description and the rows that
 * belong to one kind, such as the level gate's or the keyboard's. Some tests draw the description
 * alone through panel(), with its top at y = 0; others run build_bottom_panel, which puts the same
 * content 780 pixels down the display. They select a component, feed frames and compare vertices,
 * child windows, settings and the update kind with expected values. Most positions assume a panel
 * of 1920 by 300.
 */
#include "presenter/screens/board/bottom_panel/component_description/component_description.hpp"

#include <cmath>

#include "model/board/custom_prototype_list.hpp"
#include "presenter/screens/board/bottom_panel/bottom_panel.hpp"
#include "presenter/screens/board/bottom_panel/component_description/demo_tables.hpp"
#include "presenter/screens/board/bottom_panel/component_description/description_fixture.hpp"
#include "presenter/screens/board/bottom_panel/component_description/display_settings.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella::panel_test {
namespace {

constexpr int64_t DESCRIBED_CUSTOM = 9003;
constexpr float TITLE_LINE = 10.0f;  // H / 30

class DescriptionPanelTest : public DescriptionTest {
protected:
    void TearDown() override {
        custom_prototypes_del(DESCRIBED_CUSTOM);
        DescriptionTest::TearDown();
    }
    // Stores the custom kind under one fixed id, so a later call replaces the earlier name and
    // text. It returns void because ASSERT needs that, and a failure there leaves only this
    // helper, not the test that called it.
    static void custom_named(const std::string& name, const std::string& description) {
        Prototype prototype{};
        prototype.shape = {{0, 0, 1, 1}};
        prototype.name = {0, name};
        prototype.description = {0, description};
        ASSERT_EQ(custom_prototypes_set(DESCRIBED_CUSTOM, prototype), "");
    }
    // What was drawn in white in a band of the window: its extent.
    static DrawnBox white_between(float y0, float y1, const ImGuiWindow* window = nullptr) {
        const ImGuiWindow* in = window != nullptr ? window : GImGui->CurrentWindow;
        DrawnBox box{};
        for (const ImDrawVert& v : in->DrawList->VtxBuffer) {
            if (v.col != igPackedColor32(0xFFFFFFFF) || v.pos.y < y0 || v.pos.y > y1) continue;
            box.min = {std::min(box.min.x, v.pos.x), std::min(box.min.y, v.pos.y)};
            box.max = {std::max(box.max.x, v.pos.x), std::max(box.max.y, v.pos.y)};
            ++box.vertices;
        }
        return box;
    }
};

TEST_F(DescriptionPanelTest, TheBottomPanelShowsAnAndGatesTitleAndLiveTable) {
    put_state(300, 1);
    put_state(301, 1);
    // Two one-bit inputs read their values from state addresses 300 and 301, both set to 1 above,
    // so the live table should mark the column for 1 and 1.
    const ValueStructure high{.index = Allocation{300, Bytes{1}, false}, .word_size = Bits{1}};
    const ValueStructure also_high{.index = Allocation{301, Bytes{1}, false}, .word_size = Bits{1}};
    select(Component{.kind = com_and_bit, .inputs = {high, also_high}});
    ViewModel camera{};
    frame({}, [&] { EXPECT_EQ(build_bottom_panel(model_ctx, presenter_ctx, camera, DISPLAY, 1.0), 300.0); });
    const ImGuiWindow* panel = child("##BotomPanel");
    ASSERT_NE(panel, nullptr);
    // "AND" in the bold font at 1.5: 6.3 pixels a glyph, centred on the line at H / 30 below the panel's top.
    const DrawnBox title = white_between(780.0f + TITLE_LINE, 780.0f + TITLE_LINE + 12.0f, panel);
    ASSERT_GT(title.vertices, 0) << "the title";
    EXPECT_NEAR((title.min.x + title.max.x) / 2.0f, 960.0f, 2.0f);
    EXPECT_NEAR(title.max.x - title.min.x, 3.0f * 6.3f, 2.0f);
    // Cells come row by row, five to a row, so cells[4] ends the first row and gives the x of the
    // last column; the highlight starts 10 pixels left of it.
    const std::vector<ImGuiWindow*> cells = drawn_children("##Text");
    ASSERT_EQ(cells.size(), 15u) << "three rows of five cells";
    const DrawnBox highlight = drawn_in(DEMO_HIGHLIGHT_COLOR, panel);
    ASSERT_GT(highlight.vertices, 0);
    EXPECT_FLOAT_EQ(highlight.min.x, cells[4]->Pos.x - 10.0f) << "both inputs high: the last column";
    EXPECT_NE(child("##Toggle"), nullptr);
}

TEST_F(DescriptionPanelTest, RowsTakeClicksThroughThePanelsOwnButton) {
    const int64_t keyboard = select(Component{.kind = com_keyboard, .settings = {0}});
    ViewModel camera{};
    // The location mode's box on row 0, 125 below the panel's top; the mouse rests before the press.
    const ImVec2 on_box{float(VALUE_COLUMN_SHARE * W) + 3.0f, 780.0f + 128.0f};
    // Two frames at rest let ImGui find what is under the mouse, the third holds the button down
    // and the fourth releases it. The setting is read only after that release.
    for (bool down : {false, false, true, false}) {
        frame(mouse(on_box, down), [&] { build_bottom_panel(model_ctx, presenter_ctx, camera, DISPLAY, 1.0); });
    }
    EXPECT_EQ(board(keyboard).settings[0], 1u);
}

TEST_F(DescriptionPanelTest, TitleStaysCentredWhenWiderThanThePanel) {
    // Five glyphs of about 6.3 pixels fit easily; 400 take about 2520, more than the 1920 there
    // are, so centring puts the start near 960 - 1260 = -300.
    for (size_t length : {size_t{5}, size_t{400}}) {
        SCOPED_TRACE(length);
        custom_named(std::string(length, 'W'), "");
        select(Component{.kind = com_custom, .custom_id = DESCRIBED_CUSTOM});
        panel();
        const DrawnBox title = white_between(TITLE_LINE, TITLE_LINE + 12.0f);
        ASSERT_GT(title.vertices, 0);
        EXPECT_NEAR((title.min.x + title.max.x) / 2.0f, 960.0f, 2.0f);
        if (length == 400) {
            EXPECT_LT(title.min.x, 0.0f) << "starts left of the panel";
        }
    }
}

TEST_F(DescriptionPanelTest, CustomDescriptionIsWrappedLiteralText) {
    // If this text were used as a format string, %d and %s would change the number of glyphs. It
    // is also long enough to wrap inside a box 384 pixels wide.
    const std::string description =
        "Adds 100%d of its inputs %s and keeps on going and going across the box's edge, line after line, until the "
        "box has to wrap it twice";
    custom_named("Adder", description);
    select(Component{.kind = com_custom, .custom_id = DESCRIBED_CUSTOM});
    panel();
    const ImGuiWindow* box = child("##Description");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->Pos.x, 160.0f);
    EXPECT_FLOAT_EQ(box->Pos.y, TITLE_LINE);
    EXPECT_FLOAT_EQ(box->Size.x, 384.0f);
    const DrawnBox text = white_between(-FLT_MAX, FLT_MAX, box);
    size_t glyphs = 0;
    // ImGui emits four vertices for a visible glyph and none for a space, so only the other
    // characters are counted.
    for (char c : description) glyphs += c != ' ';
    EXPECT_EQ(text.vertices, int(4 * glyphs)) << "every character as written, none taken as a format";
    EXPECT_LE(text.max.x, box->Pos.x + box->Size.x);
    // One line is 13 * 1.2 / (5 / 3) = 9.36 pixels high, so a taller extent needs at least two
    // lines.
    EXPECT_GT(text.max.y - text.min.y, 13.0f * 1.2f / (5.0f / 3.0f)) << "wrapped onto a second line";
}

TEST_F(DescriptionPanelTest, LevelGateRowsOnlyInDeveloperMode) {
    const int64_t gate = select(Component{.kind = com_level_gate, .user_label = "inverter"});
    panel();
    EXPECT_EQ(child("##Legend_Level"), nullptr);
    dev_mode = true;
    panel();
    const ImGuiWindow* legend = child("##Legend_Level");
    ASSERT_NE(legend, nullptr);
    EXPECT_NEAR(legend->Pos.x + legend->Size.x, 0.38f * 1920.0f, 1.0f);

    // The Level field at 0.475 H, from x = 0.38 W.
    panel_click({0.38f * 1920.0f + 20.0f, 0.475f * 300.0f + 3.0f});
    // The typed letters must replace "inverter" as a whole, not join it, and the edit must cause
    // one save, not one a letter.
    for (const HeadlessInput& input : typing("latch")) panel(input);
    EXPECT_EQ(board(gate).user_label, "latch");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(taken().kind, UpdateStateKind::Static);
    panel();
    EXPECT_EQ(saves, 1) << "nothing typed, nothing written";
}

TEST_F(DescriptionPanelTest, LoadWithAnUnknownLevelOnlySaysNo) {
    dev_mode = true;
    // This label names no level, so pressing the button must not load anything, rewrite the label
    // or close the panel.
    const int64_t gate = select(Component{.kind = com_level_gate, .user_label = "../../somewhere"});
    const std::string level = loaded_level;
    // "Load" is centred below the Level row: 0.475 H plus a line and the item spacing.
    panel_click({960.0f, 0.475f * 300.0f + 7.02f + 4.0f + 3.0f});
    EXPECT_EQ(sounds, std::vector<Sound>{snd_no_instruction});
    EXPECT_EQ(loaded_level, level);
    EXPECT_EQ(board(gate).user_label, "../../somewhere");
    EXPECT_TRUE(presenter_ctx.board.selected_component_panel.has_value());
}

TEST_F(DescriptionPanelTest, KeyboardLocationModeRow) {
    struct RowCase {
        bool dev;
        bool immutable;
        std::optional<float> y;
    };
    // Row 0 lies at 125 and row -1 at 90. In developer mode the highest box sits on row -1 and
    // immutability doesn't remove it; outside that mode an immutable keyboard shows no box, which
    // nullopt stands for.
    for (const RowCase& c : {RowCase{false, false, 125.0f}, RowCase{true, false, 90.0f}, RowCase{true, true, 90.0f},
                             RowCase{false, true, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.dev << " " << c.immutable);
        dev_mode = c.dev;
        select(Component{.kind = com_keyboard, .settings = {0}, .is_immutable = c.immutable});
        panel();
        // Spans whatever has the check boxes' fill colour, so min.y is the top of the highest one.
        const DrawnBox box = drawn_in(0x25252AFF);
        EXPECT_EQ(box.vertices > 0, c.y.has_value());
        if (c.y.has_value()) {
            EXPECT_NEAR(box.min.y, *c.y, 0.01f);
        }
        EXPECT_NE(child("##Note"), nullptr) << "the note in any case";
        EXPECT_NE(child("##Edit"), nullptr) << "and the manual button";
    }
    dev_mode = false;
    const int64_t keyboard = select(Component{.kind = com_keyboard, .settings = {0}});
    const ImVec2 on_box{float(VALUE_COLUMN_SHARE * W) + 3.0f, 128.0f};
    // Two clicks on the same spot take the setting from 0 to 1 and back to 0, and each must ask
    // for a Preorder update.
    panel_click(on_box);
    EXPECT_EQ(board(keyboard).settings[0], 1u);
    EXPECT_EQ(taken().kind, UpdateStateKind::Preorder);
    panel_click(on_box);
    EXPECT_EQ(board(keyboard).settings[0], 0u);
    EXPECT_EQ(taken().kind, UpdateStateKind::Preorder);
    const ImGuiWindow* note = child("##Note");
    ASSERT_NE(note, nullptr);
    EXPECT_FLOAT_EQ(note->Pos.x, 1280.0f);
    EXPECT_FLOAT_EQ(note->Pos.y, 150.0f);
    EXPECT_FLOAT_EQ(note->Size.x, 520.0f);
}

TEST_F(DescriptionPanelTest, ScreenShowsItsManualButtonAndPicture) {
    // Filled before the frame, so that the picture is found in the cache under its path; the id 81
    // only has to match the one looked for below.
    texture_store().cache[get_captured_path(com_screen, 0, false)] = Texture{.id = 81, .size = {10.0f, 10.0f}};
    select(Component{.kind = com_screen});
    panel();
    EXPECT_NE(child("##Edit"), nullptr);
    bool pictured = false;
    // A draw command in ImGui has one texture, so a command with this id shows that the picture
    // was drawn.
    for (const ImDrawCmd& cmd : GImGui->CurrentWindow->DrawList->CmdBuffer) {
        pictured = pictured || cmd.TextureId == reinterpret_cast<ImTextureID>(uintptr_t{81});
    }
    EXPECT_TRUE(pictured);
    EXPECT_EQ(child("##Note"), nullptr);
}

TEST_F(DescriptionPanelTest, SegmentLabelsFollowThePanelsSize) {
    // Where the glyph "0" is drawn against the place of its text, in the labels' font.
    frame({}, [] {
        // This must be the font and scale the labels use, or the offset from a text's position to
        // its first glyph corner would differ from theirs.
        push_font_at(font_bold, 0.8);
        igSetCursorPos({100.0f, 100.0f});
        igTextUnformatted("0");
        pop_font_at();
    });
    const DrawnBox calibration = drawn_in(0xFFFFFFFF);
    // 7 * 0.8 / (5 / 3) = 3.36, rounded up to 4, so the first label is expected at x = 502.5 - 4 =
    // 498.5.
    const float width = std::ceil(7.0f * 0.8f / (5.0f / 3.0f));  // the GUI measures text in whole pixels
    select(Component{.kind = com_segment_display});
    // A frame of 1000 by 200 instead of the usual 1920 by 300, so positions fixed for the usual
    // size would fail here.
    const PanelFrame small = make_panel_frame(board(state().index), 1000.0, 200.0, DISPLAY, 1.0);
    frame({}, [&] { build_segment_display_settings(small); });
    // The first white glyph drawn is label "0"; the picture is missing, so nothing else is white.
    const DrawnBox labels = drawn_in(0xFFFFFFFF);
    ASSERT_EQ(labels.vertices, 8 * 4) << "eight labels";
    const ImVector<ImDrawVert>& vertices = GImGui->CurrentWindow->DrawList->VtxBuffer;
    // The first vertex ImGui writes for a glyph is its top-left corner, so the first white one can
    // be compared with the calibration's min.
    const ImDrawVert& first =
        *std::find_if(vertices.begin(), vertices.end(), [](const ImDrawVert& v) { return v.col == 0xFFFFFFFFu; });
    // Glyphs are drawn at whole pixels: within one of the place asked.
    EXPECT_NEAR(first.pos.x - (calibration.min.x - 100.0f), 502.5f - width, 1.0f);
    EXPECT_NEAR(first.pos.y - (calibration.min.y - 100.0f), 89.5f, 1.0f);
    const ImGuiWindow* note = child("##Note");
    ASSERT_NE(note, nullptr);
    EXPECT_NEAR(note->Pos.x, 562.5f, 1.0f);
    EXPECT_FLOAT_EQ(note->Size.x, 333.0f) << "16 / 48 of 1000, kept to whole pixels";
}

TEST_F(DescriptionPanelTest, EveryKindDrawsInAndOutOfDeveloperMode) {
    custom_named("Adder", "Adds");
    testing::internal::CaptureStdout();  // the pictures no test captured are logged missing
    for (bool dev : {false, true}) {
        dev_mode = dev;
        for (int kind = 0; kind < COMPONENT_KIND_COUNT; ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (dev ? " in developer mode" : ""));
            // Components without settings, inputs or labels: a decoder without inputs among them.
            Component component{.kind = ComponentKind(kind)};
            if (kind == com_custom) component.custom_id = DESCRIBED_CUSTOM;
            select(component);
            ViewModel camera{};
            frame({}, [&] { build_bottom_panel(model_ctx, presenter_ctx, camera, DISPLAY, 1.0); });
            // Only the two level gate kinds go without a panel, and only outside developer mode.
            EXPECT_EQ(child("##BotomPanel") != nullptr,
                      dev || !(kind == com_level_gate || kind == com_level_delay_gate));
        }
    }
    // Ends the capture and drops the text. GoogleTest allows one stdout capture at a time, so one
    // left open would break the next test that starts its own.
    testing::internal::GetCapturedStdout();
    dev_mode = false;
}

}  // namespace
}  // namespace korvella::panel_test
