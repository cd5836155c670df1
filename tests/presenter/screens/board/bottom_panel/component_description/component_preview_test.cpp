/*
 * Tests the picture of a component together with the bar and name at its input pins. pins() stores
 * a custom kind with the pins to try, capture() puts a picture of a given size in the texture
 * cache, and preview() draws one frame; picture() and bar() then measure that frame's draw list.
 * The order matters: the prototype and the picture must be in place before the frame, and a test
 * that leaves out capture() gets the case of a missing picture.
 */
#include "presenter/screens/board/bottom_panel/component_description/component_preview.hpp"

#include "model/board/custom_prototype_list.hpp"
#include "presenter/flows/board/previews/snapshot.hpp"
#include "presenter/screens/board/bottom_panel/component_description/description_fixture.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella::panel_test {
namespace {

constexpr int64_t PREVIEWED_CUSTOM = 9002;
constexpr uint32_t PICTURE_ID = 77;

// Previews of a custom kind whose pins the test chooses; its picture in the cache at the size asked.
class ComponentPreviewTest : public DescriptionTest {
protected:
    void TearDown() override {
        custom_prototypes_del(PREVIEWED_CUSTOM);
        DescriptionTest::TearDown();
    }
    static void pins(const std::vector<Pin>& inputs) {
        Prototype prototype{};
        prototype.shape = {{0, 0, 1, 1}};
        prototype.early_input_pins = inputs;
        ASSERT_EQ(custom_prototypes_set(PREVIEWED_CUSTOM, prototype), "");
    }
    static void capture(Vector2 units) {
        texture_store().cache[get_captured_path(com_custom, PREVIEWED_CUSTOM, false)] = Texture{.id = PICTURE_ID, .size = units};
    }
    void preview() {
        frame({}, [&] { build_component_preview(com_custom, PREVIEWED_CUSTOM, false, W, H, 1.0); });
    }
    // Where the picture was drawn.
    static std::optional<ImRect> picture() {
        const ImDrawList& list = *GImGui->CurrentWindow->DrawList;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.TextureId != reinterpret_cast<ImTextureID>(uintptr_t{PICTURE_ID})) continue;
            // Starts inside out, so the first Add sets both corners.
            ImRect bounds{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
            // The command's index range picks out the picture's own vertices, as the vertex list
            // is shared with the bars and the names.
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                bounds.Add(list.VtxBuffer[list.IdxBuffer[cmd.IdxOffset + i]].pos);
            return bounds;
        }
        return std::nullopt;
    }
    // The white bars: filled shapes, drawn with the font atlas's white pixel (glyphs use their own corners).
    static DrawnBox bar() {
        // Colour alone can't tell a bar from the picture's corners, which are white too, so the
        // texture coordinates have to.
        const ::ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        DrawnBox box{};
        for (const ImDrawVert& v : GImGui->CurrentWindow->DrawList->VtxBuffer) {
            if (v.col != igPackedColor32(0xFFFFFFFF) || v.uv.x != white.x || v.uv.y != white.y) continue;
            box.min = {std::min(box.min.x, v.pos.x), std::min(box.min.y, v.pos.y)};
            box.max = {std::max(box.max.x, v.pos.x), std::max(box.max.y, v.pos.y)};
            ++box.vertices;
        }
        return box;
    }
    // The side is kept in the pin's style. In the cases below 0 points right, 1 down, 2 left and 3
    // up, and 7 is drawn like 3.
    static Pin pin(Point at, uint8_t side, const char* label) {
        return Pin{.kind = pin_input, .position = at, .label = {0, label}, .style = side};
    }
};

TEST_F(ComponentPreviewTest, SizeAndPlace) {
    struct PlaceCase {
        const char* name;
        Vector2 units;  // the picture's size in board units: 20 pixels each
        uint8_t side;   // of its one pin
        ImVec2 size;
        float top;
    };
    // At 20 pixels a unit, 6 by 4 gives 120 by 80. 96 by 8 would be 1920 by 160, wider than half
    // of 1920, so it is halved to 960 by 80. A picture 200 high moves up to 50, which is (300 -
    // 200) / 2, unless a label above it needs the room; then its top stays at 110.
    const PlaceCase cases[] = {
        {"small, label to the left", {6.0f, 4.0f}, 2, {120.0f, 80.0f}, 110.0f},
        {"wider than half the panel: halved, aspect kept", {96.0f, 8.0f}, 2, {960.0f, 80.0f}, 110.0f},
        {"tall, no label up", {4.0f, 10.0f}, 2, {80.0f, 200.0f}, 50.0f},
        {"tall with a label up", {4.0f, 10.0f}, 3, {80.0f, 200.0f}, 110.0f},
        {"tall with a label on side 7, drawn as up", {4.0f, 10.0f}, 7, {80.0f, 200.0f}, 110.0f},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        pins({pin({-1, 0}, c.side, "In")});
        capture(c.units);
        preview();
        const std::optional<ImRect> drawn = picture();
        ASSERT_TRUE(drawn.has_value());
        EXPECT_FLOAT_EQ(drawn->GetWidth(), c.size.x);
        EXPECT_FLOAT_EQ(drawn->GetHeight(), c.size.y);
        EXPECT_FLOAT_EQ(drawn->Min.y, c.top);
        EXPECT_FLOAT_EQ(drawn->GetCenter().x, float(W / 2.0));
    }
}

TEST_F(ComponentPreviewTest, BarsAndNamesBySide) {
    // One pin; the bar and the name placed by its side around the pin's anchor on the picture.
    struct SideCase {
        uint8_t side;
        ImVec2 bar_min;  // from the anchor
        ImVec2 bar_max;
    };
    // A bar is 25 long and 4 thick and begins 15 from the anchor: side 0 runs from x + 15 to x +
    // 40, and side 2 mirrors it.
    for (const SideCase& c :
         {SideCase{0, {15, -2}, {40, 2}}, SideCase{1, {-2, 15}, {2, 40}}, SideCase{2, {-40, -2}, {-15, 2}},
          SideCase{3, {-2, -40}, {2, -15}}, SideCase{7, {-2, -40}, {2, -15}}}) {
        SCOPED_TRACE(int(c.side));
        pins({pin({0, 0}, c.side, "In")});
        capture({6.0f, 6.0f});
        preview();
        // The offsets are fractions of the picture's size: 0.5 on a picture 120 pixels wide would
        // mean 60 pixels from its left edge.
        const std::vector<PinLabel> labels = get_label_offsets(com_custom, PREVIEWED_CUSTOM);
        ASSERT_EQ(labels.size(), 1u);
        const std::optional<ImRect> drawn = picture();
        ASSERT_TRUE(drawn.has_value());
        const ImVec2 anchor{drawn->Min.x + labels[0].offset.x * drawn->GetWidth(),
                            drawn->Min.y + labels[0].offset.y * drawn->GetHeight()};
        const DrawnBox drawn_bar = bar();
        ASSERT_GT(drawn_bar.vertices, 0);
        EXPECT_FLOAT_EQ(drawn_bar.min.x, anchor.x + c.bar_min.x);
        EXPECT_FLOAT_EQ(drawn_bar.min.y, anchor.y + c.bar_min.y);
        EXPECT_FLOAT_EQ(drawn_bar.max.x, anchor.x + c.bar_max.x);
        EXPECT_FLOAT_EQ(drawn_bar.max.y, anchor.y + c.bar_max.y);
        EXPECT_GT(drawn_in(0xFFFFFFFF).vertices, drawn_bar.vertices + 4) << "the picture's four corners, and the name";
    }
}

TEST_F(ComponentPreviewTest, EmptyNameDrawsNeitherBarNorName) {
    // The pin itself is there, so this shows that an empty name takes the bar away as well as the
    // text.
    pins({pin({-1, 0}, 2, "")});
    capture({6.0f, 4.0f});
    preview();
    ASSERT_TRUE(picture().has_value());
    EXPECT_EQ(bar().vertices, 0);
    EXPECT_EQ(drawn_in(0xFFFFFFFF).vertices, 4) << "the picture's corners, no name";
}

TEST_F(ComponentPreviewTest, MissingPictureKeepsItsPlaceAndIsLoggedOnce) {
    pins({pin({-1, 0}, 2, "In")});
    testing::internal::CaptureStdout();
    // capture() is left out, so neither frame has a picture to draw, yet the log must hold a
    // single line.
    preview();
    preview();
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(picture().has_value());
    EXPECT_EQ(drawn_in(0xFFFFFFFF).vertices, 0) << "no names around a missing picture";
    // Its place: the grid rectangle the picture would cover, 20 pixels a unit, below the line at 11 H / 30.
    const VectorRect rect = get_snapshot_rect(com_custom, PREVIEWED_CUSTOM);
    const float width = (rect.max.x - rect.min.x) * 20.0f;
    // CursorMaxPos is the far corner of what the layout has placed, visible or not. A centred gap
    // of this width ends at W / 2 + width / 2.
    EXPECT_FLOAT_EQ(GImGui->CurrentWindow->DC.CursorMaxPos.x, float(W + width) / 2.0f);
    EXPECT_FLOAT_EQ(GImGui->CurrentWindow->DC.CursorMaxPos.y, 110.0f + (rect.max.y - rect.min.y) * 20.0f);
    EXPECT_EQ(logged, "Failed to load the picture " + get_captured_path(com_custom, PREVIEWED_CUSTOM, false) + "\n");
}

}  // namespace
}  // namespace korvella::panel_test
