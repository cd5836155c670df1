/*
 * Draws the body of a custom component's pins and turns what the player does there into board
 * edits. The pin's kind and the marked direction are read from the frame's copy, while a click or
 * a typed delay is written to the board's component at the panel state's index, so a new direction
 * is marked once a later frame takes its copy. Both edits end by raising a request in the
 * presenter's update state; the direction also reloads the prototype and saves.
 */
#include "presenter/screens/board/bottom_panel/component_description/pin_settings.hpp"

#include <span>
#include <string>

#include "model/board/component_cells.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/bottom_panel/component_description/setting_rows.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr double PICKER_TITLE_SCALE = 1.1;
constexpr double PICKER_TEXT_SCALE = 0.9;
constexpr float COMPASS_BAR_ROUNDING = 10.0f;
constexpr ImVec4 RADIO_BG = palette_color(0x3B384BFF);
constexpr ImVec4 RADIO_BG_HOVERED = palette_color(0x505050FF);
constexpr ImVec4 RADIO_BG_ACTIVE = palette_color(0x606060FF);
constexpr ImVec4 RADIO_DOT = palette_color(0xC0C0C0FF);
constexpr double DELAY_INPUT_SHARE = 0.138;
constexpr size_t DELAY_BUFFER_BYTES = 10;

// The bold font is pushed before the title is measured, because centring needs the width in the
// font the title is drawn in.
void build_picker_title(const PanelFrame& frame) {
    push_font_at(font_bold, PICKER_TITLE_SCALE * frame.s);
    const std::string title = translate(TEXT_LABEL_DIRECTION);
    const float width = igCalcTextSize(title.c_str()).x;
    igSetCursorPos({float((frame.W - width) * 0.5), float(5.0 * frame.H / 30.0)});
    igTextUnformatted(title.c_str());
    pop_font_at();
}

// Setting 0 holds the direction. It is written first, so the prototype reload and the save both
// run with the new value already on the board.
void store_direction(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state, int64_t value) {
    set_setting(model_ctx, 0, state.index, uint64_t(value));
    reload_this_custom_prototype(model_ctx);
    save(model_ctx, presenter);
    upgrade(presenter.update_state, UpdateRequest::RequestStatic);
}

void build_delay_row(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                     const PanelFrame& frame) {
    // In developer mode row 0 holds the "Immutable" check box.
    igSetCursorPosY(float(setting_row_y(dev_mode ? -1 : 0, frame.H)));
    // The stored delay fills the buffer only when the buffer is made; after that the typed text
    // stays and the number is not read back into it. Ten bytes leave room for nine characters and
    // the closing zero.
    const std::span<char> buffer = get_input_buffer(state, DELAY_BUFFER_BYTES, frame.component.cc_input_custom_delay);
    build_input_row(
        "Simulated delay", TEXT_SIMULATED_DELAY, {0, "0"}, frame.X, DELAY_INPUT_SHARE * frame.W, buffer,
        [&] {
            // The component is looked up by index at the moment of the edit: a write to the
            // frame's copy would be lost with the frame.
            component_slot(model_ctx.schematic, state.index).cc_input_custom_delay =
                parse_int_tolerant(buffer_to_string(buffer), 0);
            upgrade(presenter.update_state, UpdateRequest::RequestPreorder);
        },
        frame.s);
}

}  // namespace

void build_label_direction_picker(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                                  const PanelFrame& frame) {
    const bool read_only = is_read_only_preview();
    // The answer is kept in a local, so the igEndDisabled at the end matches this call even if a
    // click in between changes state.
    if (read_only) igBeginDisabled(true);
    build_picker_title(frame);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, RADIO_BG);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgHovered, RADIO_BG_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_FrameBgActive, RADIO_BG_ACTIVE);
    igPushStyleColor_Vec4(ImGuiCol_CheckMark, RADIO_DOT);
    push_font_at(font_bold, PICKER_TEXT_SCALE * frame.s);
    const float s = float(frame.s);
    const ImVec2 centre{float(0.5 * frame.W), float(0.57 * frame.H)};
    igSetCursorPos(centre);
    // Widgets are placed in window coordinates but the draw list takes screen coordinates, so the
    // centre is kept in both.
    const ImVec2 centre_on_screen = igGetCursorScreenPos();
    // The whole stored value is compared: one outside the four directions selects no button.
    const uint64_t current = get_setting(0, frame.component);
    for (const LabelDirection& direction : LABEL_DIRECTIONS) {
        // With s = 2, "Down" and its offset {-25, 30} put the button 50 left of and 60 below the
        // centre.
        const ImVec2 radio = centre + direction.radio * s;
        igSetCursorPos(radio);
        // The id comes from the default text, not the translation, so it stays the same in every
        // language; "##" keeps it from being drawn.
        if (igRadioButton_Bool(("##" + direction.text.default_text).c_str(), current == uint64_t(direction.value))) {
            store_direction(model_ctx, presenter, state, direction.value);
        }
        igSameLine(0.0f, -1.0f);
        // After igSameLine the cursor stands past the button and the item spacing; half that
        // distance, used on both axes, gives the anchor for the bar and the name.
        const float half = (igGetCursorPosX() - radio.x) / 2.0f;
        const ImVec2 anchor = centre_on_screen + direction.radio * s + ImVec2{half, half};
        ImDrawList_AddRectFilled(igGetWindowDrawList(), anchor + direction.bar_from * s, anchor + direction.bar_to * s,
                                 igPackedColor32(0xFFFFFFFF), COMPASS_BAR_ROUNDING * s, 0);
        const std::string name = translate(direction.text);
        const ImVec2 size = igCalcTextSize(name.c_str());
        // At s = 1 a "Left" name 60 wide and 18 high starts 55 + 60 = 115 left of the anchor and
        // 12 above it, so its end stays 55 away whatever the translation's length.
        igSetCursorPos(radio + ImVec2{half, half} + direction.name_offset * s +
                       ImVec2{direction.name_width_share * size.x, direction.name_height_share * size.y});
        igTextUnformatted(name.c_str());
    }
    pop_font_at();
    igPopStyleColor(4);
    if (read_only) igEndDisabled();
}

void build_pin_settings(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                        const PanelFrame& frame) {
    if (frame.component.kind != com_cc_input && frame.component.kind != com_cc_output) return;
    build_label_direction_picker(model_ctx, presenter, state, frame);
    if (frame.component.kind == com_cc_input) build_delay_row(model_ctx, presenter, state, frame);
}

}  // namespace korvella
