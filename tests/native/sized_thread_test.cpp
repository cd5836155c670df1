#include "native/sized_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>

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
