// general_tab: the options page's "General" tab: the music and effect volumes, four on/off modes (colour
// blind, accessibility, window, Verilog), the language with its restart note, the factory reset with its
// confirmation, and the save folder's path. The values are loaded once at start-up (the volumes go to the
// audio at once) and written back through their settings as the player changes them. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/state/settings/setting_save_load.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// ---- Constants -----------------------------------------------------------------------------------------------

// A language the list offers: its stored name and its name in itself.
struct LanguageRow {
    std::string_view name{};
    std::string_view own_name{};
};

inline constexpr size_t LANGUAGE_ROW_COUNT = 15;
inline constexpr std::array<LanguageRow, LANGUAGE_ROW_COUNT> LANGUAGES{{
    {"English", "English"},
    {"Chinese (Simplified)", "简体中文"},
    {"French", "Français"},
    {"German", "Deutsch"},
    {"Russian", "Русский"},
    {"Polish", "Polski"},
    {"Japanese", "日本語"},
    {"Spanish-Latin America", "Español-Latinoamérica"},
    {"Vietnamese", "Tiếng Việt"},
    {"Ukrainian", "Українська"},
    {"Spanish-Spain", "Español"},
    {"Hungarian", "Magyar"},
    {"Swedish", "Svenska"},
    {"Portuguese", "Português"},
    {"Czech", "Český jazyk"},
}};

// Windowed without a stored size, or without a stored place, the window takes this size in the middle of the
// screen.
inline constexpr WindowSize FIRST_WINDOW_SIZE{1280, 720};
inline constexpr WindowPosition NO_WINDOW_POSITION{-1, -1};
// The save-location field's least capacity.
inline constexpr size_t SAVE_LOCATION_BYTES = 1024;

inline const TranslatableText TEXT_GENERAL_HEADING{3133721908594290225, "General"};
inline const TranslatableText TEXT_MUSIC_VOLUME{3133793981778736076, "Music volume"};
inline const TranslatableText TEXT_EFFECTS_VOLUME{3133724145565754506, "Effects volume"};
inline const TranslatableText TEXT_COLOR_BLIND_MODE{3133749806848871093, "Color blind mode"};
inline const TranslatableText TEXT_ACCESSIBILITY_MODE{3133755047615798435, "Accessibility mode"};
inline const TranslatableText TEXT_WINDOW_MODE{3133754328660964287, "Window mode"};
inline const TranslatableText TEXT_VERILOG_MODE{3133795307230990123, "Verilog mode"};
inline const TranslatableText TEXT_LANGUAGE{3133730910326565868, "Language"};
inline const TranslatableText TEXT_RESTART_NOTE{3133729594613477534,
                                                "You must restart the game for the language change to take effect."};
inline const TranslatableText TEXT_FACTORY_RESET{3133767420270098223, "Factory reset"};
inline const TranslatableText TEXT_RESET{3133715557473522933, "Reset"};
inline const TranslatableText TEXT_CONFIRM_RESET{3133712034378482152, "Confirm reset?"};
inline const TranslatableText TEXT_RESET_WARNING{3133771208664264770, R"(
                This will delete all level solutions, custom components and architectures.
                This CANNOT be undone.
                Are you sure you want to do it?
                This will close the game, it will reset once you start it again.)"};
inline const TranslatableText TEXT_DELETE_ALL{3133770994568832660, "Delete all"};
inline const TranslatableText TEXT_CANCEL{3133723270083417453, "Cancel"};
inline const TranslatableText TEXT_SAVE_LOCATION{3133761172959716558, "Save location"};

// ---- Module state --------------------------------------------------------------------------------------------

struct GeneralOptions {
    int32_t music_volume = 0;  // 0 to 100
    int32_t sfx_volume = 0;
    bool color_blind_mode = false;
    bool accessibility_mode = false;
    bool window_mode = false;  // false: full screen
    bool verilog_mode = false;
    int64_t selected_language = 0;                                  // into LANGUAGES
    int64_t original_language = 0;                                  // stored at start-up
    std::vector<char> save_location{};                              // NUL-terminated, at least SAVE_LOCATION_BYTES
    std::array<std::string, LANGUAGE_ROW_COUNT> language_labels{};  // "Deutsch (40% done)"
    bool operator==(const GeneralOptions&) const = default;
};
inline GeneralOptions general_options{};

// ---- Settings of this tab ------------------------------------------------------------------------------------

extern const Setting<bool, bool> SL_COLOR_BLIND;
extern const Setting<bool, bool> SL_ACCESSIBILITY_MODE;
extern const Setting<bool, bool> SL_VERILOG_MODE;
// The index into LANGUAGES, stored as the row's name; an unknown name reads as 0 (English).
extern const Setting<int64_t, std::string> SL_LANGUAGE_INDEX;

// ---- Start-up and frame --------------------------------------------------------------------------------------

// Also asks the font atlas to keep the glyphs of every language's own name.
void initialize_general_options(const std::string& save_folder);
void build_general_options(PresenterContext& presenter_ctx, Vector2 display, double scale);
// One checkbox row; whether the player toggled it this frame (the new value is stored).
bool build_checkbox(bool& value, const Setting<bool, bool>& setting, const std::string& label, double scale);

// ---- Pieces --------------------------------------------------------------------------------------------------

// The share of the game's texts that a language's file in the folder translates, in whole percent rounded
// down: its texts against those of the folder's ENGLISH_TEXTS_FILE. 0 without either file.
int32_t translated_percent(std::string_view language, const std::string& folder);
// "English" for English, else the own name and "(N% done)".
std::string language_label(const LanguageRow& row, int32_t percent);
// The place and size a switch to a window asks for, given the full-screen display size.
struct WindowPlacement {
    WindowPosition position{};
    WindowSize size{};
    bool operator==(const WindowPlacement&) const = default;
};
WindowPlacement window_placement(WindowPosition stored_position, WindowSize stored_size, Vector2 display);
// The note under the language list, in the language picked; none while the start-up language is picked.
std::optional<std::string> restart_note_text();
// A NUL-terminated copy of the path in a buffer of at least SAVE_LOCATION_BYTES.
std::vector<char> save_location_buffer(const std::string& path);

}  // namespace korvella
