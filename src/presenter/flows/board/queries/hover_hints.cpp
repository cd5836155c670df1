/*
 * Records the hovered component or wire in the presenter's hover state through one shared setter,
 * a wire having first passed the tombstone, delay and readability tests in that order.
 */
#include "presenter/flows/board/queries/hover_hints.hpp"

#include <algorithm>
#include <string>

#include "model/core/allocation.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/board/queries/value_format.hpp"

namespace korvella {

namespace {

void set_hint(PresenterContext& presenter_ctx, const HintObject& hint) {
    HoverHint& hover = presenter_ctx.board.hover;
    hover.hovered = hint;
    // The start time is left alone while the object matches the previous one, so the hint's age
    // can grow from frame to frame; restarting it on every call would hold that age at zero.
    if (!is_same_hint_object(hover.hovered, hover.previous)) hover.changed_time = presenter_ctx.now();
}

bool has_readable_value(const Wire& wire) { return !is_error(wire) && !is_z(wire) && wire.word_size.amount > 1; }

}  // namespace

void hint_at_component(PresenterContext& presenter_ctx, int64_t component_id) {
    set_hint(presenter_ctx, HintObject{.is_component = true, .component_id = component_id});
}

void try_hint_at_wire(PresenterContext& presenter_ctx, int64_t unique_id, const Wire& wire, Vector2 position) {
    if (is_tombstone(wire)) return;
    std::string text{};
    // Delays are tested first, so a short-circuited or single-bit wire still gets a hint while
    // delays are shown.
    if (presenter_ctx.board.show_delay) {
        text = std::to_string(wire.delay);
    } else if (has_readable_value(wire)) {
        // One 64-bit word is read, so a wider wire is formatted as 64 bits.
        text = value_to_string(sim_state_read_u64(wire.value_index.index),
                               int(std::min<int64_t>(wire.word_size.amount, 64)));
    } else {
        return;
    }
    set_hint(presenter_ctx, HintObject{.unique_id = unique_id, .position = position, .text = std::move(text)});
}

bool is_error(const Wire& wire) { return wire.runtime_kind == r_short_circuit || wire.circular_dependency; }

bool is_z(const Wire& wire) {
    return wire.comp_kind == wck_bus && sim_state_read_bits(get_z_state_index(wire.value_index), 1) == 0;
}

}  // namespace korvella
