korvella_test(core_tests unit korvella_core
  globals_test.cpp
  model/errors_test.cpp
  model/geometry_test.cpp
  model/sizes_test.cpp
  model/allocation_test.cpp
  model/model_types_test.cpp
  model/path_test.cpp
  model/schematic_test.cpp
  model/level_types_test.cpp
  model/model_state_test.cpp
  model/translations_test.cpp
  model/save_monger/serialize_test.cpp
  model/board/prototype_list_test.cpp
)
