korvella_area(korvella_ordering korvella_core korvella_board korvella_isa korvella_store)
# Sources of korvella_ordering: circuit ordering, from a schematic to the evaluation order, state slots and
# scores, and the build request that carries a board to it. Builds on the board's prototypes, costs and
# buffers, the expression language (static evaluators) and the level-script reader (build requests).
target_sources(korvella_ordering PRIVATE
  model/simulation/preorder_types.cpp
  model/simulation/ordering_state.cpp
  model/simulation/wire_pins.cpp
  model/simulation/port_chains.cpp
  model/simulation/flattening.cpp
  model/simulation/nets.cpp
  model/simulation/ready_queue.cpp
  model/simulation/width_inference.cpp
  model/simulation/cluster_slots.cpp
  model/simulation/critical_path.cpp
  model/simulation/circular_dependency.cpp
  model/simulation/linked_indexes.cpp
  model/simulation/state_slots.cpp
  model/simulation/preorder.cpp
  model/simulation/build_input.cpp
)
