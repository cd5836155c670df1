/*
 * Looks up the last assembly's message for the hovered line and draws it as a tooltip.
 * find_hover_message chooses the message and fills in its colours; build_hover_tooltip then turns
 * it into markup, measures it and draws it. Measuring comes first because the window size has to
 * be set before the tooltip begins.
 */
#include "presenter/screens/board/popups/ide/hover.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/popups/common.hpp"

namespace korvella::ide {

namespace {

// Must equal the number of style variables pushed in push_hover_style, since build_hover_tooltip
// pops this many.
constexpr int HOVER_STYLE_VARS = 4;

// The search resumes behind the inserted text. Replacing "[" with "\\[" would otherwise find its
// own bracket again and never end: in "[a]" the match is at 0 and the search goes on at 2. The
// searched text must not be empty, as that matches everywhere.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The entry of the 1-based line in a list sorted by line; null when it has none.
const LineMessage* message_of_line(const std::vector<LineMessage>& messages, int64_t line) {
    // The binary search gives the first entry whose line is not below the wanted one, so with
    // duplicates the first wins. The returned pointer aims into the list and holds only while the
    // list is unchanged.
    const auto at = std::lower_bound(messages.begin(), messages.end(), line,
                                     [](const LineMessage& message, int64_t wanted) { return message.line < wanted; });
    return at != messages.end() && at->line == line ? &*at : nullptr;
}

MarkupStyle hover_style(double scale) {
    const float s = static_cast<float>(scale);
    MarkupStyle style{};
    style.margin = ImVec2{10.0f, 5.0f} * s;
    style.safe_images_only = true;
    style.ignore_boxes = true;
    return style;
}

// Leaves four variables and one colour on ImGui's stacks; the caller has to pop them.
void push_hover_style(uint32_t panel_color, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 5.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_PopupRounding, 5.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_PopupBorderSize, 0.0f);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_PopupBg, igColor(panel_color));
}

}  // namespace

std::string markup_color_digits(uint32_t packed) {
    // Six digits and the terminating null. For 0xFF3366CC the low byte CC is red, so the text is
    // "CC6633"; the top byte is dropped.
    char digits[7];
    std::snprintf(digits, sizeof digits, "%02X%02X%02X", packed & 0xFFu, (packed >> 8) & 0xFFu, (packed >> 16) & 0xFFu);
    return digits;
}

std::string replace_token_colors(std::string text, const EditorPalette& palette) {
    for (const TokenColorPlaceholder& row : TOKEN_COLOR_PLACEHOLDERS) {
        const std::string placeholder = "{" + to_text(row.kind) + "}";
        // The inserted digits contain no braces, so a later row cannot match inside a colour put
        // in by an earlier one.
        replace_all(text, placeholder, markup_color_digits(palette[static_cast<size_t>(row.color)]));
    }
    return text;
}

std::optional<HoverMessage> find_hover_message(const AssemblyResult& assembly, int32_t hovered_line,
                                               const EditorPalette& palette) {
    if (hovered_line < 0) return std::nullopt;
    const int64_t line = int64_t(hovered_line) + 1;
    HoverMessage message{};
    if (const LineMessage* error = message_of_line(assembly.top_file_errors, line)) {
        message = {error->message, COLOR_HOVER_ERROR};
        // Only errors are escaped; brackets in a description stay markup.
        replace_all(message.text, "[", "\\[");
    } else if (const LineMessage* description = message_of_line(assembly.top_file_descriptions, line)) {
        message = {description->message, COLOR_HOVER_DESCRIPTION};
    } else {
        return std::nullopt;
    }
    if (message.text.empty()) return std::nullopt;
    message.text = replace_token_colors(std::move(message.text), palette);
    return message;
}

void build_hover_tooltip(const ModelContext& model_ctx, const PresenterContext& presenter_ctx, ImVec2 screen_size,
                         double scale) {
    const std::optional<HoverMessage> message =
        find_hover_message(model_ctx.last_assembly_result, igCodeEditorGetHoveredLine(), presenter_ctx.ide_palette);
    if (!message) return;
    push_hover_style(message->panel_color, scale);
    // Declared before end_tooltip and so run after it: the tooltip ends while its styles are still
    // pushed, and they are popped even when no tooltip began.
    ScopeExit pop_style{[] {
        igPopStyleColor(1);
        igPopStyleVar(HOVER_STYLE_VARS);
    }};
    const MarkupStyle style = hover_style(scale);
    const MarkupText text = to_markup_text(collect_bbcode_tokens("[b]" + message->text + "[/b]", ""));
    // Text, scale and style must be the same here and in build_markup, or the window would not fit
    // what is drawn.
    const ImVec2 size = get_markup_size(screen_size.x * HOVER_WRAP_SHARE, text, scale, style).size;
    igSetNextWindowSize(size, ImGuiCond_None);
    if (!igBeginTooltipEx(ImGuiTooltipFlags_OverridePreviousTooltip,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
        return;
    }
    ScopeExit end_tooltip{[] { igEndTooltip(); }};
    build_markup(text, scale, style, igGetWindowWidth());
}

}  // namespace korvella::ide
