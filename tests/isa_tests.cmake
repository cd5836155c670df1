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

# The instruction-set definition: readers of one instruction, the spec parser
# and the generated decoders.
korvella_test(isa_spec_tests unit korvella_isa
  model/isa_spec/field_kinds_test.cpp
  model/isa_spec/instruction_queries_test.cpp
  model/isa_spec/pattern_text_test.cpp
  model/isa_spec/line_info_test.cpp
  model/isa_spec/syntax_line_test.cpp
  model/isa_spec/bit_pattern_test.cpp
  model/isa_spec/virtual_operands_test.cpp
  model/isa_spec/asserts_test.cpp
  model/isa_spec/when_branches_test.cpp
  model/isa_spec/instruction_reader_test.cpp
  model/isa_spec/decoder_gen_test.cpp
  model/isa_spec/decoder_paths_test.cpp
  model/isa_spec/spec_settings_test.cpp
  model/isa_spec/spec_fields_test.cpp
  model/isa_spec/spec_patterns_test.cpp
  model/isa_spec/spec_parser_test.cpp
)

# Thousands of damaged spec texts under the sanitizers.
korvella_test(isa_spec_integration_tests integration korvella_isa
  model/isa_spec/spec_mutation_test.cpp
)

# The assembler and the disassembler.
korvella_test(asm_tests unit korvella_isa
  model/isa_spec/label_trie_test.cpp
  model/isa_spec/fixed_syntax_test.cpp
  model/isa_spec/operand_walk_test.cpp
  model/isa_spec/bit_layout_test.cpp
  model/isa_spec/operand_values_test.cpp
  model/isa_spec/instruction_encoding_test.cpp
  model/isa_spec/assembler_test.cpp
  model/isa_spec/include_files_test.cpp
  model/isa_spec/include_lines_test.cpp
  model/isa_spec/instruction_lines_test.cpp
  model/isa_spec/look_ahead_test.cpp
  model/isa_spec/disassembler_test.cpp
)

# Whole programs: a sample instruction set end to end, and damaged programs
# under the sanitizers.
korvella_test(asm_integration_tests integration korvella_isa
  model/isa_spec/asm_end_to_end_test.cpp
  model/isa_spec/asm_mutation_test.cpp
)
