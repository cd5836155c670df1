/*
 * Collects the code addresses of the breakpoint lines through the line information of the last
 * assembly, then publishes them in the settings buffer of one component. The list is built and cut
 * to size in local memory first; the shared area is touched only by the atomic stores at the end.
 * Each call rewrites the list from the whole table, so an empty table stores a count of 0.
 */
#include "presenter/flows/programs/breakpoints.hpp"

#include <atomic>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/core/globals.hpp"
#include "model/isa_spec/line_info.hpp"

namespace korvella {

namespace {

// In table order, then line order, then segment order.
std::vector<int64_t> breakpoint_addresses(const CompleteLineInformation& line_info,
                                          const BreakpointTable& breakpoints) {
    std::vector<int64_t> addresses;
    for (const auto& [path, lines] : breakpoints) {
        for (int64_t line : lines) {
            std::vector<int64_t> offsets = get_byte_from_line(line_info, FileLocation{path.value, line});
            addresses.insert(addresses.end(), offsets.begin(), offsets.end());
        }
    }
    return addresses;
}

// The word is an index and not a byte offset: word 3 lies at bytes 6 and 7 of the area.
std::atomic_ref<uint16_t> breakpoint_word(int64_t area, size_t word) {
    return std::atomic_ref<uint16_t>(reinterpret_cast<uint16_t*>(area)[word]);
}

}  // namespace

void set_breakpoints(const ModelContext& model_ctx, int64_t component_id, const BreakpointTable& breakpoints) {
    const int64_t area = get_component(model_ctx.schematic, component_id).buffer.settings;
    if (area == 0) return;
    std::vector<int64_t> addresses = breakpoint_addresses(model_ctx.last_assembly_result.line_info, breakpoints);
    if (addresses.size() > MAX_BREAKPOINT_ADDRESSES) {
        log("Breakpoints past the first", MAX_BREAKPOINT_ADDRESSES, "addresses are ignored");
        addresses.resize(MAX_BREAKPOINT_ADDRESSES);
    }
    for (size_t k = 0; k < addresses.size(); ++k) {
        // The cast drops the higher bits, so address 0x12345 is stored as 0x2345. The index is
        // shifted by one because word 0 belongs to the count.
        breakpoint_word(area, k + 1).store(static_cast<uint16_t>(addresses[k]), std::memory_order_relaxed);
    }
    // The count goes last, so a running simulation never compares against words not yet written.
    breakpoint_word(area, 0).store(static_cast<uint16_t>(addresses.size()), std::memory_order_release);
}

}  // namespace korvella
