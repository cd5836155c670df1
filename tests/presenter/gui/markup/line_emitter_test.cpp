// The line emitters of the five modes and the entry points around them.
#include "presenter/gui/markup/markup_gui_fixture.hpp"

namespace korvella {
namespace {

using LineEmitterTest = MarkupGuiTest;

TEST_F(LineEmitterTest, AnEmptyLineChangesNothing) {
    for (RenderMode mode : {rm_draw_block, rm_measure_inline, rm_line_break}) {
        MarkupRenderContext ctx = unit_context(mode, 100.0, {.margin = {0.0f, 5.0f}, .max_lines = 3});
        render_cached_elements(ctx);
        // The 5 below is the top margin, where the context starts. Had the empty line been
        // counted, it would have used up one of the three lines, and line breaking would have
        // written a line feed.
        EXPECT_EQ(ctx.lines_left, 3);
        EXPECT_EQ(ctx.next_line_y, 5.0);
        EXPECT_EQ(ctx.max_width, 0.0);
        EXPECT_EQ(ctx.broken_text, "");
    }
}

TEST_F(LineEmitterTest, BlockLinesStackAndInlineLinesShareOneTop) {
    for (auto [mode, bottom] : {std::pair{rm_measure_block, 38.0}, std::pair{rm_measure_inline, 24.0},
                                std::pair{rm_draw_block, 38.0}, std::pair{rm_draw_inline, 24.0}}) {
        MarkupRenderContext ctx = unit_context(mode, 100.0, {.line_spacing = 4.0});
        cache_image(ctx, 1, {5.0f, 10.0f});
        render_cached_elements(ctx);
        cache_image(ctx, 1, {8.0f, 20.0f});
        render_cached_elements(ctx);
        // Each line adds its height and the spacing of 4. Stacked, that is 10 + 4 + 20 + 4 = 38;
        // from one shared top the taller line alone decides, 20 + 4 = 24.
        EXPECT_EQ(ctx.next_line_y, bottom) << static_cast<int>(mode);
        EXPECT_EQ(ctx.max_width, 8.0);
    }
}

TEST_F(LineEmitterTest, TheLineLimitCutsWithAnEllipsisAndDropsTheRest) {
    struct Case {
        int64_t max_lines;
        std::string text;
        std::string broken;
        float height;
    };
    // At 15 wide each word has a line of its own. The ellipsis takes a line beyond the limit, so a
    // limit of 2 shows three lines, but only if something is left over: "a b" fills two exactly
    // and gets none. A limit of 0 leaves just the ellipsis, a negative one nothing.
    for (const Case& c : {Case{2, "a b c d e", "a\nb\n...\n", 3 * LINE}, Case{2, "a b c", "a\nb\n...\n", 3 * LINE},
                          Case{1, "a bb c", "a\n...\n", 2 * LINE}, Case{0, "a b", "...\n", LINE},
                          Case{-1, "a b", "", 0.0f}, Case{2, "a b", "a\nb\n", 2 * LINE}}) {
        SCOPED_TRACE(std::to_string(c.max_lines) + " lines of \"" + c.text + "\"");
        MarkupStyle style{.max_lines = c.max_lines};
        EXPECT_EQ(get_line_broken_text(c.text, 15.0, UNIT, style), c.broken);
        // The width takes in the lines the limit cut or dropped, at their laid-out width.
        float width = c.text.find("bb") != std::string::npos ? 2 * GLYPH : GLYPH;
        EXPECT_EQ(get_markup_size(15.0, to_markup_text(c.text), UNIT, style), (MarkupSize{{width, c.height}, -1.0}));
    }
}

TEST_F(LineEmitterTest, TheEllipsisIsDrawnInTheRegularWeightAndCurrentColour) {
    build_markup(to_markup_text("[b]a b c d e[/b]"), UNIT, {.color = 0x204060ff, .alpha = 0.5, .max_lines = 2}, 10.0);
    // An alpha of 0.5 scales 0xff to 127.5, which is cut down to 0x7f.
    Drawn drawn = drawn_in_color(igPackedColor32(0x2040607f));
    EXPECT_EQ(drawn.vertices, 5 * 4);  // a, b and three dots
    EXPECT_LT(drawn.max.y, 3 * LINE);
}

TEST_F(LineEmitterTest, LinesAreAlignedWithinTheIndentedWrapWidth) {
    // Indent 8 and 100 free beside a line 20 wide.
    uint32_t texture = 70;
    for (auto [alignment, left] : {std::pair{0.0, 8.0f}, std::pair{0.5, 58.0f}, std::pair{1.0, 108.0f}}) {
        MarkupRenderContext ctx = unit_context(rm_draw_block, 136.0, {.margin = {8.0f, 0.0f}, .origin_x = 30.0});
        ctx.alignment_stack = {alignment};
        cache_image(ctx, ++texture, {20.0f, 10.0f});
        render_cached_elements(ctx);
        // The margin counts on both sides: 136 - 2 x 8 - 20 leaves 100, of which the alignment
        // puts its share before the line, so 8 + 0.5 x 100 = 58 when centred. The origin of 30 is
        // then added on top.
        EXPECT_EQ(drawn_with_texture(texture).min.x, 30.0f + left);
    }
    // A line wider than the room begins left of the indent when centred.
    MarkupRenderContext wide = unit_context(rm_draw_block, 36.0, {.margin = {8.0f, 0.0f}});
    wide.alignment_stack = {0.5};
    cache_image(wide, 78, {40.0f, 10.0f});
    render_cached_elements(wide);
    // The room is 36 - 2 x 8 = 20 for a line of 40: the free space is -20, half of it is -10, and
    // 8 - 10 = -2.
    EXPECT_EQ(drawn_with_texture(78).min.x, -2.0f);
}

TEST_F(LineEmitterTest, ElementsStandOnTheBottomOfTheLine) {
    MarkupRenderContext ctx = unit_context(rm_draw_block, 200.0, {.line_spacing = 3.0});
    ctx.next_line_y = 10.0;
    cache_image(ctx, 40, {10.0f, 40.0f});
    cache_image(ctx, 20, {10.0f, 20.0f});
    render_cached_elements(ctx);
    EXPECT_EQ(drawn_with_texture(40).min, (ImVec2{0.0f, 10.0f}));
    // The line starts at 10 and is as high as its tallest picture, 40, so the smaller one has its
    // top at 10 + 40 - 20 = 30. The next line follows after the spacing, at 10 + 40 + 3 = 53.
    EXPECT_EQ(drawn_with_texture(20).min, (ImVec2{10.0f, 30.0f}));
    EXPECT_EQ(ctx.next_line_y, 53.0);
}

TEST_F(LineEmitterTest, InlineLinesAreDrawnAtOneHeight) {
    build_markup_inline(to_markup_text("a\nb"), UNIT, {.color = 0x102030ff}, 500.0);
    Drawn inline_text = drawn_in_color(igPackedColor32(0x102030ff));
    EXPECT_EQ(inline_text.vertices, 2 * 4);
    EXPECT_LT(inline_text.max.y, LINE);
    build_markup(to_markup_text("a\nb"), UNIT, {.color = 0x203040ff}, 500.0);
    EXPECT_GT(drawn_in_color(igPackedColor32(0x203040ff)).max.y, LINE);
}

TEST_F(LineEmitterTest, MeasuringGivesWholeNumbersAndTheLastAlignment) {
    EXPECT_EQ(get_markup_size(500.0, to_markup_text("abc"), UNIT, {}), (MarkupSize{{3 * GLYPH, LINE}, -1.0}));
    EXPECT_EQ(get_markup_size(500.0, to_markup_text("abc"), 1.0, {}).size, (ImVec2{13.0f, 8.0f}));  // 12.6, 7.8
    EXPECT_EQ(get_markup_size(500.0, to_markup_text("[center]x"), UNIT, {}).last_alignment, 0.5);
    // Closing a tag does not take the result back: the last alignment set, right, is reported
    // although d follows outside of it. A result of -1 means that the text set none.
    EXPECT_EQ(get_markup_size(500.0, to_markup_text("[left]a[/left]b[right]c[/right]d"), UNIT, {}).last_alignment,
              1.0);
    EXPECT_EQ(get_markup_size_inline(500.0, to_markup_text("a\nb"), UNIT, {}), (MarkupSize{{GLYPH, LINE}, -1.0}));
    // Margins count on both sides.
    EXPECT_EQ(get_markup_size(500.0, to_markup_text("ab"), UNIT, {.margin = {3.0f, 2.5f}}).size,
              (ImVec2{2 * GLYPH + 6.0f, LINE + 5.0f}));
}

TEST_F(LineEmitterTest, AnEmptyTextDrawsNothingAndMeasuresItsMargins) {
    GuiStacks before = gui_stacks();
    ImVec2 cursor = igGetCursorPos();
    EXPECT_EQ(build_markup(to_markup_text(""), UNIT, {}), "");
    EXPECT_EQ(igGetCursorPos(), cursor);  // no end dummy
    // With nothing laid out, the height still counts both margins, 2 x 2.5, while the width stays
    // 0 and leaves out the 3 on each side.
    EXPECT_EQ(get_markup_size(100.0, to_markup_text(""), UNIT, {.margin = {3.0f, 2.5f}}), (MarkupSize{{0.0f, 5.0f}, -1.0}));
    EXPECT_EQ(get_markup_size(100.0, to_markup_text(std::vector<BBCodeToken>{}), UNIT, {}).size, (ImVec2{}));
    EXPECT_EQ(get_line_broken_text("", 100.0, UNIT, {}), "");
    EXPECT_EQ(gui_stacks(), before);
}

TEST_F(LineEmitterTest, DrawingStartsTheMarginBelowTheCursorWhereMeasuringIgnoresIt) {
    MarkupText picture = to_markup_text("[image='10x10.png']", "img/");
    MarkupSize at_top = get_markup_size(100.0, picture, UNIT, {.margin = {0.0f, 10.0f}});
    igSetCursorPos({0.0f, 50.0f});
    EXPECT_EQ(get_markup_size(100.0, picture, UNIT, {.margin = {0.0f, 10.0f}}), at_top);
    build_markup(picture, UNIT, {.margin = {0.0f, 10.0f}, .origin_x = 5.0}, 100.0);
    // The cursor's 50 plus the top margin of 10 gives 60.
    EXPECT_EQ(drawn_with_texture(10010).min, (ImVec2{5.0f, 60.0f}));
}

TEST_F(LineEmitterTest, LineBreakingWritesTheShownTextOfEachLine) {
    struct Case {
        std::string text;
        double wrap_width;
        std::string broken;
    };
    // Each line ends in a line feed, the last one included, and all three kinds of line break come
    // out as one. Tags are kept as written, and a word wider than the line is not cut.
    for (const Case& c : {Case{"ab cd", 30.0, "ab\ncd\n"}, Case{"first\n\nsecond", 500.0, "first\n\nsecond\n"},
                          Case{"a\r\nb\rc", 500.0, "a\nb\nc\n"}, Case{"50% off", 500.0, "50% off\n"},
                          Case{"[b]x[/b] [image='y.png']", 60.0, "[b]x[/b]\n[image='y.png']\n"},
                          Case{"abcdefgh ij", 30.0, "abcdefgh\nij\n"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(get_line_broken_text(c.text, c.wrap_width, UNIT, {}), c.broken);
    }

    MarkupRenderContext ctx = unit_context(rm_line_break, 100.0);
    cache_image(ctx, 1, {10.0f, 10.0f});
    render_cached_elements(ctx);
    ctx.link_url = "https://example.org/";
    bool first = true;
    cache_link(ctx, "ab", {{"ab", font_regular, UNIT, 0}}, {}, first, true, true);
    render_cached_elements(ctx);
    // A picture put straight into the cache has height but no text to write, which leaves an empty
    // line; a link writes only its text, not its address.
    EXPECT_EQ(ctx.broken_text, "\nab\n");
    // A line that adds no height runs into the next one.
    cache_image(ctx, 1, {10.0f, 0.0f});
    cache_text(ctx, "cd", {{"cd", font_regular, 0.0, 0}}, {}, first, true, true);
    render_cached_elements(ctx);
    EXPECT_EQ(ctx.broken_text, "\nab\ncd");
}

TEST_F(LineEmitterTest, ABoxLeavesADummyBelowItThatMeasuringCounts) {
    MarkupText boxed = to_markup_text("[box]x[/box]");
    MarkupSize size = get_markup_size(200.0, boxed, UNIT, {});
    double bottom = 2 * BOX_MARGIN * UNIT + LINE;
    // Both insets and the line, plus 1 for the dummy, rounded up.
    EXPECT_EQ(size.size.y, std::ceil(bottom + 1.0));
    build_markup(boxed, UNIT, {}, 200.0);
    EXPECT_EQ(igGetCursorPos().y, std::floor(static_cast<float>(bottom) + 1.0f));  // the GUI floors the cursor
}

}  // namespace
}  // namespace korvella
