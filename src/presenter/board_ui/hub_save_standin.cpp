/*
 * Writes one log line per call and touches neither context.
 */
#include "presenter/board_ui/hub_save_standin.hpp"

#include "model/core/globals.hpp"

namespace korvella {

void save_hub_schematic(ModelContext&, PresenterContext&) {
    log("Failed to save the hub schematic: saving previews is not available yet");
}

}  // namespace korvella
