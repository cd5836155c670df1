// popup_edits: the two edits of the board's small popups: the size editor
// gives a component, or one part inside a custom component, a bit size or
// automatic sizing (no undo step, as a setting); the comment editor sets a
// wire's comment as one undo step. Main thread; nothing is redrawn here.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/sizes.hpp"
#include "presenter/state/popups.hpp"

namespace korvella {

// The size clamped to the rules of the component's kind (for a part, the custom component's), stored in
// the component's word size or under the part's id.
void save_static_value(Schematic& schematic, const StaticValueRef& target, Bits size);
// Automatic sizing where the kind allows it, else 8 bits.
void link_static_value(Schematic& schematic, const StaticValueRef& target);

// The comment change is recorded (nothing while a read-only circuit is loaded), then stored in any case.
void set_wire_comment(ModelContext& model_ctx, int64_t wire_id, const std::string& comment);

}  // namespace korvella
