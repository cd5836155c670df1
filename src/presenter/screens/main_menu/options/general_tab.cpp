/*
 * Draws the options rows each frame from the shared record general_options.
 * initialize_general_options has to run first: it fills the record from the settings, hands both
 * volumes to the audio and works out the percentages in the language list. build_general_options
 * then runs the row builders from top to bottom; sliders, checkboxes and the list edit their field
 * in place and save it through its Setting. Volumes and window mode also take effect at once,
 * while a new language only raises a note. ImGui keeps stacks of styles, colours and ids, so a
 * builder's pops have to match its pushes, including those made in helpers.
 */
#include "presenter/screens/main_menu/options/general_tab.hpp"

#include <algorithm>

#include "model/core/globals.hpp"
#include "model/store/language_files.hpp"
#include "model/store/text_files.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_fonts.hpp"
#include "presenter/flows/player/save_maintenance.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/services.hpp"
#include "presenter/services/window/frame.hpp"

namespace korvella {

namespace {

// igOpenPopup_Str and igBeginPopup both hash this string with the current id stack, so both calls
// have to run at the same stack depth.
constexpr const char* RESET_POPUP = "ResetConfirmation";
constexpr float LABEL_X = 0.05f;  // of the scroll view's width
constexpr float CONTROL_X = 0.55f;
// Controls end at 0.55 + 0.4 = 0.95 of the width, which leaves the labels' margin of 0.05 at the
// right as well.
constexpr float CONTROL_WIDTH = 0.4f;

Setting<bool, bool> plain_bool_setting(SettingKey key) {
    return {key, [](const bool& value) { return value; }, [](const bool& value) { return value; }};
}

// Matches the stored name exactly: "German" gives 3. The fallback is a valid row too, so the
// result can index LANGUAGES without a check.
int64_t language_index(const std::string& name) {
    for (size_t i = 0; i < LANGUAGES.size(); ++i) {
        if (LANGUAGES[i].name == name) return static_cast<int64_t>(i);
    }
    return 0;
}

// Blank entries and keys that English lacks add nothing to the share.
size_t count_translated(const TranslationEntries& language, const TranslationEntries& english) {
    return static_cast<size_t>(std::ranges::count_if(
        language, [&](const auto& entry) { return !entry.second.empty() && english.contains(entry.first); }));
}

TranslationEntries read_entries(std::string_view language, const std::string& folder) {
    const std::optional<std::string> path = language_file_path(language, folder);
    const std::optional<std::string> text = path ? read_text_file(*path) : std::nullopt;
    return text ? parse_language_file(*text) : TranslationEntries{};
}

// The label of a row, at font scale 1.3, at the left; the control follows on the same line, centred on it.
float build_row_label(const std::string& label, double scale) {
    push_font_scale(1.3, scale);
    const float height = igGetTextLineHeight();
    igSetCursorPosX(LABEL_X * igGetWindowWidth());
    igTextUnformatted(label.c_str());
    igPopFontScale();
    return height;
}

// Leaves font scale 1.2 pushed for the control, so the caller has to pop it once the control is
// drawn. Call it straight after build_row_label, as igSameLine goes back to the item drawn last.
void place_control(float label_height, double scale) {
    push_font_scale(1.2, scale);
    const float control_height = igGetTextLineHeight();
    igSameLine();
    // A label line of 26 and a control line of 24 move the control down by 1.
    igSetCursorPosY(igGetCursorPosY() + (label_height - control_height) / 2.0f);
    igSetCursorPosX(CONTROL_X * igGetWindowWidth());
}

void push_frame_colors() {
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, COLOR_TAB_UNSELECTED);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgHovered, COLOR_TAB_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgActive, COLOR_TAB_UNSELECTED);
}

// Rows 1 and 2; answers whether the value changed (it is stored).
bool build_slider(int32_t& value, const Setting<int32_t, int32_t>& setting, const std::string& label, double scale) {
    const float s = static_cast<float>(scale);
    // The widget ids, such as "##slider", are the same in every row of a kind; the label on the id
    // stack tells the rows apart.
    igPushID_Str(label.c_str());
    const float label_height = build_row_label(label, scale);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_GrabRounding, 10.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_GrabMinSize, 25.0f * s);
    push_frame_colors();
    igPushStyleColor_Vec4(ImGuiCol_SliderGrab, COLOR_TAB_SELECTED);
    igPushStyleColor_Vec4(ImGuiCol_SliderGrabActive, COLOR_TAB_HOVERED);
    place_control(label_height, scale);
    igSetNextItemWidth(CONTROL_WIDTH * igGetWindowWidth());
    int shown = value;
    const bool changed = igSliderInt("##slider", &shown, 0, 100, "%d", 0);
    if (changed) {
        value = shown;
        save(setting, value);
    }
    igPopFontScale();
    // Three colours from push_frame_colors and two for the grab.
    igPopStyleColor(5);
    igPopStyleVar(3);
    igPopID();
    return changed;
}

// build_slider has already stored the volume when it answers true. Dividing by 100.0 keeps the
// decimals: 35 becomes 0.35, where an integer division would give 0 for values from 0 to 99.
void build_volume_sliders(double scale) {
    GeneralOptions& options = general_options;
    const MainMenuServices& services = main_menu_services();
    if (build_slider(options.music_volume, SL_MUSIC, translate(TEXT_MUSIC_VOLUME), scale)) {
        services.set_music_volume(options.music_volume / 100.0);
    }
    if (build_slider(options.sfx_volume, SL_SFX, translate(TEXT_EFFECTS_VOLUME), scale)) {
        // A drag reports a change in each frame that moves the value, so the tick repeats along
        // the way.
        services.play_sound(snd_tick);
        services.set_sfx_volume(options.sfx_volume / 100.0);
    }
}

// window_mode is the checkbox's new state; change_window_mode takes the opposite. The stored place
// and size are read only now, and window_placement fills in what is not stored.
void switch_window_mode(bool window_mode, Vector2 display) {
    const WindowPlacement placement = window_placement(load(SL_WINDOW_POSITION), load(SL_WINDOW_SIZE), display);
    change_window_mode(!window_mode, placement.position.x, placement.position.y, placement.size.width,
                       placement.size.height);
}

// selected has to be a valid index into items, since the closed box shows that row's text.
void build_list_box(int64_t& selected, const std::array<std::string, LANGUAGE_ROW_COUNT>& items,
                    const Setting<int64_t, std::string>& setting, const std::string& label, double scale) {
    const float s = static_cast<float>(scale);
    igPushID_Str(label.c_str());
    const float label_height = build_row_label(label, scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {10.0f * s, 10.0f * s});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {10.0f * s, 5.0f * s});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 5.0f * s});
    // ImGui numbers the hovered and active variants directly after each of these base colours, so
    // first + 1 and first + 2 reach them. Three groups of three and the check mark make the ten
    // colours popped below.
    for (ImGuiCol_ first : {ImGuiCol_FrameBg, ImGuiCol_Button, ImGuiCol_Header}) {
        igPushStyleColor_Vec4(first, COLOR_TAB_UNSELECTED);
        igPushStyleColor_Vec4(first + 1, COLOR_TAB_HOVERED);
        igPushStyleColor_Vec4(first + 2, COLOR_TAB_UNSELECTED);
    }
    igPushStyleColor_Vec4(ImGuiCol_CheckMark, COLOR_TEXT_NORMAL);
    place_control(label_height, scale);
    igSetNextItemWidth(CONTROL_WIDTH * igGetWindowWidth());
    if (igBeginCombo("##combo", items[static_cast<size_t>(selected)].c_str(), 0)) {
        push_font_scale(1.2, scale);
        for (size_t i = 0; i < items.size(); ++i) {
            if (igSelectable(items[i].c_str(), static_cast<int64_t>(i) == selected, 0, {0, 0})) {
                selected = static_cast<int64_t>(i);
                save(setting, selected);
            }
        }
        igPopFontScale();
        igEndCombo();
    }
    igPopFontScale();
    igPopStyleColor(10);
    igPopStyleVar(4);
    igPopID();
}

// Shown in the language just chosen, so that its reader can read it.
void build_restart_note(float panel_width, double scale) {
    const std::optional<std::string> note = restart_note_text();
    if (!note) return;
    push_font_scale(1.0, scale);
    igSetCursorPosX(CONTROL_X * panel_width);
    // The wrap position is an x within the window, not a width: for a panel width of 1000 the text
    // runs from 550 to 950.
    igPushTextWrapPos(igGetCursorPosX() + CONTROL_WIDTH * panel_width);
    // The translation is passed as an argument and not as the format, so a percent sign in it
    // prints as it stands.
    igTextWrapped("%s", note->c_str());
    igPopTextWrapPos();
    igPopFontScale();
}

// Inner blanks stay. For two blanks, "a b" and a line break, first is 2 and last is 4, so three
// characters are kept. Text of blanks alone has no first, hence the early return.
std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The game closes after this frame only once the marker is written; otherwise it says why and goes on.
void confirm_factory_reset(PresenterContext& presenter_ctx) {
    const std::string failure = request_factory_reset();
    // An empty answer means success. The popup closes after a failure too, because
    // build_reset_buttons does not look at the outcome.
    if (failure.empty()) {
        presenter_ctx.main_menu_flags.quit_requested = true;
    } else {
        log(failure);
    }
}

void build_reset_buttons(PresenterContext& presenter_ctx, float popup_width, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {5.0f * s, 0.0f});
    igPushFont(font_regular);
    push_font_scale(2.0, scale);
    const std::string delete_all = translate(TEXT_DELETE_ALL);
    const std::string cancel = translate(TEXT_CANCEL);
    // igCalcTextSize measures with the current font, so font and scale have to be pushed before
    // this. The 10 * s covers the frame padding of 5 * s on either side, and both buttons share
    // the largest width.
    const float width = std::max({popup_width / 3.0f, igCalcTextSize(delete_all.c_str()).x + 10.0f * s,
                                  igCalcTextSize(cancel.c_str()).x + 10.0f * s});
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_BUTTON_NEGATIVE_NORMAL);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_BUTTON_NEGATIVE_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_BUTTON_NEGATIVE_ACTIVE);
    // The buttons are centred on 30% and 70% of the popup: at 900 wide, with buttons of 300, they
    // start at 120 and 480.
    igSetCursorPosX(0.3f * popup_width - width / 2.0f);
    if (igButton(delete_all.c_str(), {width, 0.0f})) {
        confirm_factory_reset(presenter_ctx);
        igCloseCurrentPopup();
    }
    igPopStyleColor(3);
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_TEXT_POSITIVE);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_TEXT_POSITIVE * 1.1f);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_TEXT_POSITIVE * 1.2f);
    igSameLine();
    igSetCursorPosX(0.7f * popup_width - width / 2.0f);
    if (igButton(cancel.c_str(), {width, 0.0f})) igCloseCurrentPopup();
    igPopStyleColor(3);
    igPopFontScale();
    igPopFont();
    igPopStyleVar();
}

void build_reset_confirmation_popup(PresenterContext& presenter_ctx, Vector2 display, double scale) {
    const float s = static_cast<float>(scale);
    // A window takes its padding when it begins, so this has to be pushed before igBeginPopup.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {40.0f * s, 30.0f * s});
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {10.0f * s, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_BUTTON_NORMAL);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_BUTTON_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_BUTTON_PRESSED);
    push_font_scale(1.3, scale);
    igSetCursorPosX(LABEL_X * igGetWindowWidth());
    igTextUnformatted(translate(TEXT_FACTORY_RESET).c_str());
    igSameLine();
    igSetCursorPosX(CONTROL_X * igGetWindowWidth());
    if (igButton(translate(TEXT_RESET).c_str(), {0.0f, 0.0f})) igOpenPopup_Str(RESET_POPUP, 0);
    // Both calls apply to the next window to begin. The pivot of 0.5 puts the popup's middle on
    // the display's middle, and a height of 0 fits it to its content. igBeginPopup uses them up
    // even while the popup is closed, so no later window inherits them.
    igSetNextWindowPos({display.x / 2.0f, display.y / 2.0f}, ImGuiCond_Always, {0.5f, 0.5f});
    igSetNextWindowSize({0.5f * display.x, 0.0f}, ImGuiCond_Always);
    if (igBeginPopup(RESET_POPUP, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                      ImGuiWindowFlags_AlwaysAutoResize)) {
        igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {10.0f * s, 0.0f});
        igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
        const float popup_width = igGetWindowWidth();
        build_centred_text(translate(TEXT_CONFIRM_RESET), popup_width, 2.5, scale);
        push_font_scale(1.5, scale);
        // The default is a raw string that starts with a line break and carries the source's
        // indentation, so it is unindented before the lookup and trimmed after it.
        const std::string warning =
            trimmed(translate(TEXT_RESET_WARNING.id, remove_common_indentation(TEXT_RESET_WARNING.default_text)));
        igTextWrapped("%s", warning.c_str());
        igPopFontScale();
        build_reset_buttons(presenter_ctx, popup_width, scale);
        igPopStyleVar(2);
        igEndPopup();
    }
    igPopFontScale();
    igPopStyleColor(3);
    igPopStyleVar(3);
}

// Draws the factory reset row first, above the path. That row's popup is opened and begun beneath
// the id pushed here.
void build_save_location(PresenterContext& presenter_ctx, Vector2 display, double scale) {
    const float s = static_cast<float>(scale);
    const float width = igGetWindowWidth();
    const std::string label = translate(TEXT_SAVE_LOCATION);
    igPushID_Str(label.c_str());
    build_reset_confirmation_popup(presenter_ctx, display, scale);
    push_font_scale(1.5, scale);
    igSetCursorPosX(LABEL_X * width);
    igTextUnformatted(label.c_str());
    igPopFontScale();
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {10.0f * s, 10.0f * s});
    push_frame_colors();
    push_font_scale(1.3, scale);
    igSetCursorPosX(LABEL_X * width);
    std::vector<char>& path = general_options.save_location;
    // The field reads a NUL-terminated text, and an empty vector has no terminator to offer.
    if (path.empty()) path = save_location_buffer("");  // before start-up
    igInputTextEx("##save_location", "", path.data(), static_cast<int32_t>(path.size()), {0.9f * width, 0.0f},
                  ImGuiInputTextFlags_ReadOnly);
    igPopFontScale();
    igPopStyleColor(3);
    igPopStyleVar(2);
    igPopID();
}

}  // namespace

const Setting<bool, bool> SL_COLOR_BLIND = plain_bool_setting(setting_color_blind);
const Setting<bool, bool> SL_ACCESSIBILITY_MODE = plain_bool_setting(setting_accessibility_mode);
const Setting<bool, bool> SL_VERILOG_MODE = plain_bool_setting(setting_verilog_mode);
// Storing the name keeps a player's choice right when rows of LANGUAGES are moved. at() throws
// std::out_of_range for an index outside the list.
const Setting<int64_t, std::string> SL_LANGUAGE_INDEX{
    setting_language, [](const int64_t& index) { return std::string(LANGUAGES.at(static_cast<size_t>(index)).name); },
    [](const std::string& name) { return language_index(name); }};

// Reads and parses the files anew on each call, English included, which suits start-up but not a
// frame.
int32_t translated_percent(std::string_view language, const std::string& folder) {
    const std::optional<std::string> text = read_text_file(folder + ENGLISH_TEXTS_FILE);
    const TranslationEntries english = text ? parse_language_file(*text) : TranslationEntries{};
    // Also keeps the division below from dividing by zero.
    if (english.empty()) return 0;
    const TranslationEntries entries = read_entries(language, folder);
    // Multiplying first keeps the integer result useful: 2 of 3 texts give 200 / 3 = 66, while 2 /
    // 3 * 100 would give 0.
    return static_cast<int32_t>(count_translated(entries, english) * 100 / english.size());
}

std::string language_label(const LanguageRow& row, int32_t percent) {
    if (row.name == "English") return std::string(row.own_name);
    return std::string(row.own_name) + " (" + std::to_string(percent) + "% done)";
}

// A stored place counts only together with a stored size. On a 1920 x 1080 display without a size
// the window gets 1280 x 720 at (320, 180); with 1600 x 900 stored but no place it goes to (160,
// 90).
WindowPlacement window_placement(WindowPosition stored_position, WindowSize stored_size, Vector2 display) {
    WindowPlacement placement{stored_position, stored_size};
    const bool has_size = stored_size.width > 0 && stored_size.height > 0;
    if (!has_size) placement.size = FIRST_WINDOW_SIZE;
    if (!has_size || stored_position == NO_WINDOW_POSITION) {
        // On a display 1024 wide, 1280 would give x = -128; max holds the left and top edges on
        // the screen.
        placement.position = {std::max(0, (static_cast<int32_t>(display.x) - placement.size.width) / 2),
                              std::max(0, (static_cast<int32_t>(display.y) - placement.size.height) / 2)};
    }
    return placement;
}

// Compares with the language loaded at start-up, so picking that one again takes the note away.
std::optional<std::string> restart_note_text() {
    const GeneralOptions& options = general_options;
    if (options.selected_language == options.original_language) return std::nullopt;
    const std::string language(LANGUAGES[static_cast<size_t>(options.selected_language)].name);
    return translate(language, TEXT_RESTART_NOTE.id, TEXT_RESTART_NOTE.default_text);
}

// The extra byte is for the terminator: a path of 20 bytes gets a buffer of 1024, one of 1500 gets
// 1501. The zeros behind the copy end the text.
std::vector<char> save_location_buffer(const std::string& path) {
    std::vector<char> buffer(std::max(SAVE_LOCATION_BYTES, path.size() + 1), '\0');
    std::copy(path.begin(), path.end(), buffer.begin());
    return buffer;
}

void initialize_general_options(const std::string& save_folder) {
    GeneralOptions& options = general_options;
    const MainMenuServices& services = main_menu_services();
    options.music_volume = load(SL_MUSIC);
    services.set_music_volume(options.music_volume / 100.0);
    options.sfx_volume = load(SL_SFX);
    services.set_sfx_volume(options.sfx_volume / 100.0);
    options.color_blind_mode = load(SL_COLOR_BLIND);
    options.accessibility_mode = load(SL_ACCESSIBILITY_MODE);
    options.window_mode = load(SL_IS_WINDOW_MODE);
    options.verilog_mode = load(SL_VERILOG_MODE);
    options.original_language = load(SL_LANGUAGE_INDEX);
    // Equal at first, so no note shows; the list then changes selected_language alone.
    options.selected_language = options.original_language;
    options.save_location = save_location_buffer(save_folder);
    const std::string folder = all_language_translation_entries().folder;
    for (size_t i = 0; i < LANGUAGES.size(); ++i) {
        options.language_labels[i] = language_label(LANGUAGES[i], translated_percent(LANGUAGES[i].name, folder));
        // The list shows every language in its own script, whatever the game's language loaded.
        gui_keep_glyphs(LANGUAGES[i].own_name);
    }
}

bool build_checkbox(bool& value, const Setting<bool, bool>& setting, const std::string& label, double scale) {
    igPushID_Str(label.c_str());
    const float label_height = build_row_label(label, scale);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * static_cast<float>(scale));
    push_frame_colors();
    place_control(label_height, scale);
    const bool changed = igCheckbox("##checkbox", &value);
    // igCheckbox has already flipped value, so the new state is what gets stored.
    if (changed) save(setting, value);
    igPopFontScale();
    igPopStyleColor(3);
    igPopStyleVar();
    igPopID();
    return changed;
}

void build_general_options(PresenterContext& presenter_ctx, Vector2 display, double scale) {
    GeneralOptions& options = general_options;
    const float panel_width = igGetWindowWidth();
    // Drawn before the scroll view begins, so the heading stays put while the rows scroll.
    build_centred_text(translate(TEXT_GENERAL_HEADING), panel_width, 2.0, scale);
    // A negative height means the space that is left minus that amount, so the view stops 10 short
    // of the bottom.
    igBeginChild("##ScrollView", {panel_width - 3.0f, -10.0f}, 0,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoBackground);
    build_volume_sliders(scale);
    build_checkbox(options.color_blind_mode, SL_COLOR_BLIND, translate(TEXT_COLOR_BLIND_MODE), scale);
    build_checkbox(options.accessibility_mode, SL_ACCESSIBILITY_MODE, translate(TEXT_ACCESSIBILITY_MODE), scale);
    if (build_checkbox(options.window_mode, SL_IS_WINDOW_MODE, translate(TEXT_WINDOW_MODE), scale)) {
        switch_window_mode(options.window_mode, display);
    }
    build_checkbox(options.verilog_mode, SL_VERILOG_MODE, translate(TEXT_VERILOG_MODE), scale);
    build_list_box(options.selected_language, options.language_labels, SL_LANGUAGE_INDEX, translate(TEXT_LANGUAGE),
                   scale);
    build_restart_note(panel_width, scale);
    build_save_location(presenter_ctx, display, scale);
    igEndChild();
}

}  // namespace korvella
