/*
 * Draws the manual popup for one frame: the window is placed and styled, then the entry browser is
 * drawn, and beside it the text of the entry held in the popup's ManualPage. The browser must run
 * first, because its width positions the text and its changed flag resets the text's scroll. A
 * clicked link comes back as a string and is opened only after both panes have read the page. The
 * title bar is built last and can close the popup.
 */
#include "presenter/screens/board/popups/manual/manual.hpp"

#include <string>

#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/flows/manual/manual_pages.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/manual/entry_browser.hpp"
#include "presenter/screens/board/popups/manual/entry_description.hpp"
#include "presenter/services/sound/audio.hpp"

namespace korvella::manual {

namespace {

// Both counts must equal the pushes in push_manual_style, since pop_manual_style pops by number; a
// push added there without raising its count leaves Dear ImGui's stack unbalanced.
constexpr int MANUAL_STYLE_VARS = 7;
constexpr int MANUAL_STYLE_COLORS = 5;

void push_manual_style(ImVec2 screen_size, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowMinSize, screen_size * 0.3f);
    igPushStyleColor_Vec4(ImGuiCol_WindowBg, COLOR_POPUP_BG);
    igPushStyleVar_Float(ImGuiStyleVar_WindowBorderSize, 1.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_ScrollbarRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_TabRounding, 10.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGrip, igColor(0x00000000));
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripHovered, igColor(0x00000000));
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripActive, igColor(0x00000000));
    igPushFont(font_bold);
}

void pop_manual_style() {
    igPopFont();
    igPopStyleColor(MANUAL_STYLE_COLORS);
    igPopStyleVar(MANUAL_STYLE_VARS);
}

void place_manual_window(const PresenterContext& presenter_ctx, ImVec2 screen_size) {
    // A changed screen size forces the placement even while the window is open; otherwise it
    // applies only when the window appears, so the user's own move or resize survives. On a 1920 x
    // 1080 screen the window becomes 1536 x 864, centred on (960, 540).
    const bool resized = screen_size != ImVec2{presenter_ctx.window_size.x, presenter_ctx.window_size.y};
    const int32_t cond = resized ? ImGuiCond_Always : ImGuiCond_Appearing;
    igSetNextWindowPos(screen_size * 0.5f, cond, {0.5f, 0.5f});
    igSetNextWindowSize(screen_size * 0.8f, cond);
    igSetNextWindowScroll({0.0f, 0.0f});
}

void build_panes(Popup<ManualPage>& popup, double scale) {
    ManualPage& page = popup.data;
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * static_cast<float>(scale));
    auto pop_vars = popping_style_vars(1);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, COLOR_POPUP_BG);
    auto pop_colors = popping_style_colors(1);
    const entry_browser::BrowserFrame browser = entry_browser::build(page, scale);
    page.browser_width = browser.width;
    // The page keeps the width unscaled, so it is multiplied here: 300 at scale 1.5 starts the
    // text at x = 450.
    igSetCursorPos({static_cast<float>(page.browser_width * scale), 0.0f});
    const std::string link = entry_description::build(page.title, page.content,
                                                      get_manual_entry_path(page.entry.value), browser.changed, scale);
    if (!link.empty()) open(popup, init_popup_manual(link));
}

}  // namespace

void on_open(PresenterContext&, PopupArgs<ManualPage>& args) { entry_browser::on_open(args.popup.data); }

void build(ModelContext&, PresenterContext& presenter_ctx, PopupArgs<ManualPage>& args) {
    place_manual_window(presenter_ctx, args.screen_size);
    push_manual_style(args.screen_size, args.scale);
    ScopeExit pop_style{[] { pop_manual_style(); }};
    // Taken before the title bar can clear the flag, so the sound plays only in the frame that
    // closes the popup.
    const bool was_open = args.popup.is_open;
    {
        igBegin("##Manual", nullptr,
                ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse);
        ScopeExit end_window{[] { igEnd(); }};
        // NoScrollbar hides the bars but still lets the mouse wheel scroll the window, so both
        // offsets are put back to zero before the panes are drawn.
        igSetScrollX_Float(0.0f);
        igSetScrollY_Float(0.0f);
        build_panes(args.popup, args.scale);
        build_title_bar(args.scale, args.popup.is_open);
    }
    if (was_open && !args.popup.is_open) play_sound(snd_button);
}

void on_close(PresenterContext&) {}

}  // namespace korvella::manual
