// Waiting on a channel: a waiter wakes as soon as a message is sent or it is
// told to stop, and otherwise at its timeout.
#include "model/simulation/worker/build_channels.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace korvella {
namespace {

enum class Wake { by_message, by_stop };

// A waiter on a thread of its own, with a timeout no test waits out: only a wake lets it return in time.
TEST(ChannelWait, AWaiterBlockedOnTheChannelWakesAtOnceForAMessageOrAStop) {
    for (const Wake wake : {Wake::by_message, Wake::by_stop}) {
        SCOPED_TRACE(wake == Wake::by_message ? "by a message" : "by a stop");
        Channel<int> channel{};
        std::atomic<bool> stop = false;
        std::atomic<int> looks = 0;
        std::future<bool> waited = std::async(std::launch::async, [&] {
            return wait_for_message(channel, std::chrono::hours(1), [&] {
                const bool stopped = stop.load();
                ++looks;
                return stopped;
            });
        });
        // The waiter looks under the channel's lock and holds it until it blocks: what follows comes after its look.
        while (looks.load() == 0) std::this_thread::yield();
        if (wake == Wake::by_message) {
            send(channel, 7);
        } else {
            stop = true;
            wake_waiters(channel);
        }
        const bool woke = waited.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        if (!woke) {  // free the waiter by both wakes, or the future's end would wait out its hour
            stop = true;
            send(channel, 0);
            wake_waiters(channel);
        }
        ASSERT_TRUE(woke);
        EXPECT_EQ(waited.get(), wake == Wake::by_message);
    }
}

TEST(ChannelWait, AWaiterReturnsAtItsTimeoutWithNoMessageAndAtOnceWithOneWaiting) {
    Channel<int> channel{};
    const auto never = [] { return false; };
    EXPECT_FALSE(wait_for_message(channel, std::chrono::milliseconds(1), never));
    send(channel, 7);
    EXPECT_TRUE(wait_for_message(channel, std::chrono::hours(1), never));
    EXPECT_EQ(try_receive(channel), 7);  // waiting takes nothing
}

}  // namespace
}  // namespace korvella
