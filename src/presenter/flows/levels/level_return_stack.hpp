// level_return_stack: the places the player jumped away from (typically from a board into the foundry to edit
// a custom component), last first. A return loads the level and schematic left, selects the component again
// when it is still there, puts a custom component's inputs back and runs the simulation again to the cycle it
// was at, when that was below 1000. Lives for the whole run, unsaved. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// A return runs the simulation again only to a cycle below this.
inline constexpr int64_t RETURN_RERUN_CYCLE_LIMIT = 1000;

struct LevelReturnEntry {
    std::string level{};
    SanitizedFolder schematic{};
    bool is_architecture = false;
    int64_t cycle = -1;            // -1: no simulation had run
    int64_t component_index = -1;  // the component to select again; -1 for none
    PermanentId component_id{};    // NO_ID for none
    bool operator==(const LevelReturnEntry&) const = default;
};

inline std::vector<LevelReturnEntry> level_return_stack{};

// Pushes the loaded level with the component to select on return, (-1, NO_ID) for none.
void append_level_return_stack(int64_t component_index, PermanentId component_id);
// Pops the last place and loads it; the result of the level load. IndexError on an empty stack.
bool load_level_frontend_return_stack(ModelContext& model_ctx, PresenterContext& presenter_ctx);
void clear_level_return_stack();
bool is_level_return_stack_available();

// The description panel's record of board component index; IndexError for an index outside the board.
ComponentPanel component_panel(const ModelContext& model_ctx, int64_t index);

}  // namespace korvella
