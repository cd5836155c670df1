#include "board_screen_standin.hpp"

#include <algorithm>

#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "model/core/translations.hpp"
#include "presenter/board_ui/component_menu/component_menu.hpp"
#include "presenter/board_ui/menu_bar_campaign.hpp"
#include "presenter/renderer/shader/ubo_view_model.hpp"
#include "presenter/user_input/board_io/common.hpp"

namespace korvella {

namespace {

constexpr float REFERENCE_HEIGHT = 1080.0f;
constexpr float MENU_MARGIN = 8.0f;

constexpr int32_t PANEL_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                                ImGuiWindowFlags_NoScrollWithMouse;
// The board window takes no mouse input itself: a press on the bare board belongs to the board, a press on a
// tile (a child window) to the GUI.
constexpr int32_t BOARD_WINDOW_FLAGS = PANEL_FLAGS | ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoBringToFrontOnFocus;
constexpr int32_t BUTTON_WINDOW_FLAGS = PANEL_FLAGS | ImGuiWindowFlags_AlwaysAutoResize;

}  // namespace

uint16_t board_gui_flags(bool gui_wants_mouse, bool gui_wants_keyboard) {
    return static_cast<uint16_t>((gui_wants_keyboard ? 0 : BOARD_FOCUSED) | (gui_wants_mouse ? 0 : BOARD_HOVERED));
}

void build_back_button(PresenterContext& presenter_ctx) {
    igSetNextWindowPos({MENU_MARGIN, MENU_MARGIN});
    if (igBegin("Board menu", nullptr, BUTTON_WINDOW_FLAGS) &&
        igButton(translate(menu_bar_campaign::TEXT_MAIN_MENU).c_str())) {
        change_scene(presenter_ctx, Scene::SceneMainMenu);
    }
    igEnd();
}

uint16_t build_board_ui(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    const ImVec2 display = igGetIO().DisplaySize;
    const Vector2 screen{display.x, display.y};
    const double scale = std::max(0.5, static_cast<double>(display.y) / REFERENCE_HEIGHT);
    presenter_ctx.window_size = screen;
    presenter_ctx.ui_scale = scale;
    igSetNextWindowPos({0.0f, 0.0f});
    igSetNextWindowSize(display);
    if (igBegin("Board", nullptr, BOARD_WINDOW_FLAGS)) {
        // The picker lays its tiles out leftwards and downwards from the window's top right corner.
        component_picker::build(model_ctx, presenter_ctx, {display.x - MENU_MARGIN, MENU_MARGIN}, screen, scale,
                                ubo_view_model());
    }
    igEnd();
    build_back_button(presenter_ctx);
    // The GUI wants the mouse over its windows and while a press that began on one is held.
    const GuiIo io = igGetIO();
    return board_gui_flags(io.WantCaptureMouse, io.WantCaptureKeyboard);
}

}  // namespace korvella
