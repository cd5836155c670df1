/*
 * Packs component pins and memory views into byte records and sets the instance counts of the
 * meshes that draw them. Whole rebuilds walk a component list and collect bytes before filling the
 * meshes, while a moved component's pins can be rewritten in place. Both ways go through the same
 * packing helper, so record order and count agree between them. That agreement matters because an
 * instance finds its record by position alone.
 */
#include "presenter/frame/pin_buffers.hpp"

#include <algorithm>

#include "model/board/custom_prototype_list.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/allocation.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/frame/record_writer.hpp"

namespace korvella {

namespace {

// A pin without its port on the component (fewer ports than pins) reads the placeholder: state index 1,
// width 0.
const ValueStructure& port_or_placeholder(const std::vector<ValueStructure>& ports, size_t index) {
    static const ValueStructure PLACEHOLDER_PORT{};
    return index < ports.size() ? ports[index] : PLACEHOLDER_PORT;
}

// Widths outside the range are held at its ends: 0 becomes 1 and 64 becomes 16.
uint8_t size_class(Bits word_size) { return static_cast<uint8_t>(std::clamp<int64_t>(word_size.amount, 1, 16)); }

uint32_t visible_pin_count(const std::vector<Pin>& pins) {
    return static_cast<uint32_t>(std::count_if(pins.begin(), pins.end(), [](const Pin& pin) { return !pin.hidden; }));
}

// Must count exactly the pins that push_component_pins writes. The writer has no bounds check, so
// a count too low would let it run past the room made.
uint32_t visible_pin_count(const Prototype& prototype) {
    return visible_pin_count(prototype.early_input_pins) + visible_pin_count(prototype.late_input_pins) +
           visible_pin_count(prototype.output_pins);
}

// The record of a pin that is not hidden.
void put_pin_record(RecordWriter& out, const Pin& pin, const ValueStructure& port, Point position, uint8_t rotation,
                    uint8_t flag) {
    // The pin's offset is turned with the component before being added to its position. The puts
    // that follow add up to 4 + 2 + 2 + 2 + 1 + 1 + 1 = 13 bytes, and their order is the record
    // layout.
    const Point cell = position + rotate(pin.position, rotation);
    out.put(static_cast<uint32_t>(get_state_index(port.replay_index, 0)));
    out.put(static_cast<uint16_t>(port.word_size.amount));
    out.put(cell.x);
    out.put(cell.y);
    out.put(size_class(pin.word_size));
    out.put(static_cast<uint8_t>(pin.kind));
    out.put(flag);
}

// The component's records, in room made once for all of them.
void push_component_pins(std::vector<uint8_t>& bytes, const Component& component, const Prototype& prototype,
                         uint8_t load_flag) {
    RecordWriter out = append_room(bytes, size_t{visible_pin_count(prototype)} * PIN_RECORD_BYTES);
    // A hidden pin is skipped but still uses up its port index, so the pins after it keep reading
    // their own ports.
    auto put_pins = [&](const std::vector<Pin>& pins, const std::vector<ValueStructure>& ports, size_t first_port,
                        uint8_t flag) {
        for (size_t j = 0; j < pins.size(); ++j) {
            if (pins[j].hidden) continue;
            put_pin_record(out, pins[j], port_or_placeholder(ports, first_port + j), component.position,
                           component.rotation, flag);
        }
    };
    put_pins(prototype.early_input_pins, component.inputs, 0, load_flag);
    // Input ports are stored with the early pins' first and the late pins' after them. With two
    // early pins, the first late pin reads input 2, even if an early one is hidden. The load flag
    // goes to early inputs alone.
    put_pins(prototype.late_input_pins, component.inputs, prototype.early_input_pins.size(), 0);
    put_pins(prototype.output_pins, component.outputs, 0, 0);
}

uint8_t address_width(int64_t size) {
    // The limits are inclusive because the highest address is one below the size: 65536 bytes end
    // at address 65535, which still fits in 16 bits.
    if (size <= MEMORY_16_BIT_LIMIT) return 16;
    if (size <= MEMORY_32_BIT_LIMIT) return 32;
    return 64;
}

}  // namespace

void push_tbo_component_pin(std::vector<uint8_t>& bytes, const Pin& pin, const ValueStructure& port, Point position,
                            uint8_t rotation, uint8_t flag) {
    if (pin.hidden) return;
    RecordWriter out = append_room(bytes, PIN_RECORD_BYTES);
    put_pin_record(out, pin, port, position, rotation, flag);
}

uint8_t pipelined_load_flag(const Component& component, std::span<const Component> components) {
    if (component.kind != com_load_port) return 0;
    const int64_t ram = component.parent_ram_id;
    // The id is used as an index into the given list, so callers must pass the list it refers to.
    // Zero or less counts as no memory, and an id past the end gives 0 instead of a read out of
    // range.
    if (ram <= 0 || ram >= static_cast<int64_t>(components.size())) return 0;
    const Component& memory = components[static_cast<size_t>(ram)];
    // The memory counts as pipelined when setting 0 is exactly 1 and setting 1, read as signed, is
    // above zero.
    const bool pipelined = get_setting(0, memory) == 1 && static_cast<int64_t>(get_setting(1, memory)) > 0;
    return pipelined ? 1 : 0;
}

void update_tbo_component_pin(UpdateError& error, PinMesh& mesh, PinMesh* ghost_mesh,
                              std::span<const Component> components) {
    if (error.raised) return;
    std::vector<uint8_t> real_bytes;
    std::vector<uint8_t> ghost_bytes;
    for (const Component& component : components) {
        // Holding the shared pointer keeps the prototype alive while its pin lists are read.
        std::shared_ptr<const Prototype> prototype = share_prototype(component);
        if (prototype->size_kind == sk_none) continue;
        // Real and ghost records are numbered separately, each in component order, so a ghost in
        // the list does not shift the real pins' record numbers.
        push_component_pins(is_ghost(component) ? ghost_bytes : real_bytes, component, *prototype,
                            pipelined_load_flag(component, components));
    }
    fill_pin_records(mesh, real_bytes);
    if (ghost_mesh != nullptr) fill_pin_records(*ghost_mesh, ghost_bytes);
}

void push_component_pin_records(std::vector<uint8_t>& bytes, const Component& component,
                                std::span<const Component> components) {
    std::shared_ptr<const Prototype> prototype = share_prototype(component);
    // Skips the same kinds as the whole rebuild and pin_record_count; a difference would shift the
    // records of the components that follow.
    if (prototype->size_kind == sk_none) return;
    push_component_pins(bytes, component, *prototype, pipelined_load_flag(component, components));
}

void fill_pin_records(PinMesh& mesh, std::span<const uint8_t> records) {
    // Incrementing adds to the present count, so it has to be cleared first. A span of 39 bytes
    // then gives three instances.
    clear_all_instance(mesh);
    increment_instance_count(mesh, static_cast<uint32_t>(records.size() / PIN_RECORD_BYTES));
    set_pin_data(mesh, records);
}

uint32_t pin_record_count(const Component& component) {
    std::shared_ptr<const Prototype> prototype = share_prototype(component);
    return prototype->size_kind == sk_none ? 0 : visible_pin_count(*prototype);
}

bool redraw_component_pins(PinMesh& mesh, const Component& component, uint32_t first_record,
                           std::span<const Component> components) {
    std::shared_ptr<const Prototype> prototype = share_prototype(component);
    // A component without pins to draw counts as done, not as a failed redraw.
    if (prototype->size_kind == sk_none) return true;
    std::vector<uint8_t> bytes;
    push_component_pins(bytes, component, *prototype, pipelined_load_flag(component, components));
    // The sum is made in 64 bits so that a large first record cannot wrap and pass the test. Three
    // records from record 10 on need 13 instances; with 12 the function returns before writing.
    if (uint64_t{first_record} + bytes.size() / PIN_RECORD_BYTES > get_instance_count(mesh)) return false;
    set_element(mesh.tbo_dynamic, PIN_RECORD_BYTES, first_record, bytes);
    return true;
}

void push_tbo_byte_buffer(std::vector<uint8_t>& bytes, const Component& component) {
    if (component.kind != com_ram) return;
    const int64_t size = component.buffer.size.amount;
    RecordWriter out = append_room(bytes, MEMORY_VIEW_RECORD_BYTES);
    out.put(component.position.x);
    out.put(component.position.y);
    // Rotation counts quarter turns and the record wants sixteenths, so a rotation of 3 is stored
    // as 12.
    out.put(static_cast<uint8_t>(component.rotation * 4));
    out.put(address_width(size));
    out.put(size);
    out.put(static_cast<uint8_t>(is_little_endian(component) ? 1 : 0));
}

void update_tbo_byte_buffers(UpdateError& error, const Tbo& byte_buffers, const ComponentAddOns& add_ons,
                             std::span<const Component> components) {
    if (error.raised) return;
    std::vector<uint8_t> bytes;
    uint32_t cursors = 0;
    for (const Component& component : components) {
        push_tbo_byte_buffer(bytes, component);
        // One cursor per byte of every joined port; wraps like the 32-bit count it is.
        for (const PortData& port : component.connected_port_data) {
            // Ports are counted for components of any kind, not just those with a view. A 32-bit
            // port adds four cursors, and one narrower than 8 bits adds none.
            cursors += static_cast<uint32_t>(port.port_size.amount / 8);
        }
    }
    clear_all_instance(*add_ons.byte_buffer_mesh);
    clear_all_instance(*add_ons.byte_address_mesh);
    clear_all_instance(*add_ons.byte_scroll_bar_mesh);
    clear_all_instance(*add_ons.byte_scroll_grab_mesh);
    clear_all_instance(*add_ons.byte_cursor_mesh);
    // One record stands for one view, so four of the meshes share this count; the cursor mesh has
    // its own.
    const uint32_t views = static_cast<uint32_t>(bytes.size() / MEMORY_VIEW_RECORD_BYTES);
    increment_instance_count(*add_ons.byte_buffer_mesh, views);
    increment_instance_count(*add_ons.byte_address_mesh, views);
    increment_instance_count(*add_ons.byte_scroll_bar_mesh, views);
    increment_instance_count(*add_ons.byte_scroll_grab_mesh, views);
    increment_instance_count(*add_ons.byte_cursor_mesh, cursors);
    // With no memories on the board the upload still takes place, with a null pointer and size 0.
    const uint8_t* data = bytes.empty() ? nullptr : bytes.data();
    if (tbo_clear_and_set_data(byte_buffers, data, static_cast<uint32_t>(bytes.size())) != SUCCESS) {
        raise_update_error(error, "Failed to upload the memory views to " + to_text(byte_buffers));
    }
}

}  // namespace korvella
