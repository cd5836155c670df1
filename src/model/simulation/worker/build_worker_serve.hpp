// build_worker_serve: what the build worker does for each kind of request:
// order, write, compile and start a circuit; forward a run command; parse an
// instruction-set text; assemble a program into the memories that hold it;
// and, after a batch, re-assemble under a new instruction set and store the
// sandbox memories. Runs on the build worker; the context is its alone.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "model/isa_spec/asm_types.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/simulation/host/sim_host.hpp"
#include "model/simulation/ordering/compile_thread_input.hpp"
#include "model/simulation/ordering/ordering_state.hpp"
#include "model/simulation/worker/build_channels.hpp"

namespace korvella {

// An ordering of at least this many components (its parts and late copies included) frees its ordered copy of
// the board and its points before the compile. Tests lower it.
inline constexpr size_t LARGE_ORDERING_COMPONENTS = 500'000;
inline std::atomic<size_t> large_ordering_components{LARGE_ORDERING_COMPONENTS};

// The worker's state; `glob` in the worker.
struct CompileContext {
    BufferTable buffers{};          // shared with the running simulation
    IsaSpec isa_spec{};             // empty until the first accepted instruction set
    std::string last_isa_source{};  // the text that produced isa_spec
    SimHost host{};                 // owns the simulation thread
    int64_t last_version = 0;       // build id of the last accepted compile-and-run or do request
    // The component records of the last spent ordering, emptied: the next ordering fills them again.
    std::vector<ComponentResult> spare_component_results{};
    // The points' list of the last ordering, emptied: the next ordering lists its points there.
    std::vector<WiresAtEntry> spare_point_entries{};
    // What a warm-up readied to its end since the last build (build_worker): the first request after a load asks
    // for the board the load asked for.
    BoardWarmUp readied_board{};
};

// What one batch gathers while it is served, for the steps after it.
struct BatchState {
    bool save_buffers = false;
    bool need_reset = false;
    int64_t last_isa_build_id = 0;  // 0: no instruction-set request, or one numbered 0
    ProgramIsaInput last_isa{};
};

CompileContext init_compile_context();
void destroy_compile_context(CompileContext& glob);
// Stops the simulation and frees every buffer; the worker's last step.
void release_compile_context(CompileContext& glob);

// The two lists the ordering keeps from build to build (spare_component_results, spare_point_entries), made for
// a board of this size with their pages written once, so that its first build finds them as every later build
// does: at 100,000 components they are blocks of some 36 and 40 MB that the allocator maps on their own, some
// 16,000 page faults in a first ordering. Lists large enough already are left as they are; once `stop()` is
// true the pages not yet written are left to the ordering.
void ready_ordering_lists(CompileContext& glob, size_t components, size_t wires, bool (*stop)() = nullptr);

// The memory components of the ordered list (flattened ones included) with their buffers, by permanent id:
// what an ordering's answer carries for the board.
std::map<PermanentId, Buffer> memory_buffers_of(const std::vector<Component>& components);

// Parsing and assembling.
SpecParseResult compile_isa(const std::string& file_name, const std::string& source, bool record_tokens);
AssemblyResult compile_asm(const std::string& base_path, const std::string& path, const std::string& source,
                           const IsaSpec& spec);

// One answer per request. A request that fails (any exception) is answered with an error of its own kind,
// so the worker never stops and the main thread never waits for an answer that will not come.
CompileThreadResult serve_compile_and_run(CompileContext& glob, CompileThreadInput& request);
CompileThreadResult serve_do(CompileContext& glob, const CompileThreadInput& request);
CompileThreadResult serve_isa(CompileContext& glob, const CompileThreadInput& request, BatchState& batch);
CompileThreadResult serve_asm(CompileContext& glob, const CompileThreadInput& request, BatchState& batch);

// Once a request's answer has gone: what its build left until then, the started program's code kept by its
// text and its optimizing compile (sim_host). A failure is logged; the program runs on without them.
void serve_after_answer(CompileContext& glob);

// After the batch: assembles every assembler memory under the newest instruction set.
void reassemble_all(CompileContext& glob, const BatchState& batch);
// After the batch: stores every sandbox memory of a stored kind; returns their buffer ids.
std::vector<int64_t> save_sandbox_buffers(CompileContext& glob);

}  // namespace korvella
