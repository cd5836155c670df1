// width_inference: the word sizes that follow from the wiring. A net is as wide
// as its widest driving pin; many word components take their width from the
// nets on their inputs, each kind by its own rule, then bounded per kind. The
// ordering puts every net after its drivers and every component after the nets
// it reads, so one pass in solve-step order settles every width.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/prototype_list.hpp"
#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// A static evaluator's result is bounded to this many bits either way.
inline constexpr int64_t STATIC_EVAL_LIMIT = 2048;

// Sets the cluster's word_size from its driving output pins; AUTO_SIZE when none has a width.
// Reads the drivers' widths in solve_facts: called by the ordering loop.
void set_cluster_width(OrderingState& state, int64_t cluster_index);

// The component's width, `width` (its own word_size) being the fallback. Also replaces a static
// evaluator's settings with its value.
Bits infer_size(std::vector<Component>& components, const IndexLists& input_clusters,
                const std::vector<Cluster>& clusters, int64_t index, Bits width);
// The same, read from the component's solve_facts while the ordering loop runs (its word_size the fallback).
Bits infer_solved_size(OrderingState& state, int64_t index);

// A catalogue pin's width for a component width; a scaled width of AUTO_SIZE stays AUTO_SIZE.
Bits pin_width(const Pin& pin, Bits width, const std::vector<uint64_t>& settings);

}  // namespace korvella
