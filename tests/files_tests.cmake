# Schematic files and hub packages.
korvella_test(files_tests unit korvella_files
  model/save_monger/versions/fixture_encoders.cpp
  model/save_monger/versions/version_reader_test.cpp
  model/save_monger/versions/old_encodings_test.cpp
  model/save_monger/snappy_block_test.cpp
  model/save_monger/file_access_test.cpp
  model/save_monger/save_monger_test.cpp
  model/pk_save_monger/pk_save_monger_test.cpp
  model/pk_save_monger/pk_versions/path_trie_test.cpp
  model/pk_save_monger/pk_versions/common_test.cpp
)

# Its own executable, as it replaces operator new to count the heap; about 15 s
# under the sanitizers, hence integration.
korvella_test(files_mutation_tests integration korvella_files
  model/save_monger/versions/fixture_encoders.cpp
  model/save_monger/schematic_mutation_test.cpp
)
