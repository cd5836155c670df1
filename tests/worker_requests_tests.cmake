# Tests of the main thread's side of the build worker: build ids, taking and applying answers, program and
# instruction-set requests. No worker runs: the tests read the request channel and fill the response channel.
korvella_test(worker_requests_tests unit korvella_worker
  model/simulation/build_requests_test.cpp
  model/simulation/build_results_test.cpp
  model/simulation/program_requests_test.cpp
)
