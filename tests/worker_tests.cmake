# Tests of the build worker in korvella_worker. The unit tests serve batches without the thread; the
# end-to-end tests run the thread, which orders, writes, compiles (libsimlang.so) and runs circuits.
korvella_test(worker_tests unit korvella_worker
  model/simulation/build_worker_test.cpp
)

korvella_test(worker_end_to_end_tests integration korvella_worker
  model/simulation/component_code_runner.cpp
  model/simulation/end_to_end_test.cpp
)
target_compile_definitions(worker_end_to_end_tests PRIVATE SIMLANG_LIBRARY_PATH="$<TARGET_FILE:simlang>")
add_dependencies(worker_end_to_end_tests simlang)
