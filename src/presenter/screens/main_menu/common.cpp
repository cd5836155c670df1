/*
 * Gives the menu pages their shared drawing and text helpers, and guards the way from a stored
 * address to the desktop's browser. The footnote is placed from the display's bottom-right corner,
 * and its buttons pass their setting's value through the address check before a program is
 * started. Sizes are written for UI scale 1 and multiplied when used. Font scales go through one
 * function, so that equal relative sizes match across pages, and each push is popped within the
 * function that draws the text.
 */
#include "presenter/screens/main_menu/common.hpp"

#include <algorithm>
#include <cctype>

#include "model/core/globals.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/player/profile_page.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/main_menu/services.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

namespace {

// Has to stay in lower case: is_web_address lowers the letters of the address, not these, before
// comparing.
constexpr std::string_view HTTPS_SCHEME = "https://";
// Each picture is drawn at its size in board units times this, times the UI scale.
constexpr double MENU_IMAGE_SCALE = 12.25;
// U+E823 of the icon font: a cross.
constexpr const char* CLOSE_ICON = "\xEE\xA0\xA3";
constexpr float CLOSE_BUTTON_SIZE = 30.0f;
constexpr float CLOSE_BUTTON_INSET = 7.0f;

ImVec2 scaled(ImVec2 size, double scale) { return size * static_cast<float>(scale); }

// Keeps empty lines, including the one after a final line break: "a\n\nb\n" gives "a", "", "b" and
// "". An empty text gives one empty line, so the result has at least one entry.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines{};
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

std::vector<SocialButton> shown_social_buttons() {
    std::vector<SocialButton> buttons{};
    // The language decides whether QQ is a candidate; the filter below still drops it when its
    // address is empty.
    if (get_progress_string(setting_language) == QQ_LANGUAGE) buttons.push_back(QQ_BUTTON);
    for (const SocialButton& button : FIXED_SOCIAL_BUTTONS) buttons.push_back(button);
    std::erase_if(buttons, [](const SocialButton& button) { return get_progress_string(button.address).empty(); });
    return buttons;
}

void build_footnote(Vector2 display, double scale) {
    build_version_label(display, scale);
    build_social_media_buttons(display, scale);
}

void build_version_label(Vector2 display, double scale) {
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    push_font_scale(1.4, scale);
    const std::string version(PRODUCT_VERSION);
    // Measured after the font scale is pushed; otherwise the size would not match the drawn text
    // and the centring would be off.
    const ImVec2 text = igCalcTextSize(version.c_str());
    const ImVec2 corner{display.x, display.y};
    // Half the area plus half the text, taken from the corner, centres the text in the area. At
    // scale 1 on a 1280 by 720 display, a text of 60 by 20 starts at x = 1280 - 120 = 1160 and y =
    // 720 - 35 - 50 = 635.
    igSetCursorPos(corner - ((scaled(AREA_SIZE, scale) + text) / 2.0f + scaled(VERSION_LABEL_MARGIN, scale)));
    igPushStyleColor_Vec4(ImGuiCol_Text, COLOR_TEXT_NORMAL);
    igTextUnformatted(version.c_str());
    igPopStyleColor();
    igPopFontScale();
    igPopStyleVar();
}

void build_social_media_buttons(Vector2 display, double scale) {
    const std::vector<SocialButton> buttons = shown_social_buttons();
    const float n = static_cast<float>(buttons.size());
    // Counts a spacing after the last icon too. Three buttons take 46 * 3 = 138 units, so with the
    // margin of 15 the row starts 153 from the right edge and its last icon ends 25 from it.
    const ImVec2 row{(ICON_SIZE.x + ITEM_SPACING.x) * n, ICON_SIZE.y};
    igSetCursorPos(ImVec2{display.x, display.y} - scaled(row + SOCIAL_BUTTONS_MARGIN, scale));
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, scaled(ITEM_SPACING, scale));
    const ImVec2 icon = scaled(ICON_SIZE, scale);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The buttons share one label, so the index is what keeps their ImGui ids apart.
        igPushID_Int(static_cast<int32_t>(i));
        const ImVec2 position = igGetCursorPos();
        if (igInvisibleButton("capture##social", icon)) {
            open_web_page(get_progress_string(buttons[i].address), "community page");
        }
        // The picture is drawn over the click area by going back to where that began. The hover
        // test below refers to the last item, so it has to come before the image is submitted.
        igSetCursorPos(position);
        const char* image = igIsItemHovered() ? buttons[i].hovered_image : buttons[i].grey_image;
        const std::optional<Texture> texture = create_texture(image, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_EDGE);
        if (texture) {
            igImage(texture->id, icon, {0, 0}, {1, 1}, WHITE_TINT, NO_BORDER);
        } else {
            // Keeps the place of a picture that could not be loaded, so the buttons after it do
            // not shift.
            igDummy(icon);
        }
        igSameLine();
        igPopID();
    }
    igPopStyleVar(2);
}

// The divisor is taken from font_regular even while another font is pushed, as for the close icon.
// With k = 2, scale 1.5 and a premultiplied scale of 0.5 the pushed value is 6.
void push_font_scale(double k, double scale) { igPushFontScale(k * scale / igGetFontPremultipliedScale(font_regular)); }

void build_centred_text(const std::string& text, float width, double k, double scale) {
    push_font_scale(k, scale);
    igSetCursorPosX((width - igCalcTextSize(text.c_str()).x) / 2.0f);
    igTextUnformatted(text.c_str());
    igPopFontScale();
}

bool is_web_address(std::string_view address) {
    // Refuses a bare scheme, and makes the indexing below valid, including the first character
    // after the scheme.
    if (address.size() <= HTTPS_SCHEME.size()) return false;
    for (size_t i = 0; i < HTTPS_SCHEME.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(address[i])) != HTTPS_SCHEME[i]) return false;
    }
    const char first = address[HTTPS_SCHEME.size()];
    // Any of these directly after the scheme would mean that the host is empty.
    if (first == '/' || first == ':' || first == '@') return false;
    for (char c : address) {
        // Without the cast, bytes above 0x7F could be negative where char is signed, and would be
        // refused as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F) return false;
    }
    return true;
}

bool open_web_page(const std::string& address, std::string_view what) {
    // Comes before the start because the text comes from a setting and is handed to another
    // program as an argument.
    if (!is_web_address(address)) {
        log(std::string("Failed to open the ") + std::string(what) + ": its address is no https address");
        return false;
    }
    if (!main_menu_services().start_program({BROWSER_OPENER, address})) {
        log(std::string("Failed to open the ") + std::string(what) + ": " + BROWSER_OPENER + " could not be started");
        return false;
    }
    return true;
}

std::optional<MenuImage> menu_image(std::string_view asset_path, double scale) {
    const std::optional<Texture> texture = create_texture(asset_path, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_EDGE);
    if (!texture) return std::nullopt;
    const float factor = static_cast<float>(MENU_IMAGE_SCALE * scale);
    // A picture 400 pixels wide is 20 board units, so it is drawn 245 wide at scale 1.
    return MenuImage{texture->id, ImVec2{texture->size.x, texture->size.y} * factor};
}

void draw_menu_image(const MenuImage& image) {
    igImage(image.texture, image.size, {0, 0}, {1, 1}, WHITE_TINT, NO_BORDER);
}

// "\n    a\n      b\n" becomes "a\n  b\n": the blank first line goes, the smallest indentation is
// 4, and the final line break stays.
std::string remove_common_indentation(std::string_view text) {
    std::vector<std::string> lines = split_lines(text);
    if (!lines.empty() && is_blank(lines.front())) lines.erase(lines.begin());
    size_t indent = std::string::npos;
    for (const std::string& line : lines) {
        // Only spaces count as indentation. A non-blank line that starts with a tab makes the
        // shared indentation 0.
        if (!is_blank(line)) indent = std::min(indent, line.find_first_not_of(' '));
    }
    std::string result{};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) result += '\n';
        if (!is_blank(lines[i])) result += lines[i].substr(indent == std::string::npos ? 0 : indent);
    }
    return result;
}

void build_close_button(PresenterContext& presenter_ctx, double scale) {
    const float s = static_cast<float>(scale);
    const ImVec2 size = ImVec2{CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE} * s;
    // Relies on the cursor still being at the left of the content region, so call this before
    // placing other items on the line. In an unpadded panel 400 wide the button starts at x = 400
    // - 30 - 7 = 363 at scale 1. The cursor is not put back afterwards.
    const float right = igGetCursorPosX() + igGetContentRegionAvail().x;  // the content region's right end
    igSetCursorPos({right - size.x - CLOSE_BUTTON_INSET * s, CLOSE_BUTTON_INSET * s});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_BUTTON_NORMAL);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_BUTTON_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_BUTTON_PRESSED);
    igPushFont(font_icon);
    push_font_scale(0.9, scale);
    if (igButton(CLOSE_ICON, size)) {
        presenter_ctx.main_menu_page = MAIN_MENU_HOME_PAGE;
        main_menu_services().play_sound(snd_button);
    }
    igPopFontScale();
    igPopFont();
    igPopStyleColor(3);
    igPopStyleVar(2);
}

}  // namespace korvella
