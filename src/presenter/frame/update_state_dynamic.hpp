// update_state_dynamic: the dynamic update pass, which carries small changes into the board's picture
// without a rebuild: a new number format, a changed selection, a dragged selection, a moved paste preview
// and a change of the component focus. It rewrites the few components concerned at the slots the last static
// pass gave them and clears none of the component meshes, so its cost follows the selection, not the board
// (the pin, memory-view and wire buffers are still packed whole). Main thread only.
#pragma once

#include <span>

#include "model/board/board_state.hpp"
#include "model/board/game_state.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/frame/update_targets.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/state/update_state.hpp"

namespace korvella {

// The steps of the set flags, in the order format, selection content, moved selection, clipboard, refocus;
// the first error skips the rest.
void update_state_dynamic(UpdateError& error, const DynamicUpdate& flags, const ModelContext& model_ctx,
                          const PresenterContext& presenter_ctx, const ComponentSelections& selected,
                          const WireSelections& selected_ends, UpdateTargets& targets);

void update_state_selection_content(const ComponentSelections& selected, const WireSelections& selected_ends,
                                    SelectionMesh& mesh);
// The editing layer has already moved the selection in the schematic: its marks, its components at their
// own slots, and the wire buffers from the board's wires alone (the clipboard pass puts the preview's back).
void update_state_move_selection(UpdateError& error, const ModelContext& model_ctx,
                                 const PresenterContext& presenter_ctx, const ComponentSelections& selected,
                                 const WireSelections& selected_ends, UpdateTargets& targets);
// The selected components, each at its own slots in its factory, then the pin and memory-view buffers. A
// selected index outside the list is an index error.
void redraw_components(UpdateError& error, const ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                       UpdateTargets& targets, const std::vector<Component>& components,
                       const ComponentSelections& selected);
// Marks the board factory's kinds outside the focus set of the refocus kind.
void update_state_focus_components(RefocusKind refocus, ComponentMeshFactory& board);

std::span<const ComponentKind> get_focus_set(RefocusKind refocus);

}  // namespace korvella
