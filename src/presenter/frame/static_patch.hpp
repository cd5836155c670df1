// static_patch: the static pass's components redrawn from what the pass before drew (drawn_board). A pass
// over the whole board records where each component's instances lie and a digest of what it draws; the next
// pass redraws only the components whose digest changed. One that keeps its number of instances in every mesh
// is drawn again in its own slots; around one that does not, the instances of the components after it move
// within their meshes. Either way the meshes, the pin records and every draw field end as a pass over the whole
// board leaves them. Boards whose drawing depends on more than each component (level gates, whose texts follow
// the campaign; switched level inputs and outputs, numbered among each other; screens, with their pixel
// buffers), a change of what every component reads (level, language, number format, developer mode) and a
// change of much of the board are drawn whole. Main thread only.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/frame/update_targets.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The whole pass's loop over the components, recording what it draws into targets.drawn; the caller has
// emptied the meshes.
void draw_all_components(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                         UpdateTargets& targets);

// Redraws what changed since the recorded pass and answers true; false, with nothing drawn, when the record
// cannot be used or the whole board is cheaper (the caller then draws it whole). A failure raises the flag
// and drops the record.
bool patch_components(UpdateError& error, ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                      UpdateTargets& targets);

}  // namespace korvella
