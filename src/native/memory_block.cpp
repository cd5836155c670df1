/*
 * Maps, clears and unmaps page-backed blocks whose addresses travel as 64-bit integers. Nothing
 * here records a block's size, so the caller keeps it and passes it back for clearing and freeing.
 * A refused mapping throws, while a refused unmapping comes back as text.
 */
#include "native/memory_block.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace korvella {

int64_t c_alloc(uint64_t size) {
    if (size == 0) throw MemoryBlockError("Could not map a memory block of 0 bytes");
    // No reserve: a memory of many gigabytes only takes the pages the circuit touches.
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) {
        int error = errno;
        throw MemoryBlockError("Could not map a memory block of " + std::to_string(size) + " bytes (" +
                               std::to_string(error) + ": " + std::strerror(error) + ")");
    }
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(block));
}

void zero_block(int64_t address, uint64_t size) {
    auto start = static_cast<uintptr_t>(address);
    uintptr_t end = start + size;
    auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Rounds the start up and the end down to whole pages: with 4096-byte pages, 0x1100 to 0x3100
    // gives 0x2000 to 0x3000, so 0xF00 bytes are written, one page is dropped and 0x100 bytes are
    // written.
    uintptr_t first_page = (start + page - 1) / page * page;
    uintptr_t end_page = end / page * page;
    // No whole page lies inside; first_page can even be past end_page, and the lengths below would
    // then wrap around.
    if (first_page >= end_page) {
        std::memset(reinterpret_cast<void*>(start), 0, size);
        return;
    }
    std::memset(reinterpret_cast<void*>(start), 0, first_page - start);
    // A dropped page of a private anonymous mapping reads as zeros again and costs nothing until touched.
    if (::madvise(reinterpret_cast<void*>(first_page), end_page - first_page, MADV_DONTNEED) != 0) {
        std::memset(reinterpret_cast<void*>(first_page), 0, end_page - first_page);
    }
    std::memset(reinterpret_cast<void*>(end_page), 0, end - end_page);
}

std::string c_free(int64_t address, uint64_t size) {
    if (address == 0) return "";
    if (::munmap(reinterpret_cast<void*>(static_cast<intptr_t>(address)), size) != 0) {
        int error = errno;
        return "Failed to unmap a memory block of " + std::to_string(size) + " bytes: " + std::strerror(error);
    }
    return "";
}

}  // namespace korvella
