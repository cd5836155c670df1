// common: what every main menu page shares: the palette, the footnote in the bottom-right corner (the
// program's version and a row of community buttons that open their pages in the desktop's browser), the
// font-scale convention and opening a web page. The community addresses are settings: a button whose
// address is empty is not shown. Main thread, inside the "Main menu" window.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/store/setting_keys.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// ---- Palette -------------------------------------------------------------------------------------------------

inline const ImVec4 COLOR_BACKGROUND = igColor(0x25252AFF);
inline const ImVec4 COLOR_TEXT_NORMAL = igColor(0xBABABAFF);
inline const ImVec4 COLOR_TEXT_HOVERED = igColor(0xF0F0F0FF);
inline const ImVec4 COLOR_TEXT_PRESSED = igColor(0xEEBA32FF);
inline const ImVec4 PAGE_COLOR = igColor(0x303036FF);
inline const ImVec4 COLOR_TAB_UNSELECTED = igColor(0x25252AFF);
inline const ImVec4 COLOR_TAB_HOVERED = igColor(0x505055FF);
inline const ImVec4 COLOR_TAB_SELECTED = igColor(0x424247FF);
inline const ImVec4 COLOR_BUTTON_NORMAL = igColor(0xEA5252FF);
inline const ImVec4 COLOR_BUTTON_HOVERED = igColor(0xFF9393FF);
inline const ImVec4 COLOR_BUTTON_PRESSED = igColor(0xDA4444FF);
// The red, green and blue of COLOR_BUTTON_NORMAL times 0.8, opaque.
inline const ImVec4 COLOR_BUTTON_NEGATIVE_NORMAL{0.734118f, 0.257255f, 0.257255f, 1.0f};
inline const ImVec4 COLOR_BUTTON_NEGATIVE_HOVERED = igColor(0xEA5252FF);
// All four channels of COLOR_BUTTON_NORMAL times 1.2.
inline const ImVec4 COLOR_BUTTON_NEGATIVE_ACTIVE{1.101177f, 0.385882f, 0.385882f, 1.2f};
inline const ImVec4 COLOR_TEXT_POSITIVE = igColor(0x375984FF);
inline const ImVec4 WHITE_TINT{1.0f, 1.0f, 1.0f, 1.0f};
inline const ImVec4 NO_BORDER{0.0f, 0.0f, 0.0f, 0.0f};

// ---- Footnote ------------------------------------------------------------------------------------------------

// At UI scale 1.
inline constexpr ImVec2 AREA_SIZE{180.0f, 50.0f};           // the version text is centred in it
inline constexpr ImVec2 VERSION_LABEL_MARGIN{0.0f, 50.0f};  // its lift above the bottom edge
inline constexpr ImVec2 SOCIAL_BUTTONS_MARGIN{15.0f, 18.0f};
inline constexpr ImVec2 ITEM_SPACING{10.0f, 0.0f};
inline constexpr ImVec2 ICON_SIZE{36.0f, 36.0f};

// The language that shows the QQ button.
inline constexpr std::string_view QQ_LANGUAGE = "Chinese (Simplified)";

struct SocialButton {
    const char* hovered_image = "";  // below the asset folder
    const char* grey_image = "";
    SettingKey address = setting_community_reddit_address;
};

inline constexpr SocialButton QQ_BUTTON{"main_menu/qq.png", "main_menu/qq_grey.png", setting_community_qq_address};
inline constexpr std::array<SocialButton, 3> FIXED_SOCIAL_BUTTONS{{
    {"main_menu/reddit.png", "main_menu/reddit_grey.png", setting_community_reddit_address},
    {"main_menu/youtube.png", "main_menu/youtube_grey.png", setting_community_youtube_address},
    {"main_menu/discord.png", "main_menu/discord_grey.png", setting_community_discord_address},
}};

// The buttons shown this frame, left to right: QQ first for its language, then the fixed three; a button
// whose address setting is empty is left out.
std::vector<SocialButton> shown_social_buttons();

void build_footnote(Vector2 display, double scale);
void build_version_label(Vector2 display, double scale);
void build_social_media_buttons(Vector2 display, double scale);

// The close button at the top-right corner of the current panel (credits, options, hub): back to the home
// page, then the sound `button`.
void build_close_button(PresenterContext& presenter_ctx, double scale);

// ---- Shared helpers ------------------------------------------------------------------------------------------

// Texts written with the indentation of the code: the first line when it is blank goes, and so does the
// indentation that every non-blank line shares; blank lines become empty.
std::string remove_common_indentation(std::string_view text);

// Pushes the window font scale for text of relative size k at UI scale s; popped with igPopFontScale.
void push_font_scale(double k, double scale);
// A line of text of relative size k, centred in a window of that width.
void build_centred_text(const std::string& text, float width, double k, double scale);

// "https://" (any letter case) and a host, and no blank or control byte: an address the browser opener may get.
bool is_web_address(std::string_view address);
// Starts the browser opener on the address, without a shell; false, with a log line that leaves the address
// out, when the address is no web address or the opener cannot start.
bool open_web_page(const std::string& address, std::string_view what);

// The texture's drawn size: its pixel size times 0.6125 s (board units of 20 pixels at 12.25 s). None when the
// picture cannot be loaded.
struct MenuImage {
    uint32_t texture = 0;
    ImVec2 size{};
};
std::optional<MenuImage> menu_image(std::string_view asset_path, double scale);
void draw_menu_image(const MenuImage& image);

}  // namespace korvella
