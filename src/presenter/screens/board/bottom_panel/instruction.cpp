/*
 * Picks the one text to show, turns it into markup, measures it and draws a box of that size above
 * the panel. The first text found wins: a paste refusal, the load notice, the board's message,
 * then the beginner's hint. Text from outside is escaped on its way into markup, while links are
 * added only by make_instruction_markup. Each link carries its position in the links list built in
 * the same frame, and a click is turned back into a component index through that list before the
 * camera moves and the selection changes.
 */
#include "presenter/screens/board/bottom_panel/instruction.hpp"

#include <charconv>
#include <optional>

#include "model/board/undo_history.hpp"
#include "model/game/utilities/component_names.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/state/animations.hpp"

namespace korvella {

namespace {

constexpr double GLIDE_SECONDS = 0.5;
constexpr int32_t INSTRUCTION_CHILD_FLAGS = ImGuiChildFlags_Borders | ImGuiChildFlags_AlwaysUseWindowPadding;
// The box is measured to fit its text, so it needs no scrolling.
constexpr int32_t INSTRUCTION_WINDOW_FLAGS = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

// A link's text is read as plain text up to "[/link]": only a backslash before a bracket escapes there, so
// brackets get one, and a backslash at the end is kept apart from the closing tag by a blank.
std::string escape_link_text(const std::string& text) {
    std::string escaped{};
    for (char c : text) {
        // "AND[2]" becomes "AND\[2]"; other characters, backslashes included, are copied as they
        // are.
        if (c == '[') escaped.push_back('\\');
        escaped.push_back(c);
    }
    if (!escaped.empty() && escaped.back() == '\\') escaped.push_back(' ');
    return escaped;
}

std::string link_open(size_t number) { return "[link=`" + std::to_string(number) + "`]"; }

bool is_held(const Component& held) { return held.kind != com_none; }

// Links get the same white as the text in each of their colours, pressed included. The margin is
// scaled here because the style is used for both measuring and drawing.
MarkupStyle instruction_style(double s) {
    MarkupStyle style{};
    style.color = 0xFFFFFFFF;
    style.link_color = 0xFFFFFFFF;
    style.link_underline_color = 0xFFFFFFFF;
    style.link_pressed_color = 0xFFFFFFFF;
    style.margin = ImVec2{10.0f, 5.0f} * float(s);
    return style;
}

// A link target is the link's number: a decimal within the link list, or nothing.
std::optional<int64_t> linked_component(const std::string& target, const std::vector<int64_t>& links) {
    size_t number = 0;
    const auto [end, error] = std::from_chars(target.data(), target.data() + target.size(), number);
    // The whole target must be a number: "3x" stops before the end, "-1" and an empty target fail
    // to parse, and 2 is refused when there are only two links.
    if (error != std::errc{} || end != target.data() + target.size() || number >= links.size()) return std::nullopt;
    return links[number];
}

void follow_link(ModelContext& model_ctx, PresenterContext& presenter, const ViewModel& camera, int64_t index) {
    const std::optional<Component> component = get_component(model_ctx, index);
    // The component may be gone from the board; then camera and selection stay as they are.
    if (!component.has_value()) return;
    target(presenter.board.camera_target, CAMERA_SOURCE_BOARD_FOCUS, GLIDE_SECONDS,
           vec2(component->position.x, component->position.y), get_camera_position(camera), presenter.now);
    // Clears the old selection first, so the linked component ends up as the only one selected.
    deselect_everything();
    select_component(model_ctx, index, NO_ID);
    upgrade(presenter.update_state, UpdateRequest::RequestUpdateSelectionContent);
}

}  // namespace

std::string escape_markup(const std::string& text) {
    std::string escaped{};
    for (char c : text) {
        // "[x]" becomes "\[x]"; the closing bracket needs no escape, since without an opening one
        // it forms no tag.
        if (c == '[' || c == '\\') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

InstructionMarkup make_instruction_markup(const ModelContext& model_ctx, const ModelMessage& message) {
    InstructionMarkup result{};
    size_t piece_start = 0;
    // Cuts the text at each "<" and ">", so even pieces are plain text and odd ones are gaps.
    // "Wire <> meets <>" with values {7, 12} gives "Wire ", an empty gap, " meets ", an empty gap
    // and an empty tail: link 0 leads to component 7 and link 1 to 12. A gap without a value is
    // left out of the markup.
    for (size_t position = 0;; ++position) {
        const size_t piece_end = message.text.find_first_of("<>", piece_start);
        // For the last piece piece_end is npos; the count is then larger than what remains, and
        // substr stops at the end of the text.
        const std::string piece = message.text.substr(piece_start, piece_end - piece_start);
        if (position % 2 == 0) {
            result.markup += escape_markup(piece);
        } else if (position / 2 < message.values.size()) {
            const int64_t index = message.values[position / 2];
            // An empty gap shows the component's name; a filled one keeps its own words as the
            // link's label.
            const std::string label = piece.empty() ? get_component_name(model_ctx, index) : piece;
            result.markup += link_open(result.links.size()) + escape_link_text(label) + "[/link]";
            // Appended after the markup is written, because the list's size before the append is
            // the link's number.
            result.links.push_back(index);
        }
        if (piece_end == std::string::npos) break;
        piece_start = piece_end + 1;
    }
    return result;
}

std::string get_load_notice_text(const ModelContext& model_ctx) {
    // An empty undo history stands for a board not changed since the load.
    return undo_history.empty() ? model_ctx.load_notice : "";
}

std::string get_beginner_instruction_text(const ModelContext& model_ctx, const PresenterContext& presenter) {
    if (!is_level(bl_not_gate, loaded_level)) return "";
    if (is_in_level_solution(presenter)) return "";
    const bool held = is_held(presenter.board.placing_component);
    // Up to two components means the gate is not on the board yet; the hint then shows only while
    // something is held for placing.
    if (get_num_component(model_ctx) <= 2) return held ? translate(TEXT_PLACE_GATE) : "";
    if (held) return translate(TEXT_DESELECT_GATE);
    // The wire hint disappears once a second wire exists.
    return get_num_wire(model_ctx) <= 1 ? translate(TEXT_START_WIRE) : "";
}

void build_instruction(ModelContext& model_ctx, PresenterContext& presenter, const ViewModel& camera, double offset,
                       ImVec2 D, double s) {
    const ModelMessage message = get_message(model_ctx.messages);
    // A refused paste answers the player's last click: it goes before the older news.
    std::string notice = shown_paste_refusal(presenter);
    if (notice.empty()) notice = get_load_notice_text(model_ctx);
    InstructionMarkup instruction{};
    uint32_t background = INSTRUCTION_HINT_BG;
    if (!notice.empty()) {
        background = INSTRUCTION_MESSAGE_BG;
        instruction.markup = escape_markup(notice);
    } else if (message.text.empty()) {
        // The hint is our own text, shown as it is.
        instruction.markup = get_beginner_instruction_text(model_ctx, presenter);
        // Leaves before any style is pushed or window begun, so there is nothing to undo.
        if (instruction.markup.empty()) return;
    } else {
        background = INSTRUCTION_MESSAGE_BG;
        instruction = make_instruction_markup(model_ctx, message);
    }
    const float fs = float(s);
    const MarkupStyle style = instruction_style(s);
    const MarkupText text = to_markup_text(instruction.markup);
    // Uses the same text, scale and style as build_markup below; if they differed, the box would
    // no longer fit.
    const ImVec2 size = get_markup_size(0.95 * D.x, text, s, style).size;
    // The pivot {0.5, 1} makes this point the middle of the box's bottom edge. With D.y 1080,
    // offset 300 and s 1 the box ends at 770 and grows upwards.
    igSetNextWindowPos({D.x / 2.0f, D.y - float(offset) - 10.0f * fs}, ImGuiCond_Always, {0.5f, 1.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, 1.5f * fs);
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * fs);
    igPushStyleColor_Vec4(ImGuiCol_Border, igColor(INSTRUCTION_BORDER));
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(background));
    igPushFont(font_regular);
    std::string clicked{};
    if (igBeginChild_Str("##Instruction", size, INSTRUCTION_CHILD_FLAGS, INSTRUCTION_WINDOW_FLAGS)) {
        clicked = build_markup(text, s, style, igGetWindowWidth());
    }
    // ImGui wants EndChild after each BeginChild, even one that returned false.
    igEndChild();
    igPopFont();
    igPopStyleColor(2);
    igPopStyleVar(3);
    if (clicked.empty()) return;
    // Handled after the window and styles are closed. A notice or hint leaves the links list
    // empty, so no target in it can lead anywhere.
    if (const std::optional<int64_t> index = linked_component(clicked, instruction.links)) {
        follow_link(model_ctx, presenter, camera, *index);
    }
}

}  // namespace korvella
