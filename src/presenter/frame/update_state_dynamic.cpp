/*
 * Runs the requested small updates one after another, with the order carrying meaning: the
 * selection is redrawn before the clipboard step, which then lays the preview's wires and comments
 * over the board's. A moved component is drawn again at its own slots, and its pins are rewritten
 * in place where the slots allow it. The shared error stops later steps, either inside
 * run_update_step or by a direct test of the flag.
 */
#include "presenter/frame/update_state_dynamic.hpp"

#include <array>
#include <string>

#include "presenter/frame/component_probes.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/pin_buffers.hpp"
#include "presenter/frame/update_state_clipboard.hpp"
#include "presenter/frame/update_state_static.hpp"
#include "presenter/frame/wire_comments.hpp"

namespace korvella {
namespace {

constexpr std::array<ComponentKind, 2> FOCUS_STATICS = {com_static_value, com_static_eval};
// The size must match the list. A size that is too large still compiles and fills the rest with
// the kind whose value is 0, which would then count as focused.
constexpr std::array<ComponentKind, 23> FOCUS_REGISTERS = {
    com_delay_line_bit,
    com_register_bit,
    com_counter,
    com_register_word,
    com_register_word_config,
    com_probe_wire_asm,
    com_delay_line_word,
    com_cc_level_output,
    com_level_input_word,
    com_level_input_switched,
    com_level_output_word,
    com_level_output_switched,
    com_level_output_counter,
    com_custom,
    com_cc_input,
    com_cc_output,
    com_probe_memory_bit,
    com_probe_memory_word,
    com_probe_wire_bit,
    com_probe_wire_word,
    com_cc_level_input,
    com_ram,
    com_delay_line_word_config,
};
constexpr std::array<ComponentKind, 1> FOCUS_SCREEN = {com_ram};

}  // namespace

// The spans point into the constant arrays above, which live as long as the program, so callers
// may keep them.
std::span<const ComponentKind> get_focus_set(RefocusKind refocus) {
    switch (refocus) {
    case RefocusKind::RefocusNothing: return {};
    case RefocusKind::RefocusStatics: return FOCUS_STATICS;
    case RefocusKind::RefocusRegisters: return FOCUS_REGISTERS;
    case RefocusKind::RefocusScreen: return FOCUS_SCREEN;
    }
    return {};  // a value outside the enumeration focuses nothing
}

void update_state_dynamic(UpdateError& error, const DynamicUpdate& flags, const ModelContext& model_ctx,
                          const PresenterContext& presenter_ctx, const ComponentSelections& selected,
                          const WireSelections& selected_ends, UpdateTargets& targets) {
    // This call is not wrapped in run_update_step, so the flag is tested here; the refocus at the
    // end does the same.
    if (flags.to_change_format && !error.raised) update_state_format(presenter_ctx);
    if (flags.to_update_selection_content) {
        run_update_step(error, "draw the selection",
                        [&] { update_state_selection_content(selected, selected_ends, *targets.selection); });
    }
    if (flags.to_move_selection && flags.to_move_clipboard) {
        // The clipboard step packs the wire buffers again with the board's wires: packing them here first
        // would change nothing that is drawn and doubles the cost of every drag frame on a large board.
        run_update_step(error, "draw the selection",
                        [&] { redraw_selection(selected, selected_ends, *targets.selection); });
        redraw_components(error, model_ctx, presenter_ctx, targets, model_ctx.schematic.components, selected);
        // The clipboard step repacks the wires but keeps the static comments as they are, so the
        // board's comments have to follow the drag here, before the preview's are added above
        // them.
        redraw_board_wire_comments(error, *targets.wires.comments, model_ctx, &targets.packed_wires);
    } else if (flags.to_move_selection) {
        update_state_move_selection(error, model_ctx, presenter_ctx, selected, selected_ends, targets);
    }
    if (flags.to_move_clipboard) {
        update_state_clipboard(error, presenter_ctx.clipboard, model_ctx, presenter_ctx.board.placing_component,
                               targets);
    }
    // The focus kind is read only when one was requested; without a request the present focus
    // stays.
    if (flags.to_refocus && !error.raised) update_state_focus_components(*flags.to_refocus, *targets.board);
}

void update_state_selection_content(const ComponentSelections& selected, const WireSelections& selected_ends,
                                    SelectionMesh& mesh) {
    redraw_selection(selected, selected_ends, mesh);
}

void update_state_move_selection(UpdateError& error, const ModelContext& model_ctx,
                                 const PresenterContext& presenter_ctx, const ComponentSelections& selected,
                                 const WireSelections& selected_ends, UpdateTargets& targets) {
    run_update_step(error, "draw the selection",
                    [&] { redraw_selection(selected, selected_ends, *targets.selection); });
    redraw_components(error, model_ctx, presenter_ctx, targets, model_ctx.schematic.components, selected);
    redraw_wires(error, targets.buffers, targets.wires, model_ctx, ClipboardCache{}, &targets.packed_wires);
}

// Goes through the selection once, drawing each component and trying to patch its pins, then
// finishes with the buffers that are packed for the whole board. An empty selection still reaches
// the memory-view buffers at the end.
void redraw_components(UpdateError& error, const ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                       UpdateTargets& targets, const std::vector<Component>& components,
                       const ComponentSelections& selected) {
    // Each moved component rewrites its own pin records; slots of an older board (the component list changed
    // since the last static pass) have the pins packed whole.
    bool pins_in_place = true;
    for (const auto& [index, selection] : selected) {
        if (error.raised) return;
        // The sign is tested before the cast, as a negative index would turn into a huge one.
        // Components handled before the bad index stay redrawn, but the packing after the loop is
        // not reached.
        if (index < 0 || static_cast<size_t>(index) >= components.size()) {
            raise_update_error(
                error, "Failed to redraw the selection: component " + std::to_string(index) + " is not on the board");
            return;
        }
        const Component& component = components[static_cast<size_t>(index)];
        // Ghost components live in a factory of their own, and the pin mesh used below must come
        // from the same one.
        ComponentMeshFactory& factory = is_ghost(component) ? *targets.ghost : *targets.board;
        redraw_component(error, model_ctx, presenter_ctx, factory, targets.add_ons, index, component, components);
        run_update_step(error, "pack the pins", [&] {
            const auto slot = static_cast<size_t>(index);
            // One miss turns this off for good: if the second of three components has no usable
            // slot, the third is not tried, and the full packing after the loop covers all three.
            // The slot is compared with the list size before it is used.
            pins_in_place =
                pins_in_place && slot < targets.pin_slots.size() &&
                redraw_component_pins(get_mesh_pin(factory), component, targets.pin_slots[slot], components);
        });
    }
    if (!pins_in_place) {
        // Packs board and ghost pins together, since the selection may hold components of both
        // factories.
        update_tbo_component_pin(error, get_mesh_pin(*targets.board), &get_mesh_pin(*targets.ghost), components);
    }
    update_tbo_byte_buffers(error, targets.buffers.byte_buffers, targets.add_ons, components);
}

void update_state_focus_components(RefocusKind refocus, ComponentMeshFactory& board) {
    focus_components(board, get_focus_set(refocus));
}

}  // namespace korvella
