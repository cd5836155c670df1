// executable_code: the native memory the simulation runs in. Shared areas are
// anonymous mappings, read and write only. Machine code is copied into a fresh
// mapping that is then made read-and-execute, so no page is ever writable and
// executable at once; it is unmapped once nothing runs it any more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace korvella {

// A zero-filled read-write mapping; `start` is null and `error` the system's
// error code when the system refuses it.
struct MappedArea {
    uint8_t* start = nullptr;
    int error = 0;
};

// Machine code in a read-and-execute mapping of exactly its size.
struct ExecutableCode {
    const uint8_t* start = nullptr;
    size_t size = 0;
};

// Placed code, or why it could not be placed ("Could not map ... (12: Cannot allocate memory)").
struct CodePlacement {
    ExecutableCode code{};
    std::string error{};
};

// Shared areas: mapped for the rest of the run, never released; below 2 GiB where there is room.
MappedArea map_shared_area(uint64_t size);

// Machine code: placing, calling and releasing.
CodePlacement place_code(std::span<const uint8_t> machine_code);
// Calls start + entry as `void entry(void)` on the calling thread; returns when it does.
void call_code(const ExecutableCode& code, uint32_t entry);
// Unmaps the code; only once nothing runs it. Empty code is nothing to release.
// Returns "", or why the system refused, for the caller to report.
std::string release_code(ExecutableCode& code);

}  // namespace korvella
