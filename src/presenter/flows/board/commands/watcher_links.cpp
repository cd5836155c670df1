/*
 * Picks the watchable component or custom part at a grid point, judges whether a watcher may show
 * it, and stores the choice as a link in the watcher's linked_components. Links hold permanent ids
 * instead of list indexes, and get_watcher_source searches the schematic for those ids to turn a
 * link back into a point. Both linking functions change the schematic in place and return early
 * while immutable_loaded() holds. A RAM watching a RAM is turned down by link_watcher_watchee and
 * served by link_watcher_assembler_watchee, which fills one slot per word.
 */
#include "presenter/flows/board/commands/watcher_links.hpp"

#include <algorithm>

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/game/utilities/build_services.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"

namespace korvella {

namespace {

bool is_watchable_kind(ComponentKind kind) { return std::ranges::find(WATCHABLE_KINDS, kind) != WATCHABLE_KINDS.end(); }

double squared_distance(Point a, Point b) {
    const double dx = double(a.x) - double(b.x);
    const double dy = double(a.y) - double(b.y);
    return dx * dx + dy * dy;
}

// The index of the watchable part nearest to the point; the earlier part on a tie; -1 when none is near.
int64_t nearest_watchable_part(const Component& custom, Point point) {
    int64_t best = -1;
    // Starting from the reach instead of infinity makes one strict comparison do two jobs: a part
    // exactly 1000 cells away is not picked, and an equally near later part does not replace an
    // earlier one.
    double best_distance = WATCHEE_REACH_SQUARED;
    for (size_t i = 0; i < custom.linked_indexes.size(); ++i) {
        const Point at = get_watchee_point(custom, int64_t(i));
        const double distance = squared_distance(at, point);
        if (distance < best_distance) {
            best = int64_t(i);
            best_distance = distance;
        }
    }
    return best;
}

std::vector<LinkedComponent>& grown_to_slot(Component& watcher, int64_t slot) {
    // Checked before the cast to size_t, which would turn -1 into a huge size. Slot 3 on an empty
    // list grows it to 4 entries; growth may move the entries, so references taken earlier must
    // not be used afterwards.
    if (slot < 0) throw IndexError("watcher slot " + std::to_string(slot));
    if (watcher.linked_components.size() <= size_t(slot)) watcher.linked_components.resize(size_t(slot) + 1);
    return watcher.linked_components;
}

LinkedComponent link_to(const Component& watchee, int64_t inner_index, Bits word_size) {
    LinkedComponent link{.permanent_id = watchee.permanent_id, .word_size = word_size};
    if (watchee.kind == com_custom) {
        // get_watcher_source applies mix with the same permanent id again to get the part's id
        // back, so the two calls must stay in step. The index is not checked here;
        // is_valid_watchee has already done so.
        link.inner_id = mix(watchee.linked_indexes[size_t(inner_index)].custom_permanent_id, watchee.permanent_id);
    }
    return link;
}

// How many words of the size the RAM holds, at most MAX_LINKED_REGISTERS.
int64_t register_room(const ModelContext& model_ctx, int64_t ram_id, Bits size) {
    // Rounds up to whole bytes: 12 bits take 1 + 1 = 2 bytes, so 256 bytes hold 128 such words.
    // The size must be above 0, or the division below is by zero.
    const int64_t word_bytes = size.amount / 8 + (size.amount % 8 != 0);
    return std::min(get_byte_buffer_size(model_ctx, ram_id).amount / word_bytes, MAX_LINKED_REGISTERS);
}

}  // namespace

std::optional<BestWatchee> get_component_best_watchee(const ModelContext& model_ctx, Point point) {
    const int64_t* found = find_value(board_lookups.component_at_cell, point);
    if (found == nullptr || *found < 0 || *found >= int64_t(model_ctx.schematic.components.size())) return std::nullopt;
    const Component& component = model_ctx.schematic.components[size_t(*found)];
    // A custom component with no part in reach also gets -1, which is_valid_watchee then refuses.
    const int64_t index = component.kind == com_custom ? nearest_watchable_part(component, point) : -1;
    return BestWatchee{{*found, index}, component};
}

bool is_valid_watchee(const ModelContext& model_ctx, WatcheeId watcher, WatcheeId watchee,
                      const std::vector<WatcheeId>& excluded) {
    const Component& watched = get_component(model_ctx.schematic, watchee.component_id);
    // A screen is decided here, by kind alone; the excluded list is not consulted for it.
    if (get_component(model_ctx.schematic, watcher.component_id).kind == com_screen) return watched.kind == com_ram;
    const bool is_candidate =
        is_watchable_kind(watched.kind) ||
        (watched.kind == com_custom && watchee.index >= 0 && watchee.index < int64_t(watched.linked_indexes.size()));
    return is_candidate && std::ranges::find(excluded, watchee) == excluded.end();
}

Point get_watchee_point(const Component& component, int64_t index) {
    if (index < 0) return component.position;
    // The part's position is relative to the unturned component, so it is rotated before the
    // component's position is added. An index past the end throws from at().
    return component.position +
           rotate(component.linked_indexes.at(size_t(index)).position, component.rotation & QUARTER_TURNS_MASK);
}

std::optional<Point> get_watcher_source(const ModelContext& model_ctx, WatcheeId watcher) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    const std::vector<LinkedComponent>& links =
        get_component(model_ctx.schematic, watcher.component_id).linked_components;
    if (watcher.index < 0 || watcher.index >= int64_t(links.size())) return std::nullopt;
    const LinkedComponent& link = links[size_t(watcher.index)];
    if (link.permanent_id == NO_ID) return std::nullopt;
    // Only the first component with the id counts, as for every other reader of links.
    const auto watched = std::ranges::find(components, link.permanent_id, &Component::permanent_id);
    if (watched == components.end()) return std::nullopt;
    if (link.inner_id == NO_ID) return watched->position;
    // Undoes the mixing done in link_to; a part since removed from the component is not found and
    // gives nothing.
    const PermanentId part = mix(link.inner_id, watched->permanent_id);
    const auto found = std::ranges::find(watched->linked_indexes, part, &LinkedIndex::custom_permanent_id);
    if (found == watched->linked_indexes.end()) return std::nullopt;
    return get_watchee_point(*watched, found - watched->linked_indexes.begin());
}

LinkResult link_watcher_watchee(ModelContext& model_ctx, WatcheeId watchee, WatcheeId watcher,
                                const std::vector<WatcheeId>& excluded) {
    if (immutable_loaded()) return lr_cleared;
    const Component& watched = get_component(model_ctx.schematic, watchee.component_id);
    Component& watching = component_slot(model_ctx.schematic, watcher.component_id);
    // Tested before the list grows, so this result leaves the watcher untouched.
    if (watched.kind == com_ram && watching.kind == com_ram) return lr_both_rams;
    std::vector<LinkedComponent>& links = grown_to_slot(watching, watcher.index);
    LinkedComponent& slot = links[size_t(watcher.index)];
    if (!is_valid_watchee(model_ctx, watcher, watchee, excluded)) {
        slot = LinkedComponent{};
        return lr_cleared;
    }
    LinkedComponent link = link_to(watched, watchee.index, watching.word_size);
    // The slot's name survives relinking, while its other fields start afresh.
    link.name = slot.name;
    slot = link;
    return lr_linked;
}

void link_watcher_assembler_watchee(ModelContext& model_ctx, const RegisterRun& watchee,
                                    const RegisterRunTarget& target) {
    if (watchee.size.amount <= 0 || watchee.count <= 0 || immutable_loaded()) return;
    const Component& ram = get_component(model_ctx.schematic, watchee.component_id);
    if (ram.kind != com_ram) return;
    Component& watcher = component_slot(model_ctx.schematic, target.component_id);
    const LinkedComponent first{.permanent_id = ram.permanent_id, .word_size = watchee.size};
    if (watcher.kind != com_ram) {
        grown_to_slot(watcher, target.first_slot)[size_t(target.first_slot)] = first;
        return;
    }
    const int64_t count = std::min(watchee.count, register_room(model_ctx, watchee.component_id, watchee.size));
    if (count == 0) return;
    // grown_to_slot sees only the last slot, so a negative start could slip through: -2 with 5
    // words ends at slot 2.
    if (target.first_slot < 0) throw IndexError("watcher slot " + std::to_string(target.first_slot));
    std::vector<LinkedComponent>& links = grown_to_slot(watcher, checked_add(target.first_slot, count - 1));
    const std::string prefix = target.name_prefix.empty() ? DEFAULT_REGISTER_PREFIX : target.name_prefix;
    for (int64_t i = 0; i < count; ++i) {
        // The slot counts from first_slot, but name and offset count from the RAM's first word:
        // with first_slot 4, i = 2 fills slot 6 with offset 2 and, by default, the name reg_2.
        LinkedComponent& link = links[size_t(target.first_slot + i)];
        link = first;
        link.name = prefix + std::to_string(i);
        link.offset = i;
    }
}

}  // namespace korvella
