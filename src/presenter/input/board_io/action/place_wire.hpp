// place_wire: drawing a new wire with the left button held. The first grid step away from the pressed point
// adds a zero-length wire there, selected with its head held, and the head then follows the mouse in grid
// steps through the board's drag engine; a step that does not fit is tried again from the last fit. The
// release commits the drawing as one undo step. A click without a step splits the wire under the pressed
// point, unless no wire could start there or the circuit is read-only. Main thread only.
#pragma once

#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The action a press at the grid point starts.
UserAction start_place_wire(Point start);

std::optional<UserAction> handle_place_wire(PlaceWireAction& action, ModelContext& model_ctx,
                                            PresenterContext& presenter_ctx, const HeldKeyCombos& keys,
                                            const BoardMouse& mouse);

}  // namespace korvella
