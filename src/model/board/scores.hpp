// scores: what components cost (a gate count and a delay) and the players'
// score frontiers behind those costs. A frontier holds the non-dominated
// (gate, delay) pairs of a kind at word size 8; a component's cost is an entry
// or its kind's default, scaled to the component's word size.
// The cost store is written on the main thread and read by circuit ordering on
// the build worker: every change publishes a new immutable snapshot, and a
// reader keeps the snapshot it took for as long as it needs it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

inline constexpr int64_t COST_BUFFER_CAPACITY = 10000;

struct CostSegment {
    int64_t start = 0;
    int64_t length = 0;
    bool operator==(const CostSegment&) const = default;
};

// Segments lie back to back in kind order; inside one, gate strictly rises and delay strictly falls.
struct CostStore {
    std::array<CostSegment, COMPONENT_KIND_COUNT> component_costs{};
    std::vector<Cost> component_cost_buffer{};  // the used slots, at most COST_BUFFER_CAPACITY
    bool operator==(const CostStore&) const = default;
};

// The cost of each kind at word size 8 when no frontier applies.
extern const std::array<Cost, COMPONENT_KIND_COUNT> DEFAULT_COMPONENT_SCORES;

// Kind sets.
bool is_free_component_type(ComponentKind kind);  // default cost (0, 0)
bool is_fixed_cost_kind(ComponentKind kind);      // never takes a frontier entry
bool is_cost_ignored_kind(ComponentKind kind);    // add_cost and import_costs leave it alone

// Scaling a base cost to a word size, per kind.
int64_t get_gate_cost(ComponentKind kind, Bits word_size, int64_t base_gate);
int64_t get_delay_cost(ComponentKind kind, Bits word_size, int64_t base_delay);
// The component-level rules (custom components, memory ports, RAM, late versions).
int64_t get_gate_cost(const Component& component, int64_t base_gate);
int64_t get_delay_cost(const Component& component, int64_t base_delay);

// A component's cost. The forms without a store read the current snapshot.
Cost get_cost(const CostStore& store, const Component& component);
Cost get_cost(const Component& component);
int64_t get_component_gate(const CostStore& store, const Component& component);  // the gate part alone
int64_t get_gate_cost(const std::vector<Component>& components, bool skip_custom);
std::pair<std::vector<Cost>, std::vector<Cost>> get_all_costs(const Component& component);

// Frontiers of a store. `insert_cost` on a frontier answers where the caller must insert the cost, or -1.
std::vector<Cost> get_frontier(const CostStore& store, ComponentKind kind);
int64_t insert_cost(std::vector<Cost>& frontier, Cost cost);
void insert_cost(CostStore& store, ComponentKind kind, Cost cost);  // IndexError past COST_BUFFER_CAPACITY
void add_cost(CostStore& store, ComponentKind kind, Cost cost);
bool import_costs(CostStore& store, ComponentKind kind, const std::vector<Cost>& costs);  // false: kept as it was

// The run's store (main thread writes, any thread reads).
std::shared_ptr<const CostStore> cost_store_snapshot();
void replace_cost_store(const CostStore& store);
void add_cost(ComponentKind kind, Cost cost);
void import_costs(ComponentKind kind, const std::vector<Cost>& costs);

// The single score of a level solution; the largest value for a negative gate count or an overflow.
int64_t get_level_score(int64_t gate, int64_t delay, int64_t cycle);

}  // namespace korvella
