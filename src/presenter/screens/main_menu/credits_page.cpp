/*
 * Builds the credits as a rounded panel under the logo, with a fixed title and the credits text in
 * a nested child below it. The text is the translated body with the constant name lists filled in,
 * turned into markup on each build. The two child windows and the pushed styles have to be closed
 * in reverse order.
 */
#include "presenter/screens/main_menu/credits_page.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/services.hpp"

namespace korvella {

namespace {

constexpr float LOGO_HEADER_Y = 15.0f;  // not scaled
// Shares of the display size: starting at 0.25 with a height of 0.71, the panel ends at 0.96 of
// the display's height.
constexpr ImVec2 CREDITS_PANEL_FRACTION{0.3f, 0.71f};
constexpr float PANEL_TOP = 0.25f;

// The shipped language files translate the menus, the options and these credits; the rest waits.
const char* const TRANSLATORS = " German, French and Polish menus and credits: the Korvella makers";
const char* const BETA_TESTERS = " None yet";
const char* const FONT_WORK =
    " DejaVu Sans and DejaVu Sans Mono: the DejaVu fonts team, after Bitstream Vera (Bitstream Vera licence)\n"
    " Droid Sans Fallback: the Android Open Source Project (Apache License 2.0)\n"
    " Font Awesome 4.7: Dave Gandy (SIL Open Font License 1.1)";
const char* const SOUNDTRACK = " Generated at build time by Korvella's own music and sound tools";

}  // namespace

std::vector<std::pair<std::string, std::string>> credits_placeholders() {
    return {{"translators", TRANSLATORS},
            {"beta_testers", BETA_TESTERS},
            {"font_work", FONT_WORK},
            {"soundtrack", SOUNDTRACK}};
}

std::string credits_text() {
    std::vector<Placeholder> placeholders{};
    for (auto& [name, value] : credits_placeholders()) placeholders.push_back({name, value});
    // The indentation is removed before the placeholders are filled in, so the leading spaces and
    // line breaks inside the values play no part in it.
    return translate(TEXT_CREDITS_BODY.id, remove_common_indentation(TEXT_CREDITS_BODY.default_text), placeholders);
}

void build_credits_page(PresenterContext& presenter_ctx, Vector2 display, double scale) {
    const float s = static_cast<float>(scale);
    build_logo_header(display, scale);
    const ImVec2 panel = ImVec2{display.x, display.y} * CREDITS_PANEL_FRACTION;
    igSetCursorPos({(display.x - panel.x) * 0.5f, PANEL_TOP * display.y});
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, PAGE_COLOR);
    igBeginChild("Credits", panel, ImGuiChildFlags_AlwaysUseWindowPadding, 0);
    // Built first because it works out the panel's right edge from the untouched cursor; the title
    // then sets its own position.
    build_close_button(presenter_ctx, scale);

    igPushFont(font_regular);
    push_font_scale(2.0, scale);
    igSetCursorPos(ImVec2{10.0f, 10.0f} * s);
    igTextUnformatted(translate(TEXT_CREDITS_TITLE).c_str());
    igPopFontScale();
    igPopFont();

    // The cursor is now below the title, so this height is what remains of the panel.
    igBeginChild(
        "##Note", {panel.x, panel.y - igGetCursorPosY()},
        ImGuiChildFlags_AlwaysUseWindowPadding | ImGuiChildFlags_AutoResizeY | ImGuiChildFlags_AlwaysAutoResize,
        ImGuiWindowFlags_NoBackground);
    MarkupStyle style{};
    style.margin = ImVec2{10.0f, 10.0f} * s;
    build_markup(to_markup_text(credits_text()), scale, style, igGetWindowWidth());
    igEndChild();

    // The outer child ends before its colour and its two style variables are popped, matching the
    // order in which they were pushed.
    igEndChild();
    igPopStyleColor();
    igPopStyleVar(2);
}

void build_logo_header(Vector2 display, double scale) {
    const std::optional<MenuImage> header = menu_image("common/logo_header.png", scale);
    // A missing logo leaves the page usable: the panel has its own absolute position and does not
    // move up.
    if (!header) return;
    igSetCursorPos({(display.x - header->size.x) / 2.0f, LOGO_HEADER_Y});
    draw_menu_image(*header);
}

}  // namespace korvella
