// markup_renderer: lays rich text out and draws, measures or line-breaks it inside the current GUI frame.
// Tokens are applied to one render context (style stacks, links, alignment, tips), text collects in styled
// runs that are wrapped into lines across style changes, and each finished line goes to the mode's line
// emitter. Boxes and highlights collect their tokens and replay them inside a frame. Callers measure a text
// with get_markup_size and draw it with build_markup; the two lay it out alike, and every call leaves the
// GUI's stacks as it found them, also when a step throws.
// A clicked link's target is data from the text: callers open only internal pages or https addresses.
// Main thread only, inside a GUI frame; images come from the texture cache unless a lookup is installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/gui/markup/renderer/render_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// An image tag's picture is drawn at its pixel size times this and the current scale.
inline constexpr double IMAGE_SCALE = 0.8366256459150102;
// A piece that opens or closes a highlight needs this many times its scale more room.
inline constexpr double HIGHLIGHT_ALLOWANCE = 8.0;
// A box insets its content by this many times the base scale on each side, and above and below.
inline constexpr double BOX_MARGIN = 8.0;
inline constexpr uint32_t TIP_LABEL_COLOR = 0xE49F44FF;
inline constexpr uint32_t TIP_BODY_COLOR = 0xC2D4E1FF;
inline constexpr int64_t TIP_LABEL_TEXT_ID = 0x2B7D5FC3100D133A;
inline constexpr const char* OFFSCREEN_WINDOW = "##Offscreen";

struct MarkupSize {
    ImVec2 size{};                 // whole numbers
    double last_alignment = -1.0;  // of the last alignment opening tag: 0, 0.5 or 1; -1 when none
    bool operator==(const MarkupSize&) const = default;
};

// Images. The lookup answers nothing for a picture it cannot load; such a path is not asked again until
// another lookup is installed.
using MarkupTextureLookup = std::optional<Texture> (*)(const std::string& path, FilterMode filter, WrapMode wrap);
void set_markup_texture_lookup(MarkupTextureLookup lookup);  // null: the texture cache

// Drawing into the current window, from the GUI cursor's y and the style's origin_x; the target of a link
// clicked in this frame, or "". Links get ids of their own under the caller's source position, so texts
// drawn from one place in a loop need an id each (igPushID_Int) like any other widget.
std::string build_markup(const MarkupText& text, double scale, MarkupStyle style,
                         double wrap_width = igGetWindowWidth(),
                         std::source_location caller = std::source_location::current());
// Every line against the same top (window y 0): one visual line, for a child window of its own.
std::string build_markup_inline(const MarkupText& text, double scale, MarkupStyle style,
                                double wrap_width = igGetWindowWidth(),
                                std::source_location caller = std::source_location::current());

// Measuring, in an invisible window of its own.
MarkupSize get_markup_size(double wrap_width, const MarkupText& text, double scale, MarkupStyle style);
MarkupSize get_markup_size_inline(double wrap_width, const MarkupText& text, double scale, MarkupStyle style);
// A plain text (tags are characters here) with a line feed after every laid-out line; words are never cut.
std::string get_line_broken_text(std::string_view text, double wrap_width, double scale, MarkupStyle style);

// The pipeline's stages, for the entry points, the box and highlight passes and tests.

// A position in the run text: the run and the byte offset into its text.
struct TextIndex {
    size_t run = 0;
    size_t offset = 0;
    bool operator==(const TextIndex&) const = default;
};

// Where a word ends and where the text after its separator starts.
struct WordBreak {
    size_t word_end = 0;
    size_t continuation = 0;
    bool operator==(const WordBreak&) const = default;
};

// cache_text or cache_link: places a stretch of the run text on the current line.
using CacheProcedure = void (*)(MarkupRenderContext& ctx, std::string_view text, const std::vector<TextRun>& runs,
                                TextIndex index, bool& first, bool last, bool highlightable);

// Running tokens; both end with render_cleanup.
void render_bbcode(const std::vector<BBCodeToken>& tokens, MarkupRenderContext& ctx);
void render_bbcode(std::string_view text, std::string_view image_folder, MarkupRenderContext& ctx);
void render_bbcode_token(const BBCodeToken& token, MarkupRenderContext& ctx);
// Finishes a box or highlight left open, wraps what is pending, emits the last line, draws the link texts.
void render_cleanup(MarkupRenderContext& ctx);

// Word wrapping.
void render_text_wrapped(const std::vector<TextRun>& runs, MarkupRenderContext& ctx, CacheProcedure cache);
WordBreak get_next_token_index(std::string_view text, size_t start);
double get_text_width(const MarkupRenderContext& ctx, std::string_view text, const std::vector<TextRun>& runs,
                      TextIndex index, bool first, bool last);
void advance_cached_text_index(const std::vector<TextRun>& runs, TextIndex& index, size_t count);

// The line being built.
void cache_text(MarkupRenderContext& ctx, std::string_view text, const std::vector<TextRun>& runs, TextIndex index,
                bool& first, bool last, bool highlightable);
void cache_link(MarkupRenderContext& ctx, std::string_view text, const std::vector<TextRun>& runs, TextIndex index,
                bool& first, bool last, bool highlightable);
void cache_image(MarkupRenderContext& ctx, uint64_t image, ImVec2 size);
void add_highlight_to_cached_element(const MarkupRenderContext& ctx, CachedElement& element);

// Emitting: draws, measures or writes out the current line by the context's mode and starts an empty one.
void render_cached_elements(MarkupRenderContext& ctx);
// Drawing modes, after the last line: link texts in their hover and press colours, underlined.
void render_cached_link_texts(const MarkupRenderContext& ctx);

}  // namespace korvella
