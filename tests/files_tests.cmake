# Tests of korvella_files; add korvella_test(...) calls here.
