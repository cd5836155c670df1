// board_io: the game scene's keyboard and mouse input, once per frame after the scene's GUI build. Its steps
// run in a fixed order and several end the frame's input early, which decides what wins: camera limits, the
// mouse sample (the actions see the previous frame's), keys forwarded to a recording keyboard component,
// Escape, manual input, the held component following the mouse, the simulation shortcuts, the editing
// shortcuts, component-menu hotkey assignment, keyboard pan, wheel and middle drag, and one step of the
// input state machine. The level map takes the same path with fewer permissions. Also the reset that the
// toolbar's button shares. Main thread only.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

// Manual input a level script receives, by the key clicked at cycle -1 (4 is never sent).
inline constexpr int64_t MANUAL_INPUT_LEFT = 0;
inline constexpr int64_t MANUAL_INPUT_UP = 1;
inline constexpr int64_t MANUAL_INPUT_RIGHT = 2;
inline constexpr int64_t MANUAL_INPUT_DOWN = 3;
inline constexpr int64_t MANUAL_INPUT_ENTER = 5;
inline constexpr int64_t MANUAL_INPUT_TAB = 6;

// The frame's board input. `keys` is the frame loop's pair, whose `current` it may empty for the rest of the
// frame (the frame loop keeps that as the next frame's `previous`); `gui_flags` come from this frame's GUI
// build; `camera` is the board camera.
void handle_io_on_board(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera,
                        HeldKeyCombos& keys, const HeldKeyCodes& held_key_codes, uint16_t gui_flags,
                        bool level_map_shown);

// The editing shortcuts: undo, redo, select all, cut, copy, paste, Delete or Backspace, console and rotate.
// False when one took the frame, whose input then ends.
bool handle_all_other_shortcuts(ModelContext& model_ctx, PresenterContext& presenter_ctx, const HeldKeyCombos& keys,
                                uint16_t gui_flags);

// The camera: the four pan shortcuts held (more keys or modifiers may be held, but not Shift), and the
// wheel (zoom, or the memory view of a RAM over 256 bytes) and middle drag over the bare board.
void handle_pan(PresenterContext& presenter_ctx, ViewModel& camera, const KeyCombo& held);
void handle_middle_mouse(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera,
                         uint16_t gui_flags, const BoardMouse& mouse);

// The reset of the simulation control: plays `button`, ends a fast run and forgets the best test cycle;
// then on "logic_gate_racer" resets unless the test has passed, elsewhere selects test 0 and resets.
void reset_simulation_run(ModelContext& model_ctx);

// The racer levels' answer keys, in frames in which the held keys changed: the grave accent alone clears the
// answer into last_answer or brings it back, the number row's 1 to 8 flip the answer's bits from the highest
// down (modifiers do not matter, a held key does not repeat), and Space answers during a run or starts one.
inline constexpr int RACER_ANSWER_BITS = 8;
void handle_racer_answer_shortcuts(ModelContext& model_ctx, PresenterContext& presenter_ctx, RacerTrial& trial,
                                   const HeldKeyCombos& keys);

// The assigning step of the menu hotkeys, run every board frame that gets that far: with Shift held and the
// mouse over a menu entry below the top level, a letter becomes the entry's hotkey (its own letter removes
// it), and a sibling that had the letter takes the entry's old one. Stored in the settings at once, one
// rewrite of the file per assignment. True when a hotkey was assigned or removed; false, changing nothing,
// when the hovered path belongs to an older build of the menu. Ends the typed sequence when Shift is up, or
// when the GUI holds the keyboard while no entry can be assigned.
bool handle_component_menu_hotkey(ComponentMenuState& menu, const HeldKeyCombos& keys, uint16_t gui_flags);

}  // namespace korvella
