/*
 * Draws the description panel of one board component for one frame: title, collapse toggle, a body
 * chosen by kind, then the common rows. The component is fetched from the board anew for each
 * frame and copied into the panel frame that the parts read, while edits go to the board itself.
 * The load button of a level gate can open another level; board_replaced then travels up to the
 * entry function, which stops before the common rows.
 */
#include "presenter/screens/board/bottom_panel/component_description/component_description.hpp"

#include <memory>
#include <optional>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/bottom_panel/component_description/common_rows.hpp"
#include "presenter/screens/board/bottom_panel/component_description/component_preview.hpp"
#include "presenter/screens/board/bottom_panel/component_description/demo_tables.hpp"
#include "presenter/screens/board/bottom_panel/component_description/display_settings.hpp"
#include "presenter/screens/board/bottom_panel/component_description/memory_settings.hpp"
#include "presenter/screens/board/bottom_panel/component_description/pin_settings.hpp"
#include "presenter/screens/board/bottom_panel/component_description/text_settings.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr double TITLE_SCALE = 1.5;
constexpr double DESCRIPTION_SCALE = 1.2;
constexpr double BUTTON_SCALE = 0.9;
constexpr float BUTTON_PADDING = 10.0f;
// Scrolling is not switched off, so a description longer than its box can still be read.
constexpr int32_t DESCRIPTION_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground;

// Centred on the line at H / 30; a title wider than the panel starts left of it.
void build_title(const std::string& title, const PanelFrame& frame) {
    igSetCursorPosY(float(frame.H / 30.0));
    // The bold font goes in before measuring, since centring needs the width as drawn: a title 200
    // wide in a panel of 600 starts at 200.
    push_font_at(font_bold, TITLE_SCALE * frame.s);
    const float width = igCalcTextSize(title.c_str()).x;
    igSetCursorPosX(float((frame.W - width) * 0.5));
    // Drawn without formatting, so a percent sign in a component's name stays a plain character.
    igTextUnformatted(title.c_str());
    pop_font_at();
}

// True when the level loaded.
bool build_load_button(ModelContext& model_ctx, PresenterContext& presenter, const PanelFrame& frame) {
    push_frame_style(frame.s);
    push_font_at(font_regular, BUTTON_SCALE * frame.s);
    const std::string text = translate(TEXT_LOAD);
    // Measured with the button's font already pushed. The padding counts on both sides: a text 40
    // wide at s = 1 gives 40 + 2 * 10 = 60, and in a panel of 300 the button starts at 120.
    const float width = igCalcTextSize(text.c_str()).x + 2.0f * BUTTON_PADDING * float(frame.s);
    igSetCursorPosX(float(0.5 * (frame.W - width)));
    // The part after ### alone fixes the button's identity, so it does not change with the
    // language. Height 0 lets Dear ImGui work it out from the font and frame padding.
    const bool clicked = igButton((text + "###Load").c_str(), {width, 0.0f});
    // Both pops come before the early return and before the load, so every way out leaves the font
    // and style stacks balanced.
    pop_font_at();
    pop_frame_style();
    if (!clicked) return false;
    // The label is the player's text: it only ever names a level of the campaign, never a path.
    if (load_level_frontend(model_ctx, presenter, frame.component.user_label, default_path<SanitizedFolder>(), false)) {
        return true;
    }
    // A label that loads no level counts as no change of board: the sound plays, and the caller
    // carries on with the common rows.
    level_flow_outputs.play_sound(snd_no_instruction);
    return false;
}

// Developer mode only: the level a level gate stands for, and a button that opens it.
PanelFlow build_level_gate_rows(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                                const PanelFrame& frame) {
    // Outside developer mode a level gate has no body, but its title and common rows still appear.
    if (!dev_mode) return PanelFlow::go_on;
    igSetCursorPosY(float(0.475 * frame.H));
    // An edit goes to the board, while the load button below reads the label from the frame copy,
    // so a new name takes effect for the button from a later frame on.
    build_label_setting_row(model_ctx, state, frame, "Level", TEXT_LEVEL, {}, 0.38 * frame.W, 0.27 * frame.W, [&] {
        save(model_ctx, presenter);
        upgrade(presenter.update_state, UpdateRequest::RequestStatic);
    });
    return build_load_button(model_ctx, presenter, frame) ? PanelFlow::board_replaced : PanelFlow::go_on;
}

// The player's own description, wrapped in a box a fifth of the panel wide, and the component's picture.
void build_custom_description(const Prototype& prototype, const PanelFrame& frame) {
    // The box runs from H / 30 to 29 H / 30, with equal gaps above and below: 10 to 290 for H =
    // 300.
    igSetCursorPos({float(frame.W / 12.0), float(frame.H / 30.0)});
    igBeginChild_Str("##Description", {float(frame.W / 5.0), float(28.0 * frame.H / 30.0)}, ImGuiChildFlags_None,
                     DESCRIPTION_WINDOW_FLAGS);
    push_font_at(font_regular, DESCRIPTION_SCALE * frame.s);
    // Position 0 wraps at the right edge of the current window, so it has to be pushed inside the
    // child to wrap at the box and not at the panel.
    igPushTextWrapPos(0.0f);
    igTextUnformatted(translate(prototype.description).c_str());
    igPopTextWrapPos();
    pop_font_at();
    // Dear ImGui requires this call whatever the begin call returned, which is why that result is
    // not tested.
    igEndChild();
    // Comes after the child is closed, so the picture is placed in the panel's window and not
    // clipped to the description box.
    build_custom_component_preview(frame.component.custom_id, frame.H, frame.D, frame.s);
}

}  // namespace

// Only the level gates can return board_replaced; the other cases report go_on. A new body that
// loads a level must pass its result on in the same way, or the common rows would run on a
// replaced board.
PanelFlow build_kind_body(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                          const PanelFrame& frame) {
    const Component& component = frame.component;
    switch (component.kind) {
    case com_not_bit:
    case com_and_bit:
    case com_and_3_bit:
    case com_nand_bit:
    case com_or_bit:
    case com_or_3_bit:
    case com_nor_bit:
    case com_xor_bit:
    case com_xnor_bit:
    case com_switch_bit:
    case com_decoder_1:
        demo_table(demo_index(component), demo_rows(component.kind), frame.H, frame.D, frame.s);
        return PanelFlow::go_on;
    case com_level_delay_gate:
    case com_level_gate: return build_level_gate_rows(model_ctx, presenter, state, frame);
    case com_custom: build_custom_description(*share_prototype(component), frame); return PanelFlow::go_on;
    case com_screen: build_screen_settings(presenter, frame); return PanelFlow::go_on;
    case com_keyboard: build_keyboard_settings(model_ctx, presenter, state, frame); return PanelFlow::go_on;
    case com_segment_display: build_segment_display_settings(frame); return PanelFlow::go_on;
    case com_constant:
    case com_halt:
    case com_static_eval:
    case com_static_indexer: build_text_settings(model_ctx, presenter, state, frame); return PanelFlow::go_on;
    case com_cc_input:
    case com_cc_output: build_pin_settings(model_ctx, presenter, state, frame); return PanelFlow::go_on;
    case com_ram: build_memory_settings(model_ctx, presenter, state, frame); return PanelFlow::go_on;
    // A kind without a case of its own gets the plain preview, so a new kind needs an entry only
    // if it has settings or a table to show.
    default: build_component_preview(frame); return PanelFlow::go_on;
    }
}

void build_component_description_panel(ModelContext& model_ctx, PresenterContext& presenter, bool& collapsed,
                                       ComponentPanel& state, std::string&, std::string& next_hover_text, double H,
                                       ImVec2 D, double s) {
    // Empty when the index no longer names a component; then nothing is drawn, not even the title
    // or the toggle.
    const std::optional<Component> component = get_component(model_ctx, state.index);
    if (!component.has_value()) return;
    const PanelFrame frame = make_panel_frame(*component, igGetWindowWidth(), H, D, s);
    build_title(translate(share_prototype(*component)->name), frame);
    // Placed at H / 30, the same height as the title.
    build_toggle_button(collapsed, s, H / 30.0);
    // Once another level loaded, nothing of this board or of this panel state may be touched.
    if (build_kind_body(model_ctx, presenter, state, frame) == PanelFlow::board_replaced) return;
    build_common_rows(model_ctx, presenter, state, frame, next_hover_text);
}

}  // namespace korvella
