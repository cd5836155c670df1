// game_state: the model's one record of the loaded circuit, handed to the model
// operations as `model_ctx`. Owned by the main thread for the whole run; it
// grows with the operations that need more of it.
#pragma once

#include "model/schematic.hpp"

namespace korvella {

struct ModelContext {
    Schematic schematic{};  // the board being edited
};

}  // namespace korvella
