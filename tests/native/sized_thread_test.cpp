#include "native/sized_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace korvella {
namespace {

// Uses 24 MiB of its stack, three times what a thread gets by default.
void fill_the_stack(void* result) {
    volatile uint8_t bytes[24 << 20];
    std::memset(const_cast<uint8_t*>(bytes), 7, sizeof bytes);
    static_cast<std::atomic<int>*>(result)->store(bytes[0] + bytes[sizeof bytes - 1]);
}

TEST(SizedThread, GetsTheStackItAsksFor) {
    std::atomic<int> result{0};
    SizedThread thread{};
    ASSERT_EQ(start_sized_thread(thread, 32 << 20, fill_the_stack, &result), "");
    EXPECT_TRUE(thread.joinable);
    join_sized_thread(thread);
    EXPECT_FALSE(thread.joinable);
    EXPECT_EQ(result.load(), 14);
    join_sized_thread(thread);  // nothing left to wait for
}

void measure_room(void* result) {
    static_cast<std::atomic<size_t>*>(result)->store(stack_room_below(__builtin_frame_address(0)));
}

// What a thread of 4 MiB has below its first frame: less than it asked for (its own data sits at the top), but
// most of it.
TEST(SizedThread, TellsTheRoomLeftBelowAFrame) {
    std::atomic<size_t> room{0};
    SizedThread thread{};
    ASSERT_EQ(start_sized_thread(thread, 4 << 20, measure_room, &room), "");
    join_sized_thread(thread);
    EXPECT_LT(room.load(), size_t(4) << 20);
    EXPECT_GT(room.load(), size_t(2) << 20);
    const auto elsewhere = std::make_unique<int>(0);
    EXPECT_EQ(stack_room_below(elsewhere.get()), 0u);  // not on this thread's stack
}

TEST(SizedThread, AStackTheSystemCannotGiveIsRefusedWithTheReason) {
    std::atomic<int> result{0};
    SizedThread thread{};
    const std::string refused = start_sized_thread(thread, size_t(1) << 62, fill_the_stack, &result);
    EXPECT_EQ(refused.rfind("Could not start a thread with 4611686018427387904 bytes of stack (", 0), 0u) << refused;
    EXPECT_FALSE(thread.joinable);
    EXPECT_EQ(result.load(), 0);
}

}  // namespace
}  // namespace korvella
