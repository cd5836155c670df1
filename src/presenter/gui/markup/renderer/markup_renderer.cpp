#include "presenter/gui/markup/renderer/markup_renderer.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "model/core/errors.hpp"
#include "model/core/translations.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/markup/renderer/box_schemes.hpp"
#include "presenter/values/physics.hpp"

namespace korvella {

namespace {

constexpr const char* ELLIPSIS = "...";
constexpr double SIZE_TAG_UNIT = 30.0;  // [size=30] is the base scale
constexpr double HIGHLIGHT_WIDENING_LEFT = 3.0;
constexpr double HIGHLIGHT_WIDENING_RIGHT = 1.0;
constexpr double BOX_FILL_HEIGHT_TRIM = 10.0;  // the fill is the content's height plus 2 margins less this
constexpr double UNDERLINE_THICKNESS = 1.5;
constexpr double MIN_LINK_EXTENT = 1e-6;  // a smaller link piece cannot be clicked and is laid out as text
constexpr float OFFSCREEN_HEIGHT = 1000000.0f;
constexpr int32_t OFFSCREEN_WINDOW_FLAGS =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
    ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;

// Runs its action when it goes out of scope, also when a step throws: every push of a run is paired with its
// pop, so no run leaves the GUI's stacks unbalanced.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};

// Text of scale s is measured and drawn at window font scale s / igGetFontPremultipliedScale. The GUI stops
// the program on a font scale that is not above 0, so such a scale (0, or a size that underflows) becomes
// the smallest positive one: its text measures 0 wide and 0 high.
void push_font_scale(double scale, FontFile font) {
    double window_scale = scale / igGetFontPremultipliedScale(font);
    igPushFontScale(window_scale > FLT_MIN ? window_scale : FLT_MIN);
}

// The font and the window font scale of text of one run, for measuring or drawing it.
class FontScope {
public:
    FontScope(FontFile font, double scale) {
        igPushFont(font);
        push_font_scale(scale, font);
    }
    ~FontScope() {
        igPopFontScale();
        igPopFont();
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;
};

// Images: the lookup in use and the paths it could not load.
struct MarkupImages {
    MarkupTextureLookup lookup = create_texture_unsafe;
    std::unordered_set<std::string> failed{};
};

MarkupImages& markup_images() {
    static MarkupImages images;
    return images;
}

std::optional<Texture> find_markup_texture(const std::string& path) {
    MarkupImages& images = markup_images();
    if (images.failed.contains(path)) return std::nullopt;
    std::optional<Texture> texture = images.lookup(path, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_BORDER);
    if (!texture) images.failed.insert(path);
    return texture;
}

// Text measuring and drawing.

const char* text_begin(std::string_view text) { return text.empty() ? "" : text.data(); }
const char* text_end(std::string_view text) { return text_begin(text) + text.size(); }

ImVec2 calc_text_size(std::string_view text, FontFile font, double scale) {
    FontScope scope(font, scale);
    return igCalcTextSize(text_begin(text), text_end(text), false, -1.0f);
}

// The width of a piece and the line height of its font and scale.
ImVec2 measure_piece(std::string_view text, FontFile font, double scale) {
    FontScope scope(font, scale);
    float width = igCalcTextSize(text_begin(text), text_end(text), false, -1.0f).x;
    return {width, igGetTextLineHeight()};
}

// Text goes to the GUI unformatted, so a "%" in it shows as written.
void draw_text(std::string_view text, uint32_t color) {
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(color));
    ScopeExit pop_color([] { igPopStyleColor(); });
    igTextUnformatted(text_begin(text), text_end(text));
}

// Token groups.

bool is_style_token(BBCodeTokenKind kind) {
    return (kind >= bb_bold_open && kind <= bb_color_weak_close) || kind == bb_error;
}

bool is_content_token(const BBCodeToken& token) {
    return token.kind == bb_text || token.kind == bb_image || token.kind == bb_tip_open ||
           token.kind == bb_unrecognized;
}

// Line breaks.

// "\r\n" and a lone "\r" become "\n".
std::string unify_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

std::string to_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

template <typename Value>
void pop_above_first(std::vector<Value>& stack) {
    if (stack.size() > 1) stack.pop_back();
}

// UTF-8 as the word scan reads it.

size_t character_length(std::string_view text, size_t i) {
    auto lead = static_cast<uint8_t>(text[i]);
    size_t n = lead < 0x80               ? 1
               : (lead & 0xE0u) == 0xC0u ? 2
               : (lead & 0xF0u) == 0xE0u ? 3
               : (lead & 0xF8u) == 0xF0u ? 4
               : (lead & 0xFCu) == 0xF8u ? 5
               : (lead & 0xFEu) == 0xFCu ? 6
                                         : 1;
    return std::min(n, text.size() - i);
}

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

char32_t decode_code_point(std::string_view text, size_t i) {
    auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) return lead;
    size_t n = (lead & 0xE0u) == 0xC0u ? 2 : (lead & 0xF0u) == 0xE0u ? 3 : (lead & 0xF8u) == 0xF0u ? 4 : 0;
    if (n == 0 || i + n > text.size()) return REPLACEMENT_CHARACTER;
    char32_t r = lead & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0u) != 0x80u) return REPLACEMENT_CHARACTER;
        r = (r << 6) | (b & 0x3Fu);
    }
    return r;
}

// Ideographs and CJK punctuation break from their neighbours: each is a word of its own.
bool is_word_by_itself(char32_t r) {
    return (r >= 0x2F00 && r <= 0x2FDF) || (r >= 0x2E80 && r <= 0x2EFF) || (r >= 0x3000 && r <= 0x303F) ||
           (r >= 0x4E00 && r <= 0x9FFF) || (r >= 0x3400 && r <= 0x4DBF) || r >= 0xF900;
}

bool is_separator(char c) { return c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == ' '; }

// Wrapping the collected text.

void wrap_runs(MarkupRenderContext& ctx, CacheProcedure cache) {
    if (ctx.pending_runs.empty()) return;
    std::vector<TextRun> runs = std::move(ctx.pending_runs);
    ctx.pending_runs.clear();
    render_text_wrapped(runs, ctx, cache);
}

// Text read inside a link becomes link pieces.
void wrap_pending(MarkupRenderContext& ctx) { wrap_runs(ctx, ctx.link_url.empty() ? cache_text : cache_link); }

void wrap_pending_as_text(MarkupRenderContext& ctx) { wrap_runs(ctx, cache_text); }

void wrap_single_run(MarkupRenderContext& ctx, TextRun run) {
    std::vector<TextRun> runs{std::move(run)};
    render_text_wrapped(runs, ctx, cache_text);
}

// Tokens of the normal state.

void apply_text(const std::string& text, MarkupRenderContext& ctx) {
    std::string t = unify_line_breaks(text);
    if (ctx.skip_newline) {
        ctx.skip_newline = false;
        if (!t.empty() && t.front() == '\n') t.erase(0, 1);
    }
    if (!t.empty()) ctx.pending_runs.push_back(make_run(ctx, to_crlf(t)));
}

void apply_unrecognized(const BBCodeToken& token, MarkupRenderContext& ctx) {
    std::string shown = "[" + std::string(token.is_closing_tag ? "/" : "") + token.tag + "]";
    ctx.pending_runs.push_back(make_run(ctx, to_crlf(shown)));
}

void apply_image(const BBCodeToken& token, MarkupRenderContext& ctx) {
    if (ctx.safe_images_only && !token.is_safe) {
        wrap_single_run(ctx, make_run(ctx, token.path));
        return;
    }
    std::optional<Texture> texture = find_markup_texture(token.path);
    if (!texture) {
        log_markup("image not found: " + token.path);
        return;
    }
    Vector2 size = vec2(texture->raw_size[0], texture->raw_size[1]) * scale(ctx) * IMAGE_SCALE;
    cache_image(ctx, texture->id, tuple_to_imvec2({size.x, size.y}));
}

// An alignment applies to whole lines: the line being built keeps the alignment it had.
void open_alignment(MarkupRenderContext& ctx, double alignment) {
    render_cached_elements(ctx);
    ctx.alignment_stack.push_back(alignment);
    ctx.skip_newline = true;
    ctx.last_alignment = alignment;
}

void close_alignment(MarkupRenderContext& ctx) {
    if (ctx.alignment_stack.size() <= 1) return;
    render_cached_elements(ctx);
    ctx.alignment_stack.pop_back();
    ctx.skip_newline = true;
}

void open_tip(MarkupRenderContext& ctx) {
    render_cached_elements(ctx);
    ctx.skip_newline = true;
    ++ctx.tip_depth;
    ctx.color_stack.push_back(TIP_LABEL_COLOR);
    wrap_single_run(ctx, make_run(ctx, translate(TIP_LABEL_TEXT_ID, "TIP") + ": "));
    ctx.color_stack.back() = TIP_BODY_COLOR;
}

void close_tip(MarkupRenderContext& ctx) {
    if (ctx.tip_depth <= 0) return;
    render_cached_elements(ctx);
    --ctx.tip_depth;
    pop_above_first(ctx.color_stack);
    ctx.skip_newline = true;
}

// Boxes and highlights.

void finish_box(MarkupRenderContext& ctx);
void finish_highlight(MarkupRenderContext& ctx);

// A passage whose closing tag never came ends where the text (or the enclosing box) ends.
void finish_open_passages(MarkupRenderContext& ctx) {
    if (ctx.highlight_depth > 0) {
        ctx.highlight_depth = 0;
        finish_highlight(ctx);
    }
    if (ctx.box_depth > 0) {
        ctx.box_depth = 0;
        finish_box(ctx);
    }
}

// The content of a box: its tokens, what they leave pending, and its last line.
void lay_out_passage(const std::vector<BBCodeToken>& tokens, MarkupRenderContext& ctx) {
    for (const BBCodeToken& token : tokens) render_bbcode_token(token, ctx);
    finish_open_passages(ctx);
    wrap_pending_as_text(ctx);
    render_cached_elements(ctx);
}

// Drawing modes: the frame goes behind the content, so the content is measured first. It is measured on a
// copy of the context, so that its lines, links and unbalanced style tags count once, in the drawing pass.
void draw_box_frame(const std::vector<BBCodeToken>& tokens, MarkupRenderContext& ctx, double saved_indent) {
    double s = base_scale(ctx);
    double margin = BOX_MARGIN * s;
    double saved_bottom = ctx.next_line_y;
    MarkupRenderContext probe = ctx;
    probe.mode = paired_measuring_mode(ctx.mode);
    lay_out_passage(tokens, probe);
    double content_height = probe.next_line_y - saved_bottom;
    ctx.max_width = std::max(ctx.max_width, probe.max_width);

    igSetCursorPos({static_cast<float>(ctx.origin_x + saved_indent), static_cast<float>(saved_bottom)});
    ImVec2 p_min = igGetCursorScreenPos();
    ImVec2 p_max = p_min + ImVec2{static_cast<float>(ctx.wrap_width - 2.0 * saved_indent),
                                  static_cast<float>(content_height - BOX_FILL_HEIGHT_TRIM * s)};
    p_max = p_max + static_cast<float>(2.0 * margin);
    render_box(p_min, p_max, s, get_scheme(ctx.box_scheme), true, true);
}

void finish_box(MarkupRenderContext& ctx) {
    std::vector<BBCodeToken> tokens = std::move(ctx.box_tokens);
    ctx.box_tokens.clear();
    render_cached_elements(ctx);
    if (std::ranges::none_of(tokens, is_content_token)) return;
    double margin = BOX_MARGIN * base_scale(ctx);
    double saved_indent = ctx.indent;
    ctx.indent = saved_indent + margin;
    if (properties(ctx.mode).draws) draw_box_frame(tokens, ctx, saved_indent);
    // The margin above the content counts in every mode, so a measured box is as tall as a drawn one.
    ctx.line_top += margin;
    ctx.next_line_y += margin;
    lay_out_passage(tokens, ctx);
    ctx.indent = saved_indent;
    ctx.line_top += margin;
    ctx.next_line_y += margin;
    ctx.needs_end_dummy = true;
}

// The index of the token during whose handling the highlight's last content is cached: an image or a tip
// caches itself, text is cached by the next layout token; the token count when the final flush caches it.
int64_t find_highlight_end(const std::vector<BBCodeToken>& tokens) {
    int64_t last = -1;
    bool text_open = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        BBCodeTokenKind kind = tokens[i].kind;
        if (kind == bb_image || kind == bb_tip_open) {
            text_open = false;
            last = static_cast<int64_t>(i);
        } else if (kind == bb_text || kind == bb_unrecognized) {
            text_open = true;
        } else if (text_open && !is_style_token(kind)) {
            text_open = false;
            last = static_cast<int64_t>(i);
        }
    }
    return text_open ? static_cast<int64_t>(tokens.size()) : last;
}

void finish_highlight(MarkupRenderContext& ctx) {
    std::vector<BBCodeToken> tokens = std::move(ctx.highlight_tokens);
    ctx.highlight_tokens.clear();
    int64_t last = find_highlight_end(tokens);
    if (last < 0) return;
    ctx.in_highlight = true;
    ctx.highlight_at_start = true;
    bool text_open = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        BBCodeTokenKind kind = tokens[i].kind;
        ctx.highlight_at_end = static_cast<int64_t>(i) == last;
        render_bbcode_token(tokens[i], ctx);
        if (!ctx.highlight_at_start) continue;
        if (kind == bb_image || kind == bb_tip_open) {
            ctx.highlight_at_start = false;
        } else if (kind == bb_text || kind == bb_unrecognized) {
            text_open = true;
        } else if (text_open && !is_style_token(kind)) {
            ctx.highlight_at_start = false;
        }
    }
    if (!ctx.pending_runs.empty()) {
        ctx.highlight_at_end = last == static_cast<int64_t>(tokens.size());
        wrap_pending_as_text(ctx);
    }
    ctx.highlight_at_end = false;
    ctx.in_highlight = false;
}

// While a highlight or a box is collected, its tokens are stored or counted here; true when the token was.
bool collect_token(const BBCodeToken& token, MarkupRenderContext& ctx) {
    if (ctx.highlight_depth > 0) {
        if (token.kind == bb_highlight_open) {
            ++ctx.highlight_depth;
        } else if (token.kind == bb_highlight_close) {
            if (--ctx.highlight_depth == 0) finish_highlight(ctx);
        } else if (token.kind != bb_box_open && token.kind != bb_box_close) {
            // A box inside a highlight is not drawn; its content stays part of the highlight.
            ctx.highlight_tokens.push_back(token);
        }
        return true;
    }
    if (ctx.box_depth > 0) {
        if (token.kind == bb_box_open) {
            ++ctx.box_depth;
        } else if (token.kind == bb_box_close) {
            if (--ctx.box_depth == 0) finish_box(ctx);
        } else {
            ctx.box_tokens.push_back(token);
        }
        return true;
    }
    return false;
}

// Layout tags hand the collected text to wrapping first.
void apply_layout_token(const BBCodeToken& token, MarkupRenderContext& ctx) {
    wrap_pending(ctx);
    switch (token.kind) {
    case bb_image: apply_image(token, ctx); return;
    case bb_left_open: open_alignment(ctx, 0.0); return;
    case bb_center_open: open_alignment(ctx, 0.5); return;
    case bb_right_open: open_alignment(ctx, 1.0); return;
    case bb_left_close:
    case bb_center_close:
    case bb_right_close: close_alignment(ctx); return;
    case bb_tip_open: open_tip(ctx); return;
    case bb_tip_close: close_tip(ctx); return;
    case bb_highlight_open:
        if (ctx.ignore_boxes) return;
        ctx.highlight_depth = 1;
        ctx.highlight_scheme = token.scheme;
        return;
    case bb_box_open:
        if (ctx.ignore_boxes) return;
        ctx.box_depth = 1;
        ctx.box_scheme = token.scheme;
        return;
    case bb_highlight_close:
    case bb_box_close: return;  // their opening tag was ignored or never came
    case bb_link_open:
        if (!ctx.ignore_links) ctx.link_url = token.url;
        return;
    case bb_link_close:
        if (ctx.ignore_links) return;
        ctx.link_url.clear();
        ++ctx.link_index;
        return;
    case bb_text:
    case bb_bold_open:
    case bb_bold_close:
    case bb_large_open:
    case bb_large_close:
    case bb_size_open:
    case bb_size_close:
    case bb_color_open:
    case bb_color_close:
    case bb_color_weak_open:
    case bb_color_weak_close:
    case bb_unrecognized:
    case bb_error: break;
    }
    internal_fault("the layout dispatch met a token of kind " + to_text(token.kind));
}

// Emitting lines.

bool is_framed_or_link(const CachedElement& element) { return element.highlighted || element.kind == ce_link; }

void clear_line(MarkupRenderContext& ctx) {
    ctx.line_elements.clear();
    ctx.line_size = {};
}

// The line at the line limit: "..." in the regular weight of the current family, current scale and colour.
void replace_by_ellipsis(MarkupRenderContext& ctx) {
    double s = scale(ctx);
    FontFile font = igGetDefinedFont(ctx.font_stack.back(), false);
    ImVec2 size = calc_text_size(ELLIPSIS, font, s);
    clear_line(ctx);
    ctx.line_elements.push_back(
        {.size = size, .kind = ce_text, .text = {.text = ELLIPSIS, .font = font, .scale = s, .color = base_color(ctx)}});
    ctx.line_size = {size.x, size.y};
}

// The window x of the line's left end: inset and aligned within the wrap width.
double line_left(const MarkupRenderContext& ctx) {
    double free = ctx.wrap_width - 2.0 * ctx.indent - static_cast<double>(ctx.line_size.x);
    return ctx.origin_x + ctx.indent + ctx.alignment_stack.back() * free;
}

// Highlight frames lie behind the line: one per run of highlighted elements, widened where it closes.
void draw_highlight_frames(MarkupRenderContext& ctx, double left) {
    struct OpenFrame {
        ImVec2 start{};
        ImVec2 end{};
        BBCodeScheme scheme = bbs_default;
        bool left_edge = false;
    };
    std::optional<OpenFrame> frame;
    auto s = base_scale(ctx);
    for (const CachedElement& element : ctx.line_elements) {
        if (!element.highlighted) continue;
        igSetCursorPos({static_cast<float>(left + element.x), static_cast<float>(ctx.line_top)});
        ImVec2 top_left = igGetCursorScreenPos();
        ImVec2 bottom_right = top_left + ImVec2{element.size.x, ctx.line_size.y};
        if (!frame) {
            frame = OpenFrame{top_left, bottom_right, element.highlight_scheme, element.highlight_starts};
        } else {
            frame->end = bottom_right;
        }
        if (!element.highlight_ends) continue;
        render_box(frame->start - ImVec2{static_cast<float>(HIGHLIGHT_WIDENING_LEFT * s), 0.0f},
                   frame->end + ImVec2{static_cast<float>(HIGHLIGHT_WIDENING_RIGHT * s), 0.0f}, s,
                   get_scheme(frame->scheme), frame->left_edge, true);
        frame.reset();
    }
    // The highlight goes on in the next line: this side stays open.
    if (frame) render_box(frame->start, frame->end, s, get_scheme(frame->scheme), frame->left_edge, false);
}

// A link piece is an invisible button here; its text is drawn after the last line.
void place_link_button(MarkupRenderContext& ctx, const CachedElement& element, ImVec2 position) {
    ctx.link_texts.push_back({.text = element.link.text,
                              .font = element.link.font,
                              .scale = element.link.scale,
                              .link_index = element.link.link_index,
                              .position = position});
    igPushID_Int(ctx.link_gui_id);
    ScopeExit pop_id([] { igPopID(); });
    if (igInvisibleButton("##Link", element.size)) ctx.clicked_link = element.link.url;
    if (igIsItemHovered()) {
        ctx.hovered_link = element.link.link_index;
        igSetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (igIsItemActive()) ctx.pressed_link = element.link.link_index;
    ++ctx.link_gui_id;
}

void draw_line(MarkupRenderContext& ctx) {
    double left = line_left(ctx);
    draw_highlight_frames(ctx, left);
    // Every element stands on the bottom edge of the line.
    for (const CachedElement& element : ctx.line_elements) {
        ImVec2 position{static_cast<float>(left + element.x),
                        static_cast<float>(ctx.line_top + (static_cast<double>(ctx.line_size.y) - element.size.y))};
        igSetCursorPos(position);
        switch (element.kind) {
        case ce_image:
            igImage(static_cast<uint32_t>(element.image), element.size, {0.0f, 0.0f}, {1.0f, 1.0f},
                    {1.0f, 1.0f, 1.0f, 1.0f}, {});
            break;
        case ce_text: {
            FontScope scope(element.text.font, element.text.scale);
            draw_text(element.text.text, element.text.color);
            break;
        }
        case ce_link: place_link_button(ctx, element, position); break;
        }
    }
}

// Line breaking writes what the line shows: no link target, no carriage return.
void write_line(MarkupRenderContext& ctx) {
    for (const CachedElement& element : ctx.line_elements) {
        const std::string* text = element.kind == ce_text   ? &element.text.text
                                  : element.kind == ce_link ? &element.link.text
                                                            : nullptr;
        if (text == nullptr) continue;
        for (char c : *text) {
            if (c != '\r') ctx.broken_text += c;
        }
    }
}

// Either form of a markup text through the pipeline.
void run_pipeline(const MarkupText& text, MarkupRenderContext& ctx) {
    if (text.cached) {
        render_bbcode(text.tokens, ctx);
    } else {
        render_bbcode(text.text, text.path, ctx);
    }
}

// A link id scope of the caller's own, the same in every frame.
int32_t caller_id(const std::source_location& caller) {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint32_t byte) { hash = (hash ^ byte) * 16777619u; };
    for (const char* c = caller.file_name(); *c != '\0'; ++c) mix(static_cast<uint8_t>(*c));
    for (uint32_t part : {caller.line(), caller.column()}) {
        for (int shift = 0; shift < 32; shift += 8) mix((part >> shift) & 0xffu);
    }
    return static_cast<int32_t>(hash);
}

std::string draw_markup(const MarkupText& text, double scale, MarkupStyle style, double wrap_width,
                        const std::source_location& caller, RenderMode mode) {
    style.margin.y += igGetCursorPosY();
    MarkupRenderContext ctx = make_render_context(style, wrap_width, scale, mode);
    igPushID_Int(caller_id(caller));
    ScopeExit pop_id([] { igPopID(); });
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, static_cast<float>(style.line_spacing)});
    ScopeExit pop_spacing([] { igPopStyleVar(); });
    // Inline markup leaves the window font scale to the child window its caller draws it into.
    bool scales_window = !properties(mode).inline_layout;
    if (scales_window) push_font_scale(scale, font_regular);
    ScopeExit pop_scale([scales_window] {
        if (scales_window) igPopFontScale();
    });
    run_pipeline(text, ctx);
    return std::move(ctx.clicked_link);
}

// Measuring and line breaking run in an invisible window just outside the viewport, so the font scale they
// set leaves the caller's window alone and nothing they submit shows.
template <typename Run>
void lay_out_offscreen(MarkupRenderContext& ctx, double scale, Run run) {
    GuiViewport viewport = igGetMainViewport();
    igSetNextWindowPos(viewport.Pos + viewport.Size, ImGuiCond_Always, {0.0f, 0.0f});
    igSetNextWindowSize({static_cast<float>(ctx.wrap_width), OFFSCREEN_HEIGHT}, ImGuiCond_Always);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ScopeExit pop_padding([] { igPopStyleVar(); });
    bool visible = igBegin(OFFSCREEN_WINDOW, nullptr, OFFSCREEN_WINDOW_FLAGS);
    ScopeExit end_window([] { igEnd(); });
    if (!visible) return;
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, static_cast<float>(ctx.line_spacing)});
    ScopeExit pop_spacing([] { igPopStyleVar(); });
    igPushStyleColor_Vec4(ImGuiCol_Text, {});
    ScopeExit pop_color([] { igPopStyleColor(); });
    push_font_scale(scale, font_regular);
    ScopeExit pop_scale([] { igPopFontScale(); });
    run();
}

// What measuring does not show: no colour, and the left edge at 0.
MarkupStyle measuring_style(MarkupStyle style) {
    style.color = 0;
    style.alpha = 0.0;
    style.origin_x = 0.0;
    return style;
}

MarkupSize measure_markup(double wrap_width, const MarkupText& text, double scale, const MarkupStyle& style,
                          RenderMode mode) {
    MarkupRenderContext ctx = make_render_context(measuring_style(style), wrap_width, scale, mode);
    lay_out_offscreen(ctx, scale, [&] { run_pipeline(text, ctx); });
    double height = static_cast<double>(style.margin.y) + ctx.next_line_y + (ctx.needs_end_dummy ? 1.0 : 0.0);
    return {.size = {static_cast<float>(std::ceil(ctx.max_width)), static_cast<float>(std::ceil(height))},
            .last_alignment = ctx.last_alignment};
}

}  // namespace

void set_markup_texture_lookup(MarkupTextureLookup lookup) {
    markup_images() = {.lookup = lookup != nullptr ? lookup : create_texture_unsafe};
}

// Entry points.

std::string build_markup(const MarkupText& text, double scale, MarkupStyle style, double wrap_width,
                         std::source_location caller) {
    return draw_markup(text, scale, style, wrap_width, caller, rm_draw_block);
}

std::string build_markup_inline(const MarkupText& text, double scale, MarkupStyle style, double wrap_width,
                                std::source_location caller) {
    return draw_markup(text, scale, style, wrap_width, caller, rm_draw_inline);
}

MarkupSize get_markup_size(double wrap_width, const MarkupText& text, double scale, MarkupStyle style) {
    return measure_markup(wrap_width, text, scale, style, rm_measure_block);
}

MarkupSize get_markup_size_inline(double wrap_width, const MarkupText& text, double scale, MarkupStyle style) {
    return measure_markup(wrap_width, text, scale, style, rm_measure_inline);
}

std::string get_line_broken_text(std::string_view text, double wrap_width, double scale, MarkupStyle style) {
    MarkupRenderContext ctx = make_render_context(measuring_style(style), wrap_width, scale, rm_line_break);
    lay_out_offscreen(ctx, scale, [&] {
        std::vector<BBCodeToken> tokens{{.kind = bb_text, .text = std::string(text)}};
        render_bbcode(tokens, ctx);
    });
    return std::move(ctx.broken_text);
}

// Running tokens.

void render_bbcode(const std::vector<BBCodeToken>& tokens, MarkupRenderContext& ctx) {
    for (const BBCodeToken& token : tokens) render_bbcode_token(token, ctx);
    render_cleanup(ctx);
}

void render_bbcode(std::string_view text, std::string_view image_folder, MarkupRenderContext& ctx) {
    BBCodeReader reader = tokenize_bbcode(text, image_folder);
    BBCodeToken token;
    while (next(reader, token)) render_bbcode_token(token, ctx);
    render_cleanup(ctx);
}

void render_bbcode_token(const BBCodeToken& token, MarkupRenderContext& ctx) {
    if (collect_token(token, ctx)) return;
    switch (token.kind) {
    case bb_text: apply_text(token.text, ctx); return;
    case bb_bold_open: ++ctx.bold_depth; return;
    case bb_bold_close:
        if (ctx.bold_depth > 0) --ctx.bold_depth;
        return;
    case bb_large_open: ++ctx.large_depth; return;
    case bb_large_close:
        if (ctx.large_depth > 0) --ctx.large_depth;
        return;
    // A size is relative to the base scale, not to the size around it.
    case bb_size_open: ctx.scale_stack.push_back(token.size / SIZE_TAG_UNIT * base_scale(ctx)); return;
    case bb_size_close: pop_above_first(ctx.scale_stack); return;
    case bb_color_open: ctx.color_stack.push_back(token.color); return;
    case bb_color_close:
    case bb_color_weak_close: pop_above_first(ctx.color_stack); return;
    // A weak colour gives way to a colour set around it.
    case bb_color_weak_open:
        ctx.color_stack.push_back(ctx.color_stack.size() > 1 ? ctx.color_stack.back() : token.color);
        return;
    case bb_unrecognized: apply_unrecognized(token, ctx); return;
    case bb_error: log_markup(token.message); return;
    case bb_image:
    case bb_left_open:
    case bb_left_close:
    case bb_center_open:
    case bb_center_close:
    case bb_right_open:
    case bb_right_close:
    case bb_tip_open:
    case bb_tip_close:
    case bb_highlight_open:
    case bb_highlight_close:
    case bb_box_open:
    case bb_box_close:
    case bb_link_open:
    case bb_link_close: apply_layout_token(token, ctx); return;
    }
    internal_fault("a token of unknown kind " + std::to_string(static_cast<int>(token.kind)));
}

void render_cleanup(MarkupRenderContext& ctx) {
    finish_open_passages(ctx);
    // Also an unclosed link's text: it is laid out plain.
    wrap_pending_as_text(ctx);
    render_cached_elements(ctx);
    if (properties(ctx.mode).draws) render_cached_link_texts(ctx);
    if (ctx.needs_end_dummy) {
        igSetCursorPos({0.0f, static_cast<float>(ctx.next_line_y)});
        igDummy({1.0f, 1.0f});
    }
}

// Word wrapping.

void render_text_wrapped(const std::vector<TextRun>& runs, MarkupRenderContext& ctx, CacheProcedure cache) {
    std::string joined;
    for (const TextRun& run : runs) joined += run.text;
    if (joined.empty()) return;
    std::string_view text = joined;
    TextIndex index{};
    bool ends_with_line_break = joined.back() == '\n';
    bool first = true;
    auto take = [&](size_t count) {
        advance_cached_text_index(runs, index, count);
        text.remove_prefix(count);
    };
    auto cache_all = [&] {
        cache(ctx, text, runs, index, first, true, true);
        if (ends_with_line_break) render_cached_elements(ctx);
    };
    // The text up to `end` ends the current line; `consumed` bytes (a separator too) are used up.
    auto place_line = [&](size_t end, size_t consumed, bool last) {
        cache(ctx, text.substr(0, end), runs, index, first, last, true);
        take(consumed);
        render_cached_elements(ctx);
    };
    // The text up to the next line feed, when it fits: placed, and its line finished.
    auto place_to_line_feed = [&](double available) {
        size_t nl = text.find('\n');
        if (nl == std::string_view::npos) return false;
        bool last = nl + 1 == text.size();
        if (get_text_width(ctx, text.substr(0, nl), runs, index, first, last) > available) return false;
        place_line(nl, nl + 1, last);
        return true;
    };
    // The words that fit: (last break, next start, whether a word did not fit).
    struct Scan {
        size_t last_break = 0;
        size_t next_start = 0;
        bool overflow = false;
    };
    auto scan_words = [&](double available) {
        Scan scan;
        while (true) {
            WordBreak word = get_next_token_index(text, scan.next_start);
            bool ends = word.continuation >= text.size();
            if (get_text_width(ctx, text.substr(0, word.word_end), runs, index, first, ends) > available) {
                scan.overflow = true;
                return scan;
            }
            if (word.word_end >= text.size()) return scan;
            scan.last_break = word.word_end;
            scan.next_start = word.continuation;
        }
    };

    while (!text.empty()) {
        // Only the first piece can follow something on its line; every later one starts an empty line.
        bool line_empty = almost_equal(ctx.line_size.x, 0.0f);
        double available =
            ctx.wrap_width - 2.0 * ctx.indent - (line_empty ? 0.0 : static_cast<double>(ctx.line_size.x));
        if (place_to_line_feed(available)) continue;
        Scan scan = scan_words(available);
        if (!scan.overflow) {
            cache_all();
            return;
        }
        if (scan.last_break > 0) {
            place_line(scan.last_break, scan.next_start, false);
            continue;
        }
        // Not even the first word fits beside what the line holds: it starts the next line.
        if (!line_empty) {
            render_cached_elements(ctx);
            continue;
        }
        // The next word alone is wider than a whole line.
        if (properties(ctx.mode).line_break) {
            WordBreak word = get_next_token_index(text, scan.next_start);
            if (word.word_end >= text.size()) {
                cache_all();
                return;
            }
            place_line(word.word_end, word.continuation, false);
            continue;
        }
        // Cut after the last character that fits; at least one character goes on every line.
        size_t cut = character_length(text, 0);
        while (cut < text.size()) {
            size_t next_cut = cut + character_length(text, cut);
            if (get_text_width(ctx, text.substr(0, next_cut), runs, index, first, false) > available) break;
            cut = next_cut;
        }
        place_line(cut, cut, cut == text.size());
    }
}

WordBreak get_next_token_index(std::string_view text, size_t start) {
    size_t length = text.size();
    for (size_t i = start; i < length;) {
        if (is_separator(text[i])) return {i, i + 1};
        size_t n = character_length(text, i);
        if (is_word_by_itself(decode_code_point(text, i))) return {i + n, i + n};
        i += n;
    }
    return {length, length};
}

double get_text_width(const MarkupRenderContext& ctx, std::string_view text, const std::vector<TextRun>& runs,
                      TextIndex index, bool first, bool last) {
    double width = 0.0;
    double s = 0.0;
    for (size_t r = index.run, offset = index.offset; !text.empty() && r < runs.size(); ++r, offset = 0) {
        s = runs[r].scale;
        size_t n = std::min(runs[r].text.size() - offset, text.size());
        width += calc_text_size(text.substr(0, n), runs[r].font, s).x;
        text.remove_prefix(n);
    }
    if (ctx.in_highlight) {
        double allowance = HIGHLIGHT_ALLOWANCE * s;
        if (ctx.highlight_at_start && first) width += allowance;
        if (ctx.highlight_at_end && last) width += allowance;
    }
    return width;
}

void advance_cached_text_index(const std::vector<TextRun>& runs, TextIndex& index, size_t count) {
    while (count >= 1 && index.run < runs.size()) {
        size_t room = runs[index.run].text.size() - index.offset;
        if (count < room) {
            index.offset += count;
            return;
        }
        count -= room;
        ++index.run;
        index.offset = 0;
    }
}

// The line being built.

namespace {

void cache_pieces(MarkupRenderContext& ctx, std::string_view text, const std::vector<TextRun>& runs, TextIndex index,
                  bool& first, bool last, bool highlightable, bool as_link) {
    for (size_t r = index.run, offset = index.offset; !text.empty() && r < runs.size(); ++r, offset = 0) {
        const TextRun& run = runs[r];
        size_t n = std::min(run.text.size() - offset, text.size());
        std::string_view piece = text.substr(0, n);
        ImVec2 size = measure_piece(piece, run.font, run.scale);
        CachedElement element{.x = static_cast<double>(ctx.line_size.x),
                              .size = size,
                              .highlighted = highlightable,
                              .highlight_starts = first,
                              .highlight_ends = last && n == text.size()};
        bool clickable = static_cast<double>(size.x) >= MIN_LINK_EXTENT && static_cast<double>(size.y) >= MIN_LINK_EXTENT;
        if (as_link && clickable) {
            element.kind = ce_link;
            element.link = {.text = std::string(piece),
                            .font = run.font,
                            .scale = run.scale,
                            .url = ctx.link_url,
                            .link_index = ctx.link_index};
        } else {
            element.kind = ce_text;
            element.text = {.text = as_link ? "" : std::string(piece), .font = run.font, .scale = run.scale,
                            .color = run.color};
        }
        add_highlight_to_cached_element(ctx, element);
        ctx.line_elements.push_back(std::move(element));
        ctx.line_size.x += size.x;
        if (size.y > ctx.line_size.y) ctx.line_size.y = size.y;
        if (highlightable) first = false;
        text.remove_prefix(n);
    }
}

}  // namespace

void cache_text(MarkupRenderContext& ctx, std::string_view text, const std::vector<TextRun>& runs, TextIndex index,
                bool& first, bool last, bool highlightable) {
    cache_pieces(ctx, text, runs, index, first, last, highlightable, false);
}

void cache_link(MarkupRenderContext& ctx, std::string_view text, const std::vector<TextRun>& runs, TextIndex index,
                bool& first, bool last, bool highlightable) {
    cache_pieces(ctx, text, runs, index, first, last, highlightable, true);
}

void cache_image(MarkupRenderContext& ctx, uint64_t image, ImVec2 size) {
    CachedElement element{.x = static_cast<double>(ctx.line_size.x),
                          .size = size,
                          .highlighted = true,
                          .highlight_starts = true,
                          .highlight_ends = true,
                          .kind = ce_image,
                          .image = image};
    add_highlight_to_cached_element(ctx, element);
    ctx.line_elements.push_back(std::move(element));
    ctx.line_size.x += size.x;
    if (size.y > ctx.line_size.y) ctx.line_size.y = size.y;
}

void add_highlight_to_cached_element(const MarkupRenderContext& ctx, CachedElement& element) {
    element.highlighted = element.highlighted && ctx.in_highlight;
    if (!element.highlighted) return;
    element.highlight_scheme = ctx.highlight_scheme;
    element.highlight_starts = element.highlight_starts && ctx.highlight_at_start;
    element.highlight_ends = element.highlight_ends && ctx.highlight_at_end;
}

// Emitting lines.

void render_cached_elements(MarkupRenderContext& ctx) {
    if (ctx.line_elements.empty()) return;
    const RenderModeProperties& mode = properties(ctx.mode);
    if (!mode.inline_layout) {
        ctx.line_top = ctx.next_line_y;
        ctx.needs_end_dummy = false;
    }
    // Lines cut or dropped by the line limit still count at the width they were laid out with.
    ctx.max_width = std::max(ctx.max_width, 2.0 * ctx.indent + static_cast<double>(ctx.line_size.x));
    if (ctx.lines_left < 0) {
        clear_line(ctx);
        return;
    }
    if (ctx.lines_left == 0) replace_by_ellipsis(ctx);
    // Highlight frames and link buttons are placed by position, so the layout ends with a dummy item below
    // them; measuring counts it too.
    if (std::ranges::any_of(ctx.line_elements, is_framed_or_link)) ctx.needs_end_dummy = true;
    double bottom = ctx.line_top + static_cast<double>(ctx.line_size.y) + ctx.line_spacing;
    if (mode.draws) {
        draw_line(ctx);
    } else if (mode.line_break) {
        write_line(ctx);
        if (bottom > ctx.next_line_y) ctx.broken_text += '\n';
    }
    --ctx.lines_left;
    ctx.next_line_y = std::max(ctx.next_line_y, bottom);
    clear_line(ctx);
}

void render_cached_link_texts(const MarkupRenderContext& ctx) {
    for (const CachedLinkText& piece : ctx.link_texts) {
        bool hovered = piece.link_index == ctx.hovered_link;
        bool pressed = hovered && piece.link_index == ctx.pressed_link;
        uint32_t text_color = pressed ? ctx.link_pressed_color : ctx.link_color;
        uint32_t underline_color = pressed   ? ctx.link_pressed_color
                                   : hovered ? ctx.link_color
                                             : ctx.link_underline_color;
        igSetCursorPos(piece.position);
        FontScope scope(piece.font, piece.scale);
        ImVec2 bottom_left = igGetCursorScreenPos() + ImVec2{0.0f, igGetTextLineHeight()};
        draw_text(piece.text, text_color);
        // Item spacing is 0 while markup is drawn: the cursor stops right after the text.
        igSameLine(0.0f, -1.0f);
        float width = igGetCursorPos().x - piece.position.x;
        ImDrawList_AddRectFilled(igGetWindowDrawList(), bottom_left,
                                 bottom_left + ImVec2{width, static_cast<float>(UNDERLINE_THICKNESS * piece.scale)},
                                 igPackedColor32(underline_color), 0.0f, ImDrawFlags_None);
    }
}

}  // namespace korvella
