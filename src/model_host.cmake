# Sources of korvella_host: the areas shared with the running simulation, the
# simulation host over libsimlang.so, and the readers of the simulation's state.
korvella_area(korvella_host korvella_core)
target_sources(korvella_host PRIVATE
  model/simulation/simulator_types.cpp
  model/simulation/shared_areas.cpp
  model/simulation/device_input.cpp
  model/simulation/controller.cpp
  model/simulation/simlang_loader.cpp
  model/simulation/sim_host.cpp
  # Executable memory and the calls into machine code.
  native/executable_code.cpp
)
target_link_libraries(korvella_host PUBLIC ${CMAKE_DL_LIBS})
