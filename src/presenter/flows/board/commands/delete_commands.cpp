/*
 * Both entry points gather ids of what is to go and pass them to try_delete, whose result they
 * return; only the joining of two wires takes another path, through the undo history.
 */
#include "presenter/flows/board/commands/delete_commands.hpp"

#include <set>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/undo_history.hpp"
#include "model/board/wire_fusion.hpp"
#include "model/game/utilities/board_commands.hpp"
#include "presenter/flows/board/commands/point_commands.hpp"

namespace korvella {

namespace {

template <typename Table>
std::vector<int64_t> keys_of(const Table& table) {
    std::vector<int64_t> keys{};
    keys.reserve(table.size());
    for (const auto& [id, value] : table) keys.push_back(id);
    return keys;
}

}  // namespace

bool try_delete_selected(ModelContext& model_ctx) {
    if (immutable_loaded()) return false;
    // The ids are copied out before the table is cleared, as the clear would leave nothing to
    // delete. Both tables are empty before try_delete runs, so the selection is gone even when it
    // returns false.
    const std::vector<int64_t> component_ids = keys_of(selected_components);
    selected_components.clear();
    const std::vector<int64_t> wire_ids = keys_of(selected_wires);
    selected_wires.clear();
    return try_delete(model_ctx, component_ids, wire_ids);
}

bool delete_at_point(ModelContext& model_ctx, Point point) {
    if (immutable_loaded()) return false;
    const int64_t component_id = get_component_id(point);
    if (component_id != -1) return try_delete(model_ctx, {component_id}, {});
    std::vector<Change> fusion = board_try_wire_fusion(point, model_ctx.schematic);
    if (!fusion.empty()) {
        add_undo_changes(fusion);
        return true;
    }
    // The set holds each wire once, in ascending id order, so no id reaches try_delete twice.
    const std::set<int64_t> wires = wires_through(model_ctx.schematic, point);
    return try_delete(model_ctx, {}, {wires.begin(), wires.end()});
}

}  // namespace korvella
