// game_scene: the frame's work for the two game scenes, the board and the level map: the camera and the
// shader clock, the scene's GUI, the board input acting on what that GUI reported, a custom mouse cursor,
// the running-time counter, the run controls, the build worker's latest answer and the short-circuit
// markers. The frame loop takes the pending update right after, so what changed here shows in the same
// frame. Also the board's index of clickable widgets, which the game scene and the update passes share.
// Main thread, inside a GUI frame.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "model/board/game_state.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// The window cursors the board asks for, by kind; each picture points with its top-left corner.
inline constexpr std::array<CursorPicture, 3> CURSOR_PICTURES = {CursorPicture{"cursors/size.png", {0, 0}},
                                                                 CursorPicture{"cursors/comment.png", {0, 0}},
                                                                 CursorPicture{"cursors/delete.png", {0, 0}}};

struct GameSceneFrame {
    double elapsed = 0.0;
    double previous_elapsed = 0.0;
    bool no_ui = false;
};

// `keys` may be emptied for the rest of the frame by the board input.
void build_game_scene(ModelContext& model_ctx, PresenterContext& presenter_ctx, const GameSceneFrame& frame,
                      HeldKeyCombos& keys, const HeldKeyCodes& key_codes);

void update_short_circuit_locations(ModelContext& model_ctx, PresenterContext& presenter_ctx);
// The markers' hit boxes, for the stream pass.
std::vector<VectorRect> short_circuit_boxes(const InteractableIndex& index);

// The cursor of this frame: the requested kind's while the mouse is over the bare board, else the system's
// (also for a kind without a picture).
std::optional<CursorPicture> wanted_cursor(std::optional<uint8_t> request, bool board_hovered);

// Adds elapsed − previous while the circuit plays and has not halted; otherwise 0.
double next_run_time(double run_time, bool playing, bool halted, double frame_time);

}  // namespace korvella
