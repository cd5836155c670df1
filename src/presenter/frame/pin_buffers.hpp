// pin_buffers: the texture-buffer records of component pins and memory views, rebuilt whole from a component
// list. Each drawn pin is a 13-byte record in its plane's "u_component_pins", each com_ram a 15-byte record in
// "u_byte_buffers"; instance i of the meshes that read them stands for record i, so every rebuild also resets
// those meshes' counts. A moved component's pins are rewritten in place, from the first record the static
// pass gave it. The layouts are the shaders' contract (docs/texture-buffer-layouts.md); records are written
// field by field, little-endian.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/drawing/meshes/pin_mesh.hpp"
#include "presenter/drawing/texture_buffers/texture_buffer_object.hpp"
#include "presenter/frame/component_add_ons.hpp"
#include "presenter/frame/update_error.hpp"

namespace korvella {

inline constexpr uint32_t MEMORY_VIEW_RECORD_BYTES = 15;

// Address widths of the memory views: 16 bits up to 64 KiB, 32 bits up to 4 GiB, else 64.
inline constexpr int64_t MEMORY_16_BIT_LIMIT = int64_t{1} << 16;
inline constexpr int64_t MEMORY_32_BIT_LIMIT = int64_t{1} << 32;

// Pin records: state index (u32), port word size (u16), cell x, y (i16), size class 1..16, pin kind, the
// pipelined-load flag (u8). A hidden pin gives none.
void push_tbo_component_pin(std::vector<uint8_t>& bytes, const Pin& pin, const ValueStructure& port, Point position,
                            uint8_t rotation, uint8_t flag);
// 1 for the input pins of a com_load_port whose memory (the component at parent_ram_id) is pipelined.
uint8_t pipelined_load_flag(const Component& component, std::span<const Component> components);
// Real components' pins go to `mesh`, ghosts' to `ghost_mesh` (dropped without one).
void update_tbo_component_pin(UpdateError& error, PinMesh& mesh, PinMesh* ghost_mesh,
                              std::span<const Component> components);
// The records a whole rebuild writes for one component, appended; none for an undrawn kind.
void push_component_pin_records(std::vector<uint8_t>& bytes, const Component& component,
                                std::span<const Component> components);
// The plane's pin mesh holds exactly these records.
void fill_pin_records(PinMesh& mesh, std::span<const uint8_t> records);
// The number of records a component adds to its plane's pin mesh: its visible pins, none for an undrawn kind.
uint32_t pin_record_count(const Component& component);
// The component's records written over its own, from record `first_record` of `mesh` on; the others stay.
// False, with nothing written, when they would reach past the mesh's instances (slots of an older board).
bool redraw_component_pins(PinMesh& mesh, const Component& component, uint32_t first_record,
                           std::span<const Component> components);

// Memory-view records: x, y (i16), turn in sixteenths, address width (u8), size in bytes (i64), little-endian
// flag (u8); only com_ram components have one.
void push_tbo_byte_buffer(std::vector<uint8_t>& bytes, const Component& component);
// The five memory-view meshes of `add_ons` get one view per record, the cursor mesh one instance per byte of
// every connected port.
void update_tbo_byte_buffers(UpdateError& error, const Tbo& byte_buffers, const ComponentAddOns& add_ons,
                             std::span<const Component> components);

}  // namespace korvella
