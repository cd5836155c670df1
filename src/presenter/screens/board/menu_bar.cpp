/*
 * Draws the top bar of the board screen and turns its clicks into scene changes, level loads,
 * popups and a new number format. build_menu_bar opens the child window and draws the title, the
 * buttons and then the scores. build_buttons first asks is_menu_button_shown about each button,
 * then build_button draws the shown ones and passes a click to press. Visibility, title and scores
 * depend on the global loaded_level, which press may change in the middle of a frame, so code that
 * runs after a click has to look the level up again.
 */
#include "presenter/screens/board/menu_bar.hpp"

#include <algorithm>
#include <limits>

#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"
#include "model/store/unicode_text.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/level_search.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/flows/levels/level_solution.hpp"
#include "presenter/flows/levels/opening_dialogue.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/score_display.hpp"
#include "presenter/services/sound/audio.hpp"

namespace korvella::menu_bar {

namespace {

// NoTitleBar, NoMove, NoScrollbar, NoScrollWithMouse, NoCollapse.
constexpr int32_t BAR_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                     ImGuiWindowFlags_NoCollapse;
constexpr double PREMULTIPLIED_SCALE = 5.0 / 3.0;

// The glyph doubles as the button's id in build_button, so no two faces may share one.
struct ButtonFace {
    const char* glyph;  // UTF-8; the platform layer maps the code points onto the icon font
    double glyph_scale;
};

// By MenuButton; the number-format button's face is its sample, drawn in the bold font.
const ButtonFace BUTTON_FACES[MENU_BUTTON_COUNT] = {
    {"\xEF\x83\x89", 1.1},   // U+F0C9 main menu
    {"\xEE\xA0\xBD", 1.15},  // U+E83D level objectives
    {"\xEF\x85\x9B", 1.1},   // U+F15B switch schematic
    {"\xEE\xAE\xA5", 1.5},   // U+EBA5 manual
    {"\xEF\x83\xA8", 1.1},   // U+F0E8 level map
    {"\xEF\x8B\x9B", 1.1},   // U+F2DB foundry
    {"\xEE\xA7\x9D", 1.1},   // U+E9DD back
    {"", 0.8},               // number format
    {"\xEE\xA0\xA3", 1.1},   // U+E823 exit hints
    {"\xEE\xB4\xAC", 1.1},   // U+ED2C view hints
};

bool has_objectives(const Level& level, const PresenterContext& presenter_ctx) {
    // A hub preview's description is kept in the presenter's board state, so it is tested there;
    // for other levels the dialogue decides.
    if (is_hub_preview(level.kind)) return !presenter_ctx.board.hub_description.empty();
    return !level.dialogue.empty();
}

bool is_scored(const Level& level) {
    // A limit of the highest int64 value means none: a gate limit of 20 alone makes a level scored
    // even with no delay limit.
    constexpr int64_t NO_LIMIT = std::numeric_limits<int64_t>::max();
    return is_score_available(loaded_level) || level.max_gate != NO_LIMIT || level.max_delay != NO_LIMIT;
}

void open_level_map(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera) {
    // Copied before the load, which replaces loaded_level; the camera then centres on the gate of
    // the level just left.
    const std::string left = loaded_level;
    load_level_frontend(model_ctx, presenter_ctx, bl_main, default_path<SanitizedFolder>(), true);
    center_on_level_gate(model_ctx, presenter_ctx, camera, left);
}

void press(MenuButton button, ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera) {
    BoardPopups& popups = presenter_ctx.board.popups;
    switch (button) {
    case mb_main_menu: change_scene(presenter_ctx, Scene::SceneMainMenu); return;
    case mb_level_objectives:
        // Unlike the schematic browser and the manual, which toggle, an open dialogue is not
        // closed by a second click.
        if (!popups.dialogue.is_open) open_opening_dialogue(model_ctx, presenter_ctx, loaded_level);
        return;
    case mb_switch_schematic: toggle(popups.schematic_browser, SchematicBrowserData{}); return;
    case mb_manual: toggle(popups.manual, init_popup_manual("")); return;
    case mb_level_map: open_level_map(model_ctx, presenter_ctx, camera); return;
    case mb_foundry:
        // The entry is added before the foundry loads; mb_back returns by this stack.
        append_level_return_stack(-1, NO_ID);
        load_level_frontend(model_ctx, presenter_ctx, bl_foundry, default_path<SanitizedFolder>(), false);
        return;
    case mb_back: load_level_frontend_return_stack(model_ctx, presenter_ctx); return;
    case mb_number_format:
        shift_number_format();
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestChangeFormat);
        return;
    case mb_exit_hints: {
        const std::string level_id = loaded_level;  // the load replaces it
        load_level_frontend(model_ctx, presenter_ctx, level_id, default_path<SanitizedFolder>(), false);
        return;
    }
    case mb_view_hints: load_level_solution(model_ctx, presenter_ctx); return;
    }
}

void build_button(MenuButton button, ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera,
                  float s) {
    const ButtonFace& face = BUTTON_FACES[button];
    const std::string glyph = button == mb_number_format ? number_format_sample() : face.glyph;
    if (button == mb_exit_hints) igPushStyleColor_Vec4(ImGuiCol_Text, igColor(COLOR_EXIT_HINTS));
    push_menu_font(button == mb_number_format ? mf_bold : mf_icon, face.glyph_scale, s);
    const ImVec2 p = igGetCursorPos();
    const ImVec2 size = ImVec2{ICON_SIZE, ICON_SIZE} * s;
    // The GUI shows no label text after ##, so the button is an empty plate and the glyph is drawn
    // over it by hand.
    const std::string id = "##" + glyph;
    // The tooltip is read before the action: a level load replaces the board's state.
    const bool clicked = igButton(id.c_str(), size);
    if (igIsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        presenter_ctx.board.next_hover_text = translate(MENU_BUTTON_TOOLTIPS[button]);
    }
    igSameLine(0.0f, -1.0f);
    // The place to the right of the button, where the next one goes; drawing the glyph moves the
    // cursor, so it is restored afterwards.
    const ImVec2 q = igGetCursorPos();
    const ImVec2 glyph_size = igCalcTextSize(glyph.c_str(), nullptr, false, -1.0f);
    // Centres the glyph: in a 60 by 60 button one of 24 by 30 starts 18 to the right and 15 down.
    igSetCursorPos(p + (size - glyph_size) * 0.5f);
    igTextUnformatted(glyph.c_str());
    igSetCursorPos(q);
    pop_menu_font();
    if (button == mb_exit_hints) igPopStyleColor();
    // Runs once this button's font and colour are popped, since press may load a level.
    if (clicked) {
        play_sound(snd_button);
        press(button, model_ctx, presenter_ctx, camera);
    }
}

}  // namespace

bool is_menu_button_shown(MenuButton button, const PresenterContext& presenter_ctx) {
    const Level& level = get_campaign_level(loaded_level);
    switch (button) {
    case mb_main_menu: return true;
    case mb_level_objectives: return has_objectives(level, presenter_ctx);
    case mb_switch_schematic: return !is_in_level_list(loaded_level, NO_SCHEMATIC_LEVELS);
    // Outside a campaign the manual, foundry and number format need no progress; inside one, the
    // manual and the number format wait for a level to be completed.
    case mb_manual: return !is_campaign || is_complete(to_text(bl_always_on));
    // Needs the level completed outside a campaign too, as is_campaign is not asked.
    case mb_level_map: return !is_hub_preview(level.kind) && is_complete(to_text(bl_not_gate));
    case mb_foundry: return !is_hub_preview(level.kind) && (!is_campaign || is_button_foundry_available());
    case mb_back: return is_level_return_stack_available();
    case mb_number_format: return !is_campaign || is_complete(to_text(bl_negative_numbers));
    case mb_exit_hints: return is_in_level_solution(presenter_ctx);
    // Never together with mb_exit_hints; with no solution open and none available, both are
    // hidden.
    case mb_view_hints: return !is_in_level_solution(presenter_ctx) && is_button_solution_available(loaded_level);
    }
    return false;
}

ImVec4 title_color() {
    // The list is tested before the kind, so a listed level keeps this colour even if its kind is
    // architecture.
    if (std::ranges::find(UTILITY_LEVELS, loaded_level) != UTILITY_LEVELS.end()) return COLOR_TITLE_PLAYGROUND;
    if (get_campaign_level(loaded_level).kind == LevelKind::architecture) return COLOR_TITLE_ARCHITECTURE;
    return COLOR_TITLE_SANBOX;
}

std::string title_text() { return to_upper_case(get_campaign_level(loaded_level).title); }

std::string number_format_sample() {
    // The samples are one byte with every bit set, 0xFF, read three ways: 255 unsigned, -1 signed
    // and FF in hexadecimal.
    switch (display_numbers_as) {
    case nf_unsigned: return "+255";
    case nf_signed: return "-1";
    case nf_hex: return "FF";
    }
    return "+255";
}

void build_menu_bar(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera, Vector2 screen_size,
                    double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, 1.5f * s);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, COLOR_UI_BG_TOP_BAR);
    igSetCursorPos({0.0f, 0.0f});
    igBeginChild_Str("##MenuBar", {igGetWindowWidth(), BAR_HEIGHT * s}, ImGuiChildFlags_Borders, BAR_WINDOW_FLAGS);
    // Shows the level loaded before any click, so after a level load the new title appears in the
    // next frame.
    build_title(screen_size, scale);
    build_buttons(model_ctx, presenter_ctx, camera, screen_size, scale);
    // A button may have loaded another level; the scores are those of the level now loaded.
    if (is_scored(get_campaign_level(loaded_level))) score_display::build_scores(model_ctx, presenter_ctx, screen_size, scale);
    igEndChild();
    igPopStyleVar();
    igPopStyleColor(2);
}

void build_title(Vector2 screen_size, double scale) {
    const float s = static_cast<float>(scale);
    push_menu_font(mf_bold, 1.5, scale);
    const std::string title = title_text();
    const float width = igCalcTextSize(title.c_str(), nullptr, false, -1.0f).x;
    // Centred on the screen and not on the space the buttons leave: on a screen 1920 wide a title
    // of 300 starts at 810.
    igSetCursorPos({(screen_size.x - width) / 2.0f, 20.0f * s});
    igPushStyleColor_Vec4(ImGuiCol_Text, title_color());
    igTextUnformatted(title.c_str());
    igPopStyleColor();
    pop_menu_font();
}

void build_buttons(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera, Vector2,
                   double scale) {
    const float s = static_cast<float>(scale);
    // The margin of 10 above a 60 high icon leaves 10 below it in the bar of 80.
    igSetCursorPos(ImVec2{15.0f, 10.0f} * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    // No spacing, so the buttons touch: at scale 1 the first starts at x 15 and the second at 75.
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_ButtonTextAlign, {0.5f, 0.5f});
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_UI_BG_TOP_BAR);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_BUTTON_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_BUTTON_PRESSED);
    // The visibility of every button is decided before any action runs, so a click shows its result next frame.
    bool shown[MENU_BUTTON_COUNT];
    for (int b = 0; b < MENU_BUTTON_COUNT; ++b) shown[b] = is_menu_button_shown(MenuButton(b), presenter_ctx);
    for (int b = 0; b < MENU_BUTTON_COUNT; ++b) {
        // A hidden button takes no room; those after it move left.
        if (shown[b]) build_button(MenuButton(b), model_ctx, presenter_ctx, camera, s);
    }
    igPopStyleVar(4);
    igPopStyleColor(3);
}

}  // namespace korvella::menu_bar
