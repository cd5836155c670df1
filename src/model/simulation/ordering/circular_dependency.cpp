/*
 * Searches depth first from each component to the readers of its output nets; a reader already on
 * the current path closes a loop. The visited marks in the ordering state last across the restarts
 * from every index, so a component that led to no loop is not searched twice. The search stops at
 * the first loop, and the wires of all nets its components drive go to set_critical_path, which
 * drops the branches that lead nowhere and flags the rest.
 */
#include "model/simulation/ordering/circular_dependency.hpp"

#include <cstddef>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "model/core/errors.hpp"
#include "model/simulation/ordering/critical_path.hpp"

namespace korvella {

namespace {

// One component on the search path and where its walk over readers stands.
struct SearchFrame {
    int64_t component = 0;
    size_t output = 0;  // position in the component's output clusters
    size_t reader = 0;  // position in that cluster's readers
};

// The search path and the place of each component on it; a component is on the path at most once.
struct SearchPath {
    // The caller's own list: a found loop leaves the path in it, an exhausted search pops it back
    // to what it held.
    std::vector<int64_t>& components;
    std::unordered_map<int64_t, size_t> position_of{};
};

std::vector<int64_t> loop_from(const SearchPath& path, int64_t component) {
    // With the path 4, 7, 9, 5 and component 7 the loop is 7, 9, 5; the lead-in 4 is not part of
    // it.
    auto first = path.components.begin() + static_cast<std::ptrdiff_t>(path.position_of.at(component));
    return {first, path.components.end()};
}

// The next reader of the frame's component to search from, or -1 when the walk is through.
int64_t next_reader(const OrderingState& state, SearchFrame& frame) {
    const std::span<const int64_t> outputs = list_at(state.output_clusters, static_cast<size_t>(frame.component));
    while (frame.output < outputs.size()) {
        const std::span<const int64_t> readers =
            list_at(state.cluster_readers, static_cast<size_t>(outputs[frame.output]));
        // The position moves on before the reader is returned, so the frame resumes behind it once
        // the search comes back from that reader.
        if (frame.reader < readers.size()) return readers[frame.reader++];
        frame.output += 1;
        frame.reader = 0;
    }
    return -1;
}

void enter(OrderingState& state, SearchPath& path, std::vector<SearchFrame>& frames, int64_t component) {
    // The size is taken before the push, which makes it the component's own position.
    path.position_of[component] = path.components.size();
    path.components.push_back(component);
    state.circular_visited[static_cast<size_t>(component)] = 1;
    frames.push_back({component, 0, 0});
}

}  // namespace

std::vector<int64_t> find_circular_path(OrderingState& state, std::vector<int64_t>& working_path,
                                        int64_t component_index) {
    check_index(component_index, state.circular_visited.size(), "component");
    SearchPath path{working_path};
    for (size_t place = 0; place < working_path.size(); ++place) path.position_of.emplace(working_path[place], place);
    if (path.position_of.contains(component_index)) return loop_from(path, component_index);
    // Visited but not on the path means an earlier search went through everything behind this
    // component without meeting a loop.
    if (state.circular_visited[static_cast<size_t>(component_index)]) return {};
    std::vector<SearchFrame> frames{};
    enter(state, path, frames, component_index);
    while (!frames.empty()) {
        const int64_t reader = next_reader(state, frames.back());
        if (reader == -1) {
            // The map entry goes first, since its key is read from the path's last element. The
            // visited mark stays.
            path.position_of.erase(path.components.back());
            path.components.pop_back();
            frames.pop_back();
            continue;
        }
        // Tested before the visited marks: components entered on the path carry the mark too, so
        // the other order would pass over every loop. A component that reads its own output gives
        // a loop of one.
        if (path.position_of.contains(reader)) return loop_from(path, reader);
        check_index(reader, state.circular_visited.size(), "component");
        if (!state.circular_visited[static_cast<size_t>(reader)]) enter(state, path, frames, reader);
    }
    return {};
}

void mark_circular_dependency(OrderingState& state) {
    state.circular_visited.assign(state.components.size(), 0);
    std::vector<int64_t> working_path{};
    std::vector<int64_t> loop{};
    for (size_t index = 0; index < state.components.size() && loop.empty(); ++index) {
        KV_CHECK(working_path.empty(), "working_path.len == 0");
        loop = find_circular_path(state, working_path, static_cast<int64_t>(index));
    }
    std::unordered_set<int64_t> loop_components(loop.begin(), loop.end());
    std::unordered_set<int64_t> loop_wires{};
    for (int64_t component : loop) {
        // Whole nets are taken here, including wires that branch off to readers outside the loop.
        for (int64_t cluster : list_at(state.output_clusters, static_cast<size_t>(component))) {
            const std::span<const int64_t> wires = cluster_wires(state, cluster_at(state, cluster));
            loop_wires.insert(wires.begin(), wires.end());
        }
    }
    set_critical_path(loop_components, loop_wires, state, true);
}

}  // namespace korvella
