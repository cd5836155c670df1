# Tests of korvella_board; add korvella_test(...) calls here.
