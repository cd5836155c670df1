// render_context: the state of one run of the markup renderer (one draw, measurement or line breaking of one
// text), the styled text runs and the pieces of the line being built, and the readers that derive the current
// text style from the state's stacks. Each entry point makes a fresh context and drops it when it returns;
// nothing here outlives a call.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui_values.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/gui/markup/bbcode_parser.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// Text of scale s is measured and drawn at window font scale s / igGetFontPremultipliedScale(font).
inline constexpr double LARGE_FACTOR = 1.33;
inline constexpr double TIP_FACTOR = 0.95;

// The five modes of the pipeline, one per entry point.
enum RenderMode : uint8_t { rm_draw_block, rm_draw_inline, rm_measure_block, rm_measure_inline, rm_line_break };

struct RenderModeProperties {
    bool draws = false;
    bool inline_layout = false;
    bool line_break = false;  // words are never cut between characters
};

inline constexpr std::array<RenderModeProperties, 5> RENDER_MODES{{
    {.draws = true, .inline_layout = false, .line_break = false},
    {.draws = true, .inline_layout = true, .line_break = false},
    {.draws = false, .inline_layout = false, .line_break = false},
    {.draws = false, .inline_layout = true, .line_break = false},
    {.draws = false, .inline_layout = false, .line_break = true},
}};

// A stretch of text in one style, waiting to be wrapped; also the payload of a text piece.
struct TextRun {
    std::string text{};  // line breaks as "\r\n"
    FontFile font = font_regular;
    double scale = 0.0;
    uint32_t color = 0;  // 0xRRGGBBAA, alpha already applied
    bool operator==(const TextRun&) const = default;
};

// The payload of a link piece; colours come from the context when the link texts are drawn.
struct LinkRun {
    std::string text{};
    FontFile font = font_regular;
    double scale = 0.0;
    std::string url{};
    int64_t link_index = 0;  // shared by every piece of one link
    bool operator==(const LinkRun&) const = default;
};

enum CachedElementKind : uint8_t { ce_image, ce_text, ce_link };

// One measured piece of the line being built.
struct CachedElement {
    double x = 0.0;  // from the left end of the line's content
    ImVec2 size{};
    bool highlighted = false;
    BBCodeScheme highlight_scheme = bbs_default;  // highlighted
    bool highlight_starts = false;                // highlighted: the frame's left side is closed here
    bool highlight_ends = false;                  // highlighted: the frame's right side is closed here
    CachedElementKind kind = ce_text;
    uint64_t image = 0;  // ce_image: the texture handle
    TextRun text{};      // ce_text
    LinkRun link{};      // ce_link
    bool operator==(const CachedElement&) const = default;
};

// A link piece whose text is drawn after the last line, once hover and press are known for every piece.
struct CachedLinkText {
    std::string text{};
    FontFile font = font_regular;
    double scale = 0.0;
    int64_t link_index = 0;
    ImVec2 position{};  // window position of the piece
    bool operator==(const CachedLinkText&) const = default;
};

// The state of one run. Stacks keep their first entry for the whole run; the last entry is the top.
struct MarkupRenderContext {
    RenderMode mode = rm_draw_block;
    bool ignore_links = false;
    bool safe_images_only = false;
    bool ignore_boxes = false;
    double alpha = 1.0;
    int64_t lines_left = 0;
    double last_alignment = -1.0;  // of the last alignment opening tag; -1 when none came
    std::string broken_text{};     // rm_line_break
    int32_t link_gui_id = 0;
    int64_t link_index = 0;  // link closing tags applied so far
    std::string link_url{};  // of the link being read; empty outside links
    int64_t hovered_link = -1;
    int64_t pressed_link = -1;
    std::string clicked_link{};
    uint32_t link_color = 0;
    uint32_t link_underline_color = 0;
    uint32_t link_pressed_color = 0;
    std::vector<double> alignment_stack{};  // 0 left, 0.5 centre, 1 right
    std::vector<TextRun> pending_runs{};    // text since the last layout tag
    int64_t bold_depth = 0;
    int64_t large_depth = 0;
    int64_t tip_depth = 0;
    std::vector<FontFamily> font_stack{};
    std::vector<double> scale_stack{};  // the first entry is the base scale
    std::vector<uint32_t> color_stack{};
    int64_t box_depth = 0;  // above 0 while a box's tokens are collected
    BBCodeScheme box_scheme = bbs_default;
    std::vector<BBCodeToken> box_tokens{};
    int64_t highlight_depth = 0;  // above 0 while a highlight's tokens are collected
    BBCodeScheme highlight_scheme = bbs_default;
    bool in_highlight = false;        // a highlight's tokens are being replayed
    bool highlight_at_start = false;  // its first content is not laid out yet
    bool highlight_at_end = false;    // the token being applied lays out its last content
    std::vector<BBCodeToken> highlight_tokens{};
    double line_spacing = 0.0;
    double indent = 0.0;  // on both sides of every line
    double origin_x = 0.0;
    Vector2 line_size{};
    std::vector<CachedElement> line_elements{};
    std::vector<CachedLinkText> link_texts{};
    double line_top = 0.0;
    double next_line_y = 0.0;  // the bottom of the layout so far
    double max_width = 0.0;    // the widest line, both insets included
    double wrap_width = 0.0;
    bool needs_end_dummy = false;
    bool skip_newline = false;  // the next text token drops one leading line break
};

// A fresh context for one run: the style's fields, one entry on each stack, no alignment tag seen.
MarkupRenderContext make_render_context(const MarkupStyle& style, double wrap_width, double scale, RenderMode mode);

const RenderModeProperties& properties(RenderMode mode);
// The measuring mode that lays out a box's content for a drawing mode.
RenderMode paired_measuring_mode(RenderMode mode);

// The current style.
double base_scale(const MarkupRenderContext& ctx);
double scale(const MarkupRenderContext& ctx);  // with the large and tip factors
int32_t base_alpha(const MarkupRenderContext& ctx);
uint32_t base_color(const MarkupRenderContext& ctx);
FontFile current_font(const MarkupRenderContext& ctx);  // bold inside bold and large tags
TextRun make_run(const MarkupRenderContext& ctx, std::string text);

// Diagnostics of token application (errors in the text, missing images); they are dropped.
void log_markup(std::string_view text);

// Names for test output.
std::string to_text(CachedElementKind kind);

}  // namespace korvella
