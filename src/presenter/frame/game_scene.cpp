/*
 * Runs one frame of whichever game scene is showing, in a fixed order: camera first, then the
 * scene's GUI, then board input. The GUI pass returns flags that the input handler and the cursor
 * choice both read, while hover and press state passes between the steps through the board
 * context. Run time, run controls and the build worker's result follow, and the short-circuit
 * markers come last because a build result can clear the messages they are made from.
 */
#include "game_scene.hpp"

#include <string>
#include <utility>

#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/commands/small_board_commands.hpp"
#include "presenter/flows/board/errors/short_circuit.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/board/widgets/short_circuit_pins.hpp"
#include "presenter/flows/levels/build_round_trip.hpp"
#include "presenter/input/board_io.hpp"
#include "presenter/screens/board/board_ui.hpp"
#include "presenter/screens/level_map/level_tree_ui.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

namespace {

// With the GUI hidden no panel can cover the board, so input is told that the board has both focus
// and the mouse.
constexpr uint16_t NO_UI_FLAGS = BOARD_FOCUSED | BOARD_HOVERED;

void move_camera(PresenterContext& presenter_ctx, const GameSceneFrame& frame) {
    ViewModel& camera = ubo_view_model();
    update_view_model(camera);
    set_time(frame.elapsed);
    std::optional<CameraTarget>& journey = presenter_ctx.board.camera_target;
    if (!journey) return;
    // The journey's position is applied after the ordinary camera update, so it wins while a
    // journey lasts. Clearing comes afterwards, so the last position is still applied.
    center_focus(camera, current_state(*journey, presenter_ctx.now));
    clear_if_done(journey, presenter_ctx.now);
}

uint16_t build_scene_ui(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool no_ui) {
    if (no_ui) return NO_UI_FLAGS;
    if (presenter_ctx.scene == Scene::SceneBoard) {
        return to_gui_flags(build_board_ui(model_ctx, presenter_ctx, ubo_view_model()));
    }
    return to_gui_flags(build_level_tree_ui(model_ctx, presenter_ctx, ubo_view_model()));
}

void take_build_result(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    CompileThreadResult result = try_update_preorder_result(model_ctx, board_lookups, build_result_services);
    if (result.kind == tr_preordered) update_context_on_preorder_done(model_ctx, presenter_ctx, result.preorder_result);
    // Assembler and instruction-set results can ask for a reset; a preorder result leaves this
    // false and returns below, once its answer is released.
    const bool need_reset =
        (result.kind == tr_isa && result.isa.need_reset) || (result.kind == tr_asm && result.assembly.need_reset);
    if (result.kind == tr_preordered) release_answer(std::move(result));
    if (!need_reset) return;
    reset_cycle(model_ctx);
    clear_messages(model_ctx.messages);
}

}  // namespace

std::optional<CursorPicture> wanted_cursor(std::optional<uint8_t> request, bool board_hovered) {
    // The bound is checked before indexing: with three pictures, requests 0 to 2 give a picture
    // and 3 gives none.
    if (!request || !board_hovered || *request >= CURSOR_PICTURES.size()) return std::nullopt;
    return CURSOR_PICTURES[*request];
}

double next_run_time(double run_time, bool playing, bool halted, double frame_time) {
    // Pausing or halting drops the counter to zero instead of holding it: 5.0 with a frame of 0.02
    // becomes 5.02 while playing, and 0.0 once stopped.
    return playing && !halted ? run_time + frame_time : 0.0;
}

void build_game_scene(ModelContext& model_ctx, PresenterContext& presenter_ctx, const GameSceneFrame& frame,
                      HeldKeyCombos& keys, const HeldKeyCodes& key_codes) {
    move_camera(presenter_ctx, frame);
    BoardContext& board = presenter_ctx.board;
    // Press and hover state is emptied before the GUI is built, so nothing from the last frame is
    // taken for this one's.
    board.widget_press_flag = 0;
    board.hover.hovered.reset();
    const uint16_t flags = build_scene_ui(model_ctx, presenter_ctx, frame.no_ui);
    handle_io_on_board(model_ctx, presenter_ctx, ubo_view_model(), keys, key_codes, flags,
                       presenter_ctx.scene != Scene::SceneBoard);
    // Saved after input has run, because the next frame resets the hovered entry before building
    // its GUI.
    presenter_ctx.board.hover.previous = presenter_ctx.board.hover.hovered;
    set_window_cursor(wanted_cursor(presenter_ctx.board.cursor_request, is_board_hovered(flags)));
    presenter_ctx.run_time = next_run_time(presenter_ctx.run_time, model_ctx.is_running, sim_halted(),
                                           frame.elapsed - frame.previous_elapsed);
    focus_error_component(model_ctx, presenter_ctx, get_camera_position(ubo_view_model()));
    restore_cycle_speed();
    update_cycle_controls();
    take_build_result(model_ctx, presenter_ctx);
    update_short_circuit_locations(model_ctx, presenter_ctx);
}

void update_short_circuit_locations(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    (void)presenter_ctx;
    std::vector<ShortCircuitLocation> locations = update_short_circuit_error(
        model_ctx.messages.short_circuit, model_ctx.schematic, model_ctx.gate_score, model_ctx.delay_score);
    update_short_circuit_locations(board_interactables, model_ctx.schematic.components, locations);
}

std::vector<VectorRect> short_circuit_boxes(const InteractableIndex& index) {
    std::vector<VectorRect> boxes;
    for (const InteractableEntry& entry : index.short_circuit_locations) {
        // The first span is taken as x and the second as y: spans 2 to 4 and 1 to 3 give the
        // corners (2, 1) and (4, 3).
        boxes.push_back({{entry.box[0].a, entry.box[1].a}, {entry.box[0].b, entry.box[1].b}});
    }
    return boxes;
}

}  // namespace korvella
