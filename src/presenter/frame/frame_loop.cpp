/*
 * Runs the program frame by frame: run_frame_loop repeats run_one_frame, which passes hooks to the
 * engine's run_frame and does its own follow-up work once that returns. Inside the frame,
 * build_frame samples input, builds the scene and then takes the pending update, which run_update
 * turns into passes over the meshes. Steps talk to each other through presenter_ctx, above all
 * update_state and dirty_snapshots, so their order decides whether a request is served in this
 * frame or the next. FrameLoopState carries keys, times and the frame count from one frame to the
 * next.
 */
#include "frame_loop.hpp"

#include <algorithm>

#include "model/board/board_state.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/networking/client.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/token_store.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/errors/static_errors.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/board/widgets/short_circuit_pins.hpp"
#include "presenter/flows/component_menu/menu_budget.hpp"
#include "presenter/flows/levels/build_round_trip.hpp"
#include "presenter/flows/levels/model_stream.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/frame/far_board.hpp"
#include "presenter/frame/game_scene.hpp"
#include "presenter/frame/snapshots.hpp"
#include "presenter/frame/stream_pass.hpp"
#include "presenter/frame/update_state_clipboard.hpp"
#include "presenter/frame/update_state_dynamic.hpp"
#include "presenter/frame/update_state_static.hpp"
#include "presenter/frame/update_targets.hpp"
#include "presenter/input/main_menu_io.hpp"
#include "presenter/screens/level_map/level_tree_ui.hpp"
#include "presenter/screens/main_menu/hub/network_answers.hpp"
#include "presenter/screens/main_menu/main_menu_ui.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/services/window/frame.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

namespace {

// Starts at time 0, so the first frame takes a sample at once. That one is averaged over all the
// time since the clock's zero and comes out close to 0.
CycleSpeedSample cycle_speed_sample{};

// Between samples sim_speed keeps its last value.
void update_cycle_speed(const PresenterContext& presenter_ctx) {
    if (std::optional<float> speed = sample_cycle_speed(cycle_speed_sample, presenter_ctx.now(), sim_get_cycle())) {
        sim_speed = *speed;
    }
}

// Only queues the id; update_dirty_snapshots works through the queue after the engine frame has
// ended.
void try_update_schematic_snapshot(const ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    if (loaded_level != "foundry") return;
    presenter_ctx.dirty_snapshots.push_back(get_schematic_custom_id(model_ctx));
}

// The stored id starts at 0, so the first atlas also counts as a change. This has to run before
// the pending update is taken, or the redraw with the new glyph places would come a frame late.
void check_font_atlas(PresenterContext& presenter_ctx, FrameLoopState& state) {
    const uint32_t atlas = igGetFontAtlasTexID();
    if (atlas == state.font_atlas_id) return;
    state.font_atlas_id = atlas;
    forget_frame_drawing();  // every text's glyphs lie elsewhere in the new atlas
    presenter_ctx.scene_changed = true;
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStaticFontAtlas);
}

void build_scene(ModelContext& model_ctx, PresenterContext& presenter_ctx, const FrameOptions& options,
                 FrameLoopState& state, double elapsed) {
    // Set again by the console when a scene draws it this frame.
    presenter_ctx.console.input_active = false;
    if (presenter_ctx.scene != Scene::SceneMainMenu) {
        build_game_scene(model_ctx, presenter_ctx, {elapsed, state.previous_elapsed, options.no_ui}, state.keys,
                         state.key_codes);
        return;
    }
    set_window_cursor(std::nullopt);
    if (!options.no_ui) build_main_menu_ui(model_ctx, presenter_ctx);
    // Keys are handled even when no_ui leaves the menu undrawn.
    handle_io_on_main_menu(presenter_ctx, state.keys);
}

// The map's decoration is rebuilt on the map after a scene change; elsewhere it must not show.
void update_level_map_background(PresenterContext& presenter_ctx, MeshCollection& meshes, bool no_ui) {
    // On the map with no_ui the meshes are left as they are: neither built nor cleared.
    if (presenter_ctx.scene == Scene::SceneLevelMap) {
        if (!no_ui) build_background_on_level_tree(presenter_ctx, meshes.bg_image_mesh_factory, meshes.bg_comment_mesh);
        return;
    }
    clear_all_instance(meshes.bg_image_mesh_factory);
    clear_all_instance(meshes.bg_comment_mesh);
}

// A static update always redraws the paste preview too. A failed pass has logged its line; the frame goes on.
void update_static(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer) {
    UpdateError error;
    UpdateTargets& targets = frame_update_targets(renderer.tbos, renderer.meshes);
    update_state_static(error, model_ctx, presenter_ctx, selected_components, selected_wires, targets);
    update_state_clipboard(error, presenter_ctx.clipboard, model_ctx, presenter_ctx.board.placing_component, targets);
}

// The static passes since the index's last update name every component whose widgets may have changed; without
// drawing, every component is compared.
void reload_interactables_after_static(const ModelContext& model_ctx, Renderer& renderer, const FrameOptions& options) {
    // Null and an empty list are opposites for the reload: null compares every component, an empty
    // list none. The pointer refers to this local, so it is good only during the call.
    std::optional<std::vector<size_t>> redrawn;
    if (!options.no_draw) redrawn = take_redrawn(frame_update_targets(renderer.tbos, renderer.meshes).drawn);
    reload_interactables(board_interactables, model_ctx, redrawn ? &*redrawn : nullptr);
}

void update_dynamic(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer,
                    const DynamicUpdate& flags) {
    UpdateError error;
    UpdateTargets& targets = frame_update_targets(renderer.tbos, renderer.meshes);
    update_state_dynamic(error, flags, model_ctx, presenter_ctx, selected_components, selected_wires, targets);
}

// Steps 5 to 14 of a frame: everything between the engine's begin and end. True on a game scene.
bool build_frame(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer,
                 const FrameOptions& options, FrameLoopState& state) {
    // The keys are sampled before build_scene because the scene reads them from state, and network
    // answers are applied first so that the scene already shows them.
    const double elapsed = presenter_ctx.now() - state.start_time;
    state.keys.current = get_key_combo_from_key_down();
    state.key_codes.current = get_raw_ingame_keycodes_from_key_down();
    check_font_atlas(presenter_ctx, state);
    update_cycle_speed(presenter_ctx);
    process_network_responses(model_ctx, presenter_ctx);
    build_scene(model_ctx, presenter_ctx, options, state, elapsed);
    update_level_map_background(presenter_ctx, renderer.meshes, options.no_ui);
    update_model_stream(model_ctx, presenter_ctx);
    // Taken after the scene and the model stream, so that a request raised by either is served in
    // this frame. One raised while run_update works waits for the next.
    run_update(model_ctx, presenter_ctx, renderer, options, take(presenter_ctx.update_state));
    // Read again here because building the scene may have switched it.
    const bool game_scene = presenter_ctx.scene != Scene::SceneMainMenu;
    if (game_scene && !options.no_draw) {
        update_state_stream(model_ctx, presenter_ctx, state.start_time, renderer.tbos, renderer.meshes,
                            short_circuit_boxes(board_interactables));
        const ImVec2 display = igGetIO().DisplaySize;
        // Follows the stream pass and run_update, so that sprite meshes made in this frame are
        // hidden too when the density is shown.
        show_far_board(frame_update_targets(renderer.tbos, renderer.meshes), {display.x, display.y});
    }
    // Set last: build_scene needs the value of the frame before.
    state.previous_elapsed = elapsed;
    return game_scene;
}

void store_window(std::array<int32_t, 2> position, std::array<uint32_t, 2> size) {
    set_progress_int(setting_window_position, pack_window_position(position[0], position[1]));
    set_progress_int(setting_window_size, pack_window_size(size[0], size[1]));
}

// The token goes to the token store and the network thread, never to the settings file or a log.
void store_account_token(const std::string& token) {
    // A failed store does not stop the token from reaching the network thread, so the session goes
    // on with it.
    if (!active_token_store().store(token)) log("The account token is kept for this session only");
    share_server_token(token);
}

}  // namespace

// With a last sample of cycle 5000 at 100.0 s, cycle 9000 at 102.0 s gives 4000 / 2 = 2000.
// Exactly one second later still gives nothing, so the divisor is always above 1. After a reset
// from 5000 to 0 the difference is negative and the speed is 0, and the next sample counts from
// the new cycle.
std::optional<float> sample_cycle_speed(CycleSpeedSample& sample, double now, int64_t cycle) {
    if (now <= sample.last_check + 1.0) return std::nullopt;
    const int64_t cycles = checked_sub(cycle, sample.last_cycle);
    const auto speed = static_cast<float>(std::max(0.0, static_cast<double>(cycles) / (now - sample.last_check)));
    sample.last_cycle = cycle;
    sample.last_check = now;
    return speed;
}

bool should_quit(const PresenterContext& presenter_ctx) { return presenter_ctx.main_menu_flags.quit_requested; }

// Without drawing, the model side of an update still runs: preorder, cycle reset, menu budget,
// errors and hit-test index.
void run_update(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer,
                const FrameOptions& options, const UpdateState& update) {
    switch (update.kind) {
    case UpdateStateKind::Preorder:
        preorder_from_frontend(model_ctx, presenter_ctx);
        if (!options.no_draw) update_static(model_ctx, presenter_ctx, renderer);
        try_update_schematic_snapshot(model_ctx, presenter_ctx);
        return;
    case UpdateStateKind::Static:
        // The reset comes before the drawing and the error reload, so both see the simulation and
        // messages as the reset leaves them.
        if (get_reset_cycle(update)) {
            reset_cycle(model_ctx);
            clear_messages(model_ctx.messages);
        }
        if (!options.no_draw) update_static(model_ctx, presenter_ctx, renderer);
        reload_component_menu_budget(model_ctx, presenter_ctx);
        reload_static_errors(model_ctx, presenter_ctx, model_ctx.messages.static_error);
        // Must follow update_static, whose pass fills the list of redrawn components that this
        // takes.
        reload_interactables_after_static(model_ctx, renderer, options);
        try_update_schematic_snapshot(model_ctx, presenter_ctx);
        return;
    case UpdateStateKind::Dynamic:
        if (!options.no_draw) update_dynamic(model_ctx, presenter_ctx, renderer, get_dynamic(update));
        // The stream pass later in this frame reads these boxes, so clearing them here keeps marks
        // from staying at places the selection has left.
        if (get_dynamic(update).to_move_selection) clear_short_circuit_locations(board_interactables);
        return;
    // Nothing to do: build_frame runs the stream pass on every drawn game-scene frame, whatever
    // the update kind.
    case UpdateStateKind::Stream: return;
    }
}

// The hooks capture the parameters by reference, so they must not be kept beyond this call.
bool run_one_frame(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer,
                   const FrameOptions& options, FrameLoopState& state) {
    FrameHooks hooks;
    hooks.feed_music = update_music_stream;
    hooks.store_account_token = store_account_token;
    hooks.build_scene = [&] { return build_frame(model_ctx, presenter_ctx, renderer, options, state); };
    hooks.is_window_mode = [] { return get_progress_bool(setting_window_mode); };
    hooks.store_window = [&](std::array<int32_t, 2> position, std::array<uint32_t, 2> size) {
        // Once quitting is requested, the window's place is no longer written.
        if (!should_quit(presenter_ctx)) store_window(position, size);
    };
    const FrameOutcome outcome = run_frame(hooks);
    if (outcome == fo_quit) return false;
    // Returns before the key hand-over and the count, so a minimised frame neither changes the
    // previous keys nor brings max_frames closer.
    if (outcome == fo_minimised) return true;
    // Done only after the whole frame, since the scene compares the two to tell a new press from a
    // held key.
    state.keys.previous = state.keys.current;
    state.key_codes.previous = state.key_codes.current;
    // The old count is tested, so the full set of previews is rendered once, after the first
    // completed frame.
    if (state.frames++ == 0) {
        render_component_snapshots(model_ctx, presenter_ctx, renderer.tbos, renderer.meshes, renderer.snapshot_meshes);
    }
    // Runs after the engine frame, so previews queued by this frame's run_update are rendered in
    // the same round.
    update_dirty_snapshots(model_ctx, presenter_ctx, renderer.tbos, renderer.meshes, renderer.snapshot_meshes);
    deallocate_textures();
    return !should_quit(presenter_ctx);
}

// At least one frame runs, as the limit is checked after it. With max_frames 3 the loop returns
// after the third completed frame; 0 or less sets no limit.
void run_frame_loop(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer,
                    const FrameOptions& options, int64_t max_frames) {
    FrameLoopState state;
    // Set before the first frame, which measures its elapsed time from here.
    state.start_time = presenter_ctx.now();
    while (run_one_frame(model_ctx, presenter_ctx, renderer, options, state)) {
        if (max_frames > 0 && state.frames >= max_frames) return;
    }
}

}  // namespace korvella
