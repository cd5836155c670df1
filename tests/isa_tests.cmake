# Tests of korvella_isa; add korvella_test(...) calls here.
