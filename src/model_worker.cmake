# Sources of korvella_worker: the build worker thread, which orders and builds circuits, runs the
# simulation host and assembles programs for the main thread. The main thread's side adds its sources
# to the same library in model_worker_requests.cmake.
korvella_area(korvella_worker korvella_program korvella_ordering korvella_host korvella_isa korvella_store
  korvella_board)
target_sources(korvella_worker PRIVATE
  model/simulation/build_worker.cpp
  model/simulation/build_worker_serve.cpp
)
