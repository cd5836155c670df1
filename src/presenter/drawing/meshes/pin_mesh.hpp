// pin_mesh: the pins of one plane's components, one quad per pin and no vertex data. Each pin is a 13-byte
// record in the mesh's own texture buffer "u_component_pins" (cell, kind, drawn size, where its value lies
// in the simulation state, written by the update passes as one block); the shader reads the value itself
// from the renderer's "u_sim_state" every frame. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

struct PinMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};  // "u_component_pins"
    Tbo tbo_stream{};   // "u_sim_state"
    Shader shader{};
    uint32_t instance_count = 0;
};

// State index (u32), word size (u16), cell x and y (i16), size class, pin kind, pipelined-load flag (u8).
inline constexpr uint32_t PIN_RECORD_BYTES = 13;

inline constexpr std::array<MeshBuffer, 2> PIN_MESH_BUFFERS = {{
    {mbs_tbo_dynamic, BufferUsage::DynamicDraw, "u_component_pins", InternalFormat::R_8_Ui, false, PIN_RECORD_BYTES},
    {mbs_tbo_stream, BufferUsage::StreamDraw, "u_sim_state", InternalFormat::R_8_Ui, true},
}};
inline constexpr MeshBlueprint PIN_MESH = {"Created PinMesh with ", {}, {}, PIN_MESH_BUFFERS, PIN_VIEW_SCALE};

namespace pin_mesh {
std::optional<PinMesh> create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity);
}  // namespace pin_mesh

bool expand(PinMesh& mesh, uint32_t capacity);

// The whole block of records from byte 0, in one write; the engine then draws only the runs of pins that may
// reach the view (pins written close together on the board cull best).
void set_pin_data(const PinMesh& mesh, std::span<const uint8_t> records);

}  // namespace korvella
