/*
 * Runs the popup's window for one frame: build places and styles it, draws the file tree on the
 * left, acts on a chosen schematic, then draws the details and the title bar. Both columns work on
 * the same SchematicFileBrowser in the popup's record, so a selection made in the tree reaches the
 * details within the same frame. on_open prepares that state beforehand. Style and window are held
 * by scope guards, so the window ends before its style is popped.
 */
#include "presenter/screens/board/popups/schematic_browser/schematic_browser.hpp"

#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/schematic_browser/file_browser.hpp"
#include "presenter/screens/board/popups/schematic_browser/item_description.hpp"
#include "presenter/screens/board/popups/schematic_browser/services.hpp"

namespace korvella::schematic_browser {

namespace {

// Resizing stays allowed, as no flag forbids it. ImGui's own title bar is off because build draws
// one itself.
constexpr int32_t BROWSER_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar |
                                         ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse;
// Hides the resize grips without switching resizing off.
constexpr ImVec4 INVISIBLE{0.0f, 0.0f, 0.0f, 0.0f};

void push_window_style(ImVec2 display, float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{WINDOW_PADDING, WINDOW_PADDING} * s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    // On a display of 1920 by 1080 the window cannot be made smaller than 768 by 540.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowMinSize,
                        {MIN_DISPLAY_FRACTION.x * display.x, MIN_DISPLAY_FRACTION.y * display.y});
    igPushStyleVar_Float(ImGuiStyleVar_WindowBorderSize, 1.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_GrabRounding, 10.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_WindowBg, COLOR_POPUP_BG);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGrip, INVISIBLE);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripHovered, INVISIBLE);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripActive, INVISIBLE);
    igPushFont(font_bold);
}

// The counts mirror push_window_style: one font, five colours, seven variables. Both functions
// have to change together.
void pop_window_style() {
    igPopFont();
    igPopStyleColor(5);
    igPopStyleVar(7);
}

}  // namespace

void on_open(ModelContext&, PresenterContext&, PopupArgs<SchematicBrowserData>& args) {
    file_browser_on_open(args.popup.data.file_browser);
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<SchematicBrowserData>& args) {
    const ImVec2 display = args.screen_size;
    const auto s = static_cast<float>(args.scale);
    // Placed and sized at opening, and again once the display changed size; the player may move it meanwhile.
    const bool same_display = presenter_ctx.window_size.x == display.x && presenter_ctx.window_size.y == display.y;
    const int32_t condition = same_display ? ImGuiCond_Appearing : ImGuiCond_Always;
    // Position and size must be set before igBegin to apply to this window. The pivot of one half
    // puts its centre on the display's centre: on 1920 by 1080 it is centred on 960, 540 and
    // measures 1152 by 648.
    igSetNextWindowPos(display * 0.5f, condition, {0.5f, 0.5f});
    igSetNextWindowSize(display * DISPLAY_FRACTION, condition);
    push_window_style(display, s);
    ScopeExit pop_style{[] { pop_window_style(); }};
    // Remembered first, because a load or the title bar can close the popup during this frame.
    const bool was_open = args.popup.is_open;
    {
        igBegin(WINDOW_NAME, nullptr, BROWSER_WINDOW_FLAGS);
        ScopeExit end_window{[] { igEnd(); }};
        // A load gives the board a fresh view: the popup's record stays where it is, emptied and closed.
        SchematicFileBrowser& state = args.popup.data.file_browser;
        const ImVec2 padding = ImVec2{WINDOW_PADDING, WINDOW_PADDING} * s;
        const std::optional<SchematicChange> change =
            build_file_browser(model_ctx, presenter_ctx, state, padding, display, args.scale);
        // Only a chosen schematic needs action here; a confirmed deletion has already been carried
        // out by the file browser.
        if (change && change->kind == ExistedFileChangeKind::SelectLeafNode) {
            schematic_browser_services.load_schematic(model_ctx, presenter_ctx, change->path);
        }
        igSameLine(0.0f, -1.0f);
        // In a window 1152 wide the details start at 691.2 and take the remaining 0.4, the width
        // their child asks for.
        igSetCursorPosX(FILE_BROWSER_WIDTH_FRACTION * igGetWindowWidth());
        build_item_description(model_ctx, presenter_ctx, state, display, args.scale);
        if (build_title_bar_frame(args.scale)) {
            args.popup.is_open = false;
            schematic_browser_services.play_sound(snd_button);
        }
        // Pairs with the child window still open after the title bar call, so it runs whether or
        // not the popup was just closed.
        igEndChild();
        // While the browser has the keyboard or the mouse, Delete and the other board shortcuts are not the
        // board's: they would change the board hidden behind it.
        args.popup.is_focused = igIsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) ||
                                igIsWindowHovered(ImGuiHoveredFlags_ChildWindows);
    }
    if (was_open && !args.popup.is_open) schematic_browser_services.play_sound(snd_button);
}

void on_close(PresenterContext&) {}

}  // namespace korvella::schematic_browser
