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
