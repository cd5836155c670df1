// stream_buffers: the texture buffers the stream pass refills every frame (the whole simulation state, the 256
// visible bytes of every RAM's memory view with its scroll word and port cursors) and the short-circuit marks
// over the board. The texel layouts are the contract with the shader files. The lists are built apart from
// their upload so that they can be checked without a window. Main thread; the memories and the state area
// are read while the simulation writes them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/core/model_types.hpp"
#include "presenter/drawing/meshes/component_button_mesh.hpp"
#include "presenter/drawing/texture_buffers/texture_buffer_object.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr size_t BYTE_CURSOR_RECORD_SIZE = 6;

// The three lists behind "u_byte_buffer_values", "u_byte_address_values" and "u_byte_cursors".
struct MemoryViewLists {
    std::vector<uint8_t> values{};          // 256 per view
    std::vector<uint32_t> address_values{};  // offset low, offset high, highlight; per view
    std::vector<uint8_t> cursors{};          // 6-byte records
    bool operator==(const MemoryViewLists&) const = default;
};

// The 256 bytes a view shows from `offset`, in stored order; bytes outside the memory read 0.
std::vector<uint8_t> memory_view_bytes(std::span<const uint8_t> memory, bool little_endian, int64_t offset);

// One cursor record: the view number, the position in the view and (port mod 7) * 2 + visible.
std::array<uint8_t, BYTE_CURSOR_RECORD_SIZE> byte_cursor_record(uint32_t view, uint64_t address, int64_t memory_size,
                                                                int64_t byte_index, int64_t offset,
                                                                size_t port_number, bool enabled);

// Appends one view for a com_ram component; other kinds add nothing.
void push_tbo_byte_buffer(MemoryViewLists& lists, const Component& component, int64_t offset, bool hovered,
                          bool scrolled);
// Every RAM of the board in order, with its stored scroll offset; -1 for no hovered or scrolled view.
MemoryViewLists collect_memory_views(const std::vector<Component>& components, int64_t hovered, int64_t scrolled);

// Uploads.
void update_tbo_byte_buffer_values(const Tbo& values, const Tbo& address_values, const Tbo& cursors,
                                   const std::vector<Component>& components, int64_t hovered, int64_t scrolled);
void upload_memory_views(const Tbo& values, const Tbo& address_values, const Tbo& cursors,
                         const MemoryViewLists& lists);
void update_tbo_sim_state(const Tbo& sim_state);

// The marks over short circuits after the static buttons: one button of cell 3 per hit box.
void draw_short_circuit_marks(ComponentButtonMesh& mesh, const std::vector<VectorRect>& boxes);

}  // namespace korvella
