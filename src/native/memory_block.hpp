// memory_block: the blocks of memory that running circuits read and write,
// as anonymous mappings. Pages are read and write only (never executable) and
// are only backed once touched, so a large memory costs nothing until used.
// Any thread may map and unmap; a block is unmapped whole.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvella {

// The system refused a mapping; the block does not exist.
struct MemoryBlockError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A zero-filled block of size bytes (size > 0); its address, never 0. MemoryBlockError when refused.
int64_t c_alloc(uint64_t size);

// Unmaps the block that c_alloc made at address with the same size; address 0 is nothing to free.
// Returns "", or why the system refused, for the caller to report.
std::string c_free(int64_t address, uint64_t size);

// Sets size bytes of a block from c_alloc to zero; whole pages are dropped rather than written.
void zero_block(int64_t address, uint64_t size);

}  // namespace korvella
