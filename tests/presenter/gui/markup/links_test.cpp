// Links over several frames with a scripted mouse: hover, press, release, and two texts in one window.
#include "presenter/gui/markup/markup_gui_fixture.hpp"

namespace korvella {
namespace {

// "alpha" on the first line, "beta" on the second, one link.
const MarkupText LINK = to_markup_text("[link='https://korvella.example/manual']alpha beta[/link]");
const MarkupStyle LINK_STYLE{.link_color = 0x11aa22ff, .link_underline_color = 0x334455ff, .link_pressed_color = 0x66aa77ff};
constexpr ImVec2 OVER_ALPHA{10.0f, 5.0f};
constexpr ImVec2 OVER_BETA{10.0f, 20.0f};
constexpr ImVec2 AWAY{600.0f, 600.0f};

HeadlessInput mouse(ImVec2 position, bool down) { return {.mouse_pos = position, .mouse_down = {down, false, false}}; }

// Glyphs and underlines drawn in a colour of the link style.
int quads(uint32_t rrggbbaa) { return quads_in_color(igPackedColor32(rrggbbaa)); }

struct LinksTest : MarkupGuiTest {
    // Always drawn from this one place, so the link keeps its id from frame to frame.
    static std::string draw_link() { return build_markup(LINK, UNIT, LINK_STYLE, 50.0); }
};

TEST_F(LinksTest, HoverPressAndReleaseOverAWrappedLink) {
    const std::string url = "https://korvella.example/manual";
    EXPECT_EQ(draw_link(), "");
    // Not hovered: text in the link colour, underlines in the underline colour.
    EXPECT_EQ(quads(LINK_STYLE.link_color), 9);
    EXPECT_EQ(quads(LINK_STYLE.link_underline_color), 2);

    // Hovering either piece colours both pieces and both underlines, and shows the hand.
    for (ImVec2 over : {OVER_ALPHA, OVER_BETA}) {
        next_frame(mouse(over, false));
        EXPECT_EQ(draw_link(), "");
        EXPECT_EQ(quads(LINK_STYLE.link_color), 9 + 2);
        EXPECT_EQ(quads(LINK_STYLE.link_underline_color), 0);
        EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
    }

    // Pressing takes the pressed colour; moving off while holding brings the normal colours back.
    next_frame(mouse(OVER_BETA, true));
    EXPECT_EQ(draw_link(), "");
    EXPECT_EQ(quads(LINK_STYLE.link_pressed_color), 9 + 2);
    next_frame(mouse(AWAY, true));
    draw_link();
    EXPECT_EQ(quads(LINK_STYLE.link_color), 9);
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Arrow);
    next_frame(mouse(OVER_BETA, true));
    draw_link();
    EXPECT_EQ(quads(LINK_STYLE.link_pressed_color), 9 + 2);

    // Releasing over it gives the target, once.
    next_frame(mouse(OVER_BETA, false));
    EXPECT_EQ(draw_link(), url);
    next_frame(mouse(OVER_BETA, false));
    EXPECT_EQ(draw_link(), "");
}

TEST_F(LinksTest, TwoTextsInOneWindowDoNotPressEachOthersLinks) {
    const MarkupStyle second_style{.link_color = 0x0000ffff, .link_pressed_color = 0xff00ffff};
    // The lower text comes first, so it meets the pressed link's id before the text that owns it.
    auto draw_both = [&] {
        igSetCursorPos({0.0f, 100.0f});
        std::string second = build_markup(to_markup_text("[link='second']two[/link]"), UNIT, second_style, 300.0);
        igSetCursorPos({0.0f, 0.0f});
        std::string first = build_markup(to_markup_text("[link='first']one[/link]"), UNIT, LINK_STYLE, 300.0);
        return std::pair{first, second};
    };
    draw_both();
    next_frame(mouse({5.0f, 5.0f}, false));
    draw_both();
    next_frame(mouse({5.0f, 5.0f}, true));
    draw_both();
    EXPECT_EQ(quads(LINK_STYLE.link_pressed_color), 3 + 1);
    EXPECT_EQ(quads(second_style.link_pressed_color), 0);
    next_frame(mouse({5.0f, 5.0f}, false));
    EXPECT_EQ(draw_both(), (std::pair<std::string, std::string>{"first", ""}));
}

TEST_F(LinksTest, APercentSignInALinkShowsOnce) {
    build_markup(to_markup_text("[link='p']5%[/link] 5%d"), UNIT, {.color = 0x123456ff, .link_color = 0x654321ff}, 300.0);
    EXPECT_EQ(quads(0x654321ff), 2);                          // "5%"
    EXPECT_EQ(quads(MarkupStyle{}.link_underline_color), 1);  // its underline
    EXPECT_EQ(quads(0x123456ff), 3);                          // "5%d"
}

}  // namespace
}  // namespace korvella
