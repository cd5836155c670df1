/*
 * Draws the window anew each frame from the component index in the popup's data: build finds the
 * memory, closes the popup if there is none, and otherwise wraps build_editor and the title bar in
 * one styled window. The guards make the order matter, since style is pushed before the window
 * begins and popped after it ends. An edit travels from the widget through state.send_command,
 * without passing through the popup.
 */
#include "presenter/screens/board/popups/hex_editor.hpp"

#include "model/board/memory_manager.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::hex_editor {

namespace {

// ImGui's own title bar is off because build_title_bar draws one. Moving stays allowed; resizing
// does not, as build sets the size in each frame.
constexpr int32_t WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;

// The kinds for which the window may stay open; build closes it for the others.
bool is_hex_edited(InitialDataKind kind) { return kind == ini_hex_editor || kind == ini_persistent; }

// Pushes 5 variables, 10 colours and a font. pop_window_style repeats these counts by hand, so the
// two must change together.
void push_window_style(float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{10.0f, 10.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowBorderSize, 1.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowTitleAlign, {0.5f, 0.5f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    const ImVec4 transparent = igColor(0x00000000);
    igPushStyleColor_Vec4(ImGuiCol_WindowBg, COLOR_POPUP_BG);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushStyleColor_Vec4(ImGuiCol_TitleBg, igColor(TITLE_COLOR));
    igPushStyleColor_Vec4(ImGuiCol_TitleBgActive, igColor(TITLE_COLOR));
    igPushStyleColor_Vec4(ImGuiCol_Button, transparent);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, igColor(BUTTON_HOVERED_COLOR));
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, igColor(BUTTON_HOVERED_COLOR) * 1.2f);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGrip, transparent);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripHovered, transparent);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripActive, transparent);
    igPushFont(font_bold);
}

void pop_window_style() {
    igPopFont();
    igPopStyleColor(10);
    igPopStyleVar(5);
}

// The widget in its bordered child, below the title bar. A change is sent in the frame the widget reports
// it, so that an edit made just before an outside close still restarts the simulation.
void build_editor(const Component& memory, bool read_only, float s) {
    igSetCursorPosY(igGetCursorPosY() + (TITLE_BAR_HEIGHT + TITLE_MARGIN) * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(0x00000000));
    auto pop_vars = popping_style_vars(1);
    auto pop_colors = popping_style_colors(1);
    // Taken after the cursor has moved below the title bar, so the height is what remains there.
    const ImVec2 avail = igGetContentRegionAvail();
    igBeginChild_Str(EDITOR_ID, {igGetWindowWidth() - 2.0f * TITLE_MARGIN * s, avail.y},
                     ImGuiChildFlags_AlwaysUseWindowPadding, ImGuiWindowFlags_None);
    ScopeExit end_child{[] { igEndChild(); }};
    // These apply inside the child only; their guards are declared after end_child and so pop
    // before the child ends.
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 5.0f * s});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {5.0f * s, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarRounding, 0.0f);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_TEXT_DISABLED);
    auto pop_child_vars = popping_style_vars(4);
    auto pop_child_colors = popping_style_colors(1);
    // Set before the widget is drawn, in each frame, as the next memory shown may differ.
    widget::igHexEditorSetReadOnly(read_only);
    const auto [first, second] = get_hex_editor_address_range(memory.buffer);
    igHexEditor(WIDGET_ID, {static_cast<uint64_t>(first), static_cast<uint64_t>(second)}, {0.0f, 0.0f}, s);
    if (widget::igHexEditorIsTextChanged()) state.send_command(SimCommand::mode_reset);
}

}  // namespace

void on_open(PresenterContext&, PopupArgs<int64_t>&) {}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<int64_t>& args) {
    state.component_id = args.popup.data;
    const Component* memory = find_shown_memory(model_ctx, state.component_id);
    // No window has begun yet, so returning here leaves nothing to end or pop.
    if (memory == nullptr) {
        args.popup.is_open = false;
        play_sound(snd_button);
        return;
    }
    const bool read_only = !dev_mode && is_immutable_data(*memory);
    const InitialDataKind kind = get_init_data(*memory);
    const float s = static_cast<float>(args.scale);

    place_centred_window(presenter_ctx, args.screen_size);
    igSetNextWindowSize({WINDOW_WIDTH * s, WINDOW_HEIGHT_SHARE * args.screen_size.y}, ImGuiCond_Always);
    // A negative value leaves that axis alone: the horizontal scroll is held at 0, the vertical
    // one is kept.
    igSetNextWindowScroll({0.0f, -1.0f});
    push_window_style(s);
    // Declared before end_window, so it runs after igEnd.
    ScopeExit pop_style{[] { pop_window_style(); }};
    igBegin(WINDOW_ID, nullptr, WINDOW_FLAGS);
    ScopeExit end_window{[] { igEnd(); }};
    igSetScrollX_Float(0.0f);
    build_editor(*memory, read_only, s);
    // The close button plays its own sound.
    build_title_bar(args, [&] { args.popup.is_open = false; });
    igEndChild();
    args.popup.is_focused = widget::igHexEditorIsActive();
    // A memory whose kind has changed is still drawn in this frame, then closed. The is_open test
    // avoids a second sound when the close button was used in the same frame.
    if (args.popup.is_open && !is_hex_edited(kind)) {
        args.popup.is_open = false;
        play_sound(snd_button);
    }
}

// Nothing is left to send: changes went out in the frame they were reported.
void on_close(PresenterContext&) {}

}  // namespace korvella::hex_editor
