# Sources of korvella_program: the simulation program text of an ordered circuit (its frame and the
# emitters the per-component code writes through). The per-component code adds its sources to the same
# library in model_program_parts.cmake.
korvella_area(korvella_program korvella_ordering korvella_host korvella_store)
target_sources(korvella_program PRIVATE
  model/simulation/program_context.cpp
  model/simulation/program_emitters.cpp
  model/simulation/program_loads.cpp
  model/simulation/program_stores.cpp
  model/simulation/program_header.cpp
  model/simulation/program_ui_setters.cpp
  model/simulation/program_script_api.cpp
  model/simulation/program_reset.cpp
  model/simulation/program_run_modes.cpp
  model/simulation/program_command_loop.cpp
  model/simulation/program_text.cpp
)
