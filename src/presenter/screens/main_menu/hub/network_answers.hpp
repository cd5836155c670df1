// network_answers: the server's answers taken off the response channel once
// per frame and carried into the game: the hub list with its pictures, the
// progress of downloads and uploads, a download opened as a preview, an
// upload's hub id, the level sync and validation frontiers and the
// translation answers for the console. Every waiting download progress is
// taken, then at most one other answer, so a burst spreads over frames.
// Main thread.
#pragma once

#include <string>

#include "model/board/game_state.hpp"
#include "model/networking/client.hpp"
#include "model/networking/networking.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Where answers come from: the network thread's response channel; tests queue their own.
inline ServerResponse (*network_answer_source)() = &recv_network_response;

void process_network_responses(ModelContext& model_ctx, PresenterContext& presenter_ctx);
// One answer other than download progress. A failure of the game's own files is logged; the frame goes on.
void apply_network_answer(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ServerResponse& answer);

}  // namespace korvella
