/*
 * Tests the small parts that the bottom panel's bodies share: the collapse toggle, the manual
 * button, the page buttons, the geometry of pin arrows and labels, and the preview of a custom
 * component. Widgets are built inside single headless frames, with clicks played as hover, press
 * and release, and their boxes are read back from the GUI's internals. Expected widths follow from
 * the fixed glyph width of the headless font. The preview tests put a made-up texture into the
 * global cache and then search the window's draw list for what was painted with it.
 */
#include "presenter/screens/board/bottom_panel/common.hpp"

#include <cmath>

#include "model/board/custom_prototype_list.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/screens/board/bottom_panel/panel_fixture.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella::panel_test {
namespace {

// A text measured in the headless font at text scale k: every glyph 7 pixels at the premultiplied scale 5/3,
// the whole rounded up to a pixel as the GUI measures.
float glyphs_width(int glyphs, double k) { return std::ceil(float(glyphs * 7.0 * k / (5.0 / 3.0)) - 0.001f); }

class WidgetTest : public PanelGuiTest {};

TEST_F(WidgetTest, ToggleFlipsOncePerClick) {
    bool collapsed = false;
    // The centre of a 60 x 30 box at (10, 500).
    const ImVec2 on{40.0f, 515.0f};
    auto toggle = [&](const HeadlessInput& input) {
        frame(input, [&] { build_toggle_button(collapsed, 1.0, 500.0); });
    };
    // A click takes three steps: this frame hovers, the next ones hold, and the flip comes with
    // the release.
    toggle(mouse(on));
    toggle(mouse(on, true));
    toggle(mouse(on, true));
    EXPECT_FALSE(collapsed) << "held, not released";
    toggle(mouse(on));
    EXPECT_TRUE(collapsed);
    // Idle frames with the mouse still over the button must not flip it again.
    toggle(mouse(on));
    toggle(mouse(on));
    EXPECT_TRUE(collapsed) << "one flip per click";
    const ImGuiWindow* box = child("##Toggle");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Pos.x, 10.0f);
    EXPECT_EQ(box->Pos.y, 500.0f);
    EXPECT_EQ(box->Size.x, 60.0f);
    EXPECT_EQ(box->Size.y, 30.0f);
}

TEST_F(WidgetTest, ManualButtonFollowsItsLabel) {
    const ImVec2 on{100.0f, 515.0f};
    for (const std::string& label : {std::string{"Manual"}, std::string{"Handbuch der Schaltungen"}}) {
        SCOPED_TRACE(label);
        // Swaps the label's translation so that the width can be checked for a short and a long
        // text. The table is global, hence the reset after the loop.
        replace_translation_entries({{TEXT_MANUAL.id - TEXT_ID_BASE, label}});
        frame({}, [&] { build_manual_button(presenter_ctx, "Circuits/The screen", 1.0, 500.0); });
        const ImGuiWindow* box = child("##Edit");
        ASSERT_NE(box, nullptr);
        // 15 s of padding each side, the label and the blank and glyph of the icon, all at 1 s.
        EXPECT_FLOAT_EQ(box->Size.x, 30.0f + glyphs_width(int(label.size()), 1.0) + glyphs_width(2, 1.0));
        // The toggle ends at 10 + 60 = 70 and a gap of 10 follows, so the left edge does not
        // depend on the label.
        EXPECT_EQ(box->Pos.x, 80.0f);
    }
    replace_translation_entries({});
    EXPECT_FALSE(presenter_ctx.board.popups.manual.is_open);
    // Hover, press and release; the manual opens at the entry passed to the button.
    for (bool down : {false, true, false}) {
        frame(mouse(on, down), [&] { build_manual_button(presenter_ctx, "Circuits/The screen", 1.0, 500.0); });
    }
    EXPECT_TRUE(presenter_ctx.board.popups.manual.is_open);
    EXPECT_EQ(presenter_ctx.board.popups.manual.data.entry.value, "Circuits/The screen");
}

TEST_F(WidgetTest, PageButtonsHitBoxesAndColours) {
    // The previous-page glyph at 4 s, centred on (50, h / 2) with h = 300.
    const float width = glyphs_width(1, 4.0);
    // The glyph's box is 17 wide, 16.8 rounded up, and 31.2 high, which puts its corner at (41.5,
    // 134.4).
    const float line = float(13.0 * 4.0 / (5.0 / 3.0));
    const ImVec2 top_left{50.0f - width / 2.0f, 150.0f - line / 2.0f};
    bool clicked = false;
    auto prev = [&](const HeadlessInput& input) { frame(input, [&] { clicked = build_prev_button(1.0, 300.0); }); };
    auto glyph_colour = [] { return GImGui->CurrentWindow->DrawList->VtxBuffer.back().col; };  // drawn last
    struct ColourCase {
        ImVec2 at;
        bool down;
        uint32_t colour;
    };
    const ImVec2 inside = top_left + ImVec2{1.0f, 1.0f};
    // One pixel left of the box, so the hit area is tested right at its edge.
    const ImVec2 outside = top_left - ImVec2{1.0f, 0.0f};
    // The order matters: the cases go from idle over hovered to held and leave the button pressed,
    // so that the single frame after the loop is the release that makes the click.
    for (const ColourCase& c : {ColourCase{outside, false, 0xF0F0F0FF}, ColourCase{inside, false, 0xDEAA22FF},
                                ColourCase{inside, true, 0xFECA42FF}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.down);
        if (c.down) prev(mouse(c.at));
        prev(mouse(c.at, c.down));
        prev(mouse(c.at, c.down));
        EXPECT_EQ(glyph_colour(), igPackedColor32(c.colour));
    }
    prev(mouse(inside));
    EXPECT_TRUE(clicked);
    // Each frame overwrites the result, so the value checked is that of the release.
    for (bool down : {false, true, false}) prev(mouse(outside, down));
    EXPECT_FALSE(clicked) << "a click just outside the glyph";

    // The others by their centres: the next and add-after buttons measured from the window's right edge.
    struct PlaceCase {
        const char* name;
        bool (*build)(double, double);
        ImVec2 centre;
        float k;
    };
    for (const PlaceCase& c : {PlaceCase{"next", build_next_button, {1870.0f, 150.0f}, 4.0f},
                               PlaceCase{"add before", build_add_prev_button, {50.0f, 225.0f}, 2.0f},
                               PlaceCase{"add after", build_add_next_button, {1870.0f, 225.0f}, 1.0f},
                               PlaceCase{"delete", build_del_this_button, {100.0f, 225.0f}, 2.0f}}) {
        SCOPED_TRACE(c.name);
        // The next and add-after centres lie at 1920 - 50 = 1870, and the lower row at three
        // quarters of the height, 225 of 300.
        for (bool down : {false, true, false}) frame(mouse(c.centre, down), [&] { clicked = c.build(1.0, 300.0); });
        EXPECT_TRUE(clicked);
        // The button is the last item built, so its box is still at hand. Its width confirms the
        // text scale: 17, 9 and 5 pixels for 4, 2 and 1.
        const ImGuiLastItemData& item = GImGui->LastItemData;
        EXPECT_FLOAT_EQ(item.Rect.GetWidth(), glyphs_width(1, c.k));
    }
}

// An arrow reaches from 15 to 40 away from the pin and 2 to either side. The vertical ones vanish
// at the edge of the board, side 1 at y 16 and side 3 at y -15, but are still there one step
// further in; the horizontal ones ignore y. Side 7 gives the same as side 3, since only the low
// two bits count.
TEST(PinGeometry, ArrowRectangles) {
    struct ArrowCase {
        uint8_t side;
        int16_t y;
        ArrowRect rect;
    };
    for (const ArrowCase& c :
         {ArrowCase{0, 3, {15, -2, 40, 2}}, ArrowCase{1, 15, {-2, 15, 2, 40}}, ArrowCase{1, 16, {0, 0, 0, 0}},
          ArrowCase{2, 16, {-40, -2, -15, 2}}, ArrowCase{3, -14, {-2, -40, 2, -15}}, ArrowCase{3, -15, {0, 0, 0, 0}},
          ArrowCase{7, -15, {0, 0, 0, 0}}, ArrowCase{7, 0, {-2, -40, 2, -15}}, ArrowCase{0, 16, {15, -2, 40, 2}}}) {
        SCOPED_TRACE(testing::Message() << int(c.side) << " " << c.y);
        EXPECT_EQ(get_arrow_rect(c.side, {0, c.y}), c.rect);
    }
}

// The label is centred across its direction, -30 / 2 = -15 or -10 / 2 = -5, and starts 90 away
// along it. To the left and upwards its own size is added to the distance: -90 - 30 = -120 and -90
// - 10 = -100. Where no arrow is drawn at the board's edge it moves closer, to 10 below or -16 -
// 10 = -26 above.
TEST(PinGeometry, LabelOffsets) {
    const ImVec2 label{30.0f, 10.0f};
    struct OffsetCase {
        uint8_t side;
        int16_t y;
        ImVec2 offset;
    };
    for (const OffsetCase& c :
         {OffsetCase{0, 0, {90.0f, -5.0f}}, OffsetCase{1, 0, {-15.0f, 90.0f}}, OffsetCase{1, 16, {-15.0f, 10.0f}},
          OffsetCase{2, 0, {-120.0f, -5.0f}}, OffsetCase{3, 0, {-15.0f, -100.0f}}, OffsetCase{3, -15, {-15.0f, -26.0f}},
          OffsetCase{7, -15, {-15.0f, -26.0f}}}) {
        SCOPED_TRACE(testing::Message() << int(c.side) << " " << c.y);
        EXPECT_EQ(get_label_offset(c.side, {0, c.y}, label, 2.0), c.offset);
    }
}

class PreviewTest : public PanelGuiTest {
protected:
    static constexpr int64_t CUSTOM = 9001;
    // The texture cache and the prototype list are global, so both entries are removed after each
    // test.
    void TearDown() override {
        texture_store().cache.clear();
        custom_prototypes_del(CUSTOM);
        PanelGuiTest::TearDown();
    }
    // Stores a texture under the path where the preview looks for this component's capture. The id
    // 55 is how picture_bounds recognises it in the draw list.
    void capture(Vector2 size) { texture_store().cache[get_captured_path(CUSTOM)] = Texture{.id = 55, .size = size}; }
    void preview() {
        frame({}, [&] { build_custom_component_preview(CUSTOM, 300.0, DISPLAY, 1.0); });
    }

    // The bounds of what was drawn with the picture's texture.
    static std::optional<ImRect> picture_bounds() {
        const ImDrawList& list = *GImGui->CurrentWindow->DrawList;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // The GUI starts a new draw command when the texture changes, so a command with this
            // id holds nothing but the picture.
            if (cmd.TextureId != reinterpret_cast<ImTextureID>(uintptr_t{55})) continue;
            // Starts inside out, so that the first vertex added sets all four edges.
            ImRect bounds{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                bounds.Add(list.VtxBuffer[list.IdxBuffer[cmd.IdxOffset + i]].pos);
            }
            return bounds;
        }
        return std::nullopt;
    }
};

TEST_F(PreviewTest, FitsThePictureIntoTheBand) {
    struct FitCase {
        Vector2 size;
        ImVec2 drawn;
    };
    // The band is 180 high from y 90; pictures under 10 units high share the scale of a 10-unit one.
    for (const FitCase& c : {FitCase{{20.0f, 10.0f}, {360.0f, 180.0f}}, FitCase{{4.0f, 5.0f}, {72.0f, 90.0f}},
                             FitCase{{10.0f, 30.0f}, {60.0f, 180.0f}}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        capture(c.size);
        preview();
        const std::optional<ImRect> bounds = picture_bounds();
        ASSERT_TRUE(bounds.has_value());
        EXPECT_FLOAT_EQ(bounds->GetWidth(), c.drawn.x);
        EXPECT_FLOAT_EQ(bounds->GetHeight(), c.drawn.y);
        EXPECT_FLOAT_EQ(bounds->GetCenter().x, 960.0f);
        EXPECT_FLOAT_EQ(bounds->GetCenter().y, 180.0f);
    }
}

// Vertex indices of this frame's window drawn inside the rectangle, in drawing order.
std::vector<int> vertices_inside(ImRect rect) {
    // The indices are collected in ascending order, so the front is the first vertex painted and
    // the back the last.
    std::vector<int> found{};
    const ImVector<ImDrawVert>& vertices = GImGui->CurrentWindow->DrawList->VtxBuffer;
    for (int i = 0; i < vertices.Size; ++i) {
        if (rect.Contains(vertices[i].pos)) found.push_back(i);
    }
    return found;
}

// Later vertices are painted over earlier ones, so comparing indices shows which part lies on top.
TEST_F(PreviewTest, BarsFirstThenTheNames) {
    // Style 2 points the arrow left and style 0 points it right, as in the arrow table above.
    Pin in{.kind = pin_input, .position = {-1, 0}, .label = {0, "In"}, .style = 2};
    Pin out{.kind = pin_output, .position = {1, 0}, .label = {0, "Out"}, .style = 0};
    Prototype prototype{};
    prototype.shape = {{0, 0, 1, 1}};
    prototype.early_input_pins = {in};
    prototype.output_pins = {out};
    ASSERT_EQ(custom_prototypes_set(CUSTOM, prototype), "");
    // 4 x 2 units: 72 x 36 from (924, 162); the pins' anchors at (942, 180) and (978, 180).
    capture({4.0f, 2.0f});
    preview();
    // The left bar runs from 942 - 40 = 902 to 942 - 15 = 927 and the right one from 993 to 1018.
    // The search boxes are slightly larger, and those for the names begin beyond the bars' outer
    // ends.
    const std::vector<int> left_bar = vertices_inside({{902.0f, 177.0f}, {928.0f, 183.0f}});
    const std::vector<int> right_bar = vertices_inside({{992.0f, 177.0f}, {1019.0f, 183.0f}});
    const std::vector<int> left_name = vertices_inside({{885.0f, 170.0f}, {898.0f, 190.0f}});
    const std::vector<int> right_name = vertices_inside({{1022.0f, 170.0f}, {1040.0f, 190.0f}});
    // Taking the front or back of an empty list is undefined, so this must stop the test first.
    for (const std::vector<int>* drawn : {&left_bar, &right_bar, &left_name, &right_name}) ASSERT_FALSE(drawn->empty());
    // The last vertex of either bar comes before the first of either name, so no bar can cover a
    // name.
    EXPECT_LT(std::max(left_bar.back(), right_bar.back()), std::min(left_name.front(), right_name.front()));
}

TEST_F(PreviewTest, NoCaptureDrawsNothing) {
    preview();
    EXPECT_FALSE(picture_bounds().has_value());
    // A cursor still at the top shows that nothing was laid out.
    EXPECT_EQ(GImGui->CurrentWindow->DC.CursorPos.y, 0.0f) << "no label either";
}

}  // namespace
}  // namespace korvella::panel_test
