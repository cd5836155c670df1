/*
 * Fills the table of functions through which the schematic browser reaches loading, sound, the
 * hub, file picking and export. The two hub entries reach no hub: they record their calls in the
 * shared hub_standin_calls.
 */
#include "presenter/board_ui/popup/schematic_browser/services.hpp"

#include "model/core/globals.hpp"
#include "model/game/utilities/schematic_commands.hpp"
#include "presenter/renderer/services/file_explorer.hpp"
#include "presenter/utilities/helper_functions/profile_page.hpp"
#include "presenter/utilities/schematic_files/schematic_loading.hpp"

namespace korvella {

// Each call returns a fresh table, so replacing an entry in one copy leaves later ones as they
// are.
SchematicBrowserServices default_schematic_browser_services() {
    return SchematicBrowserServices{
        .load_schematic = util_load_schematic,
        .play_sound = [](Sound sound) { play_sound(sound); },
        .hub_get_list = hub_get_list_standin,
        .hub_upload = hub_upload_standin,
        .pick_file = file_explorer_pick_file,
        .pick_folder = file_explorer_pick_folder,
        .start_program = start_program,
        .export_verilog = [](ModelContext& model_ctx, const verilog::verilog_export_settings& settings) {
            return export_verilog(model_ctx, settings);
        },
    };
}

// Only the counter changes; no list is delivered.
void hub_get_list_standin() { ++hub_standin_calls.list_requests; }

void hub_upload_standin(uint32_t hub_id, const std::string& path, const std::string& name,
                        const std::string& description, HubCategory category) {
    // The request is kept with its arguments in call order, and nothing here removes earlier ones.
    hub_standin_calls.uploads.push_back({hub_id, path, name, description, category});
    log("Failed to share the schematic " + path + ": uploads to the hub are not available yet");
}

}  // namespace korvella
