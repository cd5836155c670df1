#pragma once
// threads: how many threads a step of a build may use, and running the step's slices on them. Header only, so
// that libsimlang.so, which links nothing of ours, can use it too (it then has a pool of its own).
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace korvella {

// The name the pool's threads carry, so that a census of threads at exit can tell them apart: they stay
// until the process ends.
inline constexpr const char* POOL_THREAD_NAME = "korvella-pool";

// The cores this process may run on (its affinity), at least 1.
inline unsigned usable_cores() {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = std::min(cores, unsigned(std::max(1, CPU_COUNT(&set))));
    return cores;
}

namespace pool_detail {

// Starting a thread costs 0.1-1.5 ms on a loaded machine, and a build runs a dozen steps on threads: the
// threads are started once, when a call first needs them, and wait for the next call between calls.
inline constexpr size_t MAX_POOL_THREADS = 64;

// One call's slices. `next` and `running` are guarded by the pool's mutex.
struct Job {
    void (*run)(const void* work, size_t k) = nullptr;  // never throws
    const void* work = nullptr;
    size_t count = 0;
    size_t next = 1;     // the first slice no thread has taken; slice 0 is the caller's
    size_t running = 0;  // slices that pool threads have taken and not yet ended
    std::condition_variable ended{};
};

struct Pool {
    std::mutex mutex{};
    std::condition_variable wake{};
    std::deque<Job*> jobs{};  // jobs with slices left to take, oldest first
    size_t threads = 0;
    size_t busy = 0;  // threads running a slice
    // Set to the pool on its threads. A key rather than a thread_local: the leak checker cannot read the
    // thread-local storage of a library loaded with dlopen, as libsimlang.so is.
    pthread_key_t thread_mark{};
    bool marks_threads = false;
};

// Takes the next slice of the job at the front; the job leaves the list once all its slices are taken.
inline size_t take_slice(Pool& pool, Job& job) {
    const size_t k = job.next++;
    if (job.next == job.count) std::erase(pool.jobs, &job);
    return k;
}

inline void serve(Pool& pool) {
    if (pool.marks_threads) pthread_setspecific(pool.thread_mark, &pool);
    std::unique_lock lock(pool.mutex);
    while (true) {
        pool.wake.wait(lock, [&] { return !pool.jobs.empty(); });
        Job& job = *pool.jobs.front();
        const size_t k = take_slice(pool, job);
        ++job.running;
        ++pool.busy;
        lock.unlock();
        job.run(job.work, k);
        lock.lock();
        --pool.busy;
        // Under the lock: the caller cannot see the job ended, and drop it, before this is done with it.
        if (--job.running == 0 && job.next == job.count) job.ended.notify_all();
    }
}

inline std::atomic<Pool*>& pool_slot() {
    static std::atomic<Pool*> slot{nullptr};
    return slot;
}

// A child made by fork has none of the parent's threads, and perhaps a lock one of them held: it starts a
// pool of its own if it needs one. The old pool is left as it is (freeing it could free a held lock).
inline void forget_pool_in_child() { pool_slot().store(nullptr, std::memory_order_relaxed); }

// The process's pool, made on first use and never freed: its threads are detached and wait on it until the
// process ends, which they do not hold up.
inline Pool& shared_pool() {
    Pool* pool = pool_slot().load(std::memory_order_acquire);
    if (pool != nullptr) return *pool;
    static const int registered = pthread_atfork(nullptr, nullptr, forget_pool_in_child);
    (void)registered;
    Pool* fresh = new Pool{};
    fresh->marks_threads = pthread_key_create(&fresh->thread_mark, nullptr) == 0;
    if (pool_slot().compare_exchange_strong(pool, fresh, std::memory_order_acq_rel)) return *fresh;
    if (fresh->marks_threads) pthread_key_delete(fresh->thread_mark);
    delete fresh;
    return *pool;
}

// A call made from a slice runs all its slices on its own thread, so no slice ever waits for the pool it runs
// on. (Without the mark, the caller's share of the work still ends every call.)
inline bool on_pool_thread() {
    const Pool* pool = pool_slot().load(std::memory_order_acquire);
    return pool != nullptr && pool->marks_threads && pthread_getspecific(pool->thread_mark) == pool;
}

// Starts threads until `wanted` of them are free or the pool is full; a thread that cannot be started leaves
// its slices to the threads there are and the caller.
inline void grow(Pool& pool, std::unique_lock<std::mutex>& lock, size_t wanted) {
    const size_t free = pool.threads - pool.busy;
    const size_t room = MAX_POOL_THREADS - std::min(MAX_POOL_THREADS, pool.threads);
    const size_t missing = std::min(room, wanted > free ? wanted - free : 0);
    if (missing == 0) return;
    pool.threads += missing;
    lock.unlock();
    size_t started = 0;
    try {
        for (; started < missing; ++started) {
            std::thread thread([shared = &pool] {
                pthread_setname_np(pthread_self(), POOL_THREAD_NAME);
                serve(*shared);
            });
            thread.detach();
        }
    } catch (...) {
        // No thread, or no memory for one: nothing may leave here while the caller's job is listed.
    }
    lock.lock();
    pool.threads -= missing - started;
}

// Runs slices 1 to count - 1 of `run` on the pool and slice 0 here; the caller takes what no thread has taken
// once its own slice is done, so the call ends even when no thread could be started or all are busy.
inline void run_on_pool(size_t count, void (*run)(const void*, size_t), const void* work) {
    Pool& pool = shared_pool();
    Job job{};
    job.run = run;
    job.work = work;
    job.count = count;
    std::unique_lock lock(pool.mutex);
    pool.jobs.push_back(&job);
    grow(pool, lock, count - 1);
    for (size_t k = 1; k < count; ++k) pool.wake.notify_one();
    lock.unlock();
    run(work, 0);
    lock.lock();
    while (job.next < job.count) {
        const size_t k = take_slice(pool, job);
        lock.unlock();
        run(work, k);
        lock.lock();
    }
    job.ended.wait(lock, [&] { return job.running == 0; });
}

// The threads the pool has started so far.
inline size_t pool_threads() {
    Pool& pool = shared_pool();
    std::lock_guard lock(pool.mutex);
    return pool.threads;
}

}  // namespace pool_detail

// True on a thread of the process's pool, where on_threads and on_tasks run every slice on the calling thread.
inline bool is_pool_thread() { return pool_detail::on_pool_thread(); }

// Runs `work(k)` for k in [0, count): k = 0 on this thread, the others on the process's pool of threads, on
// this one where no pool thread is free to take them, and all on this one when called from a pool thread.
// What a call throws is kept for its k. The slices may run one after another, so none may wait for another.
template <typename Work>
std::vector<std::exception_ptr> on_threads(size_t count, const Work& work) {
    std::vector<std::exception_ptr> errors(count);
    auto guarded = [&](size_t k) {
        try {
            work(k);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    };
    if (count <= 1 || pool_detail::on_pool_thread()) {
        for (size_t k = 0; k < count; ++k) guarded(k);
        return errors;
    }
    pool_detail::run_on_pool(
        count, [](const void* slices, size_t k) { (*static_cast<const decltype(guarded)*>(slices))(k); }, &guarded);
    return errors;
}

// Runs `work(k)` for k in [0, count) on at most `max_threads` threads, each taking the next k left, so that a
// thread held up (a busy core, costlier tasks) leaves its share to the others. What a call throws is kept for its k.
template <typename Work>
std::vector<std::exception_ptr> on_tasks(size_t count, size_t max_threads, const Work& work) {
    std::vector<std::exception_ptr> errors(count);
    std::atomic<size_t> next{0};
    on_threads(std::min(count, max_threads), [&](size_t) {
        for (size_t k = next++; k < count; k = next++) {
            try {
                work(k);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        }
    });
    return errors;
}

// Rethrows the first of the errors kept per slice, if any.
inline void rethrow_first(const std::vector<std::exception_ptr>& errors) {
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

// Runs `work(begin, end)` over [0, count) cut into ranges of at least `min_range` elements, at most one per
// usable core and at most `max_ranges`, with `on_threads`; rethrows what the first failing range threw.
template <typename Work>
void on_ranges(size_t count, size_t min_range, size_t max_ranges, const Work& work) {
    const size_t ranges =
        std::max<size_t>(1, std::min({count / std::max<size_t>(1, min_range), max_ranges, size_t(usable_cores())}));
    rethrow_first(on_threads(ranges, [&](size_t k) { work(count * k / ranges, count * (k + 1) / ranges); }));
}

}  // namespace korvella
