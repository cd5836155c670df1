// frame_loop: the body of the program between start-up and shutdown. Once a frame: begin the engine frame,
// keep an account token the store hands over, sample keys and the simulation speed, apply network answers,
// build the scene, carry the simulation's verdict into the game, take the pending update and run the passes
// it names, show the live values, end the frame, render previews, keep the window's place and feed the music.
// A minimised window only feeds the music. Main thread.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/state/settings/key_combo.hpp"

namespace korvella {

struct FrameOptions {
    bool no_draw = false;  // no static, dynamic or stream passes
    bool no_ui = false;    // no main menu, level-map background or game-scene GUI
};

// What the loop keeps from frame to frame.
struct FrameLoopState {
    double start_time = 0.0;  // Unix seconds
    double previous_elapsed = 0.0;
    HeldKeyCombos keys{};
    HeldKeyCodes key_codes{};
    uint32_t font_atlas_id = 0;
    int64_t frames = 0;  // completed frames, minimised ones not counted
};

// The cycle-speed sample, at most once a second.
struct CycleSpeedSample {
    double last_check = 0.0;
    int64_t last_cycle = 0;
};
// Cycles per second since the last sample, never negative; nothing when less than a second has passed.
std::optional<float> sample_cycle_speed(CycleSpeedSample& sample, double now, int64_t cycle);

bool should_quit(const PresenterContext& presenter_ctx);

// One frame; false when the loop must end. `max_frames` (0: no limit) ends it after that many frames.
bool run_one_frame(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer,
                   const FrameOptions& options, FrameLoopState& state);
void run_frame_loop(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer,
                    const FrameOptions& options, int64_t max_frames);

// The dispatch of one taken update state.
void run_update(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer,
                const FrameOptions& options, const UpdateState& update);

}  // namespace korvella
