/*
 * Builds the bar anew in each frame and acts on input while it draws: a click changes the scene or
 * loads a level on the spot, and a hover moves the camera and the selection. The buttons come
 * first, then the search field, then the matches for the text just typed, read back from the
 * buffer the field edits in place. A load replaces the board in the middle of a frame, so the
 * boolean results of `load` and `press` travel up to the drawing loops, which then skip the hover
 * work. Every style, colour, font and ID pushed has to be popped on each path, including the frame
 * in which the map is left.
 */
#include "presenter/screens/board/menu_bar_campaign.hpp"

#include <string_view>

#include "model/campaigns/level_status.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/level_search.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/state/animations.hpp"

namespace korvella::menu_bar_campaign {

namespace {

// ImGui accepts AlwaysAutoResize on a child only together with an AutoResizeX or AutoResizeY flag.
// With both axes set, the zero size passed to the child means "as large as the buttons".
constexpr int32_t BAR_CHILD_FLAGS =
    ImGuiChildFlags_AutoResizeX | ImGuiChildFlags_AutoResizeY | ImGuiChildFlags_AlwaysAutoResize;
constexpr int32_t BAR_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                     ImGuiWindowFlags_NoCollapse;
// Colours are written 0xRRGGBBAA, so the last byte is the opacity: 00 is clear, FF is opaque.
constexpr uint32_t TRANSPARENT = 0x00000000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t SEARCH_BACKGROUND = 0x6D7D8DFF;
constexpr uint32_t SEARCH_HINT = 0xC3C7CBFF;
constexpr uint32_t ENTRY = 0xF0F0F0FF;
constexpr uint32_t ENTRY_HOVERED = 0xDEAA22FF;
constexpr uint32_t ENTRY_PRESSED = 0xFECA42FF;
constexpr double CAMERA_SECONDS = 0.5;
constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";

// The values index BUTTON_FACES, so both keep the same order. A new button also needs a case in
// `is_shown` and in `press`, and a place in the list that `build_buttons` loops over.
enum BarButton : uint8_t { bb_main_menu, bb_foundry, bb_sandbox };

struct ButtonFace {
    const char* glyph;
    // The address of the text and not its translation: `translate` runs when the button is
    // hovered.
    const TranslatableText* tooltip;
};

// Glyphs as UTF-8: U+F0C9, U+F2DB, U+E881 (the platform layer maps them onto the icon font).
const ButtonFace BUTTON_FACES[] = {
    {"\xEF\x83\x89", &TEXT_MAIN_MENU},
    {"\xEF\x8B\x9B", &TEXT_FOUNDRY},
    {"\xEE\xA2\x81", &TEXT_SANDBOX},
};

bool is_shown(BarButton button) {
    switch (button) {
    case bb_main_menu: return true;
    case bb_foundry: return is_button_foundry_available();
    case bb_sandbox: return is_button_sandbox_available();
    }
    return false;
}

// The level's own save folder, and the level return stack cleared. True when the level was loaded.
bool load(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id) {
    return load_level_frontend(model_ctx, presenter_ctx, level_id, default_path<SanitizedFolder>(), true);
}

// True when the press left the map: what the bar still does in this frame must not reach the next scene.
bool press(BarButton button, ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    // Played before the action, so the click is heard even when the load then fails and the map
    // stays.
    play_sound(snd_button);
    switch (button) {
    case bb_main_menu: change_scene(presenter_ctx, Scene::SceneMainMenu); return true;
    // The result is that of the load: after a failed one the caller carries on as if the button
    // had not been pressed.
    case bb_foundry: return load(model_ctx, presenter_ctx, to_text(bl_foundry));
    case bb_sandbox: return load(model_ctx, presenter_ctx, to_text(bl_sandbox));
    }
    return false;
}

// Runs in each frame in which the entry is hovered, so it repeats the same camera goal and
// selection. An index without a component changes neither.
void hover_level(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera, int64_t index) {
    const std::optional<Component> gate = get_component(model_ctx, index);
    if (!gate.has_value()) return;
    const Vector2 goal{static_cast<float>(gate->position.x), static_cast<float>(gate->position.y)};
    target(presenter_ctx.board.camera_target, CAMERA_SOURCE_LEVEL_MAP_SEARCH, CAMERA_SECONDS, goal, get_camera_position(camera),
           presenter_ctx.now);
    // Has to come before the selection, or the entries hovered earlier would stay selected beside
    // this one.
    deselect_everything();
    select_component(model_ctx, index, NO_ID);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestUpdateSelectionContent);
}

}  // namespace

// The result owns its characters, so it stays valid when the field edits the buffer again.
// Example: "  ab " gives first = 2 and last = 3, so substr(2, 2) returns "ab".
std::string search_query(const PresenterContext& presenter_ctx) {
    const std::string_view text(presenter_ctx.level_search.data());  // up to the first zero byte
    const size_t first = text.find_first_not_of(WHITE_SPACE);
    // Empty or blank text ends here; substr would throw for a start of npos. Past this point a
    // last non-blank character surely exists.
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1));
}

void build_menu_bar(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera, Vector2,
                    double scale) {
    build_buttons(model_ctx, presenter_ctx, scale);
    build_search_corner(model_ctx, presenter_ctx, camera, scale);
}

// Two style levels are nested: the child's border and background are pushed before it begins and
// popped after it ends, while the four variables and three colours for the buttons live inside it.
// A press does not return early, because these pops must still run.
void build_buttons(ModelContext& model_ctx, PresenterContext& presenter_ctx, double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, 1.5f * s);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(TRANSPARENT));
    igSetCursorPos({0.0f, 0.0f});
    igBeginChild_Str("##MenuBar", {0.0f, 0.0f}, BAR_CHILD_FLAGS, BAR_WINDOW_FLAGS);
    igSetCursorPos(ImVec2{15.0f, 10.0f} * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    // Zero spacing makes the buttons touch, since the -1 given to igSameLine below stands for this
    // style value.
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_ButtonTextAlign, {0.5f, 0.5f});
    igPushStyleColor_Vec4(ImGuiCol_Button, igColor(TRANSPARENT));
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, igColor(COLOR_BUTTON_HOVERED));
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, igColor(COLOR_BUTTON_PRESSED));
    for (BarButton button : {bb_main_menu, bb_foundry, bb_sandbox}) {
        // Skipped before anything is drawn, so a hidden button leaves no gap and the next one
        // moves into its place.
        if (!is_shown(button)) continue;
        const ButtonFace& face = BUTTON_FACES[button];
        push_menu_font(mf_icon, 1.1, scale);
        // `press` runs only when igButton reports a click, so `left_map` is false in the frames
        // without one.
        const bool left_map =
            igButton(face.glyph, ImVec2{ICON_SIZE, ICON_SIZE} * s) && press(button, model_ctx, presenter_ctx);
        // The query is about the last item submitted, so nothing may be drawn between the button
        // and this line.
        if (!left_map && igIsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
            presenter_ctx.board.next_hover_text = translate(*face.tooltip);
        }
        pop_menu_font();
        igSameLine(0.0f, -1.0f);
    }
    igPopStyleVar(4);
    igPopStyleColor(3);
    igEndChild();
    igPopStyleVar();
    igPopStyleColor();
}

void build_search_corner(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                         double scale) {
    const float s = static_cast<float>(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{20.0f, 5.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 100.0f * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, 1.5f * s);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, igColor(SEARCH_BACKGROUND));
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(WHITE));
    igPushStyleColor_Vec4(ImGuiCol_TextDisabled, igColor(SEARCH_HINT));
    push_menu_font(mf_bold, 1.2, scale);
    const float window_width = igGetWindowWidth();
    // The window width is in pixels already and takes no scale. At 1920 wide and s = 1 the field
    // is 320 wide and starts at 1920 - 320 - 10 = 1590.
    const float w = window_width / 6.0f;
    igSetCursorPos({window_width - w - 10.0f * s, 10.0f * s});
    const std::string hint = translate(TEXT_LEVEL_SEARCH);
    // The size counts the terminating zero and is in bytes, so letters that take several UTF-8
    // bytes use up the 12 sooner. The hint shows in the TextDisabled colour while the buffer is
    // empty.
    igInputTextEx("##level_search", hint.c_str(), presenter_ctx.level_search.data(), SEARCH_BUFFER_BYTES, {w, 0.0f},
                  ImGuiInputTextFlags_CtrlEnterForNewLine);
    // Popped before the early return below, which would otherwise leave the field's styles on the
    // stack.
    igPopStyleVar(3);
    igPopStyleColor(3);
    pop_menu_font();

    // Read after the field was drawn, so the matches follow the keys typed in this same frame.
    const std::string query = search_query(presenter_ctx);
    if (query.empty()) return;
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(WHITE));
    push_menu_font(mf_bold, 1.2, scale);
    const float margin = 15.0f * s;
    for (const auto& [name, index] : find_levels(model_ctx.schematic, query)) {
        // The entries share the label "##Button"; the index keeps their IDs apart even when two
        // levels have the same name.
        igPushID_Int(static_cast<int32_t>(index));
        const float tw = igCalcTextSize(name.c_str(), nullptr, false, -1.0f).x;
        // Right-aligned: in a window 1000 wide with a name of 120 and s = 1, the entry starts at
        // 1000 - 120 - 15 = 865.
        igSetCursorPosX(window_width - tw - margin);
        bool left_map = false;
        // The click area comes first and is as large as the text, which is then drawn on top of
        // it.
        if (igInvisibleButton("##Button", {tw, igGetTextLineHeight()}, 0)) {
            const std::optional<Component> gate = get_component(model_ctx, index);
            // `gate` is a local value, so the label handed to `load` outlives the board that the
            // load replaces. A missing or locked component ends the chain before `load` and stays
            // on the map.
            left_map = gate.has_value() && is_unlocked(*gate) && load(model_ctx, presenter_ctx, gate->user_label);
        }
        // After a load the index names a component of the new level's board, which the hover must not select.
        const bool hovered = !left_map && igIsItemHovered(0);
        // Asked here because the text drawn below becomes the last item, and the query would then
        // be about that.
        const bool pressed = igIsItemActive();
        if (hovered) hover_level(model_ctx, presenter_ctx, camera, index);
        // Pressed counts only together with hovered: dragging the held mouse off the entry returns
        // it to the plain colour.
        const uint32_t colour = hovered ? (pressed ? ENTRY_PRESSED : ENTRY_HOVERED) : ENTRY;
        // Goes back to the button's line; the x position is then set again so that the text covers
        // the click area.
        igSameLine(0.0f, -1.0f);
        igSetCursorPosX(window_width - tw - margin);
        // The name goes through "%s" so that a percent sign in it is not read as a format.
        igTextColored(igColor(colour), "%s", name.c_str());
        igPopID();
    }
    igPopStyleColor();
    pop_menu_font();
}

}  // namespace korvella::menu_bar_campaign
