/*
 * Carries a watcher link from arming to its end in two actions. The first handler waits for one
 * left release to arm, then refreshes the line in watcher_link until the next release decides. If
 * the model reports that both ends are memories, it opens a modal and passes to the second
 * handler, which polls that modal until it closes. Both finish through end_link, which clears the
 * line and the pending request. The loop exclusions are computed at arming and serve the line and
 * the final link alike.
 */
#include "presenter/input/board_io/action/link_watcher.hpp"

#include <map>
#include <set>

#include "model/board/component_cells.hpp"
#include "presenter/flows/board/commands/watcher_links.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

namespace {

// Passed to link_watcher_watchee when the deciding click hits no valid target.
constexpr WatcheeId INVALID_WATCHEE{0, 0};

bool is_memory_probe(ComponentKind kind) { return kind == com_probe_memory_bit || kind == com_probe_memory_word; }

// A valid target under the mouse.
std::optional<BestWatchee> find_watchee(const ModelContext& model_ctx, const LinkWatcherAction& action, Vector2 mouse) {
    std::optional<BestWatchee> best = get_component_best_watchee(model_ctx, point(mouse));
    // The drawn line and the deciding click both go through this check, so what the line shows as
    // valid is also what a click there links.
    if (!best || !is_valid_watchee(model_ctx, action.watcher, best->watchee, action.excluded)) return std::nullopt;
    return best;
}

// The line's end: the target's place when one is under the mouse, else the mouse.
LinkPath link_path_to(const ModelContext& model_ctx, const LinkWatcherAction& action, Vector2 mouse) {
    const std::optional<BestWatchee> best = find_watchee(model_ctx, action, mouse);
    if (!best) return {.start = action.origin, .end = mouse, .is_valid = false};
    return {
        .start = action.origin, .end = vec2(get_watchee_point(best->component, best->watchee.index)), .is_valid = true};
}

std::optional<UserAction> end_link(PresenterContext& presenter_ctx) {
    WatcherLinkState& link = presenter_ctx.board.watcher_link;
    clear_path(link.link_path);
    // Has to be empty before the idle action runs, which happens on this same mouse sample:
    // handle_start_signal_link would otherwise arm the same link again.
    link.pending_link.reset();
    return UserAction{};
}

UserAction hand_over_to_register_run(PresenterContext& presenter_ctx, const LinkWatcherAction& action,
                                     int64_t watchee) {
    // Opened before the hand-over, since the next handler runs at once on the same sample and
    // reads a closed modal as the player's answer.
    open(presenter_ctx.board.popups.assembler_watchee_linker,
         AssemblerWatcheeLinkerData{.name_prefix = make_text_buffer<LINK_RAM_FIELD_CAPACITY>(LINK_RAM_PREFIX),
                                    .count = make_text_buffer<LINK_RAM_FIELD_CAPACITY>(LINK_RAM_COUNT),
                                    .size_index = 0,
                                    .word_size = bits(LINK_RAM_SIZE_BITS),
                                    .confirmed = false});
    UserAction next{.kind = uak_link_watcher_assembler_watchee};
    next.link_watcher_assembler_watchee = {.origin = action.origin, .watcher = action.watcher, .watchee = watchee};
    return next;
}

}  // namespace

UserAction start_link_watcher_watchee(Vector2 origin, WatcheeId watcher) {
    UserAction action{.kind = uak_link_watcher_watchee};
    action.link_watcher_watchee = {.origin = origin, .watcher = watcher};
    return action;
}

std::optional<UserAction> handle_link_watcher_watchee(LinkWatcherAction& action, ModelContext& model_ctx,
                                                      PresenterContext& presenter_ctx, const BoardMouse& mouse) {
    // Tested first, so a right release cancels in both phases, before and after arming.
    if (mouse.right_released) {
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestRefocusNothing);
        return end_link(presenter_ctx);
    }
    // The editing shortcuts still run while a link is armed: an undo can take the watcher away.
    if (!get_component(model_ctx, action.watcher.component_id)) return end_link(presenter_ctx);
    if (!action.started) {
        // The first left release arms the link and nothing more; without this phase, letting go of
        // the press on the watcher would already decide the link.
        if (!mouse.left_released) return std::nullopt;
        action.started = true;
        // Needs the watcher on the board, which the lookup above has just confirmed.
        action.excluded = memory_probe_loop_exclusions(model_ctx, action.watcher.component_id);
        return std::nullopt;
    }
    if (!mouse.left_released) {
        presenter_ctx.board.watcher_link.link_path = link_path_to(model_ctx, action, mouse.position);
        return std::nullopt;
    }
    const std::optional<BestWatchee> best = find_watchee(model_ctx, action, mouse.position);
    const WatcheeId watchee = best ? best->watchee : INVALID_WATCHEE;
    if (link_watcher_watchee(model_ctx, watchee, action.watcher, action.excluded) == lr_both_rams) {
        return hand_over_to_register_run(presenter_ctx, action, watchee.component_id);
    }
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    return end_link(presenter_ctx);
}

std::optional<UserAction> handle_link_watcher_assembler_watchee(LinkAssemblerAction& action, ModelContext& model_ctx,
                                                                PresenterContext& presenter_ctx) {
    const Popup<AssemblerWatcheeLinkerData>& modal = presenter_ctx.board.popups.assembler_watchee_linker;
    if (modal.is_open) return std::nullopt;
    // Closed by Escape or its close button, the modal was not confirmed: nothing is linked. Nor is anything
    // when an undo took either memory away meanwhile.
    if (modal.data.confirmed && get_component(model_ctx, action.watcher.component_id) &&
        get_component(model_ctx, action.watchee)) {
        const RegisterRun run{.component_id = action.watchee,
                              .count = parse_int_tolerant(text_of(modal.data.count), 0),
                              .size = modal.data.word_size};
        const RegisterRunTarget target{.component_id = action.watcher.component_id,
                                       .first_slot = action.watcher.index,
                                       .name_prefix = text_of(modal.data.name_prefix)};
        link_watcher_assembler_watchee(model_ctx, run, target);
    }
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    return end_link(presenter_ctx);
}

// Walks the watch relation backwards from the given probe. If probe 5 watches probe 3 and probe 7
// watches 5, then for 3 the stack yields 3, 5 and 7 in turn and all three are excluded; for 7,
// which nothing watches, the result is 7 alone.
std::vector<WatcheeId> memory_probe_loop_exclusions(const ModelContext& model_ctx, int64_t watcher_id) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    if (!is_memory_probe(get_component(model_ctx.schematic, watcher_id).kind)) return {};
    // Links store permanent ids while the result uses positions in the component list, so this map
    // translates. Links to anything but a memory probe find no entry and drop out.
    std::map<int64_t, int64_t> probe_by_permanent_id{};
    for (size_t id = 0; id < components.size(); ++id) {
        if (is_memory_probe(components[id].kind))
            probe_by_permanent_id[components[id].permanent_id.value] = int64_t(id);
    }
    // Maps a probe to those that watch it, the reverse of the stored links.
    std::map<int64_t, std::vector<int64_t>> watchers_of{};
    for (size_t id = 0; id < components.size(); ++id) {
        if (!is_memory_probe(components[id].kind)) continue;
        for (const LinkedComponent& link : components[id].linked_components) {
            const auto watched = probe_by_permanent_id.find(link.permanent_id.value);
            if (watched != probe_by_permanent_id.end()) watchers_of[watched->second].push_back(int64_t(id));
        }
    }
    std::vector<WatcheeId> excluded{};
    // A probe is marked when it is pushed, so one reached twice is listed once and a ring of
    // probes still ends the loop.
    std::set<int64_t> visited{watcher_id};
    std::vector<int64_t> stack{watcher_id};
    while (!stack.empty()) {
        const int64_t id = stack.back();
        stack.pop_back();
        // Index -1 names the component as a whole.
        excluded.push_back({id, -1});
        for (int64_t watcher : watchers_of[id]) {
            if (visited.insert(watcher).second) stack.push_back(watcher);
        }
    }
    return excluded;
}

}  // namespace korvella
