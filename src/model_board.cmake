# Sources of korvella_board: board editing, custom components, memory buffers and scores.
korvella_area(korvella_board korvella_core korvella_files korvella_store)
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
  model/board/board_files.cpp
  model/board/budget.cpp
  model/board/custom_design.cpp
  model/board/custom_prototype.cpp
  model/board/custom_load_order.cpp
  model/board/level_local.cpp
  model/board/schematics.cpp
  model/scores.cpp
  # The native memory blocks under the memory manager.
  native/memory_block.cpp
)
