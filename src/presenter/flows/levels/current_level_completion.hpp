// current_level_completion: what solving the loaded level brings: a store achievement where the level's rule
// holds, the completion and score recorded, the request that carries the whole solution to the score server
// for validation (circuit, every custom component it uses at any depth, the non-zero part of each live
// memory, the player's frontiers), and the closing dialogue with the level-complete page. Hint and solution
// pages and hub previews never complete. A solution holding more memory than the server takes is recorded
// but not sent, and the level-complete page warns of it. Main thread; the request leaves as a copy.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "model/board/game_state.hpp"
#include "model/core/serialize.hpp"
#include "model/networking/networking.hpp"
#include "presenter/services/steam.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The most memory a validated solution may hold: 500 MiB.
inline constexpr int64_t VALIDATION_MEMORY_LIMIT = 524'288'000;

// The trial-finished flag is set only by a racer trial answered through its last question.
void complete_current_level(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool first_completion,
                            bool trial_finished);
// The developer console's form: no check that the simulation ran, no validation request.
void complete_current_level_from_console(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                         bool first_completion);

// Steps of a completion.
// The one rule of the loaded level, when it holds.
std::optional<Achievement> earned_achievement(const ModelContext& model_ctx, bool trial_finished);
// The validation request; with changed, the whole solution. Nothing when it holds more than
// VALIDATION_MEMORY_LIMIT bytes of memory.
std::optional<ServerRequest> validation_request(const ModelContext& model_ctx, bool changed);
// The bytes of a memory between two addresses without their run of zeros: trailing ones when first is not
// after second (offset 0), leading ones, counted in the offset, when it is. All zeros: empty, offset 0.
std::pair<ByteString, int64_t> get_buffer_nontrivial_data(int64_t first, int64_t second);

}  // namespace korvella
