#include "model/simulation/ordering/preorder.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/board/scores.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/ordering/circular_dependency.hpp"
#include "model/simulation/ordering/cluster_slots.hpp"
#include "model/simulation/ordering/critical_path.hpp"
#include "model/simulation/ordering/flattening.hpp"
#include "model/simulation/ordering/linked_indexes.hpp"
#include "model/simulation/ordering/nets.hpp"
#include "model/simulation/ordering/ordering_state.hpp"
#include "model/simulation/ordering/ordering_threads.hpp"
#include "model/simulation/ordering/port_chains.hpp"
#include "model/simulation/ordering/ready_queue.hpp"
#include "model/simulation/ordering/state_slots.hpp"
#include "model/simulation/ordering/width_inference.hpp"
#include "model/simulation/ordering/wire_pins.hpp"
#include "native/memory_retention.hpp"

namespace korvella {

namespace {

// The component records' list keeps its storage (the build worker hands in the last build's, spent): at
// 100,000 components it is some 36 MB, a block the allocator maps on its own and that every build would
// otherwise fault in afresh, page by page.
void reset_result(PreorderResult& result) {
    std::vector<ComponentResult> records = std::move(result.component_results);
    records.clear();
    result = PreorderResult{};
    result.component_results = std::move(records);
}

struct FinalOrder {
    std::vector<int64_t> sources{};  // level inputs without input pins
    std::vector<int64_t> rest{};
    std::vector<int64_t> sinks{};  // level outputs without output pins
};

// Each wire is its own: ranges side by side.
void reset_wires(OrderingState& state) {
    run_ranges(range_count(state.threads, state.wires.size()), state.wires.size(), [&](size_t, size_t from, size_t to) {
        for (size_t index = from; index < to; ++index) {
            Wire& wire = state.wires[index];
            wire.circular_dependency = false;
            wire.critical_path = false;
            wire.value_index = NO_ALLOC;
            wire.delay = 0;
        }
    });
}

void create_buffers(OrderingState& state, const PreorderServices& services, const std::string& campaign_name,
                    const std::string& save_path, const std::string& level_id, int64_t build_id) {
    if (level_id.empty() || !services.create_missing_buffers) return;
    const size_t count = state.components.size();
    services.create_missing_buffers(state.components, save_path, campaign_name + "/" + level_id, level_id, build_id);
    KV_CHECK(state.components.size() == count, "creating buffers must keep the component list as it is");
}

void settle_width(OrderingState& state, int64_t index) {
    state.solve_facts[static_cast<size_t>(index)].computed_word_size = infer_solved_size(state, index);
}

// Delays already worked out, by kind, cost choice and whether the component is a late copy.
struct DelayMemo {
    static constexpr size_t WIDTHS = 4;
    std::array<Bits, WIDTHS> widths{};
    std::array<int64_t, WIDTHS> delays{};
    size_t count = 0;
};

// The delay of most kinds follows from the kind, the cost choice and the width alone, and a board has few of each:
// those are worked out from the run's cost table once per run, not once per component. The others (memory ports,
// customs, custom inputs, RAM, an explicit cost choice or one the memo has no room for) also read fields of their
// own.
bool has_plain_delay(const SolveFacts& facts) {
    const bool chosen_cost = facts.cost_kind == cvk_min_gate || facts.cost_kind == cvk_min_delay;
    return facts.kind < COMPONENT_KIND_COUNT && chosen_cost && !is_port_kind(facts.kind) && facts.kind != com_custom &&
           facts.kind != com_cc_input && facts.kind != com_ram;
}

size_t delay_memo_index(const SolveFacts& facts) {
    return (static_cast<size_t>(facts.kind) * 2 + facts.cost_kind) * 2 + (facts.is_late_version ? 1 : 0);
}

int64_t full_delay(OrderingState& state, int64_t index) {
    Component& component = component_at(state, index);
    const SolveFacts& facts = state.solve_facts[static_cast<size_t>(index)];
    component.word_size = facts.word_size;
    component.computed_word_size = facts.computed_word_size;
    return component_cost(state, component).delay;
}

int64_t component_delay(OrderingState& state, std::vector<DelayMemo>& memos, int64_t index) {
    const SolveFacts& facts = state.solve_facts[static_cast<size_t>(index)];
    if (!has_plain_delay(facts)) return full_delay(state, index);
    DelayMemo& memo = memos[delay_memo_index(facts)];
    for (size_t k = 0; k < memo.count; ++k) {
        if (memo.widths[k] == facts.computed_word_size) return memo.delays[k];
    }
    const int64_t delay = full_delay(state, index);
    if (memo.count < DelayMemo::WIDTHS) {
        memo.widths[memo.count] = facts.computed_word_size;
        memo.delays[memo.count] = delay;
        memo.count += 1;
    }
    return delay;
}

// Strictly later: the first component reaching a maximum is the end of the critical path, the first driver
// reaching a net's latest time its driver.
void time_component(OrderingState& state, std::vector<DelayMemo>& memos, PreorderResult& result, int64_t index) {
    SolveFacts& facts = state.solve_facts[static_cast<size_t>(index)];
    facts.word_size = facts.computed_word_size;
    int64_t arrival = 0;
    for (int64_t cluster : list_at(state.input_clusters, static_cast<size_t>(index))) {
        if (cluster != 0) arrival = std::max(arrival, cluster_at(state, cluster).delay);
    }
    if (result.delay < arrival) {
        result.delay = arrival;
        state.critical_end = index;
    }
    const int64_t out = checked_add(arrival, component_delay(state, memos, index));
    for (int64_t cluster_index : list_at(state.output_clusters, static_cast<size_t>(index))) {
        if (cluster_index == 0) continue;
        Cluster& cluster = cluster_at(state, cluster_index);
        if (cluster.delay >= out) continue;
        cluster.delay = out;
        cluster.driver = index;
    }
}

// The loop settled the widths in the solve facts; every component takes its own back.
void copy_back_widths(OrderingState& state) {
    run_ranges(range_count(state.threads, state.components.size()), state.components.size(),
               [&](size_t, size_t from, size_t to) {
                   for (size_t index = from; index < to; ++index) {
                       Component& component = state.components[index];
                       component.word_size = state.solve_facts[index].word_size;
                       component.computed_word_size = state.solve_facts[index].computed_word_size;
                   }
               });
}

// From this many components a run's steps are sized and timed beside the ordering loop: at a million the loop
// and the sizing take some 0.5 s each on one thread; at 10,000 the hand-over made the ordering 2-5 ms slower
// (its records no longer in the caches when sized), at 100,000 it moved it within the scatter.
constexpr size_t SETTLED_BESIDE_MIN_COMPONENTS = size_t(1) << 18;

// Every net follows all its drivers and every component all the nets it reads, so each width and each delay is
// final when read: each step is sized and timed in the ordering loop's order. The loop reads no width and no
// delay, so on a large board the steps are sized and timed on a second thread as the loop hands them over.
void order_and_settle(OrderingState& state, PreorderResult& result) {
    state.compile_error = no_error;
    state.critical_end = 0;
    std::vector<DelayMemo> memos(size_t{COMPONENT_KIND_COUNT} * 4);
    const auto settle_step = [&](const SolveStep& step) {
        if (step.is_cluster) {
            set_cluster_width(state, step.index);
            return;
        }
        settle_width(state, step.index);
        time_component(state, memos, result, step.index);
    };
    if (state.threads > 1 && state.components.size() >= SETTLED_BESIDE_MIN_COMPONENTS) {
        order_components_beside(state, settle_step);
    } else {
        order_components(state, settle_step);
    }
    copy_back_widths(state);
}

// A net's slots hang on no time and no time on a slot: the nets are placed once they are sized and timed.
void place_nets(OrderingState& state) {
    state.clustered_wires.assign(state.wires.size(), 0);
    place_clusters(state);
}

// A wire lies in one net: ranges of nets side by side.
void set_wire_delays(OrderingState& state) {
    run_ranges(range_count(state.threads, state.clusters.size()), state.clusters.size(),
               [&](size_t, size_t from, size_t to) {
                   for (size_t index = from; index < to; ++index) {
                       const Cluster& cluster = state.clusters[index];
                       for (int64_t wire : cluster_wires(state, cluster)) wire_at(state, wire).delay = cluster.delay;
                   }
               });
}

bool is_level_source(const Prototype& entry) {
    return entry.global_input_count != 0 && entry.early_input_pins.empty() && entry.late_input_pins.empty();
}

bool is_level_sink(const Prototype& entry) { return entry.global_output_count != 0 && entry.output_pins.empty(); }

// The kinds are read in solve order, at random in the solve facts: those a few steps ahead are asked for.
constexpr size_t KINDS_AHEAD = 8;

std::vector<int64_t> final_order(const OrderingState& state) {
    FinalOrder groups{};
    const std::vector<int64_t>& solved = state.initial_solve_order;
    for (size_t k = 0; k < solved.size(); ++k) {
        if (k + KINDS_AHEAD < solved.size()) {
            __builtin_prefetch(&state.solve_facts[static_cast<size_t>(solved[k + KINDS_AHEAD])]);
        }
        const int64_t index = solved[k];
        const Prototype& entry = catalogue_entry(solved_kind(state, index));
        if (is_level_source(entry)) {
            groups.sources.push_back(index);
        } else if (is_level_sink(entry)) {
            groups.sinks.push_back(index);
        } else {
            groups.rest.push_back(index);
        }
    }
    std::sort(groups.sources.begin(), groups.sources.end());
    std::sort(groups.sinks.begin(), groups.sinks.end());
    std::vector<int64_t> order = std::move(groups.sources);
    order.insert(order.end(), groups.rest.begin(), groups.rest.end());
    order.insert(order.end(), groups.sinks.begin(), groups.sinks.end());
    return order;
}

// Components caught in a loop were never sized; every width still undecided becomes 8 bits.
void settle_unordered_widths(OrderingState& state) {
    for (size_t index = 0; index < state.components.size(); ++index) {
        if (state.is_ordered[index]) continue;
        Component& component = state.components[index];
        component.computed_word_size = infer_size(state.components, state.input_clusters, state.clusters,
                                                  static_cast<int64_t>(index), component.word_size);
        component.word_size = component.computed_word_size;
    }
    for (Component& component : state.components) {
        if (component.word_size == AUTO_SIZE) component.word_size = bits(8);
    }
}

void mark_loop_or_critical_path(OrderingState& state, const std::vector<int64_t>& order, PreorderResult& result) {
    if (order.size() < state.components.size()) {
        settle_unordered_widths(state);
        state.compile_error = circular_dependency;
        mark_circular_dependency(state);
    } else if (!order.empty()) {
        result.critical_path_custom = mark_critical_path(state);
    }
}

// The simulation cannot hold more; no program may write past its state area.
void check_state_fits(const OrderingState& state, PreorderResult& result) {
    const int64_t needed = get_allocation_top(state.allocator);
    if (needed <= SIMULATION_STATE_SIZE || !result.build_error.empty()) return;
    result.build_error = translate(TEXT_STATE_TOO_LARGE, {{"needed", std::to_string(needed)},
                                                          {"available", std::to_string(SIMULATION_STATE_SIZE)}});
}

// What a run was asked for, besides the lists themselves.
struct RunRequest {
    std::string campaign_name{};
    std::string save_path{};
    std::string level_id{};
    int64_t build_id = 0;
    size_t input_components = 0;
    size_t input_wires = 0;
};

// Every step after the working copies exist, in the order the pass runs them.
void run_ordering(OrderingState& state, const RunRequest& request, const PreorderServices& services,
                  PreorderResult& result) {
    flatten_customs(state, result);
    create_buffers(state, services, request.campaign_name, request.save_path, request.level_id, request.build_id);
    connect_memory_ports(state);
    add_late_copies_and_pins(state);
    size_pin_lists(state);
    build_clusters(state);
    collect_cluster_readers(state);
    order_and_settle(state, result);
    place_nets(state);
    set_wire_delays(state);
    result.solve_order = final_order(state);
    mark_loop_or_critical_path(state, result.solve_order, result);
    allocate_component_slots(state);
    check_state_fits(state, result);
    fill_linked_indexes(state);
    assemble_result(state, request.input_components, request.input_wires, result);
}

void hand_back_point_entries(OrderingState& state, const PreorderServices& services) {
    if (services.spare_point_entries == nullptr) return;
    state.wires_at.entries.clear();
    *services.spare_point_entries = std::move(state.wires_at.entries);
}

}  // namespace

void reserve_point_entries(std::vector<WiresAtEntry>& entries, size_t wires) {
    const size_t room = wires * 2;
    if (entries.capacity() < room) reserve_in_huge_pages(entries, room + room / 16);
}

OrderingState start_ordering(const std::vector<Component>& components, const std::vector<Wire>& wires,
                             const PreorderServices& services) {
    std::vector<Component> copied{};
    copied.reserve(components.size() + count_late_copies(components));
    copied.assign(components.begin(), components.end());
    return start_ordering(std::move(copied), std::vector<Wire>(wires), services);
}

OrderingState start_ordering(std::vector<Component>&& components, std::vector<Wire>&& wires,
                             const PreorderServices& services) {
    OrderingState state{};
    const size_t late_copies = count_late_copies(components);
    state.components = std::move(components);
    // Room for the late copies from the start: growing the list later would move every component again.
    state.components.reserve(state.components.size() + late_copies);
    state.wires = std::move(wires);
    if (services.spare_point_entries != nullptr) {
        state.wires_at.entries = std::move(*services.spare_point_entries);
        state.wires_at.entries.clear();
    }
    reserve_point_entries(state.wires_at.entries, state.wires.size());
    state.state_base = services.state_base;
    state.threads = ordering_threads(state.components.size(), services.threads);
    state.costs = cost_store_snapshot();
    reset_allocation_index(state.allocator);
    reset_wires(state);
    add_top_level_wire_pins(state);
    return state;
}

void preorder(const std::string& campaign_name, const std::vector<Component>& components,
              const std::vector<Wire>& wires, const PreorderServices& services, const std::string& save_path,
              const std::string& level_id, int64_t build_id, PreorderResult& result) {
    reset_result(result);
    OrderingState state = start_ordering(components, wires, services);
    run_ordering(state, {campaign_name, save_path, level_id, build_id, components.size(), wires.size()}, services,
                 result);
    hand_back_point_entries(state, services);
}

void preorder(const std::string& campaign_name, std::vector<Component>&& components, std::vector<Wire>&& wires,
              const PreorderServices& services, const std::string& save_path, const std::string& level_id,
              int64_t build_id, PreorderResult& result) {
    reset_result(result);
    const RunRequest request{campaign_name, save_path, level_id, build_id, components.size(), wires.size()};
    OrderingState state = start_ordering(std::move(components), std::move(wires), services);
    run_ordering(state, request, services, result);
    hand_back_point_entries(state, services);
}

void preorder(const std::vector<Component>& components, const std::vector<Wire>& wires, PreorderResult& result) {
    preorder("campaign", components, wires, PreorderServices{}, "", "", 0, result);
}

}  // namespace korvella
