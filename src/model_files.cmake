# Sources of korvella_files.
target_sources(korvella_files PRIVATE
  model/files_placeholder.cpp
)
