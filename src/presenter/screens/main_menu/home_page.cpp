/*
 * Lays out the home page afresh each frame, in window coordinates: logos, then buttons, then the
 * console if its flag is set. The buttons come from the home actions and their clicks go back
 * there. Hover state lives in the presenter context because the sound depends on comparing two
 * frames: the button loop records what is under the pointer, and the step after it plays the sound
 * and resets the record.
 */
#include "presenter/screens/main_menu/home_page.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/home_actions.hpp"
#include "presenter/screens/main_menu/services.hpp"

namespace korvella {

namespace {

constexpr float LOGO_GAP = 20.0f;  // between the two logo pictures; not scaled
constexpr float BUTTON_X = 38.0f;
constexpr float BUTTON_SPACING = 5.0f;
constexpr float COLUMN_BOTTOM = 25.0f;    // the last line's lift above the bottom edge
constexpr float CONSOLE_WIDTH = 1000.0f;  // not scaled
constexpr float CONSOLE_HEIGHT = 600.0f;

ImVec4 button_text_color(bool hovered, bool held) {
    if (hovered && held) return COLOR_TEXT_PRESSED;
    return hovered ? COLOR_TEXT_HOVERED : COLOR_TEXT_NORMAL;
}

// The hover sound plays when the pointer reaches a button it was not on in the last home page frame.
void finish_hover(PresenterContext& presenter_ctx) {
    // A value of 0 means no button. Clearing current here lets the next frame start with none, so
    // leaving the column is noticed even though no button reports it.
    HomeHoverState& hover = presenter_ctx.main_menu_home.hover_state;
    if (hover.current != hover.previous && hover.current != 0) main_menu_services().play_sound(snd_button_over);
    hover.previous = hover.current;
    hover.current = 0;
}

void build_console(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 display, double scale) {
    // The fixed width holds unless it leaves 30 to 75 percent of the window: 1920 wide gives 1000,
    // 1000 wide gives 750, 4000 wide gives 1200.
    const float width = std::clamp(CONSOLE_WIDTH, 0.3f * display.x, 0.75f * display.x);
    const float height = std::clamp(CONSOLE_HEIGHT, 0.3f * display.y, 0.85f * display.y);
    igSetCursorPos({display.x - width, 0.0f});
    bool& open = presenter_ctx.main_menu_flags.main_menu_console_open;
    main_menu_services().build_console(model_ctx, presenter_ctx, open, false, {width, height}, display, scale);
}

}  // namespace

void build_main_page(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 display, double scale) {
    build_logo(display, scale);
    build_main_buttons(model_ctx, presenter_ctx, display, scale);
    if (presenter_ctx.main_menu_flags.main_menu_console_open) build_console(model_ctx, presenter_ctx, display, scale);
}

void build_logo(Vector2 display, double scale) {
    const std::optional<MenuImage> header = menu_image("common/logo_header.png", scale);
    const std::optional<MenuImage> logo = menu_image("common/logo.png", scale);
    // A missing picture counts as zero size. The pair is centred as one block: with heights 100
    // and 200 in a 1000 high window, the header spans 340 to 440 and the logo 460 to 660.
    const ImVec2 h = header ? header->size : ImVec2{};
    const ImVec2 l = logo ? logo->size : ImVec2{};
    if (header) {
        igSetCursorPos({(display.x - h.x) / 2.0f, display.y / 2.0f - h.y / 2.0f - l.y / 2.0f - LOGO_GAP / 2.0f});
        draw_menu_image(*header);
    }
    if (logo) {
        igSetCursorPos({(display.x - l.x) / 2.0f, display.y / 2.0f - l.y / 2.0f + h.y / 2.0f + LOGO_GAP / 2.0f});
        draw_menu_image(*logo);
    }
}

void build_main_buttons(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 display, double scale) {
    const std::vector<HomeButton> buttons = shown_home_buttons();
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, BUTTON_SPACING * s});
    push_font_scale(2.0, scale);
    const float line = igGetTextLineHeightWithSpacing();
    const float n = static_cast<float>(buttons.size());
    // The line height already includes the spacing pushed above, also after the last line, so one
    // spacing is taken off the bottom margin to keep the text 25 units up at scale 1.
    igSetCursorPosY(display.y - (line * n + (COLUMN_BOTTOM * s - BUTTON_SPACING * s)));
    HomeHoverState& hover = presenter_ctx.main_menu_home.hover_state;
    for (size_t i = 0; i < buttons.size(); ++i) {
        igPushID_Int(static_cast<int32_t>(i));
        igSetCursorPosX(BUTTON_X * s);
        const std::string text = translate(HOME_BUTTON_TEXTS[buttons[i]]);
        // The click area comes before the text so that the text can take its colour from this
        // frame's hover and press state.
        const bool clicked = igInvisibleButton("capture", igCalcTextSize(text.c_str()));
        const bool hovered = igIsItemHovered();
        const bool held = igIsItemActive();
        if (clicked) {
            main_menu_services().play_sound(snd_button);
            press_home_button(model_ctx, presenter_ctx, buttons[i]);
        } else if (hovered) {
            // One bit per position in the shown list, not per enum value: the third button gives
            // 4, and the first gives 1, so 0 stays free for none.
            hover.current = static_cast<uint16_t>(1u << i);
        }
        igSameLine();
        igSetCursorPosX(BUTTON_X * s);
        igPushStyleColor_Vec4(ImGuiCol_Text, button_text_color(hovered, held));
        igTextUnformatted(text.c_str());
        igPopStyleColor();
        igPopID();
    }
    finish_hover(presenter_ctx);
    igPopFontScale();
    igPopStyleVar();
}

}  // namespace korvella
