# The main thread's side of the build worker: numbered build requests, taking and applying the answers,
# and the program and instruction-set requests. Added to korvella_worker (model_worker.cmake).
target_sources(korvella_worker PRIVATE
  model/simulation/build_requests.cpp
  model/simulation/build_results.cpp
  model/simulation/program_requests.cpp
)
