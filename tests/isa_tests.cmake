# Tests of korvella_isa.
korvella_test(isa_tests unit korvella_isa
  model/isa_spec/parse_test.cpp
  model/isa_spec/tokens_test.cpp
  model/isa_spec/whitespace_test.cpp
  model/isa_spec/strings_test.cpp
  model/isa_spec/literals_test.cpp
  model/isa_spec/lists_test.cpp
  model/isa_spec/expressions_test.cpp
  model/isa_spec/expression_parser_test.cpp
  model/isa_spec/expression_eval_test.cpp
  model/isa_spec/expression_print_test.cpp
)

# 100,000 random texts take seconds under the sanitizers.
korvella_test(isa_integration_tests integration korvella_isa
  model/isa_spec/expression_fuzz_test.cpp
)
