#include "native/memory_retention.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace korvella {
namespace {

// Pages of a fresh mapping that are backed, as mincore reports them.
size_t backed_pages(void* mapping, size_t bytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (mincore(mapping, bytes, resident.data()) != 0) return 0;
    size_t backed = 0;
    for (unsigned char flags : resident) backed += flags & 1;
    return backed;
}

// Sixteen pages mapped on their own, none backed yet.
struct SixteenPages {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = 16 * page;
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    char* block = static_cast<char*>(mapping);
    ~SixteenPages() {
        if (mapping != MAP_FAILED) munmap(mapping, bytes);
    }
};

TEST(PopulatePages, BacksEveryPageTheRangeTouchesAndNoOther) {
    const SixteenPages pages{};
    ASSERT_NE(pages.mapping, MAP_FAILED);
    const size_t page = pages.page;
    ASSERT_EQ(backed_pages(pages.block, pages.bytes), 0u);
    // From the middle of page 2 to the middle of page 5: pages 2 to 5.
    populate_pages(pages.block + 2 * page + 100, 3 * page);
    EXPECT_EQ(backed_pages(pages.block, pages.bytes), 4u);
    EXPECT_EQ(backed_pages(pages.block + 2 * page, 4 * page), 4u);
    EXPECT_EQ(pages.block[2 * page], 0);
}

// Cut into pieces on several threads, the pieces still back the range's pages, each once: ranges that start and end
// inside a page, one smaller than a piece, and ones of several pieces whose cuts fall inside huge pages.
TEST(PopulatePages, SideBySideBacksEveryPageTheRangeTouchesAndNoOther) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    struct Range {
        size_t first_page, pages;
    };
    for (const Range range : {Range{3, 5}, Range{1, 9000}, Range{7, 17000}, Range{0, 24000}}) {
        const size_t bytes = 24010 * page;
        void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapping, MAP_FAILED);
        auto* block = static_cast<char*>(mapping);
        // From 100 bytes into the first page to 100 bytes into the last.
        populate_pages_side_by_side(block + range.first_page * page + 100, (range.pages - 1) * page);
        EXPECT_EQ(backed_pages(mapping, bytes), range.pages) << range.first_page << " " << range.pages;
        EXPECT_EQ(backed_pages(block + range.first_page * page, range.pages * page), range.pages);
        munmap(mapping, bytes);
    }
}

// Only the whole pages inside the range go: the bytes of the pages it starts and ends in stay as they were.
TEST(GiveBackPages, GivesBackTheWholePagesInsideTheRangeAndNoOther) {
    const SixteenPages pages{};
    ASSERT_NE(pages.mapping, MAP_FAILED);
    const size_t page = pages.page;
    char* block = pages.block;
    std::memset(block, 7, pages.bytes);
    // From 100 bytes into page 2 to 100 bytes into page 9: pages 3 to 8.
    give_back_pages(block + 2 * page + 100, 7 * page);
    give_back_pages(block + 10 * page + 1, page);  // no whole page inside
    EXPECT_EQ(backed_pages(block, pages.bytes), 10u);
    EXPECT_EQ(backed_pages(block + 3 * page, 6 * page), 0u);
    EXPECT_EQ(block[3 * page - 1], 7);
    EXPECT_EQ(block[3 * page], 0);
    EXPECT_EQ(block[9 * page - 1], 0);
    EXPECT_EQ(block[9 * page], 7);
    EXPECT_EQ(block[11 * page - 1], 7);
}

TEST(PopulatePages, LeavesWhatThePagesHoldAsItWas) {
    std::vector<uint8_t> bytes(5 * 4096 + 123);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 1);
    const std::vector<uint8_t> before = bytes;
    populate_pages(bytes.data() + 33, bytes.size() - 40);
    populate_pages(bytes.data(), 0);
    EXPECT_EQ(bytes, before);
}

}  // namespace
}  // namespace korvella
