// hover_hints: which object the board's hover hint names: a component, or a
// wire with its value (or its delay while delays are shown). A wire whose
// value cannot be read (a short circuit, a loop, a bus nothing drives, a
// single bit) gets no value hint. When the object differs from the previous
// frame's, the hint's start time restarts, so the hint waits before it shows.
// Main thread; the values come from the shared state without a lock.
#pragma once

#include <cstdint>

#include "model/core/schematic.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

void hint_at_component(PresenterContext& presenter_ctx, int64_t component_id);
// Leaves the hint empty for a deleted wire or one without a readable value.
void try_hint_at_wire(PresenterContext& presenter_ctx, int64_t unique_id, const Wire& wire, Vector2 position);

// A short circuit or part of a loop.
bool is_error(const Wire& wire);
// A bus that nothing drives now.
bool is_z(const Wire& wire);

}  // namespace korvella
