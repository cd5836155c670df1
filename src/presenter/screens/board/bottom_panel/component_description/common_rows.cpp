/*
 * Ends the component description in one pass per frame: check boxes, label row, one corner button,
 * then the cost. The corner widgets share one position that starts near the right edge and moves
 * left past the button, so the cost ends where the button leaves off. Conditions and shown values
 * come from the frame's copy of the component, while edits go to the board through the panel's
 * index and show up in a later frame. A corner button that opens another level ends the pass at
 * once with board_replaced, because index and copy then belong to the previous board.
 */
#include "presenter/screens/board/bottom_panel/component_description/common_rows.hpp"

#include <algorithm>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/scores.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/sanitized_path.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/bottom_panel/component_description/setting_rows.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

// Share of the panel width W handed to the label row, 138 on a panel 1000 wide. Unlike the other
// values here it follows the width, not the UI scale.
constexpr double LABEL_INPUT_SHARE = 0.138;
constexpr double CORNER_MARGIN = 10.0;
constexpr double ICON_BUTTON_SIZE = 30.0;
constexpr double COST_TEXT_SCALE = 1.17;
constexpr double COST_LIST_SCALE = 1.3;
// Indexed by the memory's setting 0, so the order is tied to stored values: 0 is SRAM, 1 is DRAM.
constexpr const char* MEMORY_TYPE_NAMES[] = {"SRAM", "DRAM"};

// Kinds whose label row shows unless the component is immutable outside developer mode.
bool is_labelled_kind(ComponentKind kind) {
    // A kind that is not listed falls to the default and gets no label row, so a new kind with a
    // label has to be added here.
    switch (kind) {
    case com_delay_line_bit:
    case com_register_bit:
    case com_counter:
    case com_register_word:
    case com_level_output_8_pin:
    case com_constant:
    case com_register_word_config:
    case com_probe_wire_asm:
    case com_load_port:
    case com_delay_line_word:
    case com_store_port:
    case com_cc_level_output:
    case com_level_input_1_pin:
    case com_level_input_word:
    case com_level_input_2_pin:
    case com_level_input_3_pin:
    case com_level_input_4_pin:
    case com_level_output_1_pin:
    case com_level_output_word:
    case com_level_output_2_pin:
    case com_level_output_3_pin:
    case com_level_output_4_pin:
    case com_level_output_counter:
    case com_probe_memory_bit:
    case com_probe_memory_word:
    case com_probe_wire_bit:
    case com_probe_wire_word:
    case com_halt:
    case com_static_value:
    case com_screen:
    case com_time:
    case com_keyboard:
    case com_static_eval:
    case com_verilog_input:
    case com_verilog_output:
    case com_static_indexer:
    case com_cc_level_input:
    case com_static_indexer_config:
    case com_ram:
    case com_delay_line_word_config: return true;
    default: return false;
    }
}

// Custom pins are special twice: their label row shows even when they are immutable, and an edited
// label reloads the custom prototype.
bool is_custom_pin(ComponentKind kind) { return kind == com_cc_input || kind == com_cc_output; }

void upgrade_to(PresenterContext& presenter, UpdateRequest request) { upgrade(presenter.update_state, request); }

void build_developer_checkboxes(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                                const PanelFrame& frame) {
    if (!dev_mode || !has_developer_checkboxes(frame.component.kind)) return;
    // The check boxes take rows 0 and -1, the label row 1. Each sets its own cursor height and
    // none depends on another having been drawn.
    igSetCursorPosY(float(setting_row_y(0, frame.H)));
    build_setting_checkbox(model_ctx, presenter, state, frame, SettingBinding::immutable);
    // Only an immutable memory gets the second box. The test reads the frame copy, so ticking
    // "Immutable" on a memory brings the box up in a later frame.
    if (frame.component.kind != com_ram || !frame.component.is_immutable) return;
    igSetCursorPosY(float(setting_row_y(-1, frame.H)));
    build_setting_checkbox(model_ctx, presenter, state, frame, SettingBinding::mutable_data);
}

void build_label_row(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                     const PanelFrame& frame) {
    if (!has_label_row(frame.component.kind, frame.component.is_immutable)) return;
    igSetCursorPosY(float(setting_row_y(1, frame.H)));
    build_label_setting_row(model_ctx, state, frame, "Label", TEXT_LABEL, {}, frame.X, LABEL_INPUT_SHARE * frame.W,
                            [&] {
                                // The board is saved first, then a custom pin's prototype is
                                // reloaded, and the static update is requested last, after both.
                                save(model_ctx, presenter);
                                // A pin's label is part of the custom component's look.
                                if (is_custom_pin(frame.component.kind)) reload_this_custom_prototype(model_ctx);
                                upgrade_to(presenter, UpdateRequest::RequestStatic);
                            });
}

// A (30 s)-square icon button ending at the corner's x, which moves left past it; true in the frame of a
// click. `hint` becomes the next frame's hover text while the button is hovered.
bool build_icon_button(const char* glyph, const std::string& hint, ImVec2& corner, double s,
                       std::string& next_hover_text) {
    // Moves by the full button width before drawing, since the button is placed by its left edge.
    // With s = 2 and the corner at 780 the button spans 720 to 780, and 720 is left for the next
    // widget.
    corner.x -= float(ICON_BUTTON_SIZE) * float(s);
    // Dear ImGui takes a widget's identity from the part after ###, so the glyph does not affect
    // it. The foundry and level buttons can share the identity because a component gets at most
    // one of them.
    const bool clicked = build_square_icon_button((std::string(glyph) + "###CornerButton").c_str(), corner, s);
    // This asks about the last submitted item, so no other widget may come between the button and
    // this line.
    if (igIsItemHovered()) next_hover_text = hint;
    return clicked;
}

// Into the custom component's own schematic in the foundry, with the values it had here.
PanelFlow open_custom_foundry(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                              const PanelFrame& frame) {
    level_flow_outputs.play_sound(snd_button);
    // The name comes from another player's file: a name that leaves no folder would open the schematic root.
    const SanitizedFolder folder = as_sanitized_folder_name(share_prototype(frame.component)->name.default_text, false);
    // Refused before anything is pushed or stored, so there is nothing to undo and the panel goes
    // on with its remaining rows.
    if (folder.value.empty()) {
        level_flow_outputs.play_sound(snd_no_instruction);
        return PanelFlow::go_on;
    }
    // The return entry and the input values describe the current board, so both are recorded
    // before the load replaces it. The entry is pushed ahead of a load that may fail, which is why
    // the failure branch pops it.
    append_level_return_stack(state.index, frame.component.permanent_id);
    store_custom_foundry_inputs(model_ctx, state.index);
    const LevelName level = is_read_only_preview() ? bl_preview_foundry : bl_foundry;
    if (!load_level_frontend(model_ctx, presenter, level, folder, false)) {
        // Nothing was left: the way back and the kept inputs would only mislead.
        level_return_stack.pop_back();
        level_flow_outputs.play_sound(snd_no_instruction);
        return PanelFlow::go_on;
    }
    // Runs only after a successful load, when the foundry's board is there to take the values.
    restore_custom_foundry_inputs(model_ctx, presenter);
    return PanelFlow::board_replaced;
}

// Chooses by kind: a custom component leads to its foundry, another kind to the level that unlocks
// it. The changed `corner` is part of the result, as the cost is placed from it: starting at 790
// with s = 1, the button takes it to 760 and the margin to 750.
PanelFlow build_corner_button(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                              const PanelFrame& frame, ImVec2& corner, std::string& next_hover_text) {
    const Component& component = frame.component;
    const float margin = float(CORNER_MARGIN * frame.s);
    if (component.kind == com_custom) {
        PanelFlow flow = PanelFlow::go_on;
        // While a level is being solved, the way into a custom component's schematic is closed
        // unless developer mode is on.
        if (dev_mode || !is_in_level_solution(presenter)) {
            if (build_icon_button(GLYPH_FOUNDRY, translate(TEXT_FOUNDRY), corner, frame.s, next_hover_text)) {
                flow = open_custom_foundry(model_ctx, presenter, state, frame);
            }
        }
        // Applied even when the button was left out: from 790 with s = 1 the cost then ends at
        // 780.
        corner.x -= margin;
        return flow;
    }
    // Either lookup may miss: the kind may have no unlocking level, or that level may be absent
    // from the campaign. Both cases draw no button and leave the corner untouched.
    auto unlocked_by = campaign.component_unlock_level.find(component.kind);
    if (unlocked_by == campaign.component_unlock_level.end()) return PanelFlow::go_on;
    auto level = campaign.levels.find(unlocked_by->second);
    if (level == campaign.levels.end()) return PanelFlow::go_on;
    // A copy of the id, so the load does not work on a key that lives inside the campaign's map.
    const std::string level_id = level->first;
    PanelFlow flow = PanelFlow::go_on;
    // The level's title as the campaign stores it, untranslated.
    if (build_icon_button(GLYPH_LEVEL_MAP, level->second.title, corner, frame.s, next_hover_text)) {
        level_flow_outputs.play_sound(snd_button);
        append_level_return_stack(state.index, component.permanent_id);
        // The campaign holds the level: the load replaces the board.
        load_level_frontend(model_ctx, presenter, level_id, default_path<SanitizedFolder>(), false);
        flow = PanelFlow::board_replaced;
    }
    corner.x -= margin;
    return flow;
}

// The cost rules read a memory's type and pipeline depth; a memory from an old file may lack them.
Component with_memory_settings(Component component) {
    // Works on its own copy, so the board's component stays as it is. Missing places become 0 and
    // present ones are kept: {1} turns into {1, 0}. The memory list also needs this size, because
    // it writes settings[0] directly.
    if (component.kind == com_ram && component.settings.size() < 2) component.settings.resize(2, 0);
    return component;
}

// An immutable memory offers the choice only in a level of kind isa_test. In a campaign the
// prerequisites of "score" must be met as well; outside one that test is skipped.
bool shows_memory_type(const Component& component) {
    if (component.kind != com_ram) return false;
    if (component.is_immutable && loaded_level_kind() != LevelKind::isa_test) return false;
    return !is_campaign || is_prerequisites_met("score");
}

void build_memory_type_list(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                            const PanelFrame& frame, ImVec2 corner) {
    std::vector<std::string> items{};
    // Each entry prices a copy of the component with the type swapped in, so the memory's other
    // settings still count in both costs.
    for (uint64_t type = 0; type < 2; ++type) {
        Component choice = with_memory_settings(frame.component);
        choice.settings[0] = type;
        items.push_back(get_gate_delay_string(get_component_cost(choice)) + " " + MEMORY_TYPE_NAMES[type]);
    }
    // A stored type above 1 would point past the two entries, so it is shown as DRAM: 5 becomes
    // min(5, 1) = 1. The minimum is taken unsigned, before the cast, so a huge value cannot turn
    // negative.
    const int64_t current = int64_t(std::min<uint64_t>(get_setting(0, frame.component), 1));
    const int64_t picked = config_listbox(ListboxAlign::right, COST_LIST_SCALE * frame.s, current,
                                          translate(TEXT_MEMORY_COST), items, corner.x, corner.y);
    // A negative result means no pick in this frame. Without the return, the cast below would
    // store -1 as a huge type.
    if (picked < 0) return;
    set_setting(model_ctx, 0, state.index, uint64_t(picked));
    upgrade_to(presenter, UpdateRequest::RequestPreorder);
}

void build_fixed_cost(const PanelFrame& frame, ImVec2 corner) {
    const std::string text = get_gate_delay_string(get_component_cost(with_memory_settings(frame.component)));
    // The font is set before measuring because the width depends on it. The text is right-aligned:
    // a corner at 750 and a text 60 wide put its left edge at 690.
    push_font_at(font_bold, COST_TEXT_SCALE * frame.s);
    corner.x -= igCalcTextSize(text.c_str()).x;
    igSetCursorPos(corner);
    igPushStyleColor_Vec4(ImGuiCol_Text, COLOR_SCORE);
    igTextUnformatted(text.c_str());
    igPopStyleColor();
    pop_font_at();
}

void build_cost_variant_list(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                             const PanelFrame& frame, ImVec2 corner) {
    std::vector<std::string> items{};
    // These take entries 0 and 1, and the stored costs follow from 2. cost_variant_index and the
    // handling of a pick below rely on the same numbering, so the three must change together.
    const std::pair<CostVariantKind, const char*> minimums[] = {{cvk_min_gate, GLYPH_MIN_GATES},
                                                                {cvk_min_delay, GLYPH_MIN_DELAY}};
    for (const auto& [kind, glyph] : minimums) {
        Component choice = frame.component;
        choice.cost_variant = {kind, {}};
        items.push_back(get_gate_delay_string(get_component_cost(choice)) + " " +
                        translate(TEXT_MIN_UNIT, {{"unit", glyph}}));
    }
    // The kind's stored costs, each shown as it comes to for this component.
    const auto [stored, costs] = get_all_costs(frame.component);
    // Entry 2 + i shows costs[i], but a pick writes stored[i], so the two lists must agree in
    // order and length.
    for (const Cost& cost : costs) items.push_back(get_gate_delay_string(cost));
    const int64_t picked = config_listbox(ListboxAlign::right, COST_LIST_SCALE * frame.s,
                                          cost_variant_index(frame.component.cost_variant, stored),
                                          translate(TEXT_VARIANT_COST), items, corner.x, corner.y);
    if (picked < 0) return;
    // The board's component is changed, not the frame copy, so the conditions and costs of this
    // frame still see the old variant.
    CostVariant& variant = component_slot(model_ctx.schematic, state.index).cost_variant;
    if (picked < 2) {
        variant = {picked == 0 ? cvk_min_gate : cvk_min_delay, {}};
    } else {
        // Picking entry 4, for example, takes stored[2], the third stored cost.
        variant = {cvk_explicit, stored[size_t(picked - 2)]};
    }
    upgrade_to(presenter, UpdateRequest::RequestPreorder);
}

}  // namespace

bool has_developer_checkboxes(ComponentKind kind) {
    return kind != com_off && kind != com_on && !is_level_gate(kind) && kind != com_custom;
}

// Custom pins and the segment display are settled before the general rule, so neither depends on
// immutability or developer mode. The display asks the Verilog mode setting alone.
bool has_label_row(ComponentKind kind, bool immutable) {
    if (is_custom_pin(kind)) return true;
    if (kind == com_segment_display) return get_progress_bool(setting_verilog_mode);
    return is_labelled_kind(kind) && (dev_mode || !immutable);
}

// Listed kinds get the variant list. com_ram is not among them, so a memory that may not choose
// its type falls through to the fixed cost text.
bool has_cost_variants(ComponentKind kind) {
    switch (kind) {
    case com_not_bit:
    case com_and_3_bit:
    case com_or_3_bit:
    case com_xor_bit:
    case com_xnor_bit:
    case com_register_bit:
    case com_full_adder:
    case com_not_word:
    case com_xor_word:
    case com_xnor_word:
    case com_equal:
    case com_less_u:
    case com_less_s:
    case com_neg:
    case com_add:
    case com_mul:
    case com_div:
    case com_lsl:
    case com_lsr:
    case com_rol:
    case com_ror:
    case com_asr:
    case com_counter:
    case com_register_word:
    case com_mux:
    case com_decoder_1:
    case com_decoder_3:
    case com_clz:
    case com_register_word_config:
    case com_ctz:
    case com_inc:
    case com_mod: return true;
    default: return false;
    }
}

int64_t cost_variant_index(const CostVariant& variant, const std::vector<Cost>& stored) {
    switch (variant.kind) {
    case cvk_min_gate: return 0;
    case cvk_min_delay: return 1;
    case cvk_explicit: break;
    }
    // An explicit cost in third place gives 2 + 2 = 4. If equal costs are stored, the first one is
    // reported.
    auto found = std::find(stored.begin(), stored.end(), variant.cost);
    return found == stored.end() ? 0 : 2 + int64_t(found - stored.begin());
}

PanelFlow build_common_rows(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                            const PanelFrame& frame, std::string& next_hover_text) {
    build_developer_checkboxes(model_ctx, presenter, state, frame);
    build_label_row(model_ctx, presenter, state, frame);
    const float margin = float(CORNER_MARGIN * frame.s);
    // x is the right edge for the next widget and y its top. With D.x = 800 and s = 1 it starts at
    // (790, 10).
    ImVec2 corner{frame.D.x - margin, margin};
    if (build_corner_button(model_ctx, presenter, state, frame, corner, next_hover_text) == PanelFlow::board_replaced) {
        return PanelFlow::board_replaced;
    }
    // Without a score only the cost is left out; the check boxes, label and corner button are
    // already built by now.
    if (!is_score_available(loaded_level)) return PanelFlow::go_on;
    if (shows_memory_type(frame.component)) {
        build_memory_type_list(model_ctx, presenter, state, frame, corner);
    } else if (has_cost_variants(frame.component.kind)) {
        build_cost_variant_list(model_ctx, presenter, state, frame, corner);
    } else {
        build_fixed_cost(frame, corner);
    }
    return PanelFlow::go_on;
}

}  // namespace korvella
