// services: what the schematic browser calls outside the GUI, as one record of replaceable calls: loading a
// schematic, sounds, the hub's list and upload requests, the pickers, starting the web browser and the
// hardware-description export. The record in use holds the real calls; tests install recording ones.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/exports/verilog/types.hpp"
#include "model/networking/networking.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

struct SchematicBrowserServices {
    std::function<void(ModelContext&, PresenterContext&, const SanitizedFolder&)> load_schematic{};
    std::function<void(Sound)> play_sound{};
    // The hub requests, under the hub client's names: the whole list, and an upload (hub id 0: a new entry).
    std::function<void()> hub_get_list{};
    std::function<void(uint32_t hub_id, const std::string& path, const std::string& name,
                       const std::string& description, HubCategory category)>
        hub_upload{};
    // The pickers answer 0 when the player chose; the buffer then holds the path.
    std::function<int32_t(std::span<char> buffer, std::span<const char* const> filters, const std::string& extra)>
        pick_file{};
    std::function<int32_t(std::span<char> buffer, const std::string& extra)> pick_folder{};
    // Starts a program found on PATH with these arguments, without a shell.
    std::function<bool(const std::vector<std::string>& arguments)> start_program{};
    // The board's circuit as hardware description; its error text, "" on success.
    std::function<std::string(ModelContext&, const verilog::verilog_export_settings&)> export_verilog{};
};

SchematicBrowserServices default_schematic_browser_services();
inline SchematicBrowserServices schematic_browser_services = default_schematic_browser_services();

}  // namespace korvella
