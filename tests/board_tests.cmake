# Tests of korvella_board; add korvella_test(...) calls here.
korvella_test(board_tests unit korvella_board
  model/board/point_set_test.cpp
  model/board/custom_prototype_list_test.cpp
  model/board/board_state_test.cpp
  model/board/placing_test.cpp
  model/board/wire_editing_test.cpp
  model/board/wire_fusion_test.cpp
  model/board/undo_history_test.cpp
  model/board/routing_test.cpp
  model/board/drag_move_test.cpp
  model/board/change_commit_test.cpp
  model/board/editing_commands_test.cpp
)
# Random edit sequences: slower than the unit tests, so labelled apart.
korvella_test(board_property_tests integration korvella_board
  model/board/board_property_test.cpp
)

# The board's derived data: memory buffers, costs, budgets, custom components,
# schematic load and save, level-local settings.
korvella_test(board_data_tests unit korvella_board
  native/memory_block_test.cpp
  model/board/memory_manager_test.cpp
  model/scores_test.cpp
  model/board/budget_test.cpp
  model/board/level_local_test.cpp
  model/board/custom_design_test.cpp
  model/board/custom_prototype_test.cpp
  model/board/custom_load_order_test.cpp
  model/board/schematics_test.cpp
)
