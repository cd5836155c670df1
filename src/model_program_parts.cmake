# Sources of korvella_program that write the statements of every component kind (the per-component
# code), beside the program frame and emitters of model_program.cmake, which is included first.
target_sources(korvella_program PRIVATE
  model/simulation/component_code.cpp
  model/simulation/component_code_gates.cpp
  model/simulation/component_code_state.cpp
  model/simulation/component_code_arithmetic.cpp
  model/simulation/component_code_wiring.cpp
  model/simulation/component_code_constants.cpp
  model/simulation/component_code_memory.cpp
  model/simulation/component_code_levels.cpp
  model/simulation/component_code_devices.cpp
)
