# Sources of korvella_board.
korvella_area(korvella_board korvella_core korvella_files)
target_sources(korvella_board PRIVATE
  model/board/custom_prototype_list.cpp
  model/board/point_set.cpp
  model/board/memory_manager.cpp
  model/board/board_state.cpp
  model/board/component_cells.cpp
  model/board/cache_opps.cpp
  model/board/routing.cpp
  model/board/undo_history.cpp
  model/board/placing.cpp
  model/board/wire_editing.cpp
  model/board/wire_fusion.cpp
  model/board/change_commit.cpp
  model/board/drag_move.cpp
  model/board/editing_commands.cpp
)
