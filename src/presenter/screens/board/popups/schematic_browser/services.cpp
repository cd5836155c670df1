/*
 * Binds each slot of the record to the program's real function, two of them through lambdas. The
 * header's inline schematic_browser_services is initialised by calling this function during static
 * initialisation, so it must go on binding the calls without making one of them.
 */
#include "presenter/screens/board/popups/schematic_browser/services.hpp"

#include "model/game/utilities/hub_requests.hpp"
#include "model/game/utilities/schematic_commands.hpp"
#include "presenter/flows/player/profile_page.hpp"
#include "presenter/flows/schematics/schematic_loading.hpp"
#include "presenter/services/file_explorer.hpp"

namespace korvella {

SchematicBrowserServices default_schematic_browser_services() {
    return SchematicBrowserServices{
        .load_schematic = util_load_schematic,
        .play_sound = [](Sound sound) { play_sound(sound); },
        .hub_get_list = hub_get_list,
        .hub_upload = hub_upload,
        .pick_file = file_explorer_pick_file,
        .pick_folder = file_explorer_pick_folder,
        .start_program = start_program,
        .export_verilog =
            [](ModelContext& model_ctx, const verilog::verilog_export_settings& settings) {
                return export_verilog(model_ctx, settings);
            },
    };
}

}  // namespace korvella
