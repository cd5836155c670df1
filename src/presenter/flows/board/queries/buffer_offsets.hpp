// buffer_offsets: where each memory component's byte view on the board
// starts: the first of the 256 bytes it shows, a multiple of 16 that never
// passes the buffer's size minus 256. Kept per component id for the run; a
// missing entry reads 0. Main thread.
#pragma once

#include <cstdint>
#include <map>

#include "model/board/game_state.hpp"

namespace korvella {

inline constexpr int64_t BYTE_VIEW_SPAN = 256;
inline constexpr int64_t BYTE_VIEW_ROW = 16;

// By component id (the index in the board's component list).
inline std::map<int64_t, int64_t> buffer_offsets{};

// 0 below 256 bytes, else the size minus 256.
int64_t get_max_buffer_offset(const Component& component);
// The stored offset clamped to the maximum, which is stored back when it changed (the memory shrank).
int64_t get_buffer_offset(const Component& component, int64_t component_id);
// Wrapped into the buffer (exactly for power-of-two sizes), down to a row, at most the maximum.
void set_buffer_offset(const ModelContext& model_ctx, int64_t component_id, int64_t offset);
// Whole rows per wheel notch, a positive amount further into the memory; stops at both ends.
void scroll_buffer_offset(const ModelContext& model_ctx, int64_t component_id, float wheel_amount);

}  // namespace korvella
