// link_watcher: linking a watcher (a probe, a screen, a memory) to the component it shows. The press on the
// watcher's circle, or a link the program editor asked for, only arms the link; from then on a line follows
// the mouse, snapping to the nearest component the watcher may show, and the next click decides: a valid
// target is linked, anything else empties the watcher's slot, and a right release cancels. A memory probe
// may not watch the probes that already watch it, directly or through others. Memory to memory hands over to
// the register-run link, which waits for the "Link RAM" modal and links only when it was confirmed.
// Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The modal's starting values.
inline constexpr const char* LINK_RAM_PREFIX = "reg_";
inline constexpr const char* LINK_RAM_COUNT = "16";
inline constexpr int64_t LINK_RAM_SIZE_BITS = 8;

// The action a press on a watcher's circle starts: the line from the origin, for the watcher's slot.
UserAction start_link_watcher_watchee(Vector2 origin, WatcheeId watcher);

std::optional<UserAction> handle_link_watcher_watchee(LinkWatcherAction& action, ModelContext& model_ctx,
                                                      PresenterContext& presenter_ctx, const BoardMouse& mouse);
std::optional<UserAction> handle_link_watcher_assembler_watchee(LinkAssemblerAction& action, ModelContext& model_ctx,
                                                                PresenterContext& presenter_ctx);

// The memory probe and every memory probe that watches it, directly or through other probes, as whole
// components: what it may not watch. Empty for a watcher that is no memory probe; an id off the board is an
// IndexError.
std::vector<WatcheeId> memory_probe_loop_exclusions(const ModelContext& model_ctx, int64_t watcher_id);

}  // namespace korvella
