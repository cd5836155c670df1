# Tests of the simulation program text. Both load libsimlang.so through its path: every generated
# program is compiled; the run tests also run programs on the simulation host.
korvella_test(program_tests unit korvella_program
  model/simulation/program_fixture.cpp
  model/simulation/program_emitters_test.cpp
  model/simulation/program_text_test.cpp
)

korvella_test(program_run_tests integration korvella_program
  model/simulation/program_fixture.cpp
  model/simulation/program_run_test.cpp
)

foreach(program_test program_tests program_run_tests)
  target_compile_definitions(${program_test} PRIVATE SIMLANG_LIBRARY_PATH="$<TARGET_FILE:simlang>"
    PROGRAM_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/model/simulation/golden")
  add_dependencies(${program_test} simlang)
endforeach()
