/*
 * Writes popup values straight into the schematic, sizes after clamping by the component's kind
 * and comments after an undo record.
 */
#include "presenter/flows/board/commands/popup_edits.hpp"

#include <vector>

#include "model/board/component_cells.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {

void save_static_value(Schematic& schematic, const StaticValueRef& target, Bits size) {
    Component& component = component_slot(schematic, target.component_index);
    const Bits clamped = get_clamped_word_size(component.kind, size, false);
    if (is_valid(target.part_id)) {
        component.custom_explicit_word_sizes[target.part_id] = clamped;
    } else {
        component.word_size = clamped;
    }
}

void link_static_value(Schematic& schematic, const StaticValueRef& target) {
    save_static_value(schematic, target, AUTO_SIZE);
}

void set_wire_comment(ModelContext& model_ctx, int64_t wire_id, const std::string& comment) {
    // The old text is read before the store below overwrites it, because the undo record needs
    // both the old and the new comment.
    const Wire wire = get_wire(model_ctx.schematic, wire_id);
    std::vector<Change> changes = {make_wire_comment(wire_id, wire.comment, comment)};
    add_undo_changes(changes);
    set_wire_comment(model_ctx.schematic, wire_id, comment);
}

}  // namespace korvella
