/*
 * Checks that running_thread_names follows a thread's life, using two promises to hold the worker
 * between naming itself and ending.
 */
#include "native/thread_census.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <future>
#include <thread>

namespace korvella {
namespace {

bool listed(const std::string& name) {
    const std::vector<std::string> names = running_thread_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ThreadCensusTest, AThreadIsListedByNameWhileItRunsAndGoneOnceJoined) {
    std::promise<void> named;
    std::promise<void> finish;
    std::thread worker([&] {
        pthread_setname_np(pthread_self(), "census-probe");
        named.set_value();
        finish.get_future().wait();
    });
    // Before this the worker may not have its name yet. It then stays blocked on finish, so the
    // census cannot miss it.
    named.get_future().wait();
    EXPECT_TRUE(listed("census-probe"));
    EXPECT_GE(running_thread_names().size(), 2u);
    finish.set_value();
    worker.join();
    EXPECT_FALSE(listed("census-probe"));
}

}  // namespace
}  // namespace korvella
