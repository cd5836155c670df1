# Schematic files and hub packages.
korvella_area(korvella_files korvella_core)
target_sources(korvella_files PRIVATE
  model/save_monger/schematic_state.cpp
  model/save_monger/snappy_block.cpp
  model/save_monger/file_access.cpp
  model/save_monger/save_monger.cpp
  model/save_monger/versions/file_layout.cpp
  model/save_monger/versions/old_encodings.cpp
  model/save_monger/versions/version_reader.cpp
  model/pk_save_monger/pk_save_monger.cpp
  model/pk_save_monger/pk_versions/common.cpp
  model/pk_save_monger/pk_versions/path_trie.cpp
  model/pk_save_monger/pk_versions/staged_install.cpp
  model/pk_save_monger/pk_versions/v0.cpp
)

# Raw Snappy blocks (libsnappy-dev).
find_path(SNAPPY_INCLUDE_DIR snappy.h REQUIRED)
find_library(SNAPPY_LIBRARY snappy REQUIRED)
target_include_directories(korvella_files SYSTEM PRIVATE ${SNAPPY_INCLUDE_DIR})
target_link_libraries(korvella_files PRIVATE ${SNAPPY_LIBRARY})
