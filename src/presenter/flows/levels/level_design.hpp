// level_design: the level designer's save of the board into the level's folder: into the circuit file of
// the hint or solution page shown, or into the level's own circuit (the shared data folder's when the level
// has none of its own). Beside it two small readers: the manual popup's state opened at an entry, and one
// entry of the output history the running simulation records. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "model/board/game_state.hpp"
#include "presenter/state/popups.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Entries 0 to 454 of the output history: a flag byte and a little-endian 64-bit value, 9 bytes each.
inline constexpr int64_t OUTPUT_HISTORY_ENTRY_BYTES = 9;
inline constexpr int64_t OUTPUT_HISTORY_ENTRIES = 455;

// The circuit file of page index (hint 0 up, the solution below 0) of the loaded level; never another.
std::string get_level_design_path(int64_t index);
// Encoded first, then written through a temporary file and a rename: FileError when it cannot be written, and
// the old file stays whole.
void save_level_design(ModelContext& model_ctx, const PresenterContext& presenter_ctx);

ManualPage init_popup_manual(const std::string& entry);
// (flag, value); (false, 0) for an entry outside 0 .. 454.
std::pair<bool, uint64_t> get_output_history(int64_t entry);

}  // namespace korvella
