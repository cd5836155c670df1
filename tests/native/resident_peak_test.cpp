#include "native/resident_peak.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

namespace korvella {
namespace {

constexpr size_t MAPPED_BYTES = size_t(64) << 20;

// A mapping of MAPPED_BYTES, every page written, then unmapped again.
void touch_and_unmap() {
    void* mapping = mmap(nullptr, MAPPED_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    std::memset(mapping, 1, MAPPED_BYTES);
    munmap(mapping, MAPPED_BYTES);
}

TEST(ResidentPeak, HoldsMemoryGoneSinceAndStartsAgainAtEachLook) {
    take_resident_peak();
    const size_t quiet = take_resident_peak();
    if (quiet == 0) GTEST_SKIP() << "the system gives no resident peak";
    touch_and_unmap();
    const size_t after_touch = take_resident_peak();
    EXPECT_GE(after_touch, quiet + MAPPED_BYTES * 9 / 10);
    // The memory has gone: the next peak is of what is resident now.
    EXPECT_LT(take_resident_peak(), after_touch - MAPPED_BYTES / 2);
}

}  // namespace
}  // namespace korvella
