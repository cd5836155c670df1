/*
 * Derives the editor's folders from the loaded campaign, level and save path, and links a
 * component to a program in three stages: read the text, record the choice, request the assembly.
 * The roots are computed on each call, so they follow a change of level or schematic.
 */
#include "presenter/flows/programs/program_linking.hpp"

#include <string>

#include "model/board/component_cells.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/file_ops.hpp"

namespace korvella {

SanitizedFolder get_asm_immutable_root() { return as_sanitized_folder_name(campaign_name + "/" + loaded_level, true); }

SanitizedFolder get_asm_save_root() { return as_sanitized_folder_name(global_save_arch_path, true); }

IsaSpecPath get_isa_spec_path() { return get_asm_save_root() / sanitize<IsaSpecPath>(SPEC_FILE_NAME); }

void link_asm_file(ModelContext& model_ctx, int64_t component_id, const AsmRelativePath& program) {
    Component& component = component_slot(model_ctx.schematic, component_id);
    const std::string base = get_base_program_path(component);
    const AsmRelativePath full = as_sanitized_folder_name(base, true) / program;
    // Making the folders and reading the file can throw, so both come before the assignment; a
    // failure leaves the component's earlier choice in place.
    make_folders(to_absolute_path(parent(full)));
    const std::string source = read_from_sanitized_file_path(full, "");
    // The key maps a preview level as get_program_path does, so the choice made here is the one read back.
    component.selected_programs[selected_program_key()] = program;
    asm_assemble(model_ctx, base, program.value, source, component.permanent_id, true);
}

}  // namespace korvella
