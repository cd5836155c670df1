#include "presenter/gui/markup/renderer/render_context.hpp"

namespace korvella {

MarkupRenderContext make_render_context(const MarkupStyle& style, double wrap_width, double scale, RenderMode mode) {
    return {
        .mode = mode,
        .ignore_links = style.ignore_links,
        .safe_images_only = style.safe_images_only,
        .ignore_boxes = style.ignore_boxes,
        .alpha = style.alpha,
        .lines_left = style.max_lines,
        .last_alignment = -1.0,
        .link_color = style.link_color,
        .link_underline_color = style.link_underline_color,
        .link_pressed_color = style.link_pressed_color,
        .alignment_stack = {0.0},
        .font_stack = {style.font},
        .scale_stack = {scale},
        .color_stack = {style.color},
        .line_spacing = style.line_spacing,
        .indent = static_cast<double>(style.margin.x),
        .origin_x = style.origin_x,
        .next_line_y = static_cast<double>(style.margin.y),
        .wrap_width = wrap_width,
    };
}

const RenderModeProperties& properties(RenderMode mode) { return RENDER_MODES.at(mode); }

RenderMode paired_measuring_mode(RenderMode mode) {
    return properties(mode).inline_layout ? rm_measure_inline : rm_measure_block;
}

double base_scale(const MarkupRenderContext& ctx) { return ctx.scale_stack.front(); }

double scale(const MarkupRenderContext& ctx) {
    double s = ctx.scale_stack.back();
    if (ctx.large_depth > 0) s *= LARGE_FACTOR;
    if (ctx.tip_depth > 0) s *= TIP_FACTOR;
    return s;
}

// An alpha factor outside 0..1 (or not a number) would carry the byte out of its range: it is held to 0..255.
int32_t base_alpha(const MarkupRenderContext& ctx) {
    double a = static_cast<double>(ctx.color_stack.back() & 0xffu);
    double value = a / 255.0 * ctx.alpha * 255.999;
    if (!(value > 0.0)) return 0;
    if (value >= 255.0) return 255;
    return static_cast<int32_t>(value);
}

uint32_t base_color(const MarkupRenderContext& ctx) {
    return (ctx.color_stack.back() & 0xffffff00u) | static_cast<uint32_t>(base_alpha(ctx));
}

FontFile current_font(const MarkupRenderContext& ctx) {
    return igGetDefinedFont(ctx.font_stack.back(), ctx.bold_depth > 0 || ctx.large_depth > 0);
}

TextRun make_run(const MarkupRenderContext& ctx, std::string text) {
    return {.text = std::move(text), .font = current_font(ctx), .scale = scale(ctx), .color = base_color(ctx)};
}

void log_markup(std::string_view) {}

std::string to_text(CachedElementKind kind) {
    switch (kind) {
    case ce_image: return "Image";
    case ce_text: return "Text";
    case ce_link: return "Link";
    }
    return "";
}

}  // namespace korvella
