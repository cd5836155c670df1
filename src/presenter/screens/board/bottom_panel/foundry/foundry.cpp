/*
 * Draws the panel from the top down each frame: the two toggles, then either the picker with the
 * editor or the preview, then the back button. The edit flag belongs to the caller and is flipped
 * here, while the picked colour is kept in the level flow's foundry state, where the picker writes
 * it and the editor reads it. The picker counts colours from 0 and design cells store codes from
 * 1, and the two small conversions below are the bridge between them.
 */
#include "presenter/screens/board/bottom_panel/foundry/foundry.hpp"

#include <string>

#include "model/board/custom_prototype_list.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr ImVec4 DEFAULT_COLOR_FACE{0.44f, 0.43f, 0.48f, 1.0f};
// Times s: the left edge of both the first swatch and each new row.
constexpr float PICKER_X = 400.0f;

ImVec4 color_of_rgba(const std::array<float, 4>& rgba) { return {rgba[0], rgba[1], rgba[2], rgba[3]}; }

// One swatch of the picker, bordered while it is the picked colour.
bool build_color_swatch(const std::string& label, ImVec4 color, bool picked, double s) {
    const float fs = float(s);
    // Pushed with width 0 as well when not picked, so the number of pops below is the same for
    // both cases.
    igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, picked ? 4.0f * fs : 0.0f);
    igPushStyleColor_Vec4(ImGuiCol_Border, igColor(0xFFFFFFFF));
    igPushStyleColor_Vec4(ImGuiCol_Button, color);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, {color.x, color.y, color.z, 0.5f});
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, color * 1.1f);
    const bool pressed = igButton(label.c_str(), {60.0f * fs, 60.0f * fs});
    igPopStyleColor(4);
    igPopStyleVar();
    return pressed;
}

void pick_custom_color(uint8_t color) {
    set_selected_custom_component_color(color);
    level_flow_outputs.play_sound(snd_button);
}

// The component's name and picture; nothing for a board without a custom component of its own.
void build_foundry_preview(const ModelContext& model_ctx, double H, ImVec2 D, double s) {
    const int64_t id = get_schematic_custom_id(model_ctx);
    if (id == 0 || !in_custom_prototypes(id)) return;
    const std::string name = translate(get_custom_prototype(id).name);
    igSetCursorPosY(float(H / 30.0));
    push_font_at(font_bold, 1.5 * s);
    // Measured after the bold font is pushed, because igCalcTextSize uses the current font;
    // measured earlier, the name would sit off centre.
    igSetCursorPosX((D.x - igCalcTextSize(name.c_str()).x) * 0.5f);
    igTextUnformatted(name.c_str());
    pop_font_at();
    build_custom_component_preview(id, H, D, s);
}

}  // namespace

// The sum is cut back to eight bits: picked 0 gives code 1, picked 8 gives 9, and
// DEFAULT_CUSTOM_COLOR gives 255 + 1 = 256, which becomes 0.
uint8_t working_color_code(uint8_t selected_color) { return uint8_t(selected_color + 1); }

// The way back from a stored code to a colour. Code 0 has to be caught before the subtraction, as
// code - 1 would then index outside the palette; a code past the palette's end is shown as
// unpainted too.
ImVec4 color_of_code(uint8_t code) {
    if (code == 0 || code > CUSTOM_COMPONENT_COLORS.size()) return igColor(UNPAINTED_CELL_COLOR);
    return color_of_rgba(CUSTOM_COMPONENT_COLORS[code - 1]);
}

void build_foundry_panel(ModelContext& model_ctx, PresenterContext& presenter, bool& collapsed, bool& foundry, double H,
                         ImVec2 D, double s) {
    build_toggle_button(collapsed, s, H / 30.0);
    build_edit_button(foundry, s, H / 30.0);
    // Read after build_edit_button may have flipped it, so a click switches the body within the
    // same frame.
    if (foundry) {
        build_color_picker(H, s);
        build_editor(model_ctx, presenter, D, s);
    } else {
        build_foundry_preview(model_ctx, H, D, s);
    }
    // Comes last because a press loads another level into model_ctx, and by then the widgets above
    // are done with the current one.
    build_back_button(model_ctx, presenter, D, s);
}

void build_edit_button(bool& foundry, double s, double y) {
    const ImVec4 face = foundry ? COLOR_TEXT_PRESSED : COLOR_UI_BG;
    if (build_glyph_toggle("##Edit", {80.0f * float(s), float(y)}, GLYPH_FOUNDRY_EDIT, face, s)) foundry = !foundry;
}

void build_color_picker(double H, double s) {
    const float fs = float(s);
    igSetCursorPos({PICKER_X * fs, float(0.12 * H)});
    const uint8_t selected = get_selected_custom_component_color();
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * fs);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {20.0f * fs, 20.0f * fs});
    for (size_t i = 0; i < CUSTOM_COMPONENT_COLORS.size(); ++i) {
        if (i % 2 == 1) {
            igSameLine();
        } else {
            // ImGui returns to the window's left edge on a new line, so each even swatch is moved
            // back to the picker's column. Swatches 0 and 1 form the first row, 2 and 3 the
            // second.
            igSetCursorPosX(PICKER_X * fs);
        }
        // Text after "##" is not displayed but still counts for the ID, which gives each blank
        // swatch its own.
        const std::string label = "##Color" + std::to_string(i);
        if (build_color_swatch(label, color_of_rgba(CUSTOM_COMPONENT_COLORS[i]), i == selected, s)) {
            pick_custom_color(uint8_t(i));
        }
    }
    // Puts the default button beside the last swatch; with nine colours, number 8 starts a row
    // alone and this fills its second place.
    igSameLine();
    push_font_at(font_icon, 1.8 * s);
    const std::string label = std::string(GLYPH_DEFAULT_COLOR) + "##Color" + std::to_string(DEFAULT_CUSTOM_COLOR);
    if (build_color_swatch(label, DEFAULT_COLOR_FACE, selected == DEFAULT_CUSTOM_COLOR, s)) {
        pick_custom_color(DEFAULT_CUSTOM_COLOR);
    }
    pop_font_at();
    igPopStyleVar(3);
}

void build_back_button(ModelContext& model_ctx, PresenterContext& presenter, ImVec2 D, double s) {
    if (!is_level_return_stack_available()) return;
    const float fs = float(s);
    const bool pressed = build_square_icon_button(GLYPH_FOUNDRY_BACK, {D.x - 40.0f * fs, 10.0f * fs}, s);
    // Asks about the item submitted last, so it must directly follow the button.
    const bool hovered = igIsItemHovered();
    if (hovered) presenter.board.next_hover_text = translate(TEXT_FOUNDRY_BACK);
    if (!pressed) return;
    level_flow_outputs.play_sound(snd_button);
    load_level_frontend_return_stack(model_ctx, presenter);
}

}  // namespace korvella
