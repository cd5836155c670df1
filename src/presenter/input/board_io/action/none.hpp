// none: the idle board action, the switchboard of the board. Each idle frame it keeps the hover feedback
// (the text beside the mouse, the hover hint at a component or wire) and decides from the buttons, the
// modifiers, the saved shortcuts, the toolbar tool and what lies under the mouse which action a press starts,
// or makes the one-frame edits that need none: placing the held component, pasting, giving a component the
// word size, opening a wire's comment editor, loading a level from the level map. Also the wire shortcuts of
// the idle board and the typing of a component-menu hotkey sequence: Shift alone starts one, a number-row
// digit (by key position, whatever the layout prints on it) picks a top-level folder, and letters go down
// the tree from there or from the open folders. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Positions of the number row's keys 1 to 9; position p types the digit p + 32 ("1" is 49).
inline constexpr uint8_t FIRST_DIGIT_KEY_POSITION = 17;
inline constexpr uint8_t LAST_DIGIT_KEY_POSITION = 25;

// The hint beside a wire head for players past the first levels.
inline constexpr int64_t WIRE_HEAD_HINT_TEXT_ID = 3133710186190492148;
inline constexpr const char* WIRE_HEAD_HINT_TEXT = "ALT click to move wire head";

// The idle handler: the next action, or nothing to stay idle.
std::optional<UserAction> handle_no_action_yet(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                               const HeldKeyCombos& keys, const BoardMouse& mouse,
                                               uint16_t gui_flags, bool level_map_shown);

// A link the program editor asked for (pending_link) becomes the probe-link action; the request stays until
// that action ends.
std::optional<UserAction> handle_start_signal_link(PresenterContext& presenter_ctx);

// The four wire shortcuts at the grid point, in frames in which the held keys changed: colour the wire or
// its cluster (then save), pick up its colour, or open its comment editor. True when one fired; the idle
// frame then ends. A read-only circuit is neither coloured nor saved.
bool handle_update_wire(ModelContext& model_ctx, PresenterContext& presenter_ctx, const HeldKeyCombos& keys,
                        Point pt, bool level_map_shown);

// The typing step, run in frames in which the held keys changed. Reads the recorded key events only while a
// sequence is being typed and no hotkey was assigned in this frame.
void handle_component_menu_hotkey(ComponentMenuState& menu, const HeldKeyCombos& keys, uint16_t gui_flags,
                                  bool level_map_shown, const KeyPositionReader& read_key_positions);

}  // namespace korvella
