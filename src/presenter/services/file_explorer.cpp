/*
 * Passes picker and long-path requests on to the game engine, splitting each span into a pointer
 * and a 32-bit length. The pickers hand the engine's status back untouched, while the long-path
 * calls reduce it to a bool and log a failure.
 */
#include "file_explorer.hpp"

#include <cstdio>

#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella {

std::string long_path_status_text(int32_t status) {
    char digits[8];
    // The mask keeps the text at five digits, so it fits with its terminator: 0x80070005 becomes
    // "70005" and 5 becomes "00005".
    std::snprintf(digits, sizeof(digits), "%05X", static_cast<uint32_t>(status) & 0xFFFFFu);
    return digits;
}

int32_t file_explorer_pick_file(std::span<char> buffer, std::span<const char* const> filters,
                                const std::string& extra) {
    // The engine counts pairs, not strings: {"Image", "png"} has size 2 and is passed as 1.
    return game_engine().file_explorer_pick_file(buffer.data(), static_cast<uint32_t>(buffer.size()),
                                                 filters.empty() ? nullptr : filters.data(),
                                                 static_cast<uint32_t>(filters.size() / 2), extra.c_str());
}

int32_t file_explorer_pick_folder(std::span<char> buffer, const std::string& extra) {
    return game_engine().file_explorer_pick_folder(buffer.data(), static_cast<uint32_t>(buffer.size()), extra.c_str());
}

bool file_explorer_enable_long_path() {
    int32_t status = game_engine().file_explorer_enable_long_path();
    if (status == SUCCESS) return true;
    log("Failed to request \"long path enabled\" on error: ", long_path_status_text(status));
    return false;
}

bool file_explorer_is_long_path_enabled() {
    // Starts false, so a failed check that writes nothing answers "not enabled".
    bool enabled = false;
    int32_t status = game_engine().file_explorer_is_long_path_enabled(&enabled);
    if (status != SUCCESS) log("Failed to check \"long path enabled\" on error: ", long_path_status_text(status));
    return enabled;
}

}  // namespace korvella
