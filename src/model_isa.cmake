# Sources of korvella_isa: the text reader and the expression language.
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
)
