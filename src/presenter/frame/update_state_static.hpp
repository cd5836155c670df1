// update_state_static: the static update pass, which rebuilds the board's picture from the schematic. It
// empties the component meshes and draws every component again, giving each fixed instance slots (its draw
// fields) that the dynamic and stream passes rewrite in place; refills the pin and memory-view buffers;
// redraws the wires with their comments; sets the background tile; and redraws the selection marks. The
// labels and buttons it draws become static prefixes that per-frame passes add above. The clipboard pass
// follows it at once. Also the two routines the dynamic pass shares: focus marking and the selection marks.
// Main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "model/board/board_state.hpp"
#include "model/board/game_state.hpp"
#include "model/core/model_types.hpp"
#include "presenter/drawing/meshes/bg_tile_mesh.hpp"
#include "presenter/drawing/meshes/selection_mesh.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/frame/update_targets.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Background numbers with no tile picture hide the quad.
inline constexpr uint64_t NO_BACKGROUND = UINT64_MAX;

// The level size last reported as too large for the background, so that the line is logged once per size.
inline int16_t reported_level_size = 0;

// The pass: format, background, components, wires, selection; the first error ends it.
void update_state_static(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                         const ComponentSelections& selected, const WireSelections& selected_ends,
                         UpdateTargets& targets);

// Its steps.
void redraw_bg_tiles(const ModelContext& model_ctx, BgTileMesh& mesh);
void redraw_components(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                       UpdateTargets& targets);

// Marks every kind outside a non-empty focus as out of focus in the factory's kind and custom meshes; the
// empty focus marks nothing.
void focus_components(ComponentMeshFactory& factory, std::span<const ComponentKind> focus);
// One mark per selected component and per selected wire end; none while a wire is being drawn.
void redraw_selection(const ComponentSelections& selected, const WireSelections& selected_ends, SelectionMesh& mesh);

// Whether the static pass gives a component slots: kinds whose prototype has no component of its own (and
// kinds outside the catalogue) are never drawn.
bool is_drawn_kind(ComponentKind kind);

}  // namespace korvella
