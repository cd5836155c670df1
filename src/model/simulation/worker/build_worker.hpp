// build_worker: the one background thread that does the slow jobs for the
// main thread: it drains the request channel in batches, drops the requests a
// newer one has made outdated, serves the rest in arrival order and sends one
// answer per served request (none for saving buffers) to the response channel.
// It owns its context alone; the main thread talks to it only through the
// channels of build_channels. It also frees the answers the main thread is done with.
#pragma once

#include <cstdint>
#include <vector>

#include "model/simulation/ordering/compile_thread_input.hpp"
#include "model/simulation/worker/build_channels.hpp"
#include "model/simulation/worker/build_worker_serve.hpp"

namespace korvella {

// The thread. Start once, after the shared areas and the compiler are loaded. Stopping writes 1 into the
// exit command slot and joins: requests already queued are served first, then the simulation is ended and
// every buffer freed.
void compile_thread_start();
void compile_thread_stop();
bool is_compile_thread_running();
void compile_thread();
// Hands an answer the main thread is done with to the worker, which frees it between its batches and sends an
// ordering's lists, cut to the board's, back for the next request to copy into; without a running worker it
// is freed here. Main thread.
void release_answer(CompileThreadResult answer);

// One batch: drains the channel, coalesces, serves, then the after-batch steps.
void process_request(CompileContext& glob);

// Draining. A compile-and-run request drops the compile-and-run and do requests before it in the batch,
// an instruction-set request the instruction-set requests before it; the rest keep their arrival order.
void coalesce_request(std::vector<CompileThreadInput>& batch, CompileThreadInput request);
// Compile-and-run and do requests must come numbered 1, 2, 3 ... A gap or a repeat is our own fault: it is
// logged, and the request is still taken so that the main thread gets its answer. Returns whether it was in order.
bool check_build_id(int64_t& last_version, const CompileThreadInput& request);
std::vector<CompileThreadInput> drain_requests(Channel<CompileThreadInput>& channel, int64_t& last_version);

// Serving a drained batch; returns the ids of the buffers stored for save requests.
std::vector<int64_t> serve_batch(CompileContext& glob, std::vector<CompileThreadInput>& batch,
                                 Channel<CompileThreadResult>& answers);

// Trace lines, silent in this game.
void log_request(const CompileThreadInput& request);
void log_response(const CompileThreadResult& response);

}  // namespace korvella
