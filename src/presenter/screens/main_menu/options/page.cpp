/*
 * Lays out the options panel and its tab bar, and passes the open tab's body on to the general or
 * control builder. initialize_variables loads the values of both tabs and has to run before they
 * are drawn. build_options_page then opens the panel each frame and calls build_tabs inside it.
 * options_page carries the open tab and any request to switch from one frame to the next.
 */
#include "presenter/screens/main_menu/options/page.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/options/control_tab.hpp"
#include "presenter/screens/main_menu/options/general_tab.hpp"
#include "presenter/screens/main_menu/services.hpp"

namespace korvella {

namespace {

constexpr ImVec2 OPTIONS_PANEL_FRACTION{0.6f, 0.9f};
constexpr int32_t TAB_ITEM_SET_SELECTED = 1 << 1;  // tab-item flags have the library's numbers

// The index follows OPTIONS_TAB_LABELS, and any index but 0 gets the control tab, so a third label
// would need its own branch.
void build_tab_body(PresenterContext& presenter_ctx, size_t tab, Vector2 display, double scale) {
    if (tab == 0) {
        build_general_options(presenter_ctx, display, scale);
    } else {
        build_control_options(presenter_ctx, display, scale);
    }
}

}  // namespace

void initialize_variables(const std::string& save_folder) {
    initialize_general_options(save_folder);
    initialize_control_options();
}

void build_options_page(PresenterContext& presenter_ctx, Vector2 display, double scale) {
    const ImVec2 screen{display.x, display.y};
    // A 1920 x 1080 screen gives a panel of 1152 x 972, placed at (384, 54).
    const ImVec2 panel = screen * OPTIONS_PANEL_FRACTION;
    igSetCursorPos((screen - panel) / 2.0f);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * static_cast<float>(scale));
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, PAGE_COLOR);
    if (igBeginChild("Options", panel, ImGuiChildFlags_AlwaysUseWindowPadding, 0)) {
        build_tabs(presenter_ctx, display, scale);
    }
    // ImGui wants igEndChild whatever igBeginChild returned, unlike the tab calls in build_tabs.
    igEndChild();
    igPopStyleColor();
    igPopStyleVar(2);
}

void build_tabs(PresenterContext& presenter_ctx, Vector2 display, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {10.0f * s, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {15.0f * s, 30.0f * s});
    igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, 0.0f);
    igPushStyleColor_Vec4(ImGuiCol_Tab, COLOR_TAB_UNSELECTED);
    igPushStyleColor_Vec4(ImGuiCol_TabSelected, COLOR_TAB_SELECTED);
    igPushStyleColor_Vec4(ImGuiCol_TabHovered, COLOR_TAB_HOVERED);
    push_font_scale(1.5, scale);
    if (igBeginTabBar("Options##Tabs", 0)) {
        for (size_t tab = 0; tab < OPTIONS_TAB_LABELS.size(); ++tab) {
            // Read before the next lines overwrite it: the sound plays only when a tab goes from
            // closed to open, so General, marked open from the start, is silent at first.
            const bool was_closed = !options_page.is_open[tab];
            const int32_t flags = options_page.select_tab == tab ? TAB_ITEM_SET_SELECTED : 0;
            options_page.is_open[tab] = igBeginTabItem(translate(OPTIONS_TAB_LABELS[tab]).c_str(), nullptr, flags);
            if (!options_page.is_open[tab]) continue;
            if (was_closed) main_menu_services().play_sound(snd_button);
            build_tab_body(presenter_ctx, tab, display, scale);
            igEndTabItem();
        }
        igEndTabBar();
        // Cleared after the loop so that one request acts once; if the bar is not drawn, the
        // request waits.
        options_page.select_tab.reset();
    }
    igSameLine();
    build_close_button(presenter_ctx, scale);
    igPopFontScale();
    igPopStyleColor(3);
    igPopStyleVar(3);
}

}  // namespace korvella
