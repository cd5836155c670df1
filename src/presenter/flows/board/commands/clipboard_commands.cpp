/*
 * Copies or cuts the selection into a ClipboardCache and pastes such a cache onto the board. Parts
 * are stored relative to the centre of the selection; a paste turns them by the clipboard's
 * rotation and then moves them by its offset. A paste is all or nothing: components and then wires
 * are checked before the first part is added, and what is added is committed and recorded as one
 * undo step. The selection comes from global maps, not from the arguments. While
 * immutable_loaded() holds, a cut only copies and a paste does nothing.
 */
#include "presenter/flows/board/commands/clipboard_commands.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/budget.hpp"
#include "model/board/change_commit.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/placing.hpp"
#include "model/board/undo_history.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/core/sizes.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/schematic_folders.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/board/commands/delete_commands.hpp"
#include "presenter/flows/board/commands/range_selection.hpp"

namespace korvella {

namespace {

// Starts inside out, with the minima at the largest value and the maxima at the smallest, so the
// first point widened sets all four sides.
struct Bounds {
    int16_t min_x = std::numeric_limits<int16_t>::max();
    int16_t min_y = std::numeric_limits<int16_t>::max();
    int16_t max_x = std::numeric_limits<int16_t>::min();
    int16_t max_y = std::numeric_limits<int16_t>::min();
};

void widen(Bounds& bounds, Point point) {
    bounds.min_x = std::min(bounds.min_x, point.x);
    bounds.min_y = std::min(bounds.min_y, point.y);
    bounds.max_x = std::max(bounds.max_x, point.x);
    bounds.max_y = std::max(bounds.max_y, point.y);
}

// The middle of the bounds, truncated toward zero; (0, 0) for bounds nothing widened.
Point centre_of(const Bounds& bounds) {
    // The sums are taken in 32 bits, so 30000 and 30000 average to 30000 without overflow.
    // Unwidened bounds give (-32768 + 32767) / 2, which truncates to 0; -3 and 0 give -1.
    return {int16_t((int32_t(bounds.max_x) + bounds.min_x) / 2), int16_t((int32_t(bounds.max_y) + bounds.min_y) / 2)};
}

// A wire with one end selected counts neither for the centre nor for the copy.
bool is_whole_wire(const WireSelection& selection) { return selection.start_selected && selection.finish_selected; }

// Immutable components do not pull on the centre, even in dev mode, where they are copied. If
// nothing else is selected the centre is (0, 0) and the copy keeps its board positions.
Point copy_centre(const Schematic& schematic) {
    Bounds bounds{};
    for (const auto& [id, selection] : selected_components) {
        const Component& component = get_component(schematic, id);
        if (!component.is_immutable) widen(bounds, get_selection_test_point(component));
    }
    for (const auto& [id, selection] : selected_wires) {
        if (!is_whole_wire(selection)) continue;
        widen(bounds, selection.start_origin);
        widen(bounds, selection.finish_origin);
    }
    return centre_of(bounds);
}

// Budget. A kind the budget lists with a count takes the amount off it; unlisted and unlimited kinds stay.
// A count stops at 0: below it, -1 would read as unlimited once a board holds more than its budget.
void take_from_budget(Budget& budget, ComponentKind kind, int64_t amount) {
    const std::optional<int64_t> left = budget_count(budget, kind);
    // With 2 left and 3 to take, the count becomes 0. An empty result means the kind is not
    // listed, and it is not added here.
    if (left && *left != UNLIMITED) budget_set(budget, kind, std::max<int64_t>(0, *left - amount));
}

// The kinds of a custom component that the paste lets through whatever the budget says.
bool is_budget_free_in_custom(ComponentKind kind) {
    // The exemption covers only the check of a custom component: placed on their own these kinds
    // need budget like others, and take_component_from_budget still takes them off where they are
    // listed with a count.
    return kind == com_cc_input || kind == com_cc_output || kind == com_static_value;
}

// A component takes one of its kind, a custom component what it contains. A custom component whose
// prototype is no longer loaded takes nothing, like an unlisted kind.
void take_component_from_budget(Budget& budget, const Component& component) {
    if (component.kind != com_custom) {
        take_from_budget(budget, component.kind, 1);
        return;
    }
    if (notin_custom_prototypes(component.custom_id)) return;
    for (const auto& [kind, count] : share_prototype(component)->uses) take_from_budget(budget, kind, count);
}

// The level's budget less what the board already holds.
Budget remaining_budget(const Schematic& schematic) {
    // This is a fresh copy for each call, so check_components can spend it without touching the
    // level's own budget.
    Budget budget = get_budget(loaded_level, get_completed_levels(), campaign.levels, dev_mode, is_campaign,
                               get_progress_bool(setting_verilog_mode));
    for (const Component& component : schematic.components) take_component_from_budget(budget, component);
    return budget;
}

// A plain component needs one of its kind left; a custom one needs the full count of each kind it
// uses, so using 3 with 2 left is refused. Unlisted kinds are refused as well. A missing prototype
// is refused here, although one already on the board costs nothing in remaining_budget.
bool budget_allows(const Budget& budget, const Component& component) {
    if (component.kind != com_custom) {
        const std::optional<int64_t> left = budget_count(budget, component.kind);
        return left && (*left == UNLIMITED || *left > 0);
    }
    if (notin_custom_prototypes(component.custom_id)) return false;
    for (const auto& [kind, count] : share_prototype(component)->uses) {
        if (is_budget_free_in_custom(kind)) continue;
        const std::optional<int64_t> left = budget_count(budget, kind);
        if (!left || (*left != UNLIMITED && *left < count)) return false;
    }
    return true;
}

// The clipboard's component as the paste places it: at its board position and turn.
Component placed_on_board(const ClipboardCache& clipboard, const Component& copied) {
    Component placed = copied;
    // The turn is about the clipboard's origin, which is the centre found at copy time, so it has
    // to come before the offset. Position and rotation take the same turn, or the part would face
    // the wrong way for its place.
    placed.position = clipboard.offset + rotate(copied.position, clipboard.rotation & QUARTER_TURNS_MASK);
    placed.rotation = uint8_t((copied.rotation + clipboard.rotation) & QUARTER_TURNS_MASK);
    return placed;
}

// What the paste would leave out of the clipboard's components, each tested at its board place against the
// budget and the cells of the board and of the components before it. Nothing is changed.
PasteResult check_components(const Schematic& schematic, const ClipboardCache& clipboard) {
    // Budget and cells are working copies that shrink and fill as parts pass, so copied parts also
    // compete with each other: with one of a kind left, two copies of it count one as not
    // available.
    Budget budget = remaining_budget(schematic);
    PointSet taken = gather_occupied_points(schematic);
    int64_t not_available = 0;
    int64_t no_room = 0;
    for (const Component& copied : clipboard.components) {
        const Component placed = placed_on_board(clipboard, copied);
        // A part is counted under one reason only, budget before room. A rejected part takes no
        // budget and no cells, so it does not cause later parts to fail.
        if (!is_placeable_kind(placed.kind) || !budget_allows(budget, placed)) {
            ++not_available;
            continue;
        }
        // While `taken` is empty the test gathers the board's cells itself, and finds none either.
        if (!board_can_place_component(schematic, placed.kind, placed.custom_id, false, placed.position,
                                       placed.rotation, false, taken)) {
            ++no_room;
            continue;
        }
        take_component_from_budget(budget, placed);
        // Shape and pin cells both go in, so a later part is tested against the two together.
        add_shape_cells(taken, placed);
        add_pin_cells(taken, placed);
    }
    // Budget outranks room: with 2 parts not available and 3 without room, the result reports only
    // the 2.
    if (not_available > 0) return {.refusal = pr_not_available, .left_out = not_available};
    if (no_room > 0) return {.refusal = pr_no_room, .left_out = no_room};
    return {};
}

// A component that passed check_components: the board takes it.
int64_t paste_component(Schematic& schematic, const Component& placed) {
    // The pasted part gets a new permanent id instead of the copied one, so pasting the same
    // clipboard twice does not repeat it.
    const int64_t id = board_add_component(schematic, NewComponent{
                                                          .kind = placed.kind,
                                                          .position = placed.position,
                                                          .rotation = placed.rotation,
                                                          .permanent_id = new_permanent_id(),
                                                          .user_label = placed.user_label,
                                                          .custom_string = placed.custom_string,
                                                          .custom_id = placed.custom_id,
                                                          .word_size = placed.word_size,
                                                          .is_immutable = placed.is_immutable,
                                                          .cost_variant = placed.cost_variant,
                                                          .settings = placed.settings,
                                                      });
    // -1 is the board's refusal. Here it would mean that the board and check_components disagree
    // about a part, after others may already have been added.
    KV_CHECK(id != -1, "a pasted component that fits and has its prototype is placed");
    return id;
}

Path board_path(const ClipboardCache& clipboard, const Wire& copied) {
    // Uses the same turn and offset as placed_on_board, so wires keep their place relative to the
    // components pasted with them.
    return rotate_then_translate(copied.path, clipboard.rotation & QUARTER_TURNS_MASK, clipboard.offset);
}

// Inside the board and on no component as the board was last prepared for ordering.
bool is_free_path(const Schematic& schematic, const Path& path) {
    const int16_t limit = schematic.level_size;
    return std::ranges::none_of(path_points(path), [limit](Point point) {
        // The limit itself is outside: with a level_size of 100, coordinates run from -99 to 99.
        if (point.x <= -limit || point.x >= limit || point.y <= -limit || point.y >= limit) return true;
        const int64_t* component_id = find_value(board_lookups.component_at_cell, point);
        // A cell that is absent or holds a negative id does not block the wire; id 0 does. The
        // components of this paste are not on the board yet when check_wires runs.
        return component_id != nullptr && *component_id >= 0;
    });
}

PasteResult check_wires(const Schematic& schematic, const ClipboardCache& clipboard) {
    // Wires are counted, not cells, so a wire that crosses three components adds one.
    const auto blocked = std::ranges::count_if(
        clipboard.wires, [&](const Wire& copied) { return !is_free_path(schematic, board_path(clipboard, copied)); });
    if (blocked > 0) return {.refusal = pr_wires_blocked, .left_out = int64_t(blocked)};
    return {};
}

const TranslatableText& refusal_reason(PasteRefusal refusal) {
    // There is no default case; pr_none falls out to the fault below, so callers must rule it out
    // first.
    switch (refusal) {
    case pr_not_available: return TEXT_PASTE_NOT_AVAILABLE;
    case pr_no_room: return TEXT_PASTE_NO_ROOM;
    case pr_wires_blocked: return TEXT_PASTE_WIRES_BLOCKED;
    case pr_none: break;
    }
    internal_fault("no reason for paste refusal " + std::to_string(int(refusal)));
}

}  // namespace

void copy_selection_to_clipboard(const ModelContext& model_ctx, ClipboardCache& clipboard) {
    // Resets the whole cache, not just the two lists, so no earlier offset or rotation carries
    // over into the new copy.
    clipboard = ClipboardCache{};
    const Schematic& schematic = model_ctx.schematic;
    const Point centre = copy_centre(schematic);
    for (const auto& [id, selection] : selected_components) {
        Component component = get_component(schematic, id);
        // Outside dev mode immutable parts are skipped, so a selection of nothing else leaves an
        // empty clipboard.
        if (component.is_immutable && !dev_mode) continue;
        component.position -= centre;
        clipboard.components.push_back(std::move(component));
    }
    for (const auto& [id, selection] : selected_wires) {
        if (!is_whole_wire(selection)) continue;
        const Wire& wire = read_wire(schematic, id);
        // Turn 0 makes this a plain move by minus the centre, the same shift the components got,
        // so both lists share one origin.
        clipboard.wires.push_back(Wire{.color = wire.color,
                                       .comment = wire.comment,
                                       .path = rotate_then_translate(wire.path, 0, Point{} - centre),
                                       .word_size = wire.word_size});
    }
}

void cut_selection_to_clipboard(ModelContext& model_ctx, ClipboardCache& clipboard) {
    // Returning before the copy keeps the earlier clipboard when nothing is selected, since the
    // copy would clear it.
    if (selected_components.empty() && selected_wires.empty()) return;
    copy_selection_to_clipboard(model_ctx, clipboard);
    update_clipboard_cache(clipboard, model_ctx.schematic);
    // This test follows the copy on purpose of order: the clipboard is already filled when the
    // board may not be changed, and a selection that copied nothing is not deleted.
    if (is_empty(clipboard) || immutable_loaded()) return;
    show_clipboard(clipboard);
    // Deleting comes last because the copy reads the selected parts from the board.
    try_delete_selected(model_ctx);
}

bool is_empty(const ClipboardCache& clipboard) { return clipboard.components.empty() && clipboard.wires.empty(); }

PasteResult add_clipboard_to_board(ModelContext& model_ctx, const ClipboardCache& clipboard) {
    // The empty result carries pr_none, so paste_refusal_text has no message for this case.
    if (immutable_loaded()) return {};
    Schematic& schematic = model_ctx.schematic;
    // Components are tested first, so a paste that fails on both counts reports the components and
    // the wires are not looked at.
    if (PasteResult refused = check_components(schematic, clipboard); refused.refusal != pr_none) return refused;
    if (PasteResult refused = check_wires(schematic, clipboard); refused.refusal != pr_none) return refused;
    std::vector<int64_t> component_ids{};
    for (const Component& copied : clipboard.components) {
        component_ids.push_back(paste_component(schematic, placed_on_board(clipboard, copied)));
    }
    std::vector<int64_t> wire_ids{};
    for (const Wire& copied : clipboard.wires) {
        wire_ids.push_back(board_start_wire(schematic, board_path(clipboard, copied), copied.color, copied.comment,
                                            INVALID_WIRE_ID, bits(1)));
    }
    // The ids of all new parts go into one commit, so its changes form a single step in the undo
    // history.
    std::vector<Change> step = board_commit_change(schematic, component_ids, wire_ids);
    add_undo_changes(step);
    // An empty list of changes, as from an empty clipboard, reports neither a refusal nor a
    // change.
    return {.changed = !step.empty()};
}

std::string paste_refusal_text(const PasteResult& result) {
    // Leaves early for pr_none, which refusal_reason would answer with a fault.
    if (result.refusal == pr_none) return "";
    return translate(refusal_reason(result.refusal), {{"count", std::to_string(result.left_out)}}) + "\n" +
           translate(TEXT_PASTE_STOP);
}

// Tests room only, not budget. The component's position and rotation are taken as they stand, so a
// part from the clipboard must first be brought to its board place.
bool is_overlapping(const ModelContext& model_ctx, const PointSet& occupied_cells, const Component& component) {
    return !board_can_place_component(model_ctx.schematic, component.kind, component.custom_id, false,
                                      component.position, component.rotation, false, occupied_cells);
}

}  // namespace korvella
