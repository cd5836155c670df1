// Applying tokens: style stacks, runs, line breaks after layout tags, images, links and tips.
#include "presenter/gui/markup/markup_gui_fixture.hpp"

namespace korvella {
namespace {

// Each test works on its own render context and reads what the tokens left in it. Because apply()
// leaves out the final clean-up, text after the last line end is still in pending_runs, where the
// run splits and styles can be checked before layout.
struct TokenApplicationTest : MarkupGuiTest {
    // Applies the tokens of a markup text without the final clean-up.
    static void apply(std::string_view markup, MarkupRenderContext& ctx) {
        // Tokens are applied one at a time in the order of the text, so the stacks in the context
        // carry over from one to the next. A second call on the same context goes on where the
        // first stopped, which the stray colour check further down relies on.
        for (const BBCodeToken& token : collect_bbcode_tokens(markup, "img/")) render_bbcode_token(token, ctx);
    }

    // Takes the texts alone, for tests where font, scale and colour do not matter.
    static std::vector<std::string> pending_texts(const MarkupRenderContext& ctx) {
        std::vector<std::string> texts;
        for (const TextRun& run : ctx.pending_runs) texts.push_back(run.text);
        return texts;
    }
};

using Texts = std::vector<std::string>;

TEST_F(TokenApplicationTest, ALineBreakRightAfterAnAlignmentTagIsDropped) {
    MarkupRenderContext ctx = unit_context(rm_measure_block, 500.0);
    apply("[center]\nA", ctx);
    EXPECT_EQ(pending_texts(ctx), Texts{"A"});
    // The stack starts with the base alignment 0.0 and the open tag adds 0.5 on top, so both are
    // there while the tag is open.
    EXPECT_EQ(ctx.alignment_stack, (std::vector<double>{0.0, 0.5}));
    MarkupRenderContext whole = unit_context(rm_measure_block, 500.0);
    // Here the closing tag takes a break as well: B starts without "\r\n", although a break stands
    // right before it in the markup.
    apply("[center]\nA[/center]\nB", whole);
    EXPECT_EQ(whole.next_line_y, LINE);  // A was emitted on a line of its own
    EXPECT_EQ(pending_texts(whole), Texts{"B"});
    EXPECT_EQ(whole.alignment_stack, std::vector<double>{0.0});
    // The stack is back at its base, yet last_alignment still holds 0.5, the alignment A's line
    // was emitted with.
    EXPECT_EQ(whole.last_alignment, 0.5);

    MarkupRenderContext two = unit_context(rm_measure_block, 500.0);
    // One break is dropped per tag. Of the two here the first goes and the second stays in the
    // text as "\r\n".
    apply("[center]\n\nA", two);
    EXPECT_EQ(pending_texts(two), Texts{"\r\nA"});
    MarkupRenderContext inner = unit_context(rm_measure_block, 500.0);
    // The break follows a letter and not the tag, so it is kept.
    apply("[center]A\nB", inner);
    EXPECT_EQ(pending_texts(inner), Texts{"A\r\nB"});
}

TEST_F(TokenApplicationTest, EveryLineBreakBecomesCarriageReturnAndLineFeed) {
    MarkupRenderContext ctx = unit_context(rm_measure_block, 500.0);
    // The text mixes all three forms. "\r\n" has to count as one break: taken as two, it would
    // give "a\r\n\r\nb".
    render_bbcode_token({.kind = bb_text, .text = "a\r\nb\rc\n"}, ctx);
    EXPECT_EQ(pending_texts(ctx), Texts{"a\r\nb\r\nc\r\n"});
}

TEST_F(TokenApplicationTest, StyleTagsSplitRunsWithoutWrappingThem) {
    MarkupRenderContext ctx = unit_context(rm_measure_block, 500.0);
    apply("[b]x[/b]y", ctx);
    ASSERT_EQ(ctx.pending_runs.size(), 2u);
    EXPECT_EQ(ctx.pending_runs[0], (TextRun{"x", font_bold, UNIT, 0xffffffff}));
    EXPECT_EQ(ctx.pending_runs[1], (TextRun{"y", font_regular, UNIT, 0xffffffff}));
    // No line has been laid out yet: a change of style closes a run but leaves it pending, so x
    // and y can still share a line.
    EXPECT_TRUE(ctx.line_elements.empty());
}

TEST_F(TokenApplicationTest, SizesAreRelativeToTheBaseScale) {
    struct Case {
        std::string markup;
        double scale;
        FontFile font;
    };
    // Size 30 stands for the base scale, so 60 gives 2.0 * UNIT. In the nested case 15 gives 0.5 *
    // UNIT, where multiplying by the outer size would give 1.0 * UNIT. The factors of [large]
    // (1.33) and [tip] (0.95) do multiply with the size, and [large] also brings the bold font.
    for (const Case& c : {Case{"[size=60]x", 2.0 * UNIT, font_regular},
                          Case{"[size=60][size=15]x", 0.5 * UNIT, font_regular},
                          Case{"[large][size=60]x", 2.0 * UNIT * 1.33, font_bold},
                          Case{"[tip][size=30]x", UNIT * 0.95, font_regular}}) {
        SCOPED_TRACE(c.markup);
        MarkupRenderContext ctx = unit_context(rm_measure_block, 500.0);
        apply(c.markup, ctx);
        ASSERT_FALSE(ctx.pending_runs.empty());
        // The last run is the one with x; a tip puts its label into the text first.
        EXPECT_DOUBLE_EQ(ctx.pending_runs.back().scale, c.scale);
        EXPECT_EQ(ctx.pending_runs.back().font, c.font);
    }
}

TEST_F(TokenApplicationTest, AWeakColourGivesWayToAColourAroundIt) {
    MarkupRenderContext inside = unit_context(rm_measure_block, 500.0);
    // The weak colour is the inner one here and still loses. Without a colour around it, as in the
    // second context, it applies.
    apply("[color=#ff0000][color_weak=#00ff00]x", inside);
    EXPECT_EQ(inside.pending_runs.back().color, 0xff0000ffu);
    MarkupRenderContext alone = unit_context(rm_measure_block, 500.0);
    apply("[color_weak=#00ff00]x", alone);
    EXPECT_EQ(alone.pending_runs.back().color, 0x00ff00ffu);
}

TEST_F(TokenApplicationTest, StrayClosingTagsChangeNothing) {
    MarkupRenderContext ctx = unit_context(rm_measure_block, 500.0);
    // Each closing tag meets a stack that holds just its base value, or a depth of zero. Popping
    // the base would leave x without a scale, colour or alignment, and a depth below zero would
    // swallow the next opening tag.
    apply("[/size][/color][/color_weak][/b][/large][/center][/right][/tip][/box][/highlight]x", ctx);
    EXPECT_EQ(ctx.scale_stack, std::vector<double>{UNIT});
    EXPECT_EQ(ctx.color_stack, std::vector<uint32_t>{0xffffffff});
    EXPECT_EQ(ctx.alignment_stack, std::vector<double>{0.0});
    EXPECT_EQ(ctx.bold_depth + ctx.large_depth + ctx.tip_depth + ctx.link_index, 0);
    // -1.0 shows that no line has been emitted: the closing alignment and tip tags must not end a
    // line that was never begun.
    EXPECT_EQ(ctx.last_alignment, -1.0);
    EXPECT_EQ(ctx.pending_runs, (std::vector<TextRun>{{"x", font_regular, UNIT, 0xffffffff}}));
    EXPECT_EQ(ctx.next_line_y, 0.0);
}

TEST_F(TokenApplicationTest, UnknownTagsShowAsWritten) {
    MarkupRenderContext ctx = unit_context(rm_measure_block, 500.0);
    apply("[foo]x[/foo]", ctx);
    // Opening and closing tag each become a run of their own, separate from the text between them.
    EXPECT_EQ(pending_texts(ctx), (Texts{"[foo]", "x", "[/foo]"}));
}

TEST_F(TokenApplicationTest, ImagesTakeTheirScaledSizeOrShowTheirPathWhenNotAllowed) {
    MarkupRenderContext ctx = make_render_context({}, 500.0, 1.0, rm_measure_block);
    // Both sides shrink by the same factor of about 0.837 (100 to 83.66, 50 to 41.83), so the
    // picture keeps its proportions.
    apply("[image='100x50.png']", ctx);
    ASSERT_EQ(ctx.line_elements.size(), 1u);
    EXPECT_EQ(ctx.line_elements[0].kind, ce_image);
    EXPECT_EQ(ctx.line_elements[0].image, 100050u);
    EXPECT_NEAR(ctx.line_elements[0].size.x, 83.66, 0.005);
    EXPECT_NEAR(ctx.line_elements[0].size.y, 41.83, 0.005);

    // Safe-only: another player's picture is its path in text; a built-in symbol is drawn.
    MarkupRenderContext safe = unit_context(rm_measure_block, 500.0, {.safe_images_only = true});
    // The tokens are built by hand so that is_safe can be set directly. The refused picture still
    // takes its place in the line, as a text element.
    render_bbcode_token({.kind = bb_image, .path = "img/10x10.png", .is_safe = false}, safe);
    render_bbcode_token({.kind = bb_image, .path = "img/20x20.png", .is_safe = true}, safe);
    ASSERT_EQ(safe.line_elements.size(), 2u);
    EXPECT_EQ(safe.line_elements[0].text.text, "img/10x10.png");
    EXPECT_EQ(safe.line_elements[1].kind, ce_image);
}

TEST_F(TokenApplicationTest, AMissingImageTakesNoSpaceAndIsLookedUpOnce) {
    for (int frame = 0; frame < 3; ++frame) {
        // The width is that of "a" and "b" alone: two glyphs, with no gap for the missing picture.
        MarkupSize size = get_markup_size(500.0, to_markup_text("a[image='gone.png']b", "img/"), UNIT, {});
        EXPECT_EQ(size.size, (ImVec2{2 * GLYPH, LINE}));
    }
    // Three frames measured the same markup, but the failed path was remembered after the first,
    // so a missing file does not cost a lookup every frame.
    EXPECT_EQ(stub_lookups, 1);
    set_markup_texture_lookup(stub_texture);  // another lookup forgets the failures
    get_markup_size(500.0, to_markup_text("[image='gone.png']", "img/"), UNIT, {});
    EXPECT_EQ(stub_lookups, 2);
}

TEST_F(TokenApplicationTest, LinkTextIsPlainWhenLinksAreIgnoredOrTheLinkIsNeverClosed) {
    // Each case has a colour of its own, so the three quads counted, one per letter of "abc", can
    // come only from that case's text.
    for (auto [markup, style] :
         {std::pair{"[link='https://a.org/']abc[/link]", MarkupStyle{.color = 0x405060ff, .ignore_links = true}},
          std::pair{"[link='https://a.org/']abc", MarkupStyle{.color = 0x506070ff}}}) {
        SCOPED_TRACE(markup);
        MarkupRenderContext ctx = unit_context(rm_draw_block, 500.0, style);
        run_markup(markup, ctx);
        EXPECT_TRUE(ctx.link_texts.empty());
        // A link that is never closed must not be counted either, or the numbering of the links
        // would be off.
        EXPECT_EQ(ctx.link_index, 0);
        EXPECT_EQ(quads_in_color(igPackedColor32(style.color)), 3);
    }
}

TEST_F(TokenApplicationTest, ATipIsAParagraphWithItsLabelAndBodyColours) {
    MarkupRenderContext ctx = unit_context(rm_draw_block, 500.0);
    run_markup("x[tip]\ny[/tip]\nz", ctx);
    // The tip's line is lower than a normal one, since its text is scaled by 0.95. The bands below
    // use this edge to tell its glyphs from those of x and z.
    float tip_bottom = LINE + LINE * 0.95f;
    uint32_t white = igPackedColor32(0xffffffff);
    EXPECT_EQ(quads_in_color(white, 0.0f, LINE), 1);                                     // x
    EXPECT_EQ(quads_in_color(igPackedColor32(TIP_LABEL_COLOR), LINE, tip_bottom), 4);  // "TIP:"
    EXPECT_EQ(quads_in_color(igPackedColor32(TIP_BODY_COLOR), LINE, tip_bottom), 1);   // y
    // The break after the closing tag adds no empty line. z ends at LINE + 0.95 * LINE + LINE =
    // 2.95 * LINE, inside the band; one more line would push it out.
    EXPECT_EQ(quads_in_color(white, tip_bottom, 3 * LINE), 1);                         // z
    EXPECT_EQ(ctx.color_stack.size(), 1u);

    // A stray colour closing tag takes the tip's colour; the tip's end then has none to pop.
    MarkupRenderContext stray = unit_context(rm_measure_block, 500.0, {.color = 0x123456ff});
    // The tip pushed its own colour, and [/color] pops it, so b is back in the base colour
    // 0x123456ff. The closing tip tag must then leave the stack alone, or the base colour itself
    // would go.
    apply("[tip]a[/color]b", stray);
    EXPECT_EQ(stray.pending_runs.back().color, 0x123456ffu);
    apply("[/tip]", stray);
    EXPECT_EQ(stray.color_stack, std::vector<uint32_t>{0x123456ff});

    // A closing tip tag without a tip ends no line.
    MarkupRenderContext lone = unit_context(rm_measure_block, 500.0);
    // Both letters share one line, so the next starts at LINE. Had the stray tag ended a line
    // after a, it would be 2 * LINE.
    run_markup("a[/tip]b", lone);
    EXPECT_EQ(lone.next_line_y, LINE);
}

}  // namespace
}  // namespace korvella
