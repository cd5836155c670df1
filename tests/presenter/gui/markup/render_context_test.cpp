/*
 * Checks the values a render context derives from its style and its current nesting, along with
 * the mode table and the box colours. Contexts are made directly and their stacks and depth
 * counters edited by hand, so no GUI frame or markup is needed. The getters compute from that
 * state at each call, so a change shows in the next reading.
 */
#include "presenter/gui/markup/renderer/render_context.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/markup/renderer/box_schemes.hpp"

namespace korvella {
namespace {

TEST(RenderContext, StartsFromTheStyleWithOneEntryOnEachStack) {
    MarkupStyle style{.color = 0x11223380, .alpha = 0.5, .line_spacing = 3.0, .margin = {4.0f, 6.0f}, .max_lines = 7};
    MarkupRenderContext ctx = make_render_context(style, 300.0, 2.0, rm_measure_inline);
    EXPECT_EQ(ctx.mode, rm_measure_inline);
    EXPECT_EQ(ctx.lines_left, 7);
    EXPECT_EQ(ctx.alignment_stack, std::vector<double>{0.0});
    // The stack keeps the style's colour untouched; alpha is applied only when base_color is read,
    // turning 0x80 into 0x40.
    EXPECT_EQ(ctx.color_stack, std::vector<uint32_t>{0x11223380});
    // The margin is taken as it is, not multiplied by the scale: 4 and 6 stay 4 and 6 at scale 2.
    EXPECT_EQ(ctx.indent, 4.0);
    EXPECT_EQ(ctx.next_line_y, 6.0);
    EXPECT_EQ(ctx.wrap_width, 300.0);
    EXPECT_EQ(ctx.last_alignment, -1.0);
    EXPECT_EQ(ctx.hovered_link, -1);
    EXPECT_EQ(ctx.pressed_link, -1);
    EXPECT_EQ(base_scale(ctx), 2.0);
    EXPECT_EQ(scale(ctx), 2.0);
    EXPECT_EQ(base_color(ctx), 0x11223340u);  // 128 / 255 * 0.5 * 255.999 = 64.25
    EXPECT_EQ(current_font(ctx), font_regular);
}

TEST(RenderContext, LargeAndTipTextScaleAndLargeTextIsBold) {
    MarkupRenderContext ctx = make_render_context({}, 100.0, 2.0, rm_draw_block);
    // Pushing 4.0 changes scale() but not base_scale(), which still reads the 2.0 the context was
    // made with.
    ctx.scale_stack.push_back(4.0);
    ctx.large_depth = 1;
    EXPECT_DOUBLE_EQ(scale(ctx), 4.0 * 1.33);
    EXPECT_EQ(current_font(ctx), font_bold);
    // A tip depth of 2 applies the 0.95 factor once, not once per level.
    ctx.tip_depth = 2;
    EXPECT_DOUBLE_EQ(scale(ctx), 4.0 * 1.33 * 0.95);
    EXPECT_EQ(base_scale(ctx), 2.0);
    ctx.large_depth = 0;
    ctx.bold_depth = 1;
    // With the large depth back at 0 the 1.33 factor is gone, while the tip factor remains: 4.0 *
    // 0.95 = 3.8. Bold now comes from bold_depth alone.
    EXPECT_EQ(make_run(ctx, "x"), (TextRun{"x", font_bold, 4.0 * 0.95, 0xffffffff}));
}

TEST(RenderContext, AlphaScalesTheAlphaByteAndStaysInsideIt) {
    struct Case {
        uint32_t color;
        double alpha;
        int32_t expected;
    };
    // The result is cut, not rounded: 255 / 255 * 0.5 * 255.999 = 127.9995 gives 127. Products
    // above one stop at 255 and negative ones at 0. NaN must be caught before the conversion,
    // since casting it to an integer is undefined.
    for (Case c : {Case{0xff, 0.5, 127}, Case{0x80, 1.0, 128}, Case{0xff, 1.0, 255}, Case{0x00, 1.0, 0},
                   Case{0xff, 2.0, 255}, Case{0x80, 3.0, 255}, Case{0xff, -1.0, 0}, Case{0xff, std::nan(""), 0}}) {
        SCOPED_TRACE(c.alpha);
        MarkupRenderContext ctx = make_render_context({.color = 0xABCDEF00 | c.color, .alpha = c.alpha}, 1.0, 1.0,
                                                      rm_draw_block);
        EXPECT_EQ(base_alpha(ctx), c.expected);
        // The upper three bytes must come through unchanged whatever the alpha.
        EXPECT_EQ(base_color(ctx), 0xABCDEF00 | static_cast<uint32_t>(c.expected));
    }
}

TEST(RenderContext, ModesPairDrawingWithMeasuringOfTheSameForm) {
    EXPECT_EQ(paired_measuring_mode(rm_draw_block), rm_measure_block);
    EXPECT_EQ(paired_measuring_mode(rm_draw_inline), rm_measure_inline);
    EXPECT_TRUE(properties(rm_line_break).line_break);
    EXPECT_FALSE(properties(rm_measure_block).draws);
    EXPECT_EQ(to_text(ce_image), "Image");
    EXPECT_EQ(to_text(ce_link), "Link");
    // A value outside the enumeration gives an empty name.
    EXPECT_EQ(to_text(static_cast<CachedElementKind>(9)), "");
}

TEST(BoxSchemes, ColoursAndRadiiOfTheFourSchemes) {
    EXPECT_EQ(SCHEMES[bbs_default], (BoxScheme{igPackedColor32(60, 60, 68, 255), igPackedColor32(89, 89, 101, 255), 5.0}));
    EXPECT_EQ(SCHEMES[bbs_info], (BoxScheme{igPackedColor32(28, 48, 76, 255), igPackedColor32(214, 214, 255, 255), 0.0}));
    EXPECT_EQ(SCHEMES[bbs_warning],
              (BoxScheme{igPackedColor32(92, 76, 29, 255), igPackedColor32(255, 240, 195, 255), 0.0}));
    EXPECT_EQ(SCHEMES[bbs_danger], (BoxScheme{igPackedColor32(86, 30, 30, 255), igPackedColor32(255, 191, 188, 255), 0.0}));
    // An unknown scheme falls back to the default entry instead of indexing the table with 200.
    EXPECT_EQ(get_scheme(static_cast<BBCodeScheme>(200)), SCHEMES[bbs_default]);
}

}  // namespace
}  // namespace korvella
