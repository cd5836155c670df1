/*
 * Draws the main menu as one window that covers the viewport, with the current page and then the
 * footnote inside it. The display size is read once per frame, and the UI scale derived from it is
 * handed to whichever page is shown. The size kept from the last frame serves to notice a resize,
 * so it is replaced only at the end.
 */
#include "presenter/screens/main_menu/main_menu_ui.hpp"

#include <algorithm>
#include <charconv>

#include "model/core/globals.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/credits_page.hpp"
#include "presenter/screens/main_menu/home_page.hpp"
#include "presenter/screens/main_menu/hub/page.hpp"
#include "presenter/screens/main_menu/options/page.hpp"

namespace korvella {

namespace {

constexpr int32_t MAIN_MENU_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                           ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                           ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse;

void build_page(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 display, double scale) {
    switch (presenter_ctx.main_menu_page) {
    case MAIN_MENU_HOME_PAGE: build_main_page(model_ctx, presenter_ctx, display, scale); return;
    case MAIN_MENU_HUB_PAGE: build_hub_page(model_ctx, presenter_ctx, display, scale); return;
    case MAIN_MENU_OPTIONS_PAGE: build_options_page(presenter_ctx, display, scale); return;
    case MAIN_MENU_CREDITS_PAGE: build_credits_page(presenter_ctx, display, scale); return;
    default: return;  // an unknown page shows only the footnote
    }
}

}  // namespace

void initialize_main_menu_ui(const std::string& save_folder) { initialize_variables(save_folder); }

void build_main_menu_ui(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    const ImVec2 size = igGetIO().DisplaySize;
    const Vector2 display{size.x, size.y};
    // window_size still holds the last frame's value here, so a line is written only in a frame
    // where the size differs.
    if (display != presenter_ctx.window_size) write_log_line(resolution_line(display));
    // Power 0 keeps the zoom but clamps it and uploads the view for this window size.
    zoom_camera(ubo_view_model(), 0.0f, display);
    const double scale = main_menu_ui_scale(display);
    const GuiViewport viewport = igGetMainViewport();
    // Set on every frame, so the window follows the viewport when it moves or is resized.
    igSetNextWindowPos(viewport.Pos, ImGuiCond_Always, {0.0f, 0.0f});
    igSetNextWindowSize(viewport.Size, ImGuiCond_Always);
    igPushStyleColor_Vec4(ImGuiCol_WindowBg, COLOR_BACKGROUND);
    igPushFont(font_regular);
    igBegin("Main menu", nullptr, MAIN_MENU_WINDOW_FLAGS);
    build_page(model_ctx, presenter_ctx, display, scale);
    build_footnote(display, scale);
    igEnd();
    igPopStyleColor();
    igPopFont();
    // Stored after the page is built: code that reads these two fields during the build still sees
    // the previous frame's values, while the arguments carry the current ones.
    presenter_ctx.window_size = display;
    presenter_ctx.ui_scale = scale;
}

// The tighter side decides, so a page laid out for the design size fits both ways: 2560 x 1080
// gives min(1.33, 1.0) = 1.0.
double main_menu_ui_scale(Vector2 display) {
    return std::min(static_cast<double>(display.x) / DESIGN_RESOLUTION.x,
                    static_cast<double>(display.y) / DESIGN_RESOLUTION.y);
}

std::string shortest_decimal(float value) {
    char text[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float. It
    // adds no terminator, so the string is cut at end.
    const auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    std::string result(text, error == std::errc{} ? end : text);
    // 1920 becomes "1920.0" and 1280.5 stays as it is. The "e" leaves exponent forms alone, and
    // the "n" does the same for "inf" and "nan".
    if (result.find_first_of(".en") == std::string::npos) result += ".0";
    return result;
}

std::string resolution_line(Vector2 display) {
    return "Resolution:  " + shortest_decimal(display.x) + " x " + shortest_decimal(display.y);
}

}  // namespace korvella
