# Tests of korvella_store.
korvella_test(store_tests unit korvella_store
  model/language_files_test.cpp
  model/localized_files_test.cpp
  model/display_format_test.cpp
  model/english_diff_test.cpp
  model/sanitized_path_test.cpp
  model/file_ops_test.cpp
  model/progress_store_test.cpp
  model/settings_file_test.cpp
  model/save_test.cpp
  model/campaigns/level_text_test.cpp
  model/campaigns/level_labels_test.cpp
  model/campaigns/level_ui_test.cpp
  model/campaigns/level_ui_tables_test.cpp
)

# Random mutations of level and language files; several seconds under the sanitizers.
korvella_test(store_mutation_tests integration korvella_store
  model/campaigns/level_files_mutation_test.cpp
)
