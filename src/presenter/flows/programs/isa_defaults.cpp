/*
 * Picks the instruction-set text by falling through its sources in order, and answers the other
 * two questions from the level record and the component. It keeps no copy.
 */
#include "presenter/flows/programs/isa_defaults.hpp"

#include <optional>

#include "model/board/component_cells.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/text_files.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

std::string get_isa_spec_default_source(const std::string& level_id) {
    const Level& level = get_campaign_level(level_id);
    // Returning before the read means that a saved spec can neither replace a fixed text nor make
    // this call fail.
    if (level.immutable_isa) return level.default_isa_spec;
    std::optional<std::string> saved = read_text_file(global_save_arch_path + SPEC_FILE_NAME);
    // The test is on the optional, so a saved text that is empty still wins.
    if (saved) return *saved;
    if (!level.default_isa_spec.empty()) return level.default_isa_spec;
    return std::string(DEFAULT_ISA_SPEC);
}

bool is_immutable_isa_spec(const std::string& level_id) { return get_campaign_level(level_id).immutable_isa; }

std::string get_asm_program_path(const Schematic& schematic, int64_t component_index) {
    return get_program_path(get_component(schematic, component_index));
}

}  // namespace korvella
