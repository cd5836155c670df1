# Sources of korvella_isa.
target_sources(korvella_isa PRIVATE
  model/isa_placeholder.cpp
)
