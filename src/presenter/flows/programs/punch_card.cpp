#include "presenter/flows/programs/punch_card.hpp"

#include <atomic>

#include "model/board/component_cells.hpp"
#include "model/board/memory_manager.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {

void toggle_punch_card_bit(const ModelContext& model_ctx, int64_t component_id, uint64_t address, uint64_t bit) {
    const Buffer& buffer = get_component(model_ctx.schematic, component_id).buffer;
    // The address would be clamped onto a byte beside the image, and a shift past the byte is undefined.
    if (bit > 7 || buffer.reset_data == 0 || address >= static_cast<uint64_t>(buffer.size.amount)) return;
    const int64_t at = get_reset_address(buffer, static_cast<int64_t>(address), Bits{1});
    std::atomic_ref<uint8_t>(*reinterpret_cast<uint8_t*>(at))
        .fetch_xor(static_cast<uint8_t>(0x80u >> bit), std::memory_order_relaxed);
    send_command(SimCommand::mode_reset);
}

}  // namespace korvella
