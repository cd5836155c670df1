// byte_port_color_mesh: the marks that tie the port components of a RAM to it, one quad beside each connected
// port, coloured by the port's index on its RAM, and the program mark beside the first loading port of a RAM
// that runs assembled code (colour -1, breakpoint 1, always enabled). The placement, colour and breakpoint
// live in the static buffer; the enabled byte, rewritten every frame, alone in the stream buffer. No texture.
//
// The dynamic pass rewrites a redrawn RAM's marks in place from its draw_index_byte_port_color: a RAM that gains
// ports between static updates would write over the next RAM's marks, so a change of a RAM's port count must
// force a static update (the update passes' job). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t BYTE_PORT_COLOR_MESH_LAYER = 10;
// Where the marks sit beside their port component, before its rotation.
inline constexpr Vector2 PORT_MARK_OFFSET = {-12.6f, -1.02f};
inline constexpr Vector2 PROGRAM_MARK_OFFSET = {-11.5f, -1.0f};
inline constexpr int64_t PROGRAM_MARK_COLOR = -1;

struct BytePortColorMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    uint32_t vbo_stream = 0;
    Shader shader{};
    uint32_t instance_count = 0;
    bool operator==(const BytePortColorMesh&) const = default;
};

// A port component connected to a RAM, as its marks need it.
struct PortMarkSource {
    Vector2 position{};
    uint8_t rotation = 0;  // quarter turns
    int64_t port_index_on_ram = 0;
    bool is_load = false;
};

namespace byte_port_color_mesh {
std::optional<BytePortColorMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace byte_port_color_mesh

bool expand(BytePortColorMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(BytePortColorMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

void set_translation(const BytePortColorMesh& mesh, PackedVector2 translation, uint32_t index);
// Only the low byte is stored: -1 and 255 are the same colour.
void set_color(const BytePortColorMesh& mesh, int64_t color, uint32_t index);
void set_breakpoint(const BytePortColorMesh& mesh, bool breakpoint, uint32_t index);
void set_enabled(const BytePortColorMesh& mesh, bool enabled, uint32_t index);

// The marks of one RAM from `index` on (its draw_index_byte_port_color): one per connected port, in list order,
// disabled until the stream pass sets them; then the program mark when the RAM's data come from the assembler
// and some port loads. Instances are added where `index` reaches the count. Gives the index after the marks.
uint32_t draw_port_marks(BytePortColorMesh& mesh, uint32_t index, std::span<const PortMarkSource> ports,
                         bool assembled_program);

}  // namespace korvella
