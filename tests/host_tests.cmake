# Tests of korvella_host. The unit tests work on the shared areas alone; the
# others load libsimlang.so through its path and run real compiled programs.
korvella_test(host_tests unit korvella_host
  model/simulation/simulator_types_test.cpp
  model/simulation/shared_areas_test.cpp
  model/simulation/device_input_test.cpp
  model/simulation/controller_test.cpp
)

korvella_test(host_integration_tests integration korvella_host
  model/simulation/host_programs.cpp
  model/simulation/simlang_loader_test.cpp
  model/simulation/sim_host_test.cpp
)

# Many thousands of commands between the threads; also run under ThreadSanitizer.
korvella_test(host_stress_tests integration korvella_host
  model/simulation/host_programs.cpp
  model/simulation/sim_host_stress_test.cpp
)

foreach(host_test host_integration_tests host_stress_tests)
  target_compile_definitions(${host_test} PRIVATE SIMLANG_LIBRARY_PATH="$<TARGET_FILE:simlang>")
  add_dependencies(${host_test} simlang)
endforeach()
