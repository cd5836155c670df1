# Sources of korvella_isa: the text reader, the expression language and the
# instruction-set definition.
korvella_area(korvella_isa korvella_core)
target_sources(korvella_isa PRIVATE
  model/isa_spec/parse.cpp
  model/isa_spec/tokens.cpp
  model/isa_spec/whitespace.cpp
  model/isa_spec/strings.cpp
  model/isa_spec/literals.cpp
  model/isa_spec/lists.cpp
  model/isa_spec/expressions.cpp
  model/isa_spec/expression_parser.cpp
  model/isa_spec/expression_eval.cpp
  model/isa_spec/expression_print.cpp
  model/isa_spec/isa_types.cpp
  model/isa_spec/isa_read.cpp
  model/isa_spec/field_kinds.cpp
  model/isa_spec/instruction_queries.cpp
  model/isa_spec/pattern_text.cpp
  model/isa_spec/line_info.cpp
  model/isa_spec/syntax_line.cpp
  model/isa_spec/bit_pattern.cpp
  model/isa_spec/virtual_operands.cpp
  model/isa_spec/asserts.cpp
  model/isa_spec/when_branches.cpp
  model/isa_spec/instruction_reader.cpp
  model/isa_spec/decoder_gen.cpp
  model/isa_spec/decoder_paths.cpp
  model/isa_spec/spec_settings.cpp
  model/isa_spec/spec_fields.cpp
  model/isa_spec/spec_patterns.cpp
  model/isa_spec/spec_parser.cpp
)

# The assembler and the disassembler.
target_sources(korvella_isa PRIVATE
  model/isa_spec/asm_types.cpp
  model/isa_spec/label_trie.cpp
  model/isa_spec/asm_scan.cpp
  model/isa_spec/fixed_syntax.cpp
  model/isa_spec/operand_walk.cpp
  model/isa_spec/instruction_match.cpp
  model/isa_spec/pattern_operands.cpp
  model/isa_spec/bit_layout.cpp
  model/isa_spec/operand_values.cpp
  model/isa_spec/instruction_encoding.cpp
  model/isa_spec/description_text.cpp
  model/isa_spec/include_files.cpp
  model/isa_spec/asm_state.cpp
  model/isa_spec/asm_statements.cpp
  model/isa_spec/data_lines.cpp
  model/isa_spec/include_lines.cpp
  model/isa_spec/instruction_lines.cpp
  model/isa_spec/look_ahead.cpp
  model/isa_spec/assembler.cpp
  model/isa_spec/disassembler.cpp
)
