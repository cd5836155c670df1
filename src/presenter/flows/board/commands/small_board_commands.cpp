/*
 * Serves three separate needs of the board: showing a faulty component, replacing a memory's data
 * file and forwarding schematic settings. For the file, the target path is worked out and checked
 * first, the copy follows, and the component is changed last, so a failure on the way leaves the
 * component as it was. The focus call acts on a simulation setting and changes the camera target,
 * the selection and the pending update request together.
 */
#include "presenter/flows/board/commands/small_board_commands.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "model/board/board_files.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/game/utilities/schematic_commands.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/store/file_ops.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/state/animations.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

namespace fs = std::filesystem;

namespace {

// Compares whole path elements, not characters: /save/ab/x is not below /save/a, although the text
// begins alike. The folder itself is not below itself, since at least one element must remain.
bool is_below(const fs::path& folder, const fs::path& path) {
    auto [folder_end, path_at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end() && path_at != path.end();
}

// The memory's own data file, which must stay inside the save folder whatever the component's fields say.
std::string init_file_target(const Component& component) {
    // An empty folder has no elements, so is_below would accept every non-empty path; it is
    // refused here first.
    if (global_save_base_path.empty()) throw FileError("Failed to set the memory's file: the save folder is not known");
    std::string folder = global_save_schematic_path;
    if (!folder.ends_with('/')) folder += '/';
    const std::string target = default_file_path(folder, component);
    // Both paths are resolved before comparing, because a ".." or a link could lead out of the
    // folder while the elements still match. The weak form also accepts a target that does not
    // exist yet.
    if (!is_below(fs::weakly_canonical(global_save_base_path), fs::weakly_canonical(target))) {
        throw FileError("Failed to set the memory's file: " + target + " lies outside the save folder");
    }
    return target;
}

// Another spelling of the same file (a "./", a link) is the same file too.
bool is_same_file(const std::string& a, const std::string& b) {
    // Equal text settles it without touching the disk, even when no such file exists. The error
    // code overload below reports a failure as not the same instead of throwing.
    if (a == b) return true;
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

void copy_file_replacing(const std::string& source_path, const std::string& target) {
    // A missing source would otherwise be waited for, then copied as nothing over the memory's file.
    if (!is_file_at(source_path)) throw FileError("Failed to read " + source_path + ": no such file");
    make_folders(fs::path(target).parent_path().string());
    replace_file(target, [&](const ChunkSink& put) {
        // The largest possible limit means the whole file is copied, handed over chunk by chunk.
        read_file_chunks(source_path, std::numeric_limits<uint64_t>::max(), put);
    });
}

}  // namespace

void focus_error_component(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 camera_position) {
    const int64_t component_id = get_simulation_setting(sim_error_component);
    if (component_id == 0) return;
    // The id comes from the running program; one off the board names nothing to show.
    if (component_id < 0 || component_id >= int64_t(model_ctx.schematic.components.size())) return;
    const Component& component = model_ctx.schematic.components[size_t(component_id)];
    target(presenter_ctx.board.camera_target, CAMERA_SOURCE_BOARD_FOCUS, ERROR_FOCUS_SECONDS, vec2(component.position),
           camera_position, presenter_ctx.now);
    // The order matters: clearing after the selection would drop the faulty component again.
    deselect_everything();
    select_component(model_ctx, component_id, PermanentId{});
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestUpdateSelectionContent);
}

void set_component_init_file(ModelContext& model_ctx, PresenterContext&, int64_t component_id,
                             const std::string& file_path) {
    Component& component = component_slot(model_ctx.schematic, component_id);
    const std::string target = init_file_target(component);
    // This must precede the copy, which would otherwise replace the file with itself and raise the
    // generation for nothing.
    if (is_same_file(file_path, target)) return;
    copy_file_replacing(file_path, target);
    // Raised only once the copy has succeeded, since the new number is what marks the memory's
    // contents as changed.
    component.buffer_info.generation = checked_add<int64_t>(component.buffer_info.generation, 1);
}

void set_schematic_menu_visible(ModelContext& model_ctx, const SanitizedFolder& schematic, bool visible) {
    set_menu_visible(model_ctx, to_string(schematic), visible);
}

void set_schematic_description(ModelContext& model_ctx, const SanitizedFolder& schematic,
                               const std::string& description) {
    set_description(model_ctx, to_string(schematic), description);
}

}  // namespace korvella
