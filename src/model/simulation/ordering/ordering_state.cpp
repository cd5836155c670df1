/*
 * Gives the steps of an ordering run checked access to the lists in its OrderingState, packs many
 * short lists into one block, and fetches the prototypes and costs the run works with. An index is
 * tested while still signed, so a -1 is refused before it could become a huge unsigned position.
 * References and spans into the state's vectors hold only until the vector behind them is resized.
 * A custom prototype has to be loaded through custom_prototype or component_prototype before
 * known_prototype can return it; that first load is the one place here that changes the state
 * itself.
 */
#include "model/simulation/ordering/ordering_state.hpp"

#include <string>

#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Lives as long as the program, so find_wires_at can return a reference even for a point that was
// never registered.
const PointWires NO_WIRES{};

}  // namespace

IndexLists index_lists_of_sizes(const std::vector<size_t>& sizes) {
    IndexLists lists{};
    lists.first.resize(sizes.size() + 1);
    size_t total = 0;
    // Running sums turn sizes into bounds: sizes 2, 0, 3 give first = 0, 2, 2, 5 and five zeroed
    // items, with list 1 empty. The extra last bound lets list_at take the end of the final list
    // like that of the others.
    for (size_t k = 0; k < sizes.size(); ++k) {
        lists.first[k] = total;
        total += sizes[k];
    }
    lists.first[sizes.size()] = total;
    lists.items.assign(total, 0);
    return lists;
}

IndexLists index_lists_of(const std::vector<std::vector<int64_t>>& lists) {
    IndexLists joined{};
    // A new IndexLists already holds the bound 0; kept, it would put an empty list in front and
    // shift every list by one.
    joined.first.clear();
    for (const std::vector<int64_t>& list : lists) {
        joined.first.push_back(joined.items.size());
        joined.items.insert(joined.items.end(), list.begin(), list.end());
    }
    joined.first.push_back(joined.items.size());
    return joined;
}

std::span<int64_t> list_at(IndexLists& lists, size_t k) {
    // Passing this check also makes first[k + 1] readable, since first holds one bound more than
    // there are lists.
    check_index(static_cast<int64_t>(k), list_count(lists), "list");
    return {lists.items.data() + lists.first[k], lists.first[k + 1] - lists.first[k]};
}

std::span<const int64_t> list_at(const IndexLists& lists, size_t k) {
    check_index(static_cast<int64_t>(k), list_count(lists), "list");
    return {lists.items.data() + lists.first[k], lists.first[k + 1] - lists.first[k]};
}

Point3 p3(PermanentId layer, Point point) { return {layer, point}; }

Point p2(Point3 point) { return point.point; }

Point3 component_point(const Component& component, Point offset) {
    // Turning comes before moving, so the offset swings about the component's own position and not
    // about the board's origin. The parent's id as layer keeps equal coordinates inside different
    // custom instances apart.
    return p3(component.parent_permanent_id, rotate(offset, component.rotation) + component.position);
}

void throw_index_error(int64_t index, size_t size, const char* what) {
    throw IndexError(std::string(what) + " " + std::to_string(index) + " not in 0 .. " +
                     std::to_string(static_cast<int64_t>(size) - 1));
}

Component& component_at(OrderingState& state, int64_t index) {
    check_index(index, state.components.size(), "component");
    return state.components[static_cast<size_t>(index)];
}

const Component& component_at(const OrderingState& state, int64_t index) {
    check_index(index, state.components.size(), "component");
    return state.components[static_cast<size_t>(index)];
}

Cluster& cluster_at(OrderingState& state, int64_t index) {
    check_index(index, state.clusters.size(), "cluster");
    return state.clusters[static_cast<size_t>(index)];
}

const Cluster& cluster_at(const OrderingState& state, int64_t index) {
    check_index(index, state.clusters.size(), "cluster");
    return state.clusters[static_cast<size_t>(index)];
}

Wire& wire_at(OrderingState& state, int64_t index) {
    check_index(index, state.wires.size(), "wire");
    return state.wires[static_cast<size_t>(index)];
}

ComponentKind solved_kind(const OrderingState& state, int64_t index) {
    check_index(index, state.solve_facts.size(), "component");
    return state.solve_facts[static_cast<size_t>(index)].kind;
}

const WireEnds& get_wire_ends(const OrderingState& state, int64_t wire_index) {
    check_index(wire_index, state.wires.size(), "wire");
    const auto index = static_cast<size_t>(wire_index);
    // The wire exists at this point, but wire_ends may be shorter than wires or hold an empty slot
    // for it; that is a KeyError, while a bad index is an IndexError.
    if (index >= state.wire_ends.size() || !state.wire_ends[index]) {
        throw KeyError("wire " + std::to_string(wire_index) + " has no registered ends");
    }
    return *state.wire_ends[index];
}

int64_t input_cluster(const OrderingState& state, int64_t component_index, int64_t pin_index) {
    check_index(component_index, list_count(state.input_clusters), "component");
    // The component is checked before its list is taken, then the pin against that list's own
    // length. A result of 0 is a valid answer, the dummy net.
    const std::span<const int64_t> clusters = list_at(state.input_clusters, static_cast<size_t>(component_index));
    check_index(pin_index, clusters.size(), "input pin");
    return clusters[static_cast<size_t>(pin_index)];
}

const PointWires& find_wires_at(const OrderingState& state, Point3 point) {
    const PointEntry* entry = find_point(state.wires_at.entry_of, point);
    return entry == nullptr ? NO_WIRES : state.wires_at.entries[*entry].wires;
}

WiresAtEntry& wires_at_entry(OrderingState& state, size_t entry) {
    check_index(static_cast<int64_t>(entry), state.wires_at.entries.size(), "point");
    return state.wires_at.entries[entry];
}

const WiresAtEntry& wires_at_entry(const OrderingState& state, size_t entry) {
    check_index(static_cast<int64_t>(entry), state.wires_at.entries.size(), "point");
    return state.wires_at.entries[entry];
}

const Prototype& catalogue_entry(ComponentKind kind) { return get_builtin_prototype(kind); }

const Prototype& custom_prototype(OrderingState& state, int64_t custom_id) {
    auto found = state.custom_prototypes.find(custom_id);
    if (found == state.custom_prototypes.end()) {
        // Holding the shared pointer in the state keeps the returned reference valid for the run,
        // even if the map rehashes. The insertion is not synchronised, so threads sharing a state
        // must not call this at the same time.
        found = state.custom_prototypes.emplace(custom_id, share_prototype(com_custom, custom_id)).first;
    }
    return *found->second;
}

const Prototype& component_prototype(OrderingState& state, const Component& component) {
    if (component.kind == com_custom) return custom_prototype(state, component.custom_id);
    return catalogue_entry(component.kind);
}

const Prototype& known_prototype(const OrderingState& state, const Component& component) {
    if (component.kind != com_custom) return catalogue_entry(component.kind);
    const auto found = state.custom_prototypes.find(component.custom_id);
    // Nothing is loaded on a miss, so the state stays const and several threads may read
    // prototypes together while none adds one.
    KV_CHECK(found != state.custom_prototypes.end(), "a custom's prototype is read before it is looked up");
    return *found->second;
}

Cost component_cost(const OrderingState& state, const Component& component) {
    return get_cost(*state.costs, component);
}

bool is_port_kind(ComponentKind kind) {
    return kind == com_load_port || kind == com_pipelined_load_port || kind == com_store_port;
}

}  // namespace korvella
