// game_state: the model's one record of the loaded circuit and its header
// values, handed to the model operations as `model_ctx`. Owned by the main
// thread for the whole run; loading a schematic replaces it field by field.
#pragma once

#include <cstdint>
#include <string>

#include "model/model_state.hpp"
#include "model/save_monger/serialize.hpp"
#include "model/schematic.hpp"

namespace korvella {

struct ModelContext {
    Schematic schematic{};  // the board being edited
    int64_t custom_id = 0;  // the circuit's own id, its custom id when placed elsewhere; never 0 after a load
    bool menu_visible = false;
    std::string description{};
    uint32_t hub_id = 0;  // 0 when not shared
    std::string hub_description{};
    SyncState sync_state = ss_never_uploaded;
    int64_t gate_score = 0;  // as last computed by circuit ordering
    int64_t delay_score = 0;
    ModelMessages messages{};
};

}  // namespace korvella
