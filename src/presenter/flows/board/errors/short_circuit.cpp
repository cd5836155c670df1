#include "presenter/flows/board/errors/short_circuit.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "model/board/custom_prototype_list.hpp"
#include "model/board/point_set.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "presenter/flows/board/queries/value_format.hpp"

namespace korvella {

namespace {

// The setting slots that describe one side of the short circuit.
struct SideSlots {
    StateIndex component_id{};
    StateIndex pin{};
    StateIndex top_level_permanent_id{};
};

constexpr SideSlots SIDE_1{sim_short_circuit_component_id_1, sim_short_circuit_pin_1,
                           sim_short_circuit_top_level_permanent_id_1};
constexpr SideSlots SIDE_2{sim_short_circuit_component_id_2, sim_short_circuit_pin_2,
                           sim_short_circuit_top_level_permanent_id_2};

// A driver on the board: a top-level component's output pin.
struct DirectSide {
    int64_t component_id = 0;
    int64_t pin_index = 0;
};

// The drivers in side order: top-level pins, and top-level custom components with a driver inside.
struct Sides {
    std::vector<DirectSide> direct{};
    std::vector<int64_t> custom{};
};

using Graph = std::unordered_map<Point, EdgeList>;

// The pin, unless the report is stale: a pin the component's kind or its ordered outputs lack.
bool is_reported_pin(const Component& component, uint64_t pin) {
    return pin < get_builtin_prototype(component.kind).output_pins.size() && pin < component.outputs.size();
}

// Resolves one side into sides and the message's ids; false when its pin is stale. The simulation's
// words are read as unsigned, so a negative id or pin is out of range like one past the end.
bool resolve_side(const Schematic& schematic, const SideSlots& slots, Sides& sides, ModelMessage& message) {
    const uint64_t id = uint64_t(get_simulation_setting(slots.component_id));
    if (id < schematic.components.size()) {
        const uint64_t pin = uint64_t(get_simulation_setting(slots.pin));
        if (!is_reported_pin(schematic.components[id], pin)) return false;
        sides.direct.push_back({int64_t(id), int64_t(pin)});
        message.values.push_back(int64_t(id));
        return true;
    }
    const PermanentId top_level{get_simulation_setting(slots.top_level_permanent_id)};
    auto holder = std::ranges::find(schematic.components, top_level, &Component::permanent_id);
    if (holder == schematic.components.end()) return true;
    const int64_t holder_id = holder - schematic.components.begin();
    sides.custom.push_back(holder_id);
    message.values.push_back(holder_id);
    return true;
}

// The limit message of a won circuit over its level's gate or delay limit; none otherwise. The test
// state is read only when a limit is exceeded.
std::optional<std::string> limit_message(int64_t gate_score, int64_t delay_score) {
    const Level& level = get_loaded_level();
    if (level.max_gate < gate_score && sim_get_test_state() == TestResult::win) {
        return translate(TEXT_OVER_GATE_LIMIT, {{"max_gates", std::to_string(level.max_gate)}});
    }
    if (level.max_delay < delay_score && sim_get_test_state() == TestResult::win) {
        return translate(TEXT_OVER_DELAY_LIMIT, {{"max_delay", std::to_string(level.max_delay)}});
    }
    return std::nullopt;
}

// The message text; with both drivers inside one custom component, also its whole-component location.
void describe_sides(const Sides& sides, ModelMessage& message, std::vector<ShortCircuitLocation>& locations) {
    if (sides.custom.size() >= 2 && sides.custom[0] == sides.custom[1]) {
        locations.push_back({sides.custom[0], -1, ""});
        message.text = translate(TEXT_SHORT_INSIDE_CUSTOM);
        return;
    }
    message.text = translate(TEXT_SHORT_BETWEEN);
}

// Working sets of one trace: the disjoint sets and the index of each end point in them.
struct Trace {
    DisjointSets sets{};
    PointTable index_of{};
};

int64_t index_or_new(Trace& trace, Point point) {
    if (const int64_t* index = find_value(trace.index_of, point)) return *index;
    const int64_t index = int64_t(trace.sets.size());
    set_value(trace.index_of, point, index);
    trace.sets.push_back({index, point});
    return index;
}

// The wires of the network that holds the start wire, as a graph of their end points. Index 0 is the
// start wire's set, and stays its root since the lowest index wins.
Graph shorted_network(const Schematic& schematic, int64_t start_wire) {
    Trace trace{};
    const Path& start = read_wire(schematic, start_wire).path;
    set_value(trace.index_of, get_start(start), 0);
    set_value(trace.index_of, get_finish(start), 0);
    trace.sets = {{0, get_start(start)}, {0, get_finish(start)}};
    for (const Wire& wire : schematic.wires) {
        if (is_tombstone(wire)) continue;
        const int64_t head = index_or_new(trace, get_start(wire.path));
        const int64_t tail = index_or_new(trace, get_finish(wire.path));
        union_sets(trace.sets, head, tail);
    }
    Graph graph{};
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = read_wire(schematic, id);
        if (is_tombstone(wire)) continue;
        const int64_t* head = find_value(trace.index_of, get_start(wire.path));
        const int64_t index_head = head == nullptr ? int64_t(trace.sets.size()) : *head;
        KV_CHECK(index_head < int64_t(trace.sets.size()), "every start point is entered in the first pass");
        if (find_n_path_halving(trace.sets, index_head) != 0) continue;
        add_edge(graph[get_start(wire.path)], get_finish(wire.path), id);
        add_edge(graph[get_finish(wire.path)], get_start(wire.path), id);
    }
    return graph;
}

// Adds the terminal edge at a driving pin's point; false when the network does not reach the point.
bool add_terminal(Graph& graph, Point pin) {
    auto edges = graph.find(pin);
    if (edges == graph.end()) return false;
    add_edge(edges->second, pin, TERMINAL_WIRE);
    return true;
}

Point pin_point(const Component& component, const Pin& pin) {
    return component.position + rotate(pin.position, component.rotation & QUARTER_TURNS_MASK);
}

// Custom sides first: every output pin of the custom component that the network reaches, without a value.
void add_custom_terminals(const Schematic& schematic, const Sides& sides, Graph& graph,
                          std::vector<ShortCircuitLocation>& locations) {
    for (int64_t component_id : sides.custom) {
        const Component& component = schematic.components[size_t(component_id)];
        const std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, component.custom_id);
        for (size_t pin = 0; pin < prototype->output_pins.size(); ++pin) {
            if (add_terminal(graph, pin_point(component, prototype->output_pins[pin]))) {
                locations.push_back({component_id, int64_t(pin), ""});
            }
        }
    }
}

// Then the top-level drivers, with the value each drives now.
void add_direct_terminals(const Schematic& schematic, const Sides& sides, Graph& graph,
                          std::vector<ShortCircuitLocation>& locations) {
    for (const DirectSide& side : sides.direct) {
        const Component& component = schematic.components[size_t(side.component_id)];
        const Pin& pin = get_builtin_prototype(component.kind).output_pins[size_t(side.pin_index)];
        if (!add_terminal(graph, pin_point(component, pin))) continue;
        const ValueStructure& output = component.outputs[size_t(side.pin_index)];
        locations.push_back({side.component_id, side.pin_index,
                             value_to_string(get_sim_state(output).value, int(output.word_size.amount))});
    }
}

// Takes away dead ends until only routes between terminals and closed loops are left. A terminal point
// keeps its terminal edge besides its wires, so it is a leaf only once no wire reaches it.
void prune_dead_ends(Graph& graph) {
    std::vector<Point> leaves{};
    for (const auto& [point, edges] : graph) {
        if (degree(edges) == 1) leaves.push_back(point);
    }
    while (!leaves.empty()) {
        const Point leaf = leaves.back();
        leaves.pop_back();
        auto found = graph.find(leaf);
        if (found == graph.end()) continue;
        const EdgeList edges = found->second;
        for (const NetworkEdge& edge : edges) {
            if (edge.point == leaf) continue;
            auto other = graph.find(edge.point);
            if (other != graph.end() && remove_edge(other->second, leaf)) leaves.push_back(edge.point);
        }
        graph.erase(leaf);
    }
}

void mark_route(Schematic& schematic, const Graph& graph) {
    for (const auto& [point, edges] : graph) {
        for (const NetworkEdge& edge : edges) {
            if (edge.wire_id != TERMINAL_WIRE) set_wire_runtime_kind(schematic, edge.wire_id, r_short_circuit);
        }
    }
}

}  // namespace

std::vector<ShortCircuitLocation> update_short_circuit_error(ModelMessage& message, Schematic& schematic,
                                                             int64_t gate_score, int64_t delay_score) {
    message = ModelMessage{};
    if (std::optional<std::string> limit = limit_message(gate_score, delay_score)) {
        message.text = *limit;
        return {};
    }
    message.text = get_sim_error();
    if (get_simulation_setting(sim_short_circuit_component_id_1) == 0) return {};
    Sides sides{};
    if (!resolve_side(schematic, SIDE_1, sides, message) || !resolve_side(schematic, SIDE_2, sides, message)) return {};
    std::vector<ShortCircuitLocation> locations{};
    describe_sides(sides, message, locations);
    const uint64_t start_wire = uint64_t(get_simulation_setting(sim_short_circuit_any_top_level_wire_id));
    if (start_wire >= uint64_t(wires_len(schematic)) || is_tombstone(read_wire(schematic, int64_t(start_wire)))) {
        return locations;
    }
    Graph graph = shorted_network(schematic, int64_t(start_wire));
    add_custom_terminals(schematic, sides, graph, locations);
    add_direct_terminals(schematic, sides, graph, locations);
    prune_dead_ends(graph);
    mark_route(schematic, graph);
    return locations;
}

int64_t find_n_path_halving(DisjointSets& sets, int64_t index) {
    auto entry = [&sets](int64_t at) -> DisjointSetEntry& {
        if (at < 0 || at >= int64_t(sets.size())) throw IndexError("disjoint set index " + std::to_string(at));
        return sets[size_t(at)];
    };
    while (entry(index).parent != index) {
        entry(index).parent = entry(entry(index).parent).parent;
        index = entry(index).parent;
    }
    return index;
}

void union_sets(DisjointSets& sets, int64_t a, int64_t b) {
    const int64_t root_a = find_n_path_halving(sets, a);
    const int64_t root_b = find_n_path_halving(sets, b);
    if (root_a < root_b) {
        sets[size_t(root_b)].parent = root_a;
    } else {
        sets[size_t(root_a)].parent = root_b;
    }
}

void add_edge(EdgeList& edges, Point point, int64_t wire_id) { edges.push_back({point, wire_id}); }

int64_t degree(const EdgeList& edges) { return int64_t(edges.size()); }

bool remove_edge(EdgeList& edges, Point point) {
    auto found = std::ranges::find(edges, point, &NetworkEdge::point);
    if (found == edges.end()) return false;
    edges.erase(found);
    return edges.size() == 1;
}

}  // namespace korvella
