/*
 * Lays out the board's GUI for one frame and reports whether the board has the focus and the
 * mouse. build_board_ui hands two callbacks to build_scene_root: the first fills the full-screen
 * root window, the second draws the dark overlay once the popups are built. Sizes follow one scale
 * taken from the display. The bottom panel's height is carried from one frame to the next in
 * board_ui::bottom_panel_height.
 */
#include "presenter/screens/board/board_ui.hpp"

#include <algorithm>

#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/flows/levels/hub_preview.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/converters.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/screens/board/bottom_panel/bottom_panel.hpp"
#include "presenter/screens/board/component_picker/component_menu.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"
#include "presenter/screens/board/cycle_info.hpp"
#include "presenter/screens/board/dark_overlay.hpp"
#include "presenter/screens/board/function_icons.hpp"
#include "presenter/screens/board/hint_box/hint_ui.hpp"
#include "presenter/screens/board/io_state_view.hpp"
#include "presenter/screens/board/menu_bar.hpp"
#include "presenter/screens/board/popups/popup.hpp"
#include "presenter/screens/board/racer_question.hpp"

namespace korvella {

namespace {

// NoTitleBar, NoResize, NoMove, NoScrollbar, NoScrollWithMouse, NoCollapse, NoBackground, NoBringToFrontOnFocus:
// the board canvas shows through, and the root never comes in front of the panels.
constexpr int32_t ROOT_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                      ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse |
                                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus;
constexpr uint32_t SAVE_BUTTON = 0x5B8F2BFF;
constexpr uint32_t SAVE_BUTTON_HOVERED = 0x85B955FF;

// Ends 10·s before the right edge of the screen, in the toolbar's row.
void build_save_button(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 position, float s) {
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{10.0f, 10.0f} * s);
    igPushStyleColor_Vec4(ImGuiCol_Button, igColor(SAVE_BUTTON));
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, igColor(SAVE_BUTTON_HOVERED));
    // The pressed button goes back to its resting colour, so a press shows against the hovered
    // colour.
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, igColor(SAVE_BUTTON));
    // The font is pushed before the label is measured, so the width matches the text as drawn.
    push_menu_font(mf_regular, 1.2, s);
    const std::string label = translate(TEXT_SAVE_THIS_SCHEMATIC);
    const float width = igCalcTextSize(label.c_str(), nullptr, false, -1.0f).x;
    // Three steps of 10·s are the padding on both sides and the gap to the edge. At s = 1, with
    // position.x 1920 and a text width of 200, the button starts at 1690, is 220 wide and ends at
    // 1910.
    igSetCursorPos({position.x - 3.0f * (10.0f * s) - width, position.y});
    // "##" keeps a label from the language file from changing the button's id.
    const std::string id = label + "##SaveThisSchematic";
    if (igButton(id.c_str())) save_hub_schematic(model_ctx, presenter_ctx);
    // These counts must match the two style variables and three colours pushed above, or the
    // styles leak into whatever is built next.
    igPopStyleVar(2);
    igPopStyleColor(3);
    pop_menu_font();
}

// Everything inside the root window; the frame's item-active state is read before it ends.
void build_root_contents(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera,
                         Vector2 display, double scale) {
    const float s = static_cast<float>(scale);
    menu_bar::build_menu_bar(model_ctx, presenter_ctx, camera, display, scale);
    Vector2 position = cycle_info::build_cycle_info(presenter_ctx, display, scale);
    const Level& level = get_campaign_level(loaded_level);
    if (!level.no_state_ui) {
        // The bottom panel is built further down, so this takes its height from the previous
        // build. With a window 1080 high, the cursor at 100, a panel of 200 and scale 1, 770 is
        // left.
        const double room = igGetWindowHeight() - igGetCursorPosY() - board_ui::bottom_panel_height - 10.0 * scale;
        io_state_view::build_io_state_view(model_ctx, presenter_ctx, camera, room, display, scale);
    }
    function_icons::build_function_icons(model_ctx, presenter_ctx, camera, position, display, scale);
    hint_ui::build(presenter_ctx, ImVec2{position.x, position.y}, scale);
    // The icons and the hint use the position that the cycle info returned; what follows is placed
    // from the right edge, in the same row.
    position.x = display.x;
    // The save button takes the picker's place only in a hub preview with no level to return to.
    if (!is_hub_preview(level.kind) || is_level_return_stack_available()) {
        component_picker::build(model_ctx, presenter_ctx, position, display, scale, camera);
    } else {
        build_save_button(model_ctx, presenter_ctx, position, s);
    }
    board_ui::bottom_panel_height =
        build_bottom_panel(model_ctx, presenter_ctx, camera, ImVec2{display.x, display.y}, scale);
    // Looked up after the panel is built, so a change of kind made during that build counts in
    // this frame.
    BottomPanelLevel& panel = presenter_ctx.board.bottom_panel_level;
    if (panel.kind == BottomPanelLevelKind::RacerQuestion) {
        racer_question::build(model_ctx, presenter_ctx, panel.racer_question, display, scale);
    }
}

}  // namespace

// The smaller ratio wins, so a layout made for DESIGN_RESOLUTION fits both ways. A display twice
// as wide but no higher still gives 1.
double board_ui_scale(ImVec2 display_size) {
    const ImVec2 ratio = display_size / DESIGN_RESOLUTION;
    return std::min(ratio.x, ratio.y);
}

// Runs one GUI frame in a fixed order: the root window with contents, then the popups, then
// after_popups if one is given. contents is called without a test, so it must hold a function.
// Both callbacks get the display size and scale of this frame.
BoardUiFocus build_scene_root(ModelContext& model_ctx, PresenterContext& presenter_ctx, const SceneContents& contents,
                              const SceneContents& after_popups) {
    const ImVec2 display_size = igGetIO().DisplaySize;
    const Vector2 display = to_vec2(display_size);
    const double scale = board_ui_scale(display_size);
    const float s = static_cast<float>(scale);
    const GuiViewport viewport = igGetMainViewport();
    // Position and size apply to the next window begun, so they have to be set before igBegin;
    // ImGuiCond_Always makes the root follow the viewport every frame.
    igSetNextWindowPos(viewport.Pos, ImGuiCond_Always, {0.0f, 0.0f});
    igSetNextWindowSize(viewport.Size, ImGuiCond_Always);
    igPushFont(font_regular);
    // These three style variables and the font stay pushed until after_popups has run, so they
    // also apply to popups and overlay where those set nothing else.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_WindowBorderSize, 0.0f);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 0.0f);
    igBegin("Main menu", nullptr, ROOT_WINDOW_FLAGS);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 10.0f * s});
    contents(display, scale);
    // Only the item spacing ends here, so the popups do not inherit it.
    igPopStyleVar();
    // A press on the bare board makes the root's background active; that is the board's, not the GUI's.
    const bool item_active = igIsAnyItemActive() && !igIsWindowBgActive();
    // While a GUI item holds the press (a menu tile being dragged), the board under the mouse is not the player's
    // target.
    const bool board_hovered = igIsWindowHovered(0) && !item_active;
    igEnd();
    // Built after igEnd, so the popups are not part of the root window's contents.
    const bool popup_focused =
        build_popups(model_ctx, presenter_ctx, presenter_ctx.board.popups, display_size, scale);
    // item_active was read before the popups were built, so their own focus has to be added here.
    const bool gui_has_focus = popup_focused || item_active;
    if (after_popups) after_popups(display, scale);
    igPopFont();
    igPopStyleVar(3);

    hint_ui::take_next_hover_text(presenter_ctx);
    // Stored last, after the callbacks and popups have run; those take the size and scale as
    // arguments instead.
    presenter_ctx.window_size = display;
    presenter_ctx.ui_scale = scale;
    return {.board_focused = !gui_has_focus, .board_hovered = board_hovered};
}

// The callbacks capture by reference, which holds because build_scene_root runs them before it
// returns. The overlay goes in as after_popups and is therefore built after the popups.
BoardUiFocus build_board_ui(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera) {
    return build_scene_root(
        model_ctx, presenter_ctx,
        [&](Vector2 display, double scale) { build_root_contents(model_ctx, presenter_ctx, camera, display, scale); },
        [&](Vector2 display, double scale) {
            dark_overlay::build(presenter_ctx.board.dark_overlay_fade, presenter_ctx.now, ImVec2{display.x, display.y},
                                scale);
        });
}

// Packs the two answers as separate bits: a hovered board without the focus gives BOARD_HOVERED
// alone, and neither gives 0.
uint16_t to_gui_flags(const BoardUiFocus& focus) {
    return static_cast<uint16_t>((focus.board_focused ? BOARD_FOCUSED : 0) | (focus.board_hovered ? BOARD_HOVERED : 0));
}

}  // namespace korvella
