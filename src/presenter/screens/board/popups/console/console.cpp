/*
 * Hosts the console drawn by build_console in a bare window and keeps that window's size between
 * frames. build places the window, hides its resize grip, hands build_console the size stored in
 * the popup's data and then stores the size the window has now. has_just_opened is raised by
 * on_open and lowered when build ends. To decide on the closing sound, build compares is_open
 * before and after the console ran.
 */
#include "presenter/screens/board/popups/console/console.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/scope_exit.hpp"
#include "presenter/screens/console/console.hpp"
#include "presenter/services/sound/audio.hpp"

namespace korvella::console_popup {

namespace {

constexpr int32_t CONSOLE_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar |
                                         ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse |
                                         ImGuiWindowFlags_NoBackground;

// Placed and sized when it comes into view, and again in the first frame with a new screen size.
void place_console_window(const PresenterContext& presenter_ctx, ImVec2 screen) {
    const bool resized = screen != ImVec2{presenter_ctx.window_size.x, presenter_ctx.window_size.y};
    const int32_t cond = resized ? ImGuiCond_Always : ImGuiCond_Appearing;
    igSetNextWindowPos({screen.x / 2.0f, 0.0f}, cond, {0.0f, 0.0f});
    // A 1920x1080 screen gives a window of 960x540 at (960, 0).
    igSetNextWindowSize({screen.x / 2.0f, screen.y / 2.0f}, cond);
}

}  // namespace

void on_open(PresenterContext&, PopupArgs<Vector2>&) { state.has_just_opened = true; }

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<Vector2>& args) {
    const ImVec2 screen = args.screen_size;
    place_console_window(presenter_ctx, screen);
    // The resize grip is hidden; the window still resizes at its edges.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    // On a 1920x1080 screen this stops a resize at 576x324.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowMinSize, screen * 0.3f);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGrip, igColor(0x00000000));
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripHovered, igColor(0x00000000));
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripActive, igColor(0x00000000));
    // Declared before end_window, so it runs after igEnd and the styles last for the whole window.
    // As a guard it also lowers has_just_opened when build_console throws.
    ScopeExit pop_style{[] {
        igPopStyleColor(3);
        igPopStyleVar(2);
        state.has_just_opened = false;
    }};
    const bool was_open = args.popup.is_open;
    {
        // igEnd is due whatever igBegin returns, so the guard stands outside the condition.
        ScopeExit end_window{[] { igEnd(); }};
        if (igBegin(WINDOW_ID, nullptr, CONSOLE_WINDOW_FLAGS)) {
            build_console(model_ctx, presenter_ctx, args.popup.is_open, state.has_just_opened, args.popup.data,
                          {screen.x, screen.y}, args.scale);
            const ImVec2 size = igGetWindowSize();
            args.popup.data = {size.x, size.y};
        }
    }
    if (was_open && !args.popup.is_open) play_sound(snd_button);
}

void on_close(PresenterContext&) {}

}  // namespace korvella::console_popup
