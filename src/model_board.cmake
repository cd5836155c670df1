# Sources of korvella_board.
target_sources(korvella_board PRIVATE
  model/board_placeholder.cpp
)
