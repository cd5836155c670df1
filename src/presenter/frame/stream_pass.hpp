// stream_pass: the per-frame pass that shows the running simulation on the board: the short-circuit marks,
// the memory views and the whole state area as texture buffers, then every live value, screen, disassembly,
// segment display, keyboard, the probe-link line and the hover hint, and last the speed of the wire drones.
// Runs after the frame's update dispatch, only on a game scene and without "--no-draw". Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "model/board/game_state.hpp"
#include "presenter/frame/startup/collections.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr float DRONE_SPEED_FORCED = 1.0f;
inline constexpr float DRONE_SPEED_STOPPED = 0.5f;
inline constexpr float DRONE_SPEED_MAX = 20.0f;
// Below this the clock-speed slot means "as fast as it goes" (it holds -1 during a jump to a cycle).
inline constexpr int64_t DRONE_SLOWEST_TIMED_SPEED = 1000;

// The wire drones' speed: 1.0 when the level forces it; 0.5 unless running; else from the clock-speed slot
// (1000 per clock-speed unit), 0.25 + 5 × log2(s − 998.5) held to 0.5..20, and 20 at full speed.
float drone_speed(bool forced_wire_speed, bool running, bool halted, int64_t cycle_speed_ms);

// The hit boxes of the short-circuit markers the game scene keeps, one mark each.
void update_state_stream(ModelContext& model_ctx, PresenterContext& presenter_ctx, double start_time,
                         const TboCollection& tbos, MeshCollection& meshes,
                         const std::vector<VectorRect>& short_circuit_boxes);

}  // namespace korvella
