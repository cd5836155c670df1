/*
 * Marks the wires along the slowest chain of an ordered circuit. From the component where the
 * chain ends it steps back through the latest input net to that net's driver, collecting
 * components and whole nets. Wires at slower-chain components that arrive earlier are then
 * dropped, and pruning removes branches that no longer join critical pins or other kept wires. The
 * search for circular dependencies shares the pruning and flagging step with its own sets and a
 * different flag.
 */
#include "model/simulation/ordering/critical_path.hpp"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Component and wire indexes of the chain. The wires begin as whole nets and only shrink after
// walk_back.
struct CriticalSets {
    std::unordered_set<int64_t> components{};
    std::unordered_set<int64_t> wires{};
};

// The input cluster with the largest delay, the earlier pin winning a tie; -1 when no input is connected.
int64_t latest_input(const OrderingState& state, int64_t component_index) {
    int64_t best = -1;
    int64_t best_delay = std::numeric_limits<int64_t>::min();
    for (int64_t cluster : list_at(state.input_clusters, static_cast<size_t>(component_index))) {
        // Cluster 0 stands for an unconnected input.
        if (cluster == 0) continue;
        const int64_t delay = cluster_at(state, cluster).delay;
        // Strictly greater, so with delays 5, 9, 9 the second input wins. Starting from the lowest
        // integer lets a net with delay 0 be chosen too.
        if (delay > best_delay) {
            best_delay = delay;
            best = cluster;
        }
    }
    return best;
}

// Drivers come before the nets they drive, so the walk goes strictly back in solve order and ends.
void walk_back(const OrderingState& state, CriticalSets& sets) {
    int64_t component = state.critical_end;
    while (true) {
        // The insert both records the component and proves it is new; a repeat would mean the walk
        // is going round in a circle.
        KV_CHECK(sets.components.insert(component).second, "the critical path passes a component once");
        const int64_t best = latest_input(state, component);
        if (best == -1) return;
        const Cluster& cluster = cluster_at(state, best);
        // A net without a driver ends the walk before its wires are taken.
        if (cluster.driver == -1) return;
        const std::span<const int64_t> wires = cluster_wires(state, cluster);
        sets.wires.insert(wires.begin(), wires.end());
        component = cluster.driver;
    }
}

// Looks wires up by the board point of each input pin, using the late pin list for a late version.
// A wire touching two of the pins is listed twice, which does no harm to the caller's maximum and
// erasures.
std::vector<int64_t> wires_at_inputs(OrderingState& state, int64_t component_index) {
    const Component& component = component_at(state, component_index);
    const Prototype& prototype = component_prototype(state, component);
    const std::vector<Pin>& pins = component.is_late_version ? prototype.late_input_pins : prototype.early_input_pins;
    std::vector<int64_t> wires{};
    for (const Pin& pin : pins) {
        const PointWires& at_pin = find_wires_at(state, component_point(component, pin.position));
        wires.insert(wires.end(), at_pin.begin(), at_pin.end());
    }
    return wires;
}

// Only the latest input of a critical component stays on the path.
void keep_latest_inputs(OrderingState& state, CriticalSets& sets) {
    for (int64_t component : sets.components) {
        const std::vector<int64_t> wires = wires_at_inputs(state, component);
        int64_t top = 0;
        // The maximum is needed before anything is erased. With wire delays 3, 8, 8 the wire with
        // 3 leaves the set and both with 8 stay; erasing a wire that was never in the set does
        // nothing.
        for (int64_t wire : wires) top = std::max(top, wire_at(state, wire).delay);
        for (int64_t wire : wires) {
            if (wire_at(state, wire).delay != top) sets.wires.erase(wire);
        }
    }
}

// `end` is the wire end's entry in wires_at.
bool is_critical(const OrderingState& state, const std::unordered_set<int64_t>& critical_components,
                 const std::unordered_set<int64_t>& candidates, size_t end, int64_t wire) {
    // An end counts as held when it lies on a pin of a critical component or touches another wire
    // still in the set.
    const WiresAtEntry& point = wires_at_entry(state, end);
    if (point.has_pin && critical_components.contains(point.pin.component_index)) return true;
    for (int64_t other : point.wires) {
        if (other != wire && candidates.contains(other)) return true;
    }
    return false;
}

// Removing wires only makes ends less critical, so taking them out one by one, and looking again at the
// wires beside each, ends with the same set as whole sweeps would.
void prune(const OrderingState& state, const std::unordered_set<int64_t>& critical_components,
           std::unordered_set<int64_t>& candidates) {
    // Works like peeling: in a chain of wires from a critical pin to a free end, the outermost
    // wire goes first, which leaves the next one with a free end, and so on back to the pin.
    std::vector<int64_t> pending(candidates.begin(), candidates.end());
    while (!pending.empty()) {
        const int64_t wire = pending.back();
        pending.pop_back();
        // A wire can be queued several times, so it may already be gone.
        if (!candidates.contains(wire)) continue;
        const WireEnds& ends = get_wire_ends(state, wire);
        if (is_critical(state, critical_components, candidates, ends.start_entry, wire) &&
            is_critical(state, critical_components, candidates, ends.finish_entry, wire)) {
            continue;
        }
        // Erased before its neighbours are queued, so that their next test no longer counts it as
        // support.
        candidates.erase(wire);
        for (size_t end : {ends.start_entry, ends.finish_entry}) {
            for (int64_t beside : wires_at_entry(state, end).wires) {
                if (candidates.contains(beside)) pending.push_back(beside);
            }
        }
    }
}

// Finds the lowest index of a custom component that one of the marked wires belongs to. The result
// is 0 when any marked wire has no custom parent, when no wire was marked, or when no component
// matches.
int64_t custom_holding(const OrderingState& state, const std::unordered_set<PermanentId>& parents) {
    if (parents.contains(NO_ID)) return 0;
    for (size_t index = 0; index < state.components.size(); ++index) {
        const Component& component = state.components[index];
        if (component.kind == com_custom && parents.contains(component.permanent_id)) {
            return static_cast<int64_t>(index);
        }
    }
    return 0;
}

}  // namespace

// Prunes the caller's wire set in place, then flags what is left. With `circular` set the result
// is 0 and the critical_path flags stay untouched; otherwise it is the index from custom_holding.
int64_t set_critical_path(const std::unordered_set<int64_t>& critical_components,
                          std::unordered_set<int64_t>& critical_wires, OrderingState& state, bool circular) {
    prune(state, critical_components, critical_wires);
    if (circular) {
        for (int64_t wire : critical_wires) wire_at(state, wire).circular_dependency = true;
        return 0;
    }
    std::unordered_set<PermanentId> parents{};
    for (int64_t wire : critical_wires) {
        Wire& marked = wire_at(state, wire);
        marked.critical_path = true;
        parents.insert(marked.custom_parent_id);
    }
    return custom_holding(state, parents);
}

int64_t mark_critical_path(OrderingState& state) {
    CriticalSets sets{};
    // An end of 0 means there is no chain: both sets stay empty, nothing is flagged and the result
    // is 0.
    if (state.critical_end != 0) {
        walk_back(state, sets);
        // Runs before the pruning in set_critical_path, because dropping early inputs leaves loose
        // branches that only the pruning clears away.
        keep_latest_inputs(state, sets);
    }
    return set_critical_path(sets.components, sets.wires, state, false);
}

}  // namespace korvella
