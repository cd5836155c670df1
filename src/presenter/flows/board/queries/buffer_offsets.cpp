/*
 * Works out where a memory's byte view starts and keeps that start in a map shared by the readers
 * and writers here. Reading clamps the stored value to the component's present size, and both
 * writers clamp before they store. Jumps wrap around the buffer, while wheel scrolling stops at
 * its ends.
 */
#include "presenter/flows/board/queries/buffer_offsets.hpp"

#include <algorithm>
#include <cmath>

#include "model/board/component_cells.hpp"
#include "model/core/checked_math.hpp"

namespace korvella {

namespace {

// The most notches one wheel event can be worth; beyond, the offset is pinned at an end anyway.
constexpr float MAX_WHEEL_NOTCHES = 1e9f;

int64_t whole_notches(float wheel_amount) {
    // Converting NaN, infinity or an out-of-range float to an integer is undefined, hence this
    // test and the clamp. Truncation drops part notches: 0.9 gives 0, -1.7 gives -1.
    if (!std::isfinite(wheel_amount)) return 0;
    return int64_t(std::trunc(std::clamp(wheel_amount, -MAX_WHEEL_NOTCHES, MAX_WHEEL_NOTCHES)));
}

}  // namespace

int64_t get_max_buffer_offset(const Component& component) {
    const int64_t size = component.buffer.size.amount;
    return size < BYTE_VIEW_SPAN ? 0 : size - BYTE_VIEW_SPAN;
}

int64_t get_buffer_offset(const Component& component, int64_t component_id) {
    auto stored = buffer_offsets.find(component_id);
    if (stored == buffer_offsets.end()) return 0;
    const int64_t maximum = get_max_buffer_offset(component);
    if (stored->second > maximum) stored->second = maximum;
    return stored->second;
}

void set_buffer_offset(const ModelContext& model_ctx, int64_t component_id, int64_t offset) {
    const Component& component = get_component(model_ctx.schematic, component_id);
    // With 1024 bytes, offset -16 wraps to 1008 and is then held at 768; offset 300 drops to row
    // 288.
    auto wrapped = uint64_t(offset) & (uint64_t(component.buffer.size.amount) - 1);
    wrapped &= ~uint64_t(BYTE_VIEW_ROW - 1);
    buffer_offsets[component_id] = int64_t(std::min(wrapped, uint64_t(get_max_buffer_offset(component))));
}

void scroll_buffer_offset(const ModelContext& model_ctx, int64_t component_id, float wheel_amount) {
    const Component& component = get_component(model_ctx.schematic, component_id);
    const int64_t delta = whole_notches(wheel_amount) * BYTE_VIEW_ROW;
    const int64_t moved = checked_add<int64_t>(get_buffer_offset(component, component_id), delta);
    buffer_offsets[component_id] = std::min(std::max<int64_t>(moved, 0), get_max_buffer_offset(component));
}

}  // namespace korvella
