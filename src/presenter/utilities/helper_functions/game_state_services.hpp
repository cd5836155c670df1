// game_state_services: the game-state operations of the model that the run
// controls and board commands here ask for: putting the simulation back to
// before cycle 0, forgetting the last test verdict, and rewriting a saved
// schematic's menu visibility or description. Start-up installs the model's
// own operations; tests install recording ones. Main thread.
#pragma once

#include <functional>
#include <string>

#include "model/board/game_state.hpp"

namespace korvella {

struct GameStateServices {
    std::function<void(ModelContext&)> reset_cycle{};
    std::function<void(ModelContext&)> clear_last_win_state{};
    // A schematic of the loaded level by its name below the level's folder.
    std::function<void(ModelContext&, const std::string& name, bool visible)> set_menu_visible{};
    std::function<void(ModelContext&, const std::string& name, const std::string& description)> set_description{};
};

// The process-wide record; start-up fills every field before the first frame.
GameStateServices& game_state_services();
// The record for a call: an InternalError names a field that was never filled.
const GameStateServices& installed_game_state_services();

}  // namespace korvella
