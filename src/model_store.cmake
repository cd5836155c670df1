# Sources of korvella_store: language files, confined paths and file operations,
# the settings store and circuit saving, and the readers of a level folder's files.
korvella_area(korvella_store korvella_core korvella_files korvella_isa)
target_sources(korvella_store PRIVATE
  model/text_files.cpp
  model/language_files.cpp
  model/localized_files.cpp
  model/display_format.cpp
  model/english_diff.cpp
  model/sanitized_path.cpp
  model/file_ops.cpp
  model/setting_keys.cpp
  model/progress_store.cpp
  model/settings_file.cpp
  model/token_store.cpp
  model/text_values.cpp
  model/save.cpp
  model/campaigns/level_text.cpp
  model/campaigns/level_labels.cpp
  model/campaigns/level_ui.cpp
  model/campaigns/level_ui_frame.cpp
  model/campaigns/level_ui_elements.cpp
  model/campaigns/level_ui_tables.cpp
)

# The server token goes to the desktop's Secret Service (libsecret-1-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(korvella_store PRIVATE PkgConfig::LIBSECRET)
