#include "model/simulation/worker/build_worker.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "native/heap_warm_up.hpp"
#include "native/threads.hpp"

namespace korvella {

namespace {

// How long the idle worker waits for a request before it looks at its other channels and the exit setting again;
// a request wakes it at once.
constexpr auto IDLE_WAIT = std::chrono::milliseconds(1);
// What a build leaves until after its answer (serve_after_answer) waits for the main thread to hand the answer
// back, applied, so that it does not slow the main thread's part (copying the program's text beside it cost
// that part some 0.3 ms at 10,000 components), or for this many idle waits. A next build keeps the code first.
constexpr int64_t AFTER_ANSWER_IDLE_WAITS = 20;

std::thread build_worker{};

bool supersedes(CompileThreadInputKind newer, CompileThreadInputKind older) {
    switch (newer) {
    case tm_compile_and_run: return older == tm_compile_and_run || older == tm_do;
    case tm_isa: return older == tm_isa;
    case tm_do:
    case tm_asm:
    case tm_save_buffers: return false;
    }
    return false;
}

// Answers to numbered requests must carry their number; 0 would read as "no answer" on the main thread.
void check_answer_id(const CompileThreadResult& answer, const CompileThreadInput& request) {
    if (answer.build_id != 0) return;
    log("Build worker: `response.build_id != 0`", to_text(answer.kind), "-", to_text(request.kind));
}

CompileThreadResult serve_one(CompileContext& glob, CompileThreadInput& request, BatchState& state) {
    switch (request.kind) {
    case tm_compile_and_run: return serve_compile_and_run(glob, request);
    case tm_do: return serve_do(glob, request);
    case tm_isa: return serve_isa(glob, request, state);
    case tm_asm: return serve_asm(glob, request, state);
    case tm_save_buffers: break;
    }
    internal_fault("no answer for a request of kind " + to_text(request.kind));
}

// Keeps the first `count` elements, with a quarter to spare. A list that held many more (the parts of large
// custom components) moves into storage of that size rather than holding its memory while it waits.
template <typename Element>
void cut_to(std::vector<Element>& list, size_t count) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size())), list.end());
    const size_t room = list.size() + list.size() / 4;
    if (list.capacity() <= 2 * room) return;
    std::vector<Element> smaller{};
    smaller.reserve(room);
    std::move(list.begin(), list.end(), std::back_inserter(smaller));
    list = std::move(smaller);
}

// What is left of a spent ordering once its lists, cut to the board's components and wires, have gone back to
// the main thread: the next request's copy of the board reuses the memory of their elements' lists. Its component
// records, emptied here (they hold the board's lists of the build before), stay for the next ordering. The build
// of a large board freed its lists before its compile (free_ordering_lists): the board's next build finds new ones
// and the points' list made for it as after a load (warm_up_for_board). True when an answer came back.
bool free_spent_answers(CompileContext& glob) {
    bool any = false;
    while (std::optional<CompileThreadResult> spent = try_receive(spent_answer_channel())) {
        any = true;
        if (spent->kind != tr_preordered) continue;
        PreorderResult& ordering = spent->preorder_result;
        const size_t board_components = ordering.component_results.size();
        ordering.component_results.clear();
        if (ordering.component_results.capacity() > glob.spare_component_results.capacity()) {
            glob.spare_component_results = std::move(ordering.component_results);
        }
        if (ordering.components.size() < board_components) {
            send(heap_warm_up_channel(), BoardWarmUp{0, board_components, ordering.wire_results.size(), true});
            continue;
        }
        if (has_message(spare_list_channel())) continue;
        cut_to(ordering.components, board_components);
        cut_to(ordering.wires, ordering.wire_results.size());
        send(spare_list_channel(), CopyStorage{std::move(ordering.components), std::move(ordering.wires)});
    }
    return any;
}

// The worker's warm-up stays below what its heap holds before the allocator adds another, which it would unmap
// again once all of it is free.
constexpr size_t WARM_UP_MAX_BYTES = size_t(48) << 20;

// The warm-ups stop when the build request comes, as the build would wait for them. The refresh that the game sends
// just before that request does not stop them, or the game would never get one.
bool build_request_waiting() { return has_build_request(request_channel()); }

// A board readied after its answer is running: its lists (a second at a million components) would hold up the
// player's next command, as a run waits for the worker.
bool request_waiting() { return has_message(request_channel()); }

// Lists for the first request's copy of a board just loaded, made while the main thread makes the lookups' whole
// pass: the copy made them in memory new to the main thread's heap, 5-6 ms at 10,000 components. None while
// lists wait already.
void offer_copy_storage(const BoardWarmUp& board, bool (*stop)()) {
    if (has_message(spare_list_channel()) || stop()) return;
    std::optional<CopyStorage> storage = make_copy_storage(board.components, board.wires, stop);
    if (storage) send(spare_list_channel(), std::move(*storage));
}

// What each pool thread faults in of its heap: the board's figure, up to the worker's, shared out.
size_t pool_thread_share(const BoardWarmUp& board) {
    return std::min(board.heap_bytes, WARM_UP_MAX_BYTES) / usable_cores();
}

// Memory new to a heap costs a page fault per page in the build that first touches it (some 7,000 faults, tens
// of milliseconds, at 10,000 components, in the ordering, and as many in the compiler's threads in the parse).
// Each thread has a heap of its own. For a small board, whose share is less than a block, the compiler's threads
// are not started: the compile may not need them.
void warm_up_compiler_threads(const BoardWarmUp& board) {
    const size_t share = pool_thread_share(board);
    if (share >= HEAP_WARM_UP_BLOCK_BYTES && !build_request_waiting()) warm_up_compiler(share);
}

// The threads of this program's pool, on which the ordering and the program text run their parts (the compiler's
// threads are another pool): at 100,000 components those parts faulted in some 6 MiB on each thread in the first
// build, 11,000 faults, against a few hundred in later builds.
void warm_up_program_threads(const BoardWarmUp& board) {
    const size_t share = pool_thread_share(board);
    // Once the request waits the pool may be busy with the main thread's wires: not even waited for.
    if (share >= HEAP_WARM_UP_BLOCK_BYTES && !build_request_waiting()) warm_up_pool_heaps(share, build_request_waiting);
}

// The worker's own heap.
void warm_up_worker_heap(const BoardWarmUp& board) {
    fault_in_heap(std::min(board.heap_bytes, WARM_UP_MAX_BYTES), build_request_waiting);
}

bool covers(const BoardWarmUp& readied, const BoardWarmUp& asked) {
    return asked.heap_bytes <= readied.heap_bytes && asked.components <= readied.components &&
           asked.wires <= readied.wires;
}

// A board being loaded (the last ask of several; the model asks once its file is read, the first request again):
// its first build finds lists and heap ready. Four parts side by side, as the request comes soon after the load:
// the worker's own heap here (a pool thread's would not help it), the copy's lists, the compiler's threads and
// the ordering's kept lists on the pool; then the pool's own threads, which the four kept busy. Each part stops
// or is left out once the build request waits. A part that fails (no memory for the lists) only leaves its work
// to the build. A board readied to the end is not readied again when the first request asks for it.
void warm_up_for_board(CompileContext& glob) {
    std::optional<BoardWarmUp> asked{};
    while (std::optional<BoardWarmUp> next = try_receive(heap_warm_up_channel())) asked = next;
    if (!asked || covers(glob.readied_board, *asked)) return;
    bool (*const stop)() = asked->after_answer ? request_waiting : build_request_waiting;
    on_threads(4, [&board = *asked, &glob, stop](size_t k) {
        if (k == 0) warm_up_worker_heap(board);
        if (k == 1) offer_copy_storage(board, stop);
        if (k == 2) warm_up_compiler_threads(board);
        if (k == 3) ready_ordering_lists(glob, board.components, board.wires, stop);
    });
    warm_up_program_threads(*asked);
    if (!stop()) {
        glob.readied_board = *asked;
    } else if (asked->after_answer && !build_request_waiting()) {
        send(heap_warm_up_channel(), *asked);  // taken up again once the request is served
    }
}

}  // namespace

void compile_thread_start() {
    KV_CHECK(!build_worker.joinable(), "the build worker is started once");
    set_command_setting(ctl_exit, 0);
    build_worker = std::thread(compile_thread);
}

void compile_thread_stop() {
    if (!build_worker.joinable()) return;
    set_command_setting(ctl_exit, 1);
    wake_waiters(request_channel());
    build_worker.join();
    set_command_setting(ctl_exit, 0);
}

bool is_compile_thread_running() { return build_worker.joinable(); }

void compile_thread() {
    log_silent("Worker thread id", std::this_thread::get_id());
    CompileContext glob = init_compile_context();
    int64_t idle_waits = 0;
    while (true) {
        const bool answer_back = free_spent_answers(glob);
        if (answer_back || idle_waits >= AFTER_ANSWER_IDLE_WAITS) serve_after_answer(glob);
        warm_up_for_board(glob);
        if (has_message(request_channel())) {
            idle_waits = 0;
            try {
                process_request(glob);
            } catch (const std::exception& error) {
                // Requests catch their own failures; this is the last guard of the thread.
                log("Build worker: a batch failed:", error.what());
            } catch (...) {
                log("Build worker: a batch failed");
            }
            continue;
        }
        if (get_command_setting(ctl_exit) == 1) break;
        wait_for_message(request_channel(), IDLE_WAIT, [] { return get_command_setting(ctl_exit) == 1; });
        ++idle_waits;
    }
    free_spent_answers(glob);
    destroy_compile_context(glob);
    release_compile_context(glob);
}

void release_answer(CompileThreadResult answer) {
    if (is_compile_thread_running()) send(spent_answer_channel(), std::move(answer));
}

void process_request(CompileContext& glob) {
    // A warm-up still asked for is for the build that comes now: run after it, it would only hold up its answers.
    // The next board's warm-ups start afresh.
    if (build_request_waiting()) {
        while (try_receive(heap_warm_up_channel())) {
        }
        glob.readied_board = {};
    }
    std::vector<CompileThreadInput> batch = drain_requests(request_channel(), glob.last_version);
    serve_batch(glob, batch, response_channel());
}

void coalesce_request(std::vector<CompileThreadInput>& batch, CompileThreadInput request) {
    std::erase_if(batch, [&](const CompileThreadInput& queued) { return supersedes(request.kind, queued.kind); });
    batch.push_back(std::move(request));
}

bool check_build_id(int64_t& last_version, const CompileThreadInput& request) {
    if (request.kind != tm_compile_and_run && request.kind != tm_do) return true;
    const bool in_order = request.build_id == last_version + 1;
    if (!in_order) {
        log("Build worker: `request.build_id == glob.last_version + 1` failed:", request.build_id, "after",
            last_version, "- served anyway");
    }
    last_version = std::max(last_version, request.build_id);
    return in_order;
}

std::vector<CompileThreadInput> drain_requests(Channel<CompileThreadInput>& channel, int64_t& last_version) {
    std::vector<CompileThreadInput> batch{};
    while (std::optional<CompileThreadInput> request = try_receive(channel)) {
        check_build_id(last_version, *request);
        coalesce_request(batch, std::move(*request));
    }
    return batch;
}

std::vector<int64_t> serve_batch(CompileContext& glob, std::vector<CompileThreadInput>& batch,
                                 Channel<CompileThreadResult>& answers) {
    BatchState state{};
    for (CompileThreadInput& request : batch) {
        if (request.kind == tm_save_buffers) {
            state.save_buffers = true;
            continue;
        }
        log_request(request);
        CompileThreadResult answer{};
        try {
            answer = serve_one(glob, request, state);
        } catch (const std::exception& error) {
            // Only a request of a kind we do not know gets here; it has no answer to give.
            log("Build worker: request", request.build_id, "not served:", error.what());
            continue;
        }
        if (answer.kind == tr_sync || answer.kind == tr_preordered) check_answer_id(answer, request);
        log_response(answer);
        send(answers, std::move(answer));
    }
    try {
        reassemble_all(glob, state);
    } catch (const std::exception& error) {
        log("Build worker: assembling under the new instruction set failed:", error.what());
    }
    return state.save_buffers ? save_sandbox_buffers(glob) : std::vector<int64_t>{};
}

void log_request(const CompileThreadInput& request) {
    log_silent("THREAD MESSAGE", to_text(request.kind), request.build_id);
}

void log_response(const CompileThreadResult& response) { log_silent("RESPONSE", response.build_id); }

}  // namespace korvella
