# Tests of the per-component code in korvella_program. The unit tests pin the
# text of every kind rule; the integration tests order, generate, compile and
# run small circuits on the simulation host through libsimlang.so.
korvella_test(component_code_tests unit korvella_program
  model/simulation/component_code_test.cpp
)
target_compile_definitions(component_code_tests PRIVATE
  COMPONENT_CODE_GOLDEN="${CMAKE_CURRENT_SOURCE_DIR}/model/simulation/component_code_golden.txt")

# Circuits ordered, generated, compiled and run on the simulation host: tiny circuits of the memory,
# level-pin and device rules, and random circuits against a reference evaluator of our own.
korvella_test(component_code_run_tests integration korvella_program
  model/simulation/component_code_runner.cpp
  model/simulation/component_code_run_test.cpp
  model/simulation/component_code_reference.cpp
  model/simulation/component_code_differential_test.cpp
)
target_compile_definitions(component_code_run_tests PRIVATE SIMLANG_LIBRARY_PATH="$<TARGET_FILE:simlang>")
add_dependencies(component_code_run_tests simlang)
