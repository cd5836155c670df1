#include "native/executable_code.hpp"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>

namespace korvella {

namespace {

std::string system_error_text(int error) { return std::to_string(error) + ": " + std::strerror(error); }

void* map_read_write(size_t size, int more_flags = 0) {
    return ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | more_flags, -1, 0);
}

}  // namespace

MappedArea map_shared_area(uint64_t size) {
    void* area = MAP_FAILED;
#ifdef MAP_32BIT
    // The simulation's code addresses an area below 2 GiB with 32-bit displacements: shorter loads, direct
    // stores. Where the system has no room there, the area goes anywhere and the code takes the long forms.
    area = map_read_write(size, MAP_32BIT);
#endif
    if (area == MAP_FAILED) area = map_read_write(size);
    if (area == MAP_FAILED) return {nullptr, errno};
    return {static_cast<uint8_t*>(area), 0};
}

CodePlacement place_code(std::span<const uint8_t> machine_code) {
    // Every page is written at once: filled in one call, they take no fault each.
    void* block = map_read_write(machine_code.size(), MAP_POPULATE);
    if (block == MAP_FAILED) {
        return {{}, "Could not map the simulation's code (" + system_error_text(errno) + ")"};
    }
    std::memcpy(block, machine_code.data(), machine_code.size());
    if (::mprotect(block, machine_code.size(), PROT_READ | PROT_EXEC) != 0) {
        int error = errno;
        ::munmap(block, machine_code.size());
        return {{}, "Could not make the simulation's code executable (" + system_error_text(error) + ")"};
    }
    return {{static_cast<const uint8_t*>(block), machine_code.size()}, ""};
}

void call_code(const ExecutableCode& code, uint32_t entry) {
    auto function = reinterpret_cast<void (*)()>(reinterpret_cast<uintptr_t>(code.start + entry));
    function();
}

std::string release_code(ExecutableCode& code) {
    if (code.start == nullptr) return "";
    std::string error{};
    if (::munmap(const_cast<uint8_t*>(code.start), code.size) != 0) {
        error = "Failed to unmap the simulation's code: " + system_error_text(errno);
    }
    code = {};
    return error;
}

}  // namespace korvella
