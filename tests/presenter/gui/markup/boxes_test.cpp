// Boxes, highlight frames and the framed rectangles they draw.
#include "presenter/gui/markup/markup_gui_fixture.hpp"
#include "presenter/gui/markup/renderer/box_schemes.hpp"

namespace korvella {
namespace {

using BoxesTest = MarkupGuiTest;

void expect_radii(std::pair<float, float> radii, std::pair<float, float> expected) {
    EXPECT_NEAR(radii.first, expected.first, 1e-4);
    EXPECT_NEAR(radii.second, expected.second, 1e-4);
}

const uint32_t DEFAULT_FILL = SCHEMES[bbs_default].fill_color;
const uint32_t DEFAULT_FRAME = SCHEMES[bbs_default].frame_color;
const uint32_t INFO_FILL = SCHEMES[bbs_info].fill_color;
const uint32_t DANGER_FILL = SCHEMES[bbs_danger].fill_color;

TEST_F(BoxesTest, AFrameShowsOnlyOnTheSidesThatClose) {
    struct Case {
        float y;
        bool left;
        bool right;
        float frame_left;
        float frame_right;
        std::pair<float, float> radii;
    };
    // Scale 2: a band of 4, corners of radius 10 where a side closes.
    for (const Case& c : {Case{0, true, true, 96, 204, {10, 10}}, Case{100, true, false, 96, 200, {10, 0}},
                          Case{200, false, true, 100, 204, {0, 10}}, Case{300, false, false, 100, 200, {0, 0}}}) {
        render_box({100.0f, 100.0f + c.y}, {200.0f, 150.0f + c.y}, 2.0, SCHEMES[bbs_default], c.left, c.right);
        // All cases land in the same draw data, so each is looked up in its own strip. A framed
        // box spans 96 to 154 plus c.y, which the strip from 90 to 160 holds whole, while the next
        // box only begins at 196 plus c.y.
        float y0 = c.y + 90.0f;
        float y1 = c.y + 160.0f;
        Drawn frame = drawn_in_color(DEFAULT_FRAME, y0, y1);
        // The band lies outside the box given to render_box. At scale 2 a closed left side puts
        // the frame at 100 - 4 = 96 and an open one leaves it at 100; top and bottom carry the
        // band in every case, 96 and 154 for a box from 100 to 150.
        EXPECT_EQ(frame.min, (ImVec2{c.frame_left, 96.0f + c.y}));
        EXPECT_EQ(frame.max, (ImVec2{c.frame_right, 154.0f + c.y}));
        expect_radii(top_corner_radii(DEFAULT_FRAME, y0, y1), c.radii);
        expect_radii(top_corner_radii(DEFAULT_FILL, y0, y1), c.radii);
    }
    render_box({100.0f, 400.0f}, {200.0f, 450.0f}, 2.0, SCHEMES[bbs_info], true, true);
    EXPECT_EQ(quads_in_color(INFO_FILL), 1);  // square corners
}

TEST_F(BoxesTest, ABoxIsInsetAndFramedAndAsTallMeasuredAsDrawn) {
    // Base scale 1, left edge 0, no indent, 300 wide, from y 100, content 50 high.
    float picture = 10.0f * static_cast<float>(IMAGE_SCALE);
    // Line spacing counts as part of the content's height here. Taking it as 50 less the scaled
    // picture keeps the content at 50 whatever IMAGE_SCALE is, so the numbers below do not depend
    // on it.
    MarkupStyle style{.line_spacing = 50.0 - picture};
    MarkupRenderContext ctx = make_render_context(style, 300.0, 1.0, rm_draw_block);
    ctx.next_line_y = 100.0;
    run_markup("[box][image='10x10.png'][/box]", ctx);
    Drawn fill = drawn_in_color(DEFAULT_FILL);
    Drawn frame = drawn_in_color(DEFAULT_FRAME);
    EXPECT_EQ(fill.min, (ImVec2{0.0f, 100.0f}));
    EXPECT_NEAR(fill.max.x, 316.0f, 1e-4);
    EXPECT_NEAR(fill.max.y, 156.0f, 1e-4);
    EXPECT_EQ(frame.min, (ImVec2{-2.0f, 98.0f}));
    EXPECT_NEAR(frame.max.x, 318.0f, 1e-4);
    EXPECT_NEAR(frame.max.y, 158.0f, 1e-4);
    expect_radii(top_corner_radii(DEFAULT_FILL), {5.0f, 5.0f});
    EXPECT_EQ(drawn_with_texture(10010).min, (ImVec2{8.0f, 108.0f}));
    // 100 + 8 inset + 50 of content + 8 inset. The indent must be back at 0, or whatever follows
    // the box would start shifted to the right.
    EXPECT_NEAR(ctx.next_line_y, 166.0, 1e-9);
    EXPECT_EQ(ctx.indent, 0.0);

    MarkupRenderContext measured = make_render_context(style, 300.0, 1.0, rm_measure_block);
    measured.next_line_y = 100.0;
    run_markup("[box][image='10x10.png'][/box]", measured);
    EXPECT_NEAR(measured.next_line_y, 166.0, 1e-9);

    // The content wraps within 300 - 2 x 8: 67 glyphs of 4.2 fit, 68 do not.
    std::string word(68, 'x');
    // With 284 to fill, 67 glyphs take 281.4; the 68th would make 285.6 and is cut off onto a
    // second line. The wider line plus both insets is 297.4, which the measured size rounds up to
    // 298 = 16 + 282.
    EXPECT_EQ(get_markup_size(300.0, to_markup_text("[box]" + word + "[/box]"), 1.0, {}).size.x, 16.0f + 282.0f);
}

TEST_F(BoxesTest, SchemesColourTheFill) {
    build_markup(to_markup_text("[box=info]a[/box][box=danger]b[/box]"), UNIT, {}, 300.0);
    EXPECT_EQ(quads_in_color(INFO_FILL), 1);
    EXPECT_EQ(quads_in_color(DANGER_FILL), 1);
    EXPECT_EQ(drawn_in_color(DEFAULT_FILL).vertices, 0);
}

TEST_F(BoxesTest, EmptyNestedAndIgnoredBoxes) {
    struct Case {
        std::string markup;
        MarkupStyle style;
        int info_fills;
        double bottom;  // measured
    };
    // Inset above and again below the content of a box. A box around one line thus takes LINE + 2
    // * margin, and text ahead of it adds a line of its own, because a box begins on a fresh line.
    double margin = BOX_MARGIN * UNIT;
    for (const Case& c : {
             Case{"a[box=info][/box]b", {}, 0, 2 * LINE},                  // ends the line, draws nothing
             Case{"a[box=info][b][/b][/box]b", {}, 0, 2 * LINE},           // style tags are no content
             Case{"[box=info][/box][box=info]x[/box]", {}, 1, LINE + 2 * margin},
             Case{"[box=info]a[box]b[/box]c[/box]", {}, 1, LINE + 2 * margin},  // one frame around all
             Case{"a[box=info]b[/box]c", {.ignore_boxes = true}, 0, LINE},      // plain, one line
             Case{"a[box=info]b", {}, 1, 2 * LINE + 2 * margin},                // unclosed: shown, framed
         }) {
        SCOPED_TRACE(c.markup);
        MarkupRenderContext drawn = unit_context(rm_draw_block, 300.0, c.style);
        // Earlier cases have left their fills in the same draw data, so the count before the run
        // is taken off the count after it.
        size_t fills_before = static_cast<size_t>(quads_in_color(INFO_FILL));
        run_markup(c.markup, drawn);
        EXPECT_EQ(static_cast<size_t>(quads_in_color(INFO_FILL)) - fills_before, static_cast<size_t>(c.info_fills));
        EXPECT_EQ(drawn.indent, 0.0);
        EXPECT_EQ(drawn.bold_depth, 0);
        MarkupRenderContext measured = unit_context(rm_measure_block, 300.0, c.style);
        run_markup(c.markup, measured);
        EXPECT_NEAR(measured.next_line_y, c.bottom, 1e-9);
        EXPECT_NEAR(drawn.next_line_y, c.bottom, 1e-9);
    }
}

TEST_F(BoxesTest, BoxesInsideHighlightsAreNotDrawnHighlightsInsideBoxesAre) {
    MarkupRenderContext inside_highlight = unit_context(rm_draw_block, 300.0);
    run_markup("[highlight=danger]a[box=info]b[/box]c[/highlight]", inside_highlight);
    EXPECT_EQ(quads_in_color(INFO_FILL), 0);
    EXPECT_EQ(quads_in_color(DANGER_FILL), 1);
    EXPECT_EQ(inside_highlight.next_line_y, LINE);

    MarkupRenderContext inside_box = unit_context(rm_draw_block, 300.0);
    inside_box.next_line_y = 100.0;
    run_markup("[box=info]a[highlight=danger]b[/highlight]c[/box]", inside_box);
    Drawn box = drawn_in_color(SCHEMES[bbs_info].frame_color);
    // The first run left a danger fill on the top line. Looking only from y 100 down, where the
    // second context began, keeps it out of the extent and the count.
    Drawn highlight = drawn_in_color(DANGER_FILL, 100.0f);
    EXPECT_EQ(quads_in_color(DANGER_FILL, 100.0f), 1);
    EXPECT_GT(highlight.min.x, box.min.x);
    EXPECT_GT(highlight.min.y, box.min.y);
    EXPECT_LE(highlight.max.y, box.max.y + 1e-4f);
}

TEST_F(BoxesTest, AHighlightOverTwoLinesIsOpenWhereItContinues) {
    // 10 apart, the two lines' frames can be told apart.
    MarkupRenderContext ctx = unit_context(rm_draw_block, 40.0, {.line_spacing = 10.0});
    run_markup("[highlight]aaa bbb[/highlight]", ctx);
    Drawn first = drawn_in_color(DEFAULT_FILL, 0.0f, 20.0f);
    Drawn second = drawn_in_color(DEFAULT_FILL, 20.0f, 40.0f);
    EXPECT_EQ(first.min, (ImVec2{0.0f, 0.0f}));  // not widened: the line ends it
    EXPECT_EQ(first.max, (ImVec2{3 * GLYPH, LINE}));
    EXPECT_GT(top_corner_radii(DEFAULT_FILL, 0.0f, 20.0f).first, 0.0f);
    EXPECT_EQ(top_corner_radii(DEFAULT_FILL, 0.0f, 20.0f).second, 0.0f);
    // The last line grows on both sides, 3 x UNIT to the left and 1 x UNIT to the right, though
    // its left side stays open: only the corners there are square.
    EXPECT_FLOAT_EQ(second.min.x, static_cast<float>(-3 * UNIT));  // widened where the highlight closes
    EXPECT_FLOAT_EQ(second.max.x, 3 * GLYPH + static_cast<float>(UNIT));
    EXPECT_EQ(top_corner_radii(DEFAULT_FILL, 20.0f, 40.0f).first, 0.0f);
    EXPECT_GT(top_corner_radii(DEFAULT_FILL, 20.0f, 40.0f).second, 0.0f);
    // The band lies around the fill, so the strip starts above 0 to take in its top edge and ends
    // at 18 to leave out the top edge of the second line's frame.
    EXPECT_EQ(drawn_in_color(DEFAULT_FRAME, -5.0f, 18.0f).max.x, 3 * GLYPH);  // no band on the open side
}

TEST_F(BoxesTest, ImagesInHighlightsFrameAloneOrWithTheTextAroundThem) {
    struct Case {
        std::string markup;
        // How many separate fills the content gets. A picture after the text has a frame of its
        // own, so "ab" and the picture make 2; with text on both sides of the picture one frame
        // runs through, as it does across the space in bold text.
        int frames;
    };
    float y = 0.0f;
    for (const Case& c : {Case{"[highlight=info][image='10x10.png'][/highlight]", 1},
                          Case{"[highlight=info]ab[image='10x10.png'][/highlight]", 2},
                          Case{"[highlight=info]a[image='10x10.png']b[/highlight]", 1},
                          Case{"[highlight=info][b]a b[/b][/highlight]", 1}}) {
        SCOPED_TRACE(c.markup);
        MarkupRenderContext ctx = unit_context(rm_draw_block, 300.0);
        ctx.next_line_y = y;
        run_markup(c.markup, ctx);
        EXPECT_EQ(quads_in_color(INFO_FILL, y, y + 20.0f), c.frames);
        y += 20.0f;
    }
    // A lone image's frame reaches 3 x scale left and 1 x scale right of it.
    Drawn image_frame = drawn_in_color(INFO_FILL, 0.0f, 20.0f);
    EXPECT_FLOAT_EQ(image_frame.min.x, static_cast<float>(-3 * UNIT));
    EXPECT_FLOAT_EQ(image_frame.max.x, static_cast<float>(10 * UNIT * IMAGE_SCALE + UNIT));
}

TEST_F(BoxesTest, AnUnclosedHighlightShowsItsContent) {
    MarkupRenderContext ctx = unit_context(rm_draw_block, 300.0, {.color = 0x102030ff});
    run_markup("a[highlight=info]b c", ctx);
    EXPECT_EQ(quads_in_color(igPackedColor32(0x102030ff)), 3);
    EXPECT_EQ(quads_in_color(INFO_FILL), 1);
}

TEST_F(BoxesTest, ABoxsLinesAndLinksCountOnceWhenDrawn) {
    MarkupRenderContext ctx = unit_context(rm_draw_block, 300.0);
    run_markup("[box][link='https://a.org']a[/link] [link='https://b.org']b[/link][/box]", ctx);
    // Links are numbered from 0 in the order they appear, so two links leave the counter at 2 and
    // the second text carries 1. Counting the box's content in more than one pass would push these
    // numbers up.
    EXPECT_EQ(ctx.link_index, 2);
    ASSERT_EQ(ctx.link_texts.size(), 2u);
    EXPECT_EQ(ctx.link_texts[1].link_index, 1);

    // Four lines allowed, one used before a box of three: its three lines show.
    MarkupStyle limited{.color = 0x304050ff, .max_lines = 4};
    MarkupRenderContext lines = unit_context(rm_draw_block, 40.0, limited);
    run_markup("a\n[box]b c d[/box]", lines);
    // Each of a, b, c and d is one quad. An ellipsis would add its dots in the same colour, and a
    // line counted twice would cut the box short, so exactly 4 shows that the limit was reached
    // but not passed.
    EXPECT_EQ(quads_in_color(igPackedColor32(0x304050ff)), 4);
    EXPECT_EQ(lines.lines_left, 0);
}

// Panels sized by measuring must hold what drawing puts there.
TEST_F(BoxesTest, MeasuredSizesEqualDrawnSizes) {
    for (const char* markup : {"[box]a b c[/box]x", "x\n[box]y[/box]", "[highlight]a b c[/highlight]", "[box][box]a b[/box]",
                               "[box]a [highlight]b c[/highlight] d[/box][link='https://a.org']e f[/link]",
                               "[box]a[/box][box=info]b c[/box]", "[tip]a b[/tip][box]c[/box]"}) {
        for (int64_t max_lines : {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{2}, int64_t{3}, int64_t{9}}) {
            for (auto [draw, measure] : {std::pair{rm_draw_block, rm_measure_block}, std::pair{rm_draw_inline, rm_measure_inline}}) {
                SCOPED_TRACE(std::string(markup) + ", " + std::to_string(max_lines) + " lines, mode " +
                             std::to_string(measure));
                MarkupStyle style{.margin = {2.0f, 3.0f}, .max_lines = max_lines};
                MarkupRenderContext drawn = unit_context(draw, 50.0, style);
                run_markup(markup, drawn);
                MarkupRenderContext measured = unit_context(measure, 50.0, style);
                run_markup(markup, measured);
                // Compared exactly, without a tolerance: drawing and measuring have to arrive at
                // the same numbers, not just close ones. needs_end_dummy matters as well, because
                // the dummy after a box adds to the measured height.
                EXPECT_EQ(measured.next_line_y, drawn.next_line_y);
                EXPECT_EQ(measured.needs_end_dummy, drawn.needs_end_dummy);
                EXPECT_EQ(measured.max_width, drawn.max_width);
            }
        }
    }
}

}  // namespace
}  // namespace korvella
