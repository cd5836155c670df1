// model_stream: once a frame, before the pending update is taken, turns the running simulation's verdict on
// the test into the game's next step: the next test (at once while running or after a step that finished a
// test, else the test is marked finished for the run controls), the level's completion when every test has
// passed, a stop on a failure, and in the logic-gate racer the answer recorded, the board emptied and the
// next question's test chosen. A verdict counts once: the win check reports only changes. Main thread.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

void update_model_stream(ModelContext& model_ctx, PresenterContext& presenter_ctx);

}  // namespace korvella
