/*
 * Packs the components' pins and the memory views of RAM components into flat byte records and
 * sets the instance counts of the meshes that draw them. Pins pass from push_component_pins
 * through push_tbo_component_pin into a board or a ghost byte list, and fill_pin_mesh hands each
 * list to its mesh. Memory views take a similar path but end in a texture buffer, whose upload can
 * fail and raise the update error. Record counts come from dividing the byte length by a record
 * size, so the fields pushed per record must add up to that size.
 */
#include "presenter/update/pin_buffers.hpp"

#include <algorithm>

#include "model/board/custom_prototype_list.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/allocation.hpp"
#include "model/core/serialize.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/utilities/helper_functions/component_queries.hpp"

namespace korvella {

namespace {

// A pin without its port on the component (fewer ports than pins) reads the placeholder: state index 1,
// width 0.
const ValueStructure& port_or_placeholder(const std::vector<ValueStructure>& ports, size_t index) {
    // Static because the caller gets a reference, which has to outlive this call.
    static const ValueStructure PLACEHOLDER_PORT{};
    return index < ports.size() ? ports[index] : PLACEHOLDER_PORT;
}

// Widths outside 1 to 16 are pulled to the nearer end before the narrowing cast: 0 becomes 1 and
// 64 becomes 16.
uint8_t size_class(Bits word_size) { return static_cast<uint8_t>(std::clamp<int64_t>(word_size.amount, 1, 16)); }

// Early and late inputs share one port list, so with two early pins late pin 0 reads inputs[2]. A
// hidden pin still uses up its port index, because it is dropped only inside
// push_tbo_component_pin. The load flag goes to early inputs alone; late inputs and outputs get 0.
void push_component_pins(std::vector<uint8_t>& bytes, const Component& component, const Prototype& prototype,
                         uint8_t load_flag) {
    const size_t early = prototype.early_input_pins.size();
    for (size_t j = 0; j < early; ++j) {
        push_tbo_component_pin(bytes, prototype.early_input_pins[j], port_or_placeholder(component.inputs, j),
                               component.position, component.rotation, load_flag);
    }
    for (size_t k = 0; k < prototype.late_input_pins.size(); ++k) {
        push_tbo_component_pin(bytes, prototype.late_input_pins[k], port_or_placeholder(component.inputs, early + k),
                               component.position, component.rotation, 0);
    }
    for (size_t l = 0; l < prototype.output_pins.size(); ++l) {
        push_tbo_component_pin(bytes, prototype.output_pins[l], port_or_placeholder(component.outputs, l),
                               component.position, component.rotation, 0);
    }
}

// Clearing first makes the increment set the exact count; an empty byte list leaves the mesh with
// no pins.
void fill_pin_mesh(PinMesh& mesh, const std::vector<uint8_t>& bytes) {
    clear_all_instance(mesh);
    increment_instance_count(mesh, static_cast<uint32_t>(bytes.size() / PIN_RECORD_BYTES));
    set_pin_data(mesh, bytes);
}

// Both limits are inclusive: a size equal to the 16-bit limit still gets 16, one more gets 32.
uint8_t address_width(int64_t size) {
    if (size <= MEMORY_16_BIT_LIMIT) return 16;
    if (size <= MEMORY_32_BIT_LIMIT) return 32;
    return 64;
}

}  // namespace

// Appends one record, or nothing for a hidden pin. The field order and widths are the layout the
// record size stands for. The width written is the port's, while the size class comes from the pin
// itself.
void push_tbo_component_pin(std::vector<uint8_t>& bytes, const Pin& pin, const ValueStructure& port, Point position,
                            uint8_t rotation, uint8_t flag) {
    if (pin.hidden) return;
    // The pin's offset is turned with the component first and then moved to its place; the other
    // order would turn the position too.
    const Point cell = position + rotate(pin.position, rotation);
    add_u32(bytes, static_cast<uint32_t>(get_state_index(port.replay_index, 0)));
    add_u16(bytes, static_cast<uint16_t>(port.word_size.amount));
    add_i16(bytes, cell.x);
    add_i16(bytes, cell.y);
    add_u8(bytes, size_class(pin.word_size));
    add_u8(bytes, pin.kind);
    add_u8(bytes, flag);
}

// Gives 1 only for a load port whose RAM has setting 0 equal to 1 and setting 1 above zero. The
// parent id is an index into the span, and 0 counts as no parent: with five components, ids 1 to 4
// are looked up and others give 0.
uint8_t pipelined_load_flag(const Component& component, std::span<const Component> components) {
    if (component.kind != com_load_port) return 0;
    const int64_t ram = component.parent_ram_id;
    if (ram <= 0 || ram >= static_cast<int64_t>(components.size())) return 0;
    const Component& memory = components[static_cast<size_t>(ram)];
    const bool pipelined = get_setting(0, memory) == 1 && static_cast<int64_t>(get_setting(1, memory)) > 0;
    return pipelined ? 1 : 0;
}

// Records follow the component order, which the pin slots handed out in redraw_components rely on.
// Without a ghost mesh the ghosts' records are dropped, so they never land among the board's.
void update_tbo_component_pin(UpdateError& error, PinMesh& mesh, PinMesh* ghost_mesh,
                              std::span<const Component> components) {
    if (error.raised) return;
    std::vector<uint8_t> real_bytes;
    std::vector<uint8_t> ghost_bytes;
    for (const Component& component : components) {
        // Held for the whole iteration, since the pins are read through a reference into it.
        std::shared_ptr<const Prototype> prototype = share_prototype(component);
        if (prototype->size_kind == sk_none) continue;
        push_component_pins(is_ghost(component) ? ghost_bytes : real_bytes, component, *prototype,
                            pipelined_load_flag(component, components));
    }
    fill_pin_mesh(mesh, real_bytes);
    if (ghost_mesh != nullptr) fill_pin_mesh(*ghost_mesh, ghost_bytes);
}

// Components other than RAM add nothing, so the record count equals the number of RAM components.
void push_tbo_byte_buffer(std::vector<uint8_t>& bytes, const Component& component) {
    if (component.kind != com_ram) return;
    const int64_t size = component.buffer.size.amount;
    add_i16(bytes, component.position.x);
    add_i16(bytes, component.position.y);
    add_u8(bytes, static_cast<uint8_t>(component.rotation * 4));
    add_u8(bytes, address_width(size));
    add_i64(bytes, size);
    add_u8(bytes, is_little_endian(component) ? 1 : 0);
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
            // Whole bytes per port: 32 bits add 4 cursors, 12 bits add 1, and 4 bits add none.
            cursors += static_cast<uint32_t>(port.port_size.amount / 8);
        }
    }
    clear_all_instance(*add_ons.byte_buffer_mesh);
    clear_all_instance(*add_ons.byte_address_mesh);
    clear_all_instance(*add_ons.byte_scroll_bar_mesh);
    clear_all_instance(*add_ons.byte_scroll_grab_mesh);
    clear_all_instance(*add_ons.byte_cursor_mesh);
    // The four view meshes get the same count, one instance per record; the cursors are counted
    // apart.
    const uint32_t views = static_cast<uint32_t>(bytes.size() / MEMORY_VIEW_RECORD_BYTES);
    increment_instance_count(*add_ons.byte_buffer_mesh, views);
    increment_instance_count(*add_ons.byte_address_mesh, views);
    increment_instance_count(*add_ons.byte_scroll_bar_mesh, views);
    increment_instance_count(*add_ons.byte_scroll_grab_mesh, views);
    increment_instance_count(*add_ons.byte_cursor_mesh, cursors);
    // An empty vector's data() may or may not be null, so the empty case is made explicit.
    const uint8_t* data = bytes.empty() ? nullptr : bytes.data();
    if (tbo_clear_and_set_data(byte_buffers, data, static_cast<uint32_t>(bytes.size())) != SUCCESS) {
        raise_update_error(error, "Failed to upload the memory views to " + to_text(byte_buffers));
    }
}

}  // namespace korvella
