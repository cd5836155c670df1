/*
 * Turns the board's com_ram components into three parallel lists and uploads them, one TBO per
 * list. Each component becomes one view: a window of its bytes starting at its scroll offset,
 * three words with that offset and a highlight, and cursor records for its connected ports. The
 * lists are built in the same pass because cursors refer to views by their position. Separately,
 * the whole shared simulation state is uploaded, and the short-circuit marks of a button mesh are
 * redrawn.
 */
#include "stream_buffers.hpp"

#include <algorithm>
#include <cstring>

#include "model/board/memory_manager.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/board/queries/buffer_offsets.hpp"
#include "presenter/flows/programs/memory_ports.hpp"

namespace korvella {

namespace {

// Scrolling wins over hovering, so a view that is both gets 2.
uint32_t view_highlight(bool hovered, bool scrolled) {
    if (scrolled) return 2;
    return hovered ? 1 : 0;
}

// The span borrows the buffer's memory, so it must not outlive that allocation. A null pointer or
// a size of zero or less gives an empty span; a negative size would otherwise become a huge
// size_t.
std::span<const uint8_t> live_memory(const Buffer& buffer) {
    if (buffer.data == 0 || buffer.size.amount <= 0) return {};
    const auto* data = reinterpret_cast<const uint8_t*>(buffer.data);
    return {data, static_cast<size_t>(buffer.size.amount)};
}

void append_cursors(MemoryViewLists& lists, uint32_t view, const Component& component, int64_t offset) {
    const int64_t memory_size = component.buffer.size.amount;
    for (size_t port_number = 0; port_number < component.connected_port_data.size(); ++port_number) {
        const PortData& port = component.connected_port_data[port_number];
        const bool enabled = is_port_enabled(port);
        const uint64_t address = sim_state_read_bits(port.data_pointer, port.address_size.amount);
        // One record per whole byte: a port_size of 32 gives four, and one below 8 gives none.
        // Disabled ports get records too, with the visible bit cleared.
        for (int64_t k = 0; k < port.port_size.amount / 8; ++k) {
            auto record = byte_cursor_record(view, address, memory_size, k, offset, port_number, enabled);
            lists.cursors.insert(lists.cursors.end(), record.begin(), record.end());
        }
    }
}

void upload(const Tbo& tbo, const void* bytes, size_t count) {
    tbo_clear_and_set_data(tbo, bytes, static_cast<uint32_t>(count));
}

}  // namespace

std::vector<uint8_t> memory_view_bytes(std::span<const uint8_t> memory, bool little_endian, int64_t offset) {
    std::vector<uint8_t> view(BYTE_VIEW_SPAN, 0);
    const auto size = static_cast<int64_t>(memory.size());
    // A big-endian memory is stored back to front: its view ends `offset` bytes before the end.
    const int64_t first = little_endian ? offset : size - offset - BYTE_VIEW_SPAN;
    // Positions outside the memory keep the zero they were filled with. A big-endian memory
    // shorter than the span makes `first` negative, so its view starts with zeros.
    for (int64_t j = 0; j < BYTE_VIEW_SPAN; ++j) {
        const int64_t at = first + j;
        if (at >= 0 && at < size) view[static_cast<size_t>(j)] = memory[static_cast<size_t>(at)];
    }
    return view;
}

std::array<uint8_t, BYTE_CURSOR_RECORD_SIZE> byte_cursor_record(uint32_t view, uint64_t address, int64_t memory_size,
                                                                int64_t byte_index, int64_t offset,
                                                                size_t port_number, bool enabled) {
    // An empty memory has no addresses: every cursor stands at its first byte.
    const uint64_t wrapped = memory_size > 0 ? address % static_cast<uint64_t>(memory_size) : 0;
    // Unsigned on purpose of the range check below: a byte before the window wraps to a huge
    // number. Address 3 with offset 16 gives 2^64 - 13, which fails the test against 255 and is
    // hidden.
    const uint64_t position = wrapped + static_cast<uint64_t>(byte_index) - static_cast<uint64_t>(offset);
    const bool visible = enabled && position <= 255;
    // Six bytes: the view number from its lowest byte up, the position, then port and visibility.
    // Port 8, visible, packs as (8 % 7) * 2 + 1 = 3. A hidden cursor's position is cut to its low
    // byte, so it means nothing without the visible bit.
    return {static_cast<uint8_t>(view),
            static_cast<uint8_t>(view >> 8),
            static_cast<uint8_t>(view >> 16),
            static_cast<uint8_t>(view >> 24),
            static_cast<uint8_t>(position),
            static_cast<uint8_t>((port_number % 7) * 2 + (visible ? 1 : 0))};
}

void push_tbo_byte_buffer(MemoryViewLists& lists, const Component& component, int64_t offset, bool hovered,
                          bool scrolled) {
    if (component.kind != com_ram) return;
    // Three words per view, so six words already present make this view 2. Must be read before the
    // pushes below.
    const auto view = static_cast<uint32_t>(lists.address_values.size() / 3);
    const auto unsigned_offset = static_cast<uint64_t>(offset);
    lists.address_values.push_back(static_cast<uint32_t>(unsigned_offset));
    lists.address_values.push_back(static_cast<uint32_t>(unsigned_offset >> 32));
    lists.address_values.push_back(view_highlight(hovered, scrolled));
    std::vector<uint8_t> bytes =
        memory_view_bytes(live_memory(component.buffer), component.buffer.is_little_endian, offset);
    // Every view adds BYTE_VIEW_SPAN bytes, even for an empty memory, so view n starts at n *
    // BYTE_VIEW_SPAN.
    lists.values.insert(lists.values.end(), bytes.begin(), bytes.end());
    append_cursors(lists, view, component, offset);
}

MemoryViewLists collect_memory_views(const std::vector<Component>& components, int64_t hovered, int64_t scrolled) {
    MemoryViewLists lists;
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].kind != com_ram) continue;
        // Ids are indexes into `components`, while view numbers count only com_ram entries, so the
        // two can differ.
        const auto id = static_cast<int64_t>(i);
        push_tbo_byte_buffer(lists, components[i], get_buffer_offset(components[i], id), id == hovered,
                             id == scrolled);
    }
    return lists;
}

void upload_memory_views(const Tbo& values, const Tbo& address_values, const Tbo& cursors,
                         const MemoryViewLists& lists) {
    upload(values, lists.values.data(), lists.values.size());
    // The words go up little-endian, as the host stores them.
    upload(address_values, lists.address_values.data(), lists.address_values.size() * sizeof(uint32_t));
    upload(cursors, lists.cursors.data(), lists.cursors.size());
}

void update_tbo_byte_buffer_values(const Tbo& values, const Tbo& address_values, const Tbo& cursors,
                                   const std::vector<Component>& components, int64_t hovered, int64_t scrolled) {
    upload_memory_views(values, address_values, cursors, collect_memory_views(components, hovered, scrolled));
}

void update_tbo_sim_state(const Tbo& sim_state) {
    upload(sim_state, shared_areas().simulation_state, static_cast<size_t>(SIMULATION_STATE_SIZE));
}

void draw_short_circuit_marks(ComponentButtonMesh& mesh, const std::vector<VectorRect>& boxes) {
    // Without this, marks from the previous call would pile up; an empty `boxes` therefore removes
    // them.
    clear_non_static_instance(mesh);
    for (const VectorRect& box : boxes) add_short_circuit_mark(mesh, box);
}

}  // namespace korvella
