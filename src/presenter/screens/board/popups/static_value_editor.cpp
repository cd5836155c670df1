/*
 * Runs the modal frame by frame around the shared state: on_open fills the text buffer, and build
 * checks the component and draws title, toggle, field and button. The toggle writes to the
 * schematic in the frame of the click, while the typed size waits in the buffer until Enter or the
 * button clears is_open. build_content then calls commit in that same frame. was_toggled carries
 * the knowledge of an earlier toggle write from the click to the commit, which may come many
 * frames later.
 */
#include "presenter/screens/board/popups/static_value_editor.hpp"

#include <algorithm>
#include <string>

#include "model/board/component_cells.hpp"
#include "model/core/prototype_list.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/commands/popup_edits.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::static_value_editor {

namespace {

// The icon font's factors: the toggle's, and the glyph's within it.
constexpr double TOGGLE_FONT_FACTOR = 0.9;
constexpr double GLYPH_FACTOR = 0.5;

// The range test comes first, so a negative or too large index never reaches the array access. A
// slot whose kind is com_none counts as gone even though its index is still in range.
bool is_component(const Schematic& schematic, int64_t component_index) {
    return component_index >= 0 && component_index < static_cast<int64_t>(schematic.components.size()) &&
           schematic.components[static_cast<size_t>(component_index)].kind != com_none;
}

// Only the kinds whose word size may be inferred; never a custom component, so never a part inside one.
bool has_automatic_toggle(const Component& component) {
    // For a part inside a custom component, component_index names the outer component, so it is
    // the outer kind that is tested here.
    return get_builtin_prototype(component.kind).size_kind == sk_word;
}

// link_static_value runs for a click in either direction, not just when Automatic goes on. After
// switching off, the schematic therefore holds no typed size until commit stores one, and
// was_toggled is what makes commit do so.
void toggle_automatic(ModelContext& model_ctx, PresenterContext& presenter_ctx, StaticValueData& data) {
    data.is_auto = !data.is_auto;
    state.was_toggled = true;
    link_static_value(model_ctx.schematic, data.value_ref);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
}

// The guards unwind in reverse order: font, tooltip, style variables. Each count given to a
// popping guard has to match the pushes above it, or ImGui's style stack is left unbalanced.
void build_toggle_tooltip(double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 5.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{10.0f, 5.0f} * s);
    auto pop_vars = popping_style_vars(2);
    igBeginTooltip();
    ScopeExit end_tooltip{[] { igEndTooltip(); }};
    auto font = scoped_font(font_regular, 0.7, scale);
    igText("%s", translate(TEXT_INFER_SIZE).c_str());
}

// The Automatic toggle in a child of its own; true when it was clicked.
bool build_automatic_toggle(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                            PopupArgs<StaticValueData>& args) {
    const float s = static_cast<float>(args.scale);
    const ImVec2 toggle = TOGGLE_SIZE * s;
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, 0.0f);
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, 1.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_POPUP_INPUT_BG);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_TEXT_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_TEXT_PRESSED);
    // Six variables and three colours were pushed above; a push added there needs its count raised
    // here. These guards are created before the child begins, so the child ends before the styles
    // are popped.
    auto pop_vars = popping_style_vars(6);
    auto pop_colors = popping_style_colors(3);
    auto icon_font = scoped_font(font_icon, TOGGLE_FONT_FACTOR, args.scale);
    igBeginChild_Str("##autosize", toggle, ImGuiChildFlags_AlwaysUseWindowPadding, 0);
    ScopeExit end_child{[] { igEndChild(); }};
    const float height = igGetWindowHeight();
    igPushFontScale(GLYPH_FACTOR * args.scale / igGetFontPremultipliedScale(font_icon));
    ScopeExit pop_scale{[] { igPopFontScale(); }};
    const ImVec2 origin = igGetCursorPos();
    igSetCursorPosY(origin.y + (height - toggle.y) * 0.5f);
    const bool clicked = igButton("##Button", toggle);
    if (clicked) toggle_automatic(model_ctx, presenter_ctx, args.popup.data);
    // igIsItemHovered asks about the last item submitted, so this has to stand between the button
    // and the glyph's text.
    if (igIsItemHovered(0)) build_toggle_tooltip(args.scale);
    // The button has no visible label. The cursor goes back over it and the glyph is drawn as
    // separate text, offset by half the space left over: in a 33 wide toggle a 17 wide glyph
    // starts 8 from the left.
    igSetCursorPos(origin + (ImVec2{toggle.x, height} - igCalcTextSize(AUTOMATIC_GLYPH)) * 0.5f);
    igText("%s", AUTOMATIC_GLYPH);
    return clicked;
}

// Stands where the input field would be. The line height is read before the 0.8 font is pushed, so
// the box takes its height from the caller's 0.9 font, the one the field is drawn in.
void build_automatic_label(float field_width, double scale) {
    const float s = static_cast<float>(scale);
    const ImVec2 size{field_width + 1.0f * s, 2.0f * FIELD_PADDING * s + igGetTextLineHeight()};
    igBeginChild_Str("##auto_static_value", size, ImGuiChildFlags_Borders, 0);
    ScopeExit end_child{[] { igEndChild(); }};
    auto font = scoped_font(font_regular, 0.8, scale);
    // with_alpha sets the opacity to 1 after the multiplication, so only the colour is dimmed.
    igTextColored(with_alpha(COLOR_TEXT_NORMAL * 0.8f, 1.0f), "%s", translate(TEXT_AUTOMATIC).c_str());
}

// The size field, or "Automatic" in its place.
void build_value(PopupArgs<StaticValueData>& args, const StaticValueData& opened, float field_width, bool changed) {
    const float s = static_cast<float>(args.scale);
    auto field_frame = scoped_field_frame(args.scale);
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, 1.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, COLOR_POPUP_INPUT_BG * 1.2f);
    auto pop_vars = popping_style_vars(2);
    auto pop_colors = popping_style_colors(1);
    auto font = scoped_font(font_regular, 0.9, args.scale);
    // Focus goes to the next item submitted, so the request must come before the field. It is made
    // in the first build after opening and again in the frame of a toggle click.
    if (state.has_just_opened || changed) igSetKeyboardFocusHere(0);
    // This also runs when the click switches Automatic on: an empty buffer then gets its "8"
    // unseen, and the field shows it once Automatic is switched off. Nothing is stored by it,
    // since commit returns early while is_auto is set.
    if (changed && state.buffer.bytes[0] == '\0') set_text(state.buffer, SIZE_AFTER_AUTOMATIC);
    if (args.popup.data.is_auto) {
        build_automatic_label(field_width, args.scale);
        return;
    }
    // The text from opening serves as the hint shown in an empty field. Enter only clears is_open;
    // build_content sees that later in the same frame and commits.
    if (igInputTextEx(FIELD_LABEL, opened.text.c_str(), state.buffer.data(), BUFFER_SIZE, {field_width, 0.0f},
                      ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_EnterReturnsTrue)) {
        args.popup.is_open = false;
    }
}

// The size in the field, when it is to be stored: not while Automatic is on, not for an empty field, and
// not for the size at opening unless the toggle left the automatic size stored meanwhile.
void commit(ModelContext& model_ctx, PresenterContext& presenter_ctx, const StaticValueData& data,
            const StaticValueData& opened) {
    if (data.is_auto) return;
    const std::string typed(strip(text_of(state.buffer)));
    // Example: the editor opens with "8", the toggle is clicked on and off again, and Ok is
    // pressed with "8" still in the field. The text equals opened.text, but the schematic now
    // holds the automatic size, so was_toggled lets the 8 be stored. Without a click the same text
    // returns here and no rebuild is requested.
    if (typed.empty() || (typed == opened.text && !state.was_toggled)) return;
    save_static_value(model_ctx.schematic, opened.value_ref, typed_bit_size(typed));
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
}

void build_content(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<StaticValueData>& args) {
    // A copy, because the toggle changes args.popup.data during this build. commit needs both:
    // is_auto as it is after the click, and the text and reference as they were before it.
    const StaticValueData opened = args.popup.data;
    const float s = static_cast<float>(args.scale);
    build_title(translate(TEXT_TITLE), args.scale);
    const float automatic_width = text_size(font_regular, 0.8, args.scale, translate(TEXT_AUTOMATIC)).x;
    // Wide enough for the translated "Automatic" with its padding, so the row keeps its width when
    // the toggle swaps label and field. At scale 1 a label needing 230 gives 230, one needing 150
    // gives the minimum of 200.
    const float field_width = std::max(2.0f * FIELD_PADDING * s + automatic_width, MIN_FIELD_WIDTH * s);
    bool changed = false;
    const Component& component = get_component(model_ctx.schematic, opened.value_ref.component_index);
    if (has_automatic_toggle(component)) {
        changed = build_automatic_toggle(model_ctx, presenter_ctx, args);
        igSameLine(0.0f, -1.0f);
    }
    build_value(args, opened, field_width, changed);
    if (build_ok_button(args.scale)) args.popup.is_open = false;
    // Has to follow both the field and the button, as either may have cleared is_open in this
    // frame.
    if (!args.popup.is_open) commit(model_ctx, presenter_ctx, args.popup.data, opened);
}

}  // namespace

// The buffer and was_toggled are reset on every call, even when the popup is already open.
// Otherwise a toggle from an earlier opening would make commit store an unchanged size.
void on_open(PresenterContext&, PopupArgs<StaticValueData>& args) {
    if (!igIsPopupOpen_Str(POPUP_ID, 0)) {
        igOpenPopup_Str(POPUP_ID, 0);
        state.has_just_opened = true;
    }
    copy_to_buffer(args.popup.data.text, state.buffer.bytes);
    state.was_toggled = false;
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<StaticValueData>& args) {
    // Runs on the early return as well, and after the modal is built otherwise, so a request for
    // the keyboard lasts one build and does not pull the focus back in every frame.
    ScopeExit clear_just_opened{[] { state.has_just_opened = false; }};
    // The component went away while the editor was open: nothing to write to.
    if (!is_component(model_ctx.schematic, args.popup.data.value_ref.component_index)) {
        args.popup.is_open = false;
        return;
    }
    build_modal(args, POPUP_ID, [&] { build_content(model_ctx, presenter_ctx, args); });
}

// Nothing to release: the state outlives the popup and the next on_open resets it.
void on_close(PresenterContext&) {}

}  // namespace korvella::static_value_editor
