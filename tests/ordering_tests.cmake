# Tests of korvella_ordering.
korvella_test(ordering_tests unit korvella_ordering
  model/simulation/preorder_test.cpp
  model/simulation/build_input_test.cpp
  model/simulation/ready_queue_test.cpp
  model/simulation/width_inference_test.cpp
  model/simulation/cluster_slots_test.cpp
  model/simulation/critical_path_test.cpp
  model/simulation/circular_dependency_test.cpp
  model/simulation/flattening_test.cpp
  model/simulation/port_chains_test.cpp
  model/simulation/linked_indexes_test.cpp
  model/simulation/state_slots_test.cpp
  model/simulation/wire_pins_test.cpp
)

# Hundreds of random circuits through the whole pass; a few seconds under the sanitizers.
korvella_test(ordering_property_tests integration korvella_ordering
  model/simulation/preorder_property_test.cpp
)
