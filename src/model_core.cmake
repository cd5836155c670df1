# The circuit data model and text lookup.
korvella_area(korvella_core Threads::Threads)
target_sources(korvella_core PRIVATE
  globals.cpp
  model/errors.cpp
  model/geometry.cpp
  model/sizes.cpp
  model/random.cpp
  model/allocation.cpp
  model/model_types.cpp
  model/path.cpp
  model/schematic.cpp
  model/level_types.cpp
  model/model_state.cpp
  model/translations.cpp
  model/save_monger/serialize.cpp
  model/board/prototype_list.cpp
)
