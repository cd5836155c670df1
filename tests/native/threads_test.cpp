/*
 * Checks the helpers that spread work over a pool of threads: on_threads for numbered slices,
 * on_ranges for stretches of a list, on_tasks for tasks taken in turn. The tests count runs in
 * atomics and look at the exceptions handed back, one slot for each slice or task. Later ones
 * cover nested calls, callers side by side, a fully held pool, a fork and the process end. The
 * pool is shared by the whole process, so its threads carry over from one test to the next.
 */
#include "native/threads.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace korvella {
namespace {

// Each slice's runs, and whether slice 0 ran on the caller.
struct Runs {
    // Atomics can be neither copied nor moved, so the vector must be built at its full size and
    // cannot grow.
    std::vector<std::atomic<int>> counts{};
    bool first_on_caller = false;
};

// Runs count slices through on_threads and expects an error slot for each slice, all of them
// empty.
Runs run_counted(size_t count) {
    Runs runs{std::vector<std::atomic<int>>(count)};
    const std::thread::id caller = std::this_thread::get_id();
    const std::vector<std::exception_ptr> errors = on_threads(count, [&](size_t k) {
        runs.counts[k].fetch_add(1);
        // Only slice 0 writes this plain bool, and it is read after on_threads has returned, so it
        // needs no atomic.
        if (k == 0) runs.first_on_caller = std::this_thread::get_id() == caller;
    });
    EXPECT_EQ(errors.size(), count);
    for (const std::exception_ptr& error : errors) EXPECT_FALSE(error);
    return runs;
}

TEST(OnThreadsTest, EverySliceRunsOnceAndTheFirstOnTheCaller) {
    for (size_t count : {size_t(0), size_t(1), size_t(2), size_t(7), size_t(40), size_t(200)}) {
        SCOPED_TRACE(count);
        Runs runs = run_counted(count);
        for (size_t k = 0; k < count; ++k) EXPECT_EQ(runs.counts[k].load(), 1) << "slice " << k;
        // With no slices nothing sets the flag, so zero is let through.
        EXPECT_TRUE(count == 0 || runs.first_on_caller);
    }
}

TEST(OnThreadsTest, WhatASliceThrowsIsKeptForThatSliceAlone) {
    std::vector<std::atomic<int>> ran(6);
    const std::vector<std::exception_ptr> errors = on_threads(6, [&](size_t k) {
        ran[k].fetch_add(1);
        if (k == 0 || k == 3) throw std::runtime_error("slice " + std::to_string(k));
        // An int is no std::exception: a handler for that class alone would lose it.
        if (k == 5) throw 5;
    });
    ASSERT_EQ(errors.size(), 6u);
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(ran[k].load(), 1) << "slice " << k;
    for (size_t k : {1, 2, 4}) EXPECT_FALSE(errors[k]) << "slice " << k;
    for (size_t k : {0, 3}) {
        ASSERT_TRUE(errors[k]);
        try {
            std::rethrow_exception(errors[k]);
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "slice " + std::to_string(k));
        }
    }
    ASSERT_TRUE(errors[5]);
    EXPECT_THROW(std::rethrow_exception(errors[5]), int);
}

TEST(OnThreadsTest, RangesCoverTheListAndTheFirstFailingRangeIsRethrown) {
    std::vector<std::atomic<int>> seen(1000);
    on_ranges(seen.size(), 10, 8, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) seen[i].fetch_add(1);
    });
    for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i].load(), 1) << "element " << i;

    // Every range but the first throws its own start, so the lowest failing start must come out.
    // With 8 cores or more the ranges are 125 long and "125" is expected; with 3 cores it is
    // "333". A single core gives one range from 0, and nothing is thrown.
    try {
        on_ranges(1000, 10, 8, [](size_t begin, size_t) {
            if (begin > 0) throw std::runtime_error(std::to_string(begin));
        });
        if (usable_cores() > 1) ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        const size_t ranges = std::min<size_t>(8, usable_cores());
        EXPECT_EQ(std::string(error.what()), std::to_string(1000 / ranges));
    }
}

TEST(OnThreadsTest, TasksTakenInTurnRunOnceOnAtMostTheThreadsGivenAndKeepTheirErrors) {
    std::vector<std::atomic<int>> ran(50);
    std::mutex lock;
    std::set<std::thread::id> threads{};
    const std::vector<std::exception_ptr> errors = on_tasks(ran.size(), 3, [&](size_t k) {
        ran[k].fetch_add(1);
        {
            // Unlike the counters, the set is one object that several threads change, so it needs
            // the lock.
            std::lock_guard guard(lock);
            threads.insert(std::this_thread::get_id());
        }
        // Tasks 3, 10, 17 and so on up to 45 fail, and rethrow_first must pick task 3 whichever
        // failed first in time.
        if (k % 7 == 3) throw std::runtime_error(std::to_string(k));
    });
    ASSERT_EQ(errors.size(), ran.size());
    for (size_t k = 0; k < ran.size(); ++k) {
        EXPECT_EQ(ran[k].load(), 1) << "task " << k;
        EXPECT_EQ(bool(errors[k]), k % 7 == 3) << "task " << k;
    }
    EXPECT_LE(threads.size(), 3u);
    try {
        rethrow_first(errors);
        ADD_FAILURE() << "nothing was rethrown";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "3");
    }
    EXPECT_TRUE(on_tasks(0, 3, [](size_t) {}).empty());
}

TEST(OnThreadsTest, CallsInASliceEnd) {
    std::atomic<int> leaves{0};
    // 5 × 4 × 3 makes 60 leaves. Slices that are themselves waiting for slices must not use up the
    // threads the inner calls need, or this would never end.
    on_threads(5, [&](size_t) { on_threads(4, [&](size_t) { on_threads(3, [&](size_t) { leaves.fetch_add(1); }); }); });
    EXPECT_EQ(leaves.load(), 5 * 4 * 3);
}

TEST(OnThreadsTest, CallersSideBySideEachGetAllTheirSlices) {
    std::vector<std::thread> callers;
    std::vector<long> sums(6, 0);
    for (size_t c = 0; c < sums.size(); ++c) {
        callers.emplace_back([&sums, c] {
            for (int round = 0; round < 50; ++round) {
                // The parts live for one round only, so a slice still running after on_threads
                // returned would write into freed memory.
                std::vector<long> parts(5, 0);
                on_threads(parts.size(), [&](size_t k) { parts[k] = long(k + c); });
                for (long part : parts) sums[c] += part;
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
    // A round adds k + c for k from 0 to 4, which is 10 + 5c; caller 2 thus reaches 50 × 20 =
    // 1000.
    for (size_t c = 0; c < sums.size(); ++c) EXPECT_EQ(sums[c], 50 * long(10 + 5 * c)) << "caller " << c;
}

TEST(OnThreadsTest, ThreadsAreStartedOnceAndReused) {
    run_counted(4);
    const size_t started = pool_detail::pool_threads();
    EXPECT_GE(started, 1u);
    for (int round = 0; round < 100; ++round) run_counted(4);
    EXPECT_EQ(pool_detail::pool_threads(), started);
}

// Every pool thread held by the slices of another call: a new call runs all its slices itself.
TEST(OnThreadsTest, ACallEndsWhenEveryPoolThreadIsBusy) {
    std::atomic<bool> release{false};
    std::atomic<size_t> holding{0};
    std::thread holder([&] {
        // One slice more than the pool can have threads, because the holder's thread runs a slice
        // itself.
        on_threads(pool_detail::MAX_POOL_THREADS + 1, [&](size_t) {
            holding.fetch_add(1);
            while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    // The holder's own slice and one on each pool thread; a machine that cannot start them all still ends.
    const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (holding.load() < pool_detail::MAX_POOL_THREADS + 1 && std::chrono::steady_clock::now() < given_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // If the wait ran out, some pool threads may be free to take slices, so the check on who ran
    // them is then dropped.
    const bool all_busy = holding.load() == pool_detail::MAX_POOL_THREADS + 1;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> ran_on(5);
    on_threads(ran_on.size(), [&](size_t k) { ran_on[k] = std::this_thread::get_id(); });
    for (const std::thread::id& id : ran_on) EXPECT_TRUE(!all_busy || id == caller);
    // The held slices spin until this is set, so it must come before the join.
    release.store(true);
    holder.join();
}

// ThreadSanitizer ends a child that starts threads after a fork of a process with threads.
#ifdef __SANITIZE_THREAD__
constexpr bool STARTS_THREADS_AFTER_FORK = false;
#else
constexpr bool STARTS_THREADS_AFTER_FORK = true;
#endif

TEST(OnThreadsTest, AForkedChildRunsSlicesOnThreadsOfItsOwn) {
    if (!STARTS_THREADS_AFTER_FORK) GTEST_SKIP() << "no threads after a fork under ThreadSanitizer";
    run_counted(4);  // the parent's pool has threads
    // Only the forking thread exists in the child, while the copied memory still tells of the
    // parent's pool threads. Slices left to those would never run.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> ran{0};
        on_threads(4, [&](size_t) { ran.fetch_add(1); });
        // _exit skips the exit handlers and buffered output copied from the parent; the status
        // alone carries the result back.
        _exit(ran.load() == 4 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// std::exit runs static destructors while the pool's threads still exist. A destructor that waited
// for them without waking them would hang here instead of ending with status 3.
TEST(OnThreadsDeathTest, ThePoolDoesNotHoldUpTheProcessEnd) {
    if (!STARTS_THREADS_AFTER_FORK) GTEST_SKIP() << "no threads after a fork under ThreadSanitizer";
    EXPECT_EXIT(
        {
            run_counted(4);
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace korvella
